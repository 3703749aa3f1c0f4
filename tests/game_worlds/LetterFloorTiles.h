#pragma once
// The tiles of the sandcastle's letter floor that spell a word, for cases that pound or
// check it.
#include "core2/jqc/letterfloor.h"

#include <array>
#include <cstdint>
#include <vector>

namespace worldtest {

// The tiles of text that spell word in order, a tile at most once (while the floor is
// unsolved a taken tile stays lit and takes no second pound); empty when the word
// cannot be spelled so.
inline std::vector<int32_t> TilesSpelling(const char* word, const LetterFloorText& text) {
    std::array<bool, LETTER_FLOOR_TILES> taken = {};
    std::vector<int32_t> tiles;
    for (const char* letter = word; *letter != 0; letter++) {
        int32_t found = -1;
        for (int32_t n = 0; n < LETTER_FLOOR_TILES && found < 0; n++) {
            if (!taken[n] && text.tileLetters[n] == static_cast<uint8_t>(*letter)) {
                found = n;
            }
        }
        if (found < 0) {
            return {};
        }
        taken[found] = true;
        tiles.push_back(found);
    }
    return tiles;
}

} // namespace worldtest

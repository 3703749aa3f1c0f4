#pragma once
// The sandcastle's letter floor in a kit map: where its tiles lie, and the tiles that
// spell a word, for cases that pound or check it.
#include "support/WorldKit.h"

#include "core1/vec3.h"
#include "core2/jqc/letterfloor.h"

#include <array>
#include <cstdint>
#include <vector>

namespace worldtest {

// Tile n, mesh 2n + 2 of the map model, is a 300-unit square of a 7 x 4 grid.
inline Vec3f LetterTileCentre(int32_t n) {
    return { -1500.0f + 500.0f * static_cast<float>(n % 7), 0.0f, -1500.0f + 500.0f * static_cast<float>(n / 7) };
}

// The floor's tiles, flat at height 0, laid into kit.
inline void LayLetterTiles(qztest::WorldKitMap& kit) {
    for (int32_t n = 0; n < LETTER_FLOOR_TILES; n++) {
        const Vec3f c = LetterTileCentre(n);
        kit.MeshFloor(2 * n + 2, c.x - 150.0f, c.z - 150.0f, c.x + 150.0f, c.z + 150.0f, 0.0f);
    }
}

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

#pragma once
// What the letter floor's tiles and words share with its code-word matcher.
#include "core2/jqc/letterfloor.h"

#include <cstdint>

namespace letterfloor {

struct CodeEntry {
    const char* word;
    uint8_t position;
    uint8_t effect;
};

struct Floor {
    // The text the floor's words and codes point into.
    LetterFloorText text;
    CodeEntry codes[LETTER_FLOOR_CODES];
    int32_t codeState;
    // The code entry whose penalty question is pending; 0 for none.
    int32_t pendingEntry;
};

Floor& State();

// Global flags of the hub's board game.
constexpr int32_t kBoardGame = 2;

// Whether the prefix word has been spelled in full.
bool PrefixDone();
// Points the floor's code entries at its code words, each with its effect (by index)
// and at position 0.
void BindCodes(Floor& floor);

} // namespace letterfloor

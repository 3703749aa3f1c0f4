#pragma once
// The two tokens the game numbers twice: each shares its number, and so its collection
// bit, with another token of its world. The token-number fixes give each a number of
// its own; a randomized file always does, so that each comes as its own check. Pure;
// any thread.
#include <cstdint>
#include <span>

struct TokenRenumbering {
    // The fix's console variable.
    const char* fixKey;
    int32_t map;
    int32_t position[3];
    // The number the game gives the token there, and its own.
    int32_t from;
    int32_t to;
};

std::span<const TokenRenumbering> TokenRenumberings(void);
// The renumbering of the token the game numbers number on map at position; null for
// any other token.
const TokenRenumbering* TokenRenumbering_Of(int32_t map, const int32_t position[3], int32_t number);

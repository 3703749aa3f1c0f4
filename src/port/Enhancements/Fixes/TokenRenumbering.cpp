/*
 * Finds a token's new number by looking up its map, exact position and present number in a fixed
 * table, whose rows have static storage, so the returned span and pointers stay valid for the
 * whole run.
 */
#include "port/Enhancements/Fixes/TokenRenumbering.h"

namespace {

constexpr TokenRenumbering kRenumberings[] = {
    { "gEnhancements.Fixes.ZorbleTokenZWM", 141, { 424, 170, 304 }, 61, 116 },
    { "gEnhancements.Fixes.ZorbleTokenZZW", 67, { -2649, 0, -395 }, 94, 93 },
};

} // namespace

std::span<const TokenRenumbering> TokenRenumberings(void) {
    return kRenumberings;
}

const TokenRenumbering* TokenRenumbering_Of(int32_t map, const int32_t position[3], int32_t number) {
    for (const TokenRenumbering& row : kRenumberings) {
        // The number must match as well: a token already changed from 61 to 116 finds no row.
        if (row.map == map && row.from == number && row.position[0] == position[0] && row.position[1] == position[1] &&
            row.position[2] == position[2]) {
            return &row;
        }
    }
    return nullptr;
}

// The table of the hub's eleven world-entry pictures and its lookups.
#include "core2/lair/jigsawpicture.h"

#include "core2/state/flags_bitfield.h"
#include "port/Romhack/GameConfig.h"

namespace {

// Looks up a picture's piece cost and the place of its placed count in the progress flags, letting
// a non-negative configuration value replace the table's. Callers that read, test or store a count
// pass a picture number, while the three getters take the index one below it. Picture 4 is index
// 3: it needs 7 pieces and keeps its count in the 3 bits from flag 99.
struct Picture {
    uint8_t piecesNeeded;
    uint8_t countBits;
    int16_t firstFlag;
};

// By index: worlds 1 to 9, the door to the final area, double health.
constexpr Picture kPictures[] = {
    { 1, 1, 93 },   { 2, 2, 94 },   { 5, 3, 96 },   { 7, 3, 99 },  { 8, 4, 102 }, { 9, 4, 106 },
    { 10, 4, 110 }, { 12, 4, 114 }, { 15, 4, 118 }, { 25, 5, 122 }, { 4, 3, 127 },
};
constexpr int32_t kPictureCount = static_cast<int32_t>(sizeof(kPictures) / sizeof(kPictures[0]));
// A counter wider than this does not fit the word it is read into.
constexpr int32_t kMaxCountBits = 31;

bool IsIndex(int32_t index) {
    return index >= 0 && index < kPictureCount;
}

// An override of 0 counts as a value; only a negative one falls back to the table.
int32_t Override(int32_t value, int32_t builtIn) {
    return value >= 0 ? value : builtIn;
}

} // namespace

int32_t hub_picture_get_piece_cost(int32_t index) {
    return IsIndex(index) ? Override(GameConfig_GetPuzzleCost(index), kPictures[index].piecesNeeded) : 0;
}

int32_t hub_picture_get_count_bits(int32_t index) {
    if (!IsIndex(index)) {
        return 0;
    }
    const int32_t bits = Override(GameConfig_GetPuzzleSize(index), kPictures[index].countBits);
    return bits < kMaxCountBits ? bits : kMaxCountBits;
}

int32_t hub_picture_get_first_flag(int32_t index) {
    return IsIndex(index) ? Override(GameConfig_GetPuzzleFlag(index), kPictures[index].firstFlag) : 0;
}

int32_t hub_picture_placed_count(int32_t picture) {
    const int32_t index = picture - 1;
    if (!IsIndex(index)) {
        return 0;
    }
    return static_cast<int32_t>(
        flags_progress_read_bits(hub_picture_get_first_flag(index), hub_picture_get_count_bits(index)));
}

bool hub_picture_is_complete(int32_t picture) {
    const int32_t index = picture - 1;
    // Completion is exact equality, so a count above the cost is not complete. The index test
    // comes first because an unknown picture would otherwise compare 0 with 0 and pass.
    return IsIndex(index) && hub_picture_get_piece_cost(index) == hub_picture_placed_count(picture);
}

void hub_picture_store_count(int32_t picture, int32_t count) {
    const int32_t index = picture - 1;
    if (IsIndex(index)) {
        flags_progress_write_bits(hub_picture_get_first_flag(index), static_cast<uint32_t>(count),
                                  hub_picture_get_count_bits(index));
    }
}

#pragma once
// The names a slot file gives the game's save data: abilities, progress flags and
// worlds with the ranges of their collected items.
#include <array>
#include <cstdint>
#include <cstring>

// One progress flag: width bits from bit offset of the 37-byte flag array. group is
// null for the top-level "progress" object, "CHEATS" for "cheats", else the key of
// the world whose progress holds it.
struct SaveFlagRow {
    int32_t offset;
    int32_t width;
    const char* name;
    const char* group;
};

// Whether row belongs to group (null for the top-level "progress").
inline bool SaveFlagInGroup(const SaveFlagRow& row, const char* group) {
    if (group == nullptr || row.group == nullptr) {
        return group == row.group;
    }
    return std::strcmp(row.group, group) == 0;
}

// An inclusive range of collected items, counted from 1; first 0 when the world has none.
struct SaveItemRange {
    int32_t first;
    int32_t last;

    bool Empty() const { return first == 0; }
};

struct SaveWorld {
    const char* key;
    int32_t levelId;
    SaveItemRange plinkets;
    SaveItemRange honeycombs;
    SaveItemRange tokens;
    bool hasNoteScore;
    bool hasTimeScore;
};

constexpr int32_t kSaveAbilityCount = 20;
constexpr int32_t kSaveFlagRowCount = 241;
constexpr int32_t kSaveWorldCount = 12;
constexpr int32_t kSavePuzzleCount = 11;
// The world whose flags are members of its own object rather than of "progress".
constexpr const char* kSaveBossWorld = "BOSS";
constexpr const char* kSaveCheatsGroup = "CHEATS";

extern const std::array<const char*, kSaveAbilityCount> kSaveAbilityNames;
extern const std::array<SaveFlagRow, kSaveFlagRowCount> kSaveFlagRows;
extern const std::array<SaveWorld, kSaveWorldCount> kSaveWorlds;
// The picture-puzzle piece counters, puzzles 0 to 10 in order.
extern const std::array<const char*, kSavePuzzleCount> kSavePuzzleCounterNames;
// The level ids that keep a note score, in the order they are packed.
extern const std::array<int32_t, 9> kSaveNoteScoreLevels;

#pragma once
// Byte offsets of the fields a slot file carries in a save record, and typed access
// to them (host byte order).
#include "core2/state/savedata.h"

#include <cstdint>
#include <cstring>

namespace SaveRecord {

constexpr int32_t kSlotByte = 1;
constexpr int32_t kPlinkets = 2;
constexpr int32_t kHoneycombs = 15;
constexpr int32_t kTokens = 18;
constexpr int32_t kNoteScores = 34;
// The best time of level L is at kLevelTimes + 2 * L.
constexpr int32_t kLevelTimes = 40;
constexpr int32_t kProgressFlags = 64;
constexpr int32_t kTokensHeld = 101;
constexpr int32_t kEggs = 102;
constexpr int32_t kRedFeathers = 103;
constexpr int32_t kGoldFeathers = 104;
constexpr int32_t kPlinketTotal = 105;
constexpr int32_t kLearnedAbilities = 106;
constexpr int32_t kUsedAbilities = 110;
constexpr int32_t kFileType = 120;
constexpr int32_t kCreatedAt = 128;
constexpr int32_t kSeedId = 136;
constexpr int32_t kRandoFlags = 140;
constexpr int32_t kCheckStates = 168;
constexpr int32_t kOptionValues = 38824;
constexpr int32_t kOptionValueSize = 16;
constexpr int32_t kNoteRetention = 38968;
constexpr int32_t kNoteRetentionRows = 256;
constexpr int32_t kNoteRetentionRowSize = 16;
constexpr int32_t kWimbitRetention = 43064;
constexpr int32_t kWimbitRetentionSize = 32;
constexpr int32_t kConsumableCount = 43096;
constexpr int32_t kConsumableEntries = 43100;
constexpr int32_t kConsumableEntrySize = 8;
constexpr uint32_t kConsumableCapacity = 2048;
constexpr int32_t kHeardHints = 59484;

constexpr int32_t kFileTypeRando = 1;
// The item counter that holds the lives.
constexpr int32_t kLivesItem = 22;

inline uint8_t* Bytes(SaveBuffer& record) {
    return reinterpret_cast<uint8_t*>(&record);
}
inline const uint8_t* Bytes(const SaveBuffer& record) {
    return reinterpret_cast<const uint8_t*>(&record);
}

template <typename T> T Get(const SaveBuffer& record, int32_t offset) {
    T value;
    std::memcpy(&value, Bytes(record) + offset, sizeof(T));
    return value;
}

template <typename T> void Put(SaveBuffer& record, int32_t offset, T value) {
    std::memcpy(Bytes(record) + offset, &value, sizeof(T));
}

// One consumable-retention entry.
struct ConsumableEntry {
    uint8_t key;
    uint8_t extra;
    int16_t values[3];
};
static_assert(sizeof(ConsumableEntry) == kConsumableEntrySize, "a consumable entry takes 8 bytes");

// Collected item n (from 1) of a piece array is bit n % 8 of byte (n - 1) / 8.
inline bool ItemBit(const uint8_t* array, int32_t n) {
    return (array[(n - 1) / 8] >> (n % 8)) & 1;
}
inline void SetItemBit(uint8_t* array, int32_t n, bool on) {
    const uint8_t mask = static_cast<uint8_t>(1u << (n % 8));
    array[(n - 1) / 8] = on ? (array[(n - 1) / 8] | mask) : (array[(n - 1) / 8] & ~mask);
}

// Level j of the note-score order sits at bit 7 * (8 - j) of the packed scores.
inline int32_t NoteScoreShift(int32_t j) {
    return 7 * (8 - j);
}

} // namespace SaveRecord

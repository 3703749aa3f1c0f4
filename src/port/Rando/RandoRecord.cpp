/*
 * Turns an id into a byte offset in a slot's save record, the field's base plus the id times the
 * element size, and moves typed values there with Get and Put. Ids are range-checked before an
 * offset is formed. The assertions tie the element sizes and counts to the layout, so a new check,
 * flag or option that would overlap the next field stops the build.
 */
#include "port/Rando/RandoRecord.h"

namespace {

using namespace SaveRecord;

constexpr int32_t kCheckStateSize = static_cast<int32_t>(sizeof(RandoCheckState));

// The left side is the first byte past the last state: 1,208 checks of 32 bytes take 38,656 bytes
// from kCheckStates.
static_assert(kCheckStates + kRandoCheckCount * kCheckStateSize <= kOptionValues,
              "the check states end before the option values");
static_assert(kRandoFlags + 4 * kRandoFlagWordCount <= kCheckStates, "the flags end before the check states");
// Holds with 8-byte pointers: 8 for the name, 4 for the value and 4 of padding.
static_assert(sizeof(RandoOptionState) == kOptionValueSize, "an option state takes 16 bytes of a save record");
static_assert(kOptionValues + kRandoOptionCount * kOptionValueSize <= static_cast<int32_t>(sizeof(SaveBuffer)),
              "the option values end inside the record");

bool InRange(int32_t id, int32_t count) {
    return id >= 0 && id < count;
}

} // namespace

int32_t RandoRecord_GetFileType(const SaveBuffer& record) {
    return Get<int32_t>(record, kFileType);
}

void RandoRecord_SetFileType(SaveBuffer& record, int32_t fileType) {
    Put<int32_t>(record, kFileType, fileType);
}

int32_t RandoRecord_GetSeedId(const SaveBuffer& record) {
    return Get<int32_t>(record, kSeedId);
}

void RandoRecord_SetSeedId(SaveBuffer& record, int32_t seedId) {
    Put<int32_t>(record, kSeedId, seedId);
}

int32_t RandoRecord_GetFlag(const SaveBuffer& record, int32_t flag) {
    // Flag 5 is read at kRandoFlags + 20; flag 6 is out of range and gives 0.
    return InRange(flag, kRandoFlagWordCount) ? Get<int32_t>(record, kRandoFlags + 4 * flag) : 0;
}

void RandoRecord_SetFlag(SaveBuffer& record, int32_t flag, int32_t value) {
    if (InRange(flag, kRandoFlagWordCount)) {
        Put<int32_t>(record, kRandoFlags + 4 * flag, value);
    }
}

RandoCheckState RandoRecord_GetCheck(const SaveBuffer& record, int32_t checkId) {
    // Check 3 starts 96 bytes into the states. An id out of range gives a zeroed state, whose name
    // is null.
    return InRange(checkId, kRandoCheckCount) ? Get<RandoCheckState>(record, kCheckStates + checkId * kCheckStateSize)
                                              : RandoCheckState {};
}

void RandoRecord_SetCheck(SaveBuffer& record, int32_t checkId, const RandoCheckState& state) {
    if (InRange(checkId, kRandoCheckCount)) {
        Put(record, kCheckStates + checkId * kCheckStateSize, state);
    }
}

RandoOptionState RandoRecord_GetOption(const SaveBuffer& record, int32_t optionId) {
    // Option 8, the last, starts 128 bytes past kOptionValues.
    return InRange(optionId, kRandoOptionCount)
               ? Get<RandoOptionState>(record, kOptionValues + optionId * kOptionValueSize)
               : RandoOptionState {};
}

void RandoRecord_SetOption(SaveBuffer& record, int32_t optionId, const RandoOptionState& state) {
    if (InRange(optionId, kRandoOptionCount)) {
        Put(record, kOptionValues + optionId * kOptionValueSize, state);
    }
}

#pragma once
// What Warbo and his choir share: Warbo's local words (the sequence kept in them, at
// most 8 notes) and the number of notes.
#include <cstdint>

namespace warbo {

constexpr int32_t kNotes = 6;
constexpr int32_t kSequenceRoom = 8;

enum Local : int32_t {
    kProgress,
    kSequenceCount,
    kSequence,
    kTalked = kSequence + kSequenceRoom,
    kMemberCounter,
    kStage,
    kShownNote,
    kIdleTimer,
    kMet,
};

} // namespace warbo

#include "core2/vqs/swamp.h"

#pragma once
// What the race's modules share: the referee's record, the two gate tables, the flag
// slots, the racer's reference position and the small record helpers the race's
// kinds use. The referee (race_referee.cpp) owns the record and sets it afresh at
// every map start of the world.
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/creaturekit.h"
#include "core2/zp/zilbery.h"

#include <cstdint>

namespace race {

constexpr int32_t kRaceMap = 39;
constexpr int32_t kGateCount = 39;
constexpr int32_t kFinishIndex = kGateCount - 1;
constexpr int32_t kPostCount = 2 * kGateCount;
constexpr int32_t kFlagCount = 5;
constexpr int32_t kFirstPiece = 48;
constexpr int32_t kSecondPiece = 44;
constexpr int32_t kRaceTrack = 58;

enum RefereeState {
    kIdle = 0,
    kCollecting = 1,
    kRunning = 2,
    kPlayerWon = 3,
    kResultShown = 4,
};

struct GateEntry {
    ActorMarker* post;
    Vec3f position;
    // Squared horizontal length to the next gate (left table, entries 0 to 37).
    float lengthSq;
};

struct RaceState {
    uint8_t state;
    int32_t postsRegistered;
    int32_t playerGate;
    int32_t racerGate;
    int32_t racerFinished;
    ActorMarker* racer;
    uint8_t said3086;
    uint8_t said3087;
    uint8_t lost;
};

RaceState& State();
GateEntry* LeftGates();
GateEntry* RightGates();
ActorMarker** FlagSlots();

// The racer's position as whole units (written by the racer).
extern Vec3i gRacerReference;

// Camera zones for the race: on opens the course's zones (group 14 off, groups 20 to
// 34 and 50 to 55 on); off does the reverse.
void CameraZones(bool on);

// The gates' and flags' steps the referee takes (race_gates.cpp).
void GateSpawn(uintptr_t index, uintptr_t status);
void GateStatusSet(int32_t index, float status);
void GateRemove(int32_t index);
void GatesRemoveAll();
void FlagSpawn(uintptr_t index);
void FlagsRemove();
void StartMarkerSpawn();
// The status of the post in the entry (0 without one).
float PostStatus(const GateEntry& entry);

// The actor's 10-bit counter (the low bits of its animation word).
constexpr uint32_t kCounterMask = 0x3FFu;
inline int32_t Counter(const ActorRecord* actor) {
    return static_cast<int32_t>(actor->animWord & kCounterMask);
}
inline void CounterSet(ActorRecord* actor, int32_t value) {
    actor->animWord = (actor->animWord & ~kCounterMask) | (static_cast<uint32_t>(value) & kCounterMask);
}

// The initialised bit (the set-up bit of the last flag word), which an update sets on
// its first frame; a restored actor loses it and runs its first frame again.
inline bool FirstFrame(ActorRecord* actor) {
    return !actor_once_flag_take(actor);
}
inline bool Initialised(const ActorRecord* actor) {
    return (actor->miscWord & ACTOR_MISC_ONCE) != 0;
}

// Bits 19 to 22 of the state word, which kinds use as a small value of their own.
constexpr uint32_t kNibbleShift = 19;
constexpr uint32_t kNibbleMask = 0xFu << kNibbleShift;
inline uint32_t Nibble(const ActorRecord* actor) {
    return (actor->stateWord & kNibbleMask) >> kNibbleShift;
}
inline void NibbleSet(ActorRecord* actor, uint32_t value) {
    actor->stateWord = (actor->stateWord & ~kNibbleMask) | ((value << kNibbleShift) & kNibbleMask);
}

using creature::LocalFloat;
using creature::LocalFloatSet;

// The prop drawn at the frame's end (deferred list A) or with the others.
inline void DrawDeferred(ActorRecord* actor, bool deferred) {
    if (deferred) {
        actor->marker->drawOptions |= MARKER_DEFERRED_A;
    } else {
        actor->marker->drawOptions &= ~MARKER_DEFERRED_A;
    }
}

} // namespace race

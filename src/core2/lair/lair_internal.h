#pragma once
// What the hub's modules share: the spawn number, the one-time set-up bit and the
// deferred, not collidable draw of doors.
#include "core2/actor/actor.h"
#include "core2/actor/actor_record.h"

#include <cstdint>

namespace lair {

// The set-up bit of the spawn-parameter word.
constexpr uint32_t kSetUp = 0x400u;

// The 9-bit number of the actor's spawn point.
inline int32_t SpawnNumber(const ActorRecord* actor) {
    return static_cast<int32_t>((actor->optionWord >> ACTOR_OPTION_RADIUS_SHIFT) & ACTOR_OPTION_RADIUS_MASK);
}

// Whether this is the actor's first update; marks it set up.
inline bool FirstUpdate(ActorRecord* actor) {
    if ((actor->optionWord & kSetUp) != 0) {
        return false;
    }
    actor->optionWord |= kSetUp;
    return true;
}

// The actor's 10-bit counter (the low bits of its animation word).
constexpr uint32_t kCounterMask = 0x3FFu;
inline int32_t Counter(const ActorRecord* actor) {
    return static_cast<int32_t>(actor->animWord & kCounterMask);
}
inline void CounterSet(ActorRecord* actor, int32_t value) {
    actor->animWord = (actor->animWord & ~kCounterMask) | (static_cast<uint32_t>(value) & kCounterMask);
}

// Whether the actor was drawn on screen this frame.
inline bool OnScreen(const ActorRecord* actor) {
    return (actor->marker->kindWord & MARKER_SEEN) != 0;
}

// Opens the note door on its next update as a teammate's opening: without the player
// and without setting its flag.
void NoteDoorOpenRemotely(ActorRecord* door);

// Forgets the map's spout positions, which the next map's first spout collects anew.
void SpoutsForget();

} // namespace lair

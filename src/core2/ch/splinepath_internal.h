#pragma once
// What the spline path files share: the keyed slots the events fill and the event
// stop flag.
#include "core2/ch/splinepath.h"

#include <cstdint>

namespace splinepath {

// Entries 0-63 hold sound slots, 64-127 music tracks; 0 = empty.
constexpr int32_t kKeyedSlots = 128;
constexpr int32_t kKeyedSoundSlots = 64;
int16_t& KeyedSlot(int32_t n);
void KeyedSlotsClear();

// Set and cleared by events (0 or 1).
int32_t& StopFlag();

// The path index an actor is on, -1 for none.
int32_t ActorPath(const ActorRecord* actor);
void ActorPathSet(ActorRecord* actor, int32_t path);

// Floats kept in an actor's 32-bit kind words.
float WordFloat(uint32_t word);
uint32_t FloatWord(float value);

} // namespace splinepath

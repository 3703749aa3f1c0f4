#pragma once
// What the spline path files share: the keyed slots the events fill and the event
// stop flag.
#include "core2/ch/splinepath.h"

#include <cstdint>

namespace splinepath {

// The out angle of spline_node_event_find when the node gives none, and the event
// index that stands for the last event (or one past it as the end of a walk).
constexpr float kNoAngle = -9999.0f;
constexpr int32_t kWalkToLast = -9999;
// Actors of this marker kind face away from their direction of travel.
constexpr int32_t kTurnedMarkerKind = 18;

inline uint32_t Bits(uint32_t word, int32_t first, int32_t count) {
    return (word >> first) & ((1u << count) - 1u);
}

inline int32_t NodeId(const PathEvent& event) {
    return static_cast<int32_t>(event.nodeWord >> 20);
}

// An angle turned half round, kept in 0..360.
inline float Turned(float yaw) {
    return yaw >= 180.0f ? yaw - 180.0f : yaw + 180.0f;
}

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

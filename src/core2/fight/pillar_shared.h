#pragma once
// What the corner pillars, the central pillar and their caps share: a pillar's fields
// in its local area and its rise.
#include "core2/fight/fight_internal.h"

#include <cstdint>

namespace fight {

constexpr int32_t kCentralSlot = 5;
constexpr float kCentralCapRaise = 155.0f;
constexpr uint16_t kPropDrawList = 0x1000u;

struct Pillar {
    Vec3f rest;
    float riseSpeed;
    // The rise time the spawner sets.
    float timer;
    uint8_t slotA;
    uint8_t slotB;
    int32_t hits;
    // The central pillar's four parts, each 5 hits from broken.
    uint8_t parts[4];
};
static_assert(sizeof(Pillar) <= sizeof(ActorRecord::local), "a pillar's fields fit its local area");

inline Pillar& PillarOf(ActorRecord* actor) {
    return *reinterpret_cast<Pillar*>(actor->local);
}

// A statue's or the machine's first local word: its wait in the opening cap.
inline float& ReleasedTimer(ActorRecord* actor) {
    return *reinterpret_cast<float*>(&actor->local[0]);
}

// Sets draw-list bit 12 of the actor's prop.
void ShowInDrawList(ActorRecord* actor);
// Tweens the actor's vertex-effect record id from one height to another.
void EffectTween(ActorRecord* actor, int32_t id, float from, float to, float seconds);
// Remembers the rest position, sinks the pillar depth below the floor and sets the
// speed that brings it up in its rise time.
void StartRise(ActorRecord* actor, float depth);
// Dust and the shared effect actor at the foot of a rising pillar.
void RiseDust(const Vec3f& at);
// One frame of the rise (with its jitter, the cap carried along); true on arrival,
// when the pillar enters state 2 and its cap sits capRaise above it.
bool RiseStep(ActorRecord* actor, float capRaise, bool sounding);
// A broken pillar's part sinks back and a sound follows 1.2 s later.
void BrokenEffects(ActorRecord* actor, int32_t effect);

} // namespace fight

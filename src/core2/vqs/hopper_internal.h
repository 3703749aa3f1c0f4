#pragma once
// What the swamp hopper (actor 307) and the battle's hoppers (actor 311) share: their
// local words, the rules of their hops, croaking, blinking, hopping, the throw and the
// poses of their states. Each kind keeps its own state numbers and calls these.
#include "core1/vec3.h"
#include "core2/actor/actor_record.h"
#include "core2/vqs/swamp_internal.h"

#include <cstdint>

namespace hopper {

using swamp::BearingOf;
using swamp::PlayerAt;

// Local words, in order.
enum Local : int32_t {
    kDrawn,
    kHighHop,
    kCounted,
    kHopStart,
    kHopEnd = kHopStart + 3,
    kHome = kHopEnd + 3,
    kVerticalSpeed = kHome + 3,
    kTimer,
    kEyeA,
    kEyeB,
    kCroak,
};

struct HopRules {
    float step;
    // Home is jumped to directly from within this distance.
    float homeReach;
    float highDuration[2];
    float lowDuration[2];
    // No hop while the final parade runs.
    bool paradeStops;
    // The high hop's lift grows from the hop's start (else from 0.4 of it).
    bool liftFromStart;
};

float WaterAt(const Vec3f& point);

void SetUpEyes(ActorRecord* actor);
// Croaks now and then and blinks; each frame.
void CroakAndBlink(ActorRecord* actor);
// Turns towards the player at rate degrees a second.
void TurnToPlayer(ActorRecord* actor, float rate);
// Picks a hop and starts it; false when none was found.
bool ChooseHop(ActorRecord* actor, const HopRules& rules);
// One frame of a hop; true once its animation has ended.
bool HopStep(ActorRecord* actor, const HopRules& rules);
bool NearHome(const ActorRecord* actor);
void GoHome(ActorRecord* actor);
// One frame of the throw; true when it came down on the water.
bool ThrownStep(ActorRecord* actor);

// The poses and sounds of entering the shared states.
void ClearTimers(ActorRecord* actor);
void EnterResting(ActorRecord* actor);
void EnterAlert(ActorRecord* actor);
void EnterTouched(ActorRecord* actor);
void EnterStruck(ActorRecord* actor);
void EnterThrown(ActorRecord* actor);
void EnterLanded(ActorRecord* actor);
// The states both kinds number in this order from their own hopping state.
enum SharedState : int32_t {
    kSharedHopping,
    kSharedAlert,
    kSharedTouched,
    kSharedStruck,
    kSharedThrown,
    kSharedLanded,
    kSharedFading,
};
// One frame of the alert, stunned, thrown and landed states, numbered from hopping as
// above; setState enters the next one. Other states are left to the kind.
void ReactionStep(ActorRecord* actor, int32_t hopping, void (*setState)(ActorRecord*, int32_t));
// Counts the stun timer down; true when it ran out.
bool StunOver(ActorRecord* actor);
// Alert: turns to the player and, when it faces or has the player behind, may hop.
bool AlertWantsHop(ActorRecord* actor);

// The eyes' blink on the pose, then the default draw; the drawn mark follows.
void DrawWithEyes(ActorMarker* marker, bool blink, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

} // namespace hopper

// The engine's propellers: two follow the engine's halves at full, half or no speed;
// two others run and stop by turns, holding a second at each end. Speeds ease by 75
// degrees per second per second.
#include "core2/xqb/bay.h"
#include "core2/xqb/bay_internal.h"

#include "core1/math_scalar.h"
#include "core1/math_trig.h"

#include "core2/actor/actor_ops.h"
#include "core2/level/levelspecificflags.h"
#include "core2/state/frametime.h"

#include <cmath>

using namespace bay;

namespace {

// Each propeller keeps a current speed and a target speed for each axis; every update turns the
// model by the current speeds and then eases them toward the targets. The states differ only in
// how the targets are set: following propellers read the engine again each update, while
// alternating ones set them on entering a state. The hum of the machine sound sources is driven by
// the eased speeds, so it swells and fades with the blades.
enum PropellerState {
    kFollowing = 1,
    kRunning = 2,
    kStopping = 3,
};

struct Propeller {
    int32_t actorId;
    Vec3f position;
    // Speed factors of pitch, yaw and roll.
    Vec3f factors;
    bool alternating;
};
constexpr Propeller kPropellers[] = {
    { 375, { 1600.0f, 641.5f, -2700.0f }, { 0.0f, 0.0f, 500.0f }, false },
    { 382, { -1600.0f, 641.5f, -2700.0f }, { 0.0f, 0.0f, 500.0f }, false },
    { 383, { 300.0f, 641.5f, -400.0f }, { -500.0f, 0.0f, 0.0f }, true },
    { 384, { -300.0f, 641.5f, -400.0f }, { -500.0f, 0.0f, 0.0f }, true },
};

// The engine's share by the half flags: first x 2 + second.
constexpr float kEngineFactors[4] = { 1.0f, 0.5f, 0.5f, 0.0f };

// Local words: table index, speeds (3), targets (3), hold timer.
constexpr int32_t kIndex = 0;
constexpr int32_t kSpeeds = 1;
constexpr int32_t kTargets = 4;
constexpr int32_t kHold = 7;

constexpr float kEase = 75.0f;
constexpr float kHoldTime = 1.0f;

// The result points into the table itself, and the update subtracts the table's start from it to
// get the index. Returning a copy would break that.
const Propeller* PropellerOf(int32_t actorId) {
    for (const Propeller& propeller : kPropellers) {
        if (propeller.actorId == actorId) {
            return &propeller;
        }
    }
    return nullptr;
}

// The flags serve directly as the index, so they must stay within 0 to 3: 0 gives full speed, 1 or
// 2 half, and 3 none.
float EngineFactor() {
    return kEngineFactors[EngineHalvesStopped()];
}

void TargetsFromEngine(ActorRecord* actor) {
    const Vec3f& f = kPropellers[LocalInt(actor, kIndex)].factors;
    const float engine = EngineFactor();
    LocalVecSet(actor, kTargets, { f.x * engine, f.y * engine, f.z * engine });
}

// Compares exactly, so it turns true only once the easing has made each speed equal to its target.
bool AtTargets(const ActorRecord* actor) {
    for (int32_t axis = 0; axis < 3; axis++) {
        if (LocalFloat(actor, kSpeeds + axis) != LocalFloat(actor, kTargets + axis)) {
            return false;
        }
    }
    return true;
}

// Reads the table index, which must be stored before the first call. A request to follow turns
// into running for an alternating propeller, so setup needs no special case.
void Enter(ActorRecord* actor, int32_t state) {
    if (state == kFollowing && kPropellers[LocalInt(actor, kIndex)].alternating) {
        state = kRunning;
    }
    actor_state_set(actor, state);
    if (state == kStopping) {
        LocalVecSet(actor, kTargets, { 0.0f, 0.0f, 0.0f });
    } else {
        TargetsFromEngine(actor);
    }
    LocalFloatSet(actor, kHold, 0.0f);
}

} // namespace

// Gives 1 at full speed and 0.5 at half. Each table row turns about a single axis at 500 either
// way, so the sum of absolute values over 500 stays within 0 to 1.
float overlay8_propeller_speed(ActorMarker* marker) {
    const ActorRecord* actor = marker != nullptr ? marker_get_actor(marker) : nullptr;
    if (actor == nullptr) {
        return 0.0f;
    }
    return (std::fabs(LocalFloat(actor, kSpeeds)) + std::fabs(LocalFloat(actor, kSpeeds + 1)) +
            std::fabs(LocalFloat(actor, kSpeeds + 2))) /
           500.0f;
}

void overlay8_propeller_update(ActorRecord* actor) {
    if (!actor_once_flag_take(actor)) {
        const Propeller* propeller = PropellerOf(actor_id_of(actor));
        if (propeller == nullptr) {
            return;
        }
        KeepDrawing(actor);
        marker_collidable_clear(actor);
        LocalIntSet(actor, kIndex, static_cast<int32_t>(propeller - kPropellers));
        actor->position = propeller->position;
        Enter(actor, kFollowing);
    }
    const float dt = frametime_delta();
    // The order must match the factors in the table and the speed words: pitch, yaw, roll.
    float* angles[3] = { &actor->pitch, &actor->yaw, &actor->roll };
    for (int32_t axis = 0; axis < 3; axis++) {
        const float speed = LocalFloat(actor, kSpeeds + axis);
        *angles[axis] = math_angle_wrap_360(*angles[axis] + dt * speed);
        // From rest to 500 takes 500 / 75, about 6.7 seconds; a frame of 1/30 s changes the speed
        // by 2.5.
        LocalFloatSet(actor, kSpeeds + axis, Approach(speed, LocalFloat(actor, kTargets + axis), kEase * dt));
    }
    switch (actor_state_get(actor)) {
        case kFollowing:
            TargetsFromEngine(actor);
            break;
        case kRunning:
        case kStopping: {
            float hold = LocalFloat(actor, kHold);
            // A hold of zero means the speed is still easing. Once the targets are reached the
            // timer is set to 1 second, and when it runs out the state flips, which clears the
            // timer again.
            if (hold > 0.0f) {
                const bool expired = timer_countdown_step(&hold, dt);
                LocalFloatSet(actor, kHold, hold);
                if (expired) {
                    Enter(actor, actor_state_get(actor) == kRunning ? kStopping : kRunning);
                }
            } else if (AtTargets(actor)) {
                LocalFloatSet(actor, kHold, kHoldTime);
            }
            break;
        }
        default:
            break;
    }
}

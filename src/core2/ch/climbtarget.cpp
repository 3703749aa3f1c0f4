// The climb target: the offer of the pole the player stands at, passed once per player
// update to the movement state, and the guard that keeps a released pole from being
// grabbed again at once.
#include "core2/ch/climbtarget.h"

#include "core2/actor/abilityprogress.h"
#include "core2/state/frametime.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"

#include <algorithm>

namespace {

constexpr int32_t kClimbAbility = 5;
constexpr float kGuardSeconds = 0.6f;

struct ClimbTarget {
    Vec3f basePoint;
    Vec3f topPoint;
    float value;
    uint8_t option;
    bool requested;
    float guardTimer;
    Vec3f guardPoint;
};

ClimbTarget sClimb;

bool SamePoint(const Vec3f& a, const Vec3f& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

} // namespace

void climb_target_reset(void) {
    sClimb.basePoint = {};
    sClimb.topPoint = {};
    sClimb.requested = false;
    sClimb.guardTimer = 0.0f;
}

void climb_target_offer(const Vec3f* base, const Vec3f* top, float value, uint8_t option) {
    if (sClimb.guardTimer > 0.0f && SamePoint(*base, sClimb.guardPoint)) {
        return;
    }
    sClimb.basePoint = *base;
    sClimb.topPoint = *top;
    sClimb.value = value;
    sClimb.option = option;
    sClimb.requested = true;
}

void climb_target_update(void) {
    sClimb.guardTimer = std::max(sClimb.guardTimer - frametime_delta(), 0.0f);
    if (sClimb.requested && ability_test_bit(kClimbAbility)) {
        movestate_interrupt(CLIMB_TARGET_INTERRUPT);
    }
    sClimb.requested = false;
}

void climb_target_release(void) {
    sClimb.requested = false;
    sClimb.guardPoint = sClimb.basePoint;
    sClimb.guardTimer = kGuardSeconds;
}

void climb_target_base_get(Vec3f* out) {
    *out = sClimb.basePoint;
}

float climb_target_base_height(void) {
    return sClimb.basePoint.y;
}

float climb_target_top_height(void) {
    return sClimb.topPoint.y;
}

float climb_target_value(void) {
    return sClimb.value;
}

uint8_t climb_target_option(void) {
    return sClimb.option;
}

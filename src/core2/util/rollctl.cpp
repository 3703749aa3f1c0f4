/*
 * Holds the single roll controller, whose target and rates are set from outside and whose current
 * angle rollctl_update eases by the frame time.
 */
#include "core2/util/rollctl.h"

#include "core1/math_trig.h"
#include "core2/util/anglectl.h"
#include "core2/state/frametime.h"

namespace {

// With these rates the limit takes over beyond about 93 degrees of difference, where 7.5 times the
// difference passes 700.
constexpr AngleController kReset = { 0.0f, 0.0f, 700.0f, 7.5f };

AngleController sRoll = kReset;

} // namespace

void rollctl_reset(void) {
    sRoll = kReset;
}

float rollctl_current(void) {
    return sRoll.current;
}

void rollctl_set_target(float angle) {
    sRoll.target = math_angle_wrap_360(angle);
}

void rollctl_snap_to_target(void) {
    sRoll.current = sRoll.target;
}

void rollctl_rates_set(float maxRate, float ease) {
    sRoll.maxRate = maxRate;
    sRoll.ease = ease;
}

void rollctl_update(void) {
    anglectl_step_eased(&sRoll, sRoll.maxRate, sRoll.ease, frametime_delta());
}

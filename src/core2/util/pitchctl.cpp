/*
 * Holds the single pitch controller, whose target and rates are set from outside and whose current
 * angle pitchctl_update eases by the frame time.
 */
#include "core2/util/pitchctl.h"

#include "core1/math_trig.h"
#include "core2/util/anglectl.h"
#include "core2/state/frametime.h"

namespace {

// The rate limit does not bind here: the largest difference, 180, times 0.8 is 144 degrees per
// second.
constexpr AngleController kReset = { 0.0f, 0.0f, 500.0f, 0.8f };

AngleController sPitch = kReset;

} // namespace

void pitchctl_reset(void) {
    sPitch = kReset;
}

float pitchctl_current(void) {
    return sPitch.current;
}

float pitchctl_target(void) {
    return sPitch.target;
}

void pitchctl_set_target(float angle) {
    sPitch.target = math_angle_wrap_360(angle);
}

void pitchctl_snap_to_target(void) {
    sPitch.current = sPitch.target;
}

void pitchctl_rates_set(float maxRate, float ease) {
    sPitch.maxRate = maxRate;
    sPitch.ease = ease;
}

void pitchctl_update(void) {
    anglectl_step_eased(&sPitch, sPitch.maxRate, sPitch.ease, frametime_delta());
}

/*
 * Keeps one heading controller in sHeading and turns it on each heading_update by the rule its
 * mode selects. The angle setters wrap what they are given before storing it, while the turn steps
 * scale with frametime_delta. Mode, rates and turn speed are stored separately, so setting a rate
 * or speed does not switch to the mode that uses it.
 */
#include "core2/util/heading.h"

#include "core1/math_trig.h"
#include "core2/util/anglectl.h"
#include "core2/state/frametime.h"

#include <cmath>

namespace {

constexpr float kFixedMaxRate = 700.0f;
constexpr float kFixedEase = 7.5f;
constexpr float kDefaultTurnSpeed = 360.0f;

struct Heading {
    AngleController angle;
    float turnSpeed;
    int32_t mode;
};

Heading sHeading = { { 0.0f, 0.0f, kFixedMaxRate, kFixedEase }, kDefaultTurnSpeed, HEADING_MODE_EASED };

} // namespace

void heading_reset(void) {
    sHeading = { { 0.0f, 0.0f, kFixedMaxRate, kFixedEase }, kDefaultTurnSpeed, HEADING_MODE_EASED };
}

float heading_current(void) {
    return sHeading.angle.current;
}

float heading_target(void) {
    return sHeading.angle.target;
}

void heading_set_target(float angle) {
    sHeading.angle.target = math_angle_wrap_360(angle);
}

void heading_set_current(float angle) {
    sHeading.angle.current = math_angle_wrap_360(angle);
}

void heading_snap_to_target(void) {
    sHeading.angle.current = sHeading.angle.target;
}

// heading_update uses these stored rates in mode 3; mode 1 passes the fixed constants instead and
// leaves the stored ones as they are.
void heading_rates_set(float maxRate, float ease) {
    sHeading.angle.maxRate = maxRate;
    sHeading.angle.ease = ease;
}

void heading_mode_set(int32_t mode) {
    sHeading.mode = mode;
}

// Uses the angles as they stand at the call, so the target has to be set first: from 0 to 90 in
// 0.5 seconds gives 180 degrees per second. The speed carries no direction; anglectl_step_constant
// takes that from the difference.
float heading_set_turn_time(float seconds) {
    const float difference = anglectl_shortest_difference(sHeading.angle.target, sHeading.angle.current);
    sHeading.turnSpeed = std::fabs(difference) / seconds;
    return sHeading.turnSpeed;
}

void heading_turn_eased(float maxRate, float ease) {
    anglectl_step_eased(&sHeading.angle, maxRate, ease, frametime_delta());
}

void heading_update(void) {
    switch (sHeading.mode) {
        case HEADING_MODE_EASED:
            heading_turn_eased(kFixedMaxRate, kFixedEase);
            break;
        case HEADING_MODE_CONSTANT:
            anglectl_step_constant(&sHeading.angle, sHeading.turnSpeed, frametime_delta());
            break;
        case HEADING_MODE_EASED_OWN_RATES:
            heading_turn_eased(sHeading.angle.maxRate, sHeading.angle.ease);
            break;
        default:
            break;
    }
}

/*
 * Turns an angle toward a target by one limited step per call, crossing the 0/360 seam when that
 * way is shorter. Both step functions take the signed shortest difference, work out a step in
 * degrees, and pass the two to Advance, which adds the step or lands on the target. The only state
 * is the caller's AngleController.
 */
#include "core2/util/anglectl.h"

#include <cmath>

namespace {

constexpr float kMinStep = 0.1f;

// Back into [0, 360) after one step, which never moves more than one turn.
float Normalise(float angle) {
    if (angle >= 360.0f) {
        return static_cast<float>(static_cast<double>(angle) - 360.0);
    }
    if (angle < 0.0f) {
        return static_cast<float>(static_cast<double>(angle) + 360.0);
    }
    return angle;
}

// Moves current by step, or onto the target when the step would reach past it.
void Advance(AngleController* controller, float step, float difference) {
    if (std::fabs(step) <= std::fabs(difference)) {
        controller->current = Normalise(controller->current + step);
    } else {
        controller->current = Normalise(controller->target);
    }
}

} // namespace

float anglectl_shortest_difference(float target, float current) {
    const float d = target - current;
    // Target 10 and current 350 give -340, which becomes +20, a turn up through 0. A difference of
    // exactly 180 is kept, so its sign still picks the direction.
    if (std::fabs(d) > 180.0f) {
        return static_cast<float>(d < 0.0f ? d + 360.0 : d - 360.0);
    }
    return d;
}

void anglectl_step_eased(AngleController* controller, float maxRate, float ease, float dt) {
    const float d = anglectl_shortest_difference(controller->target, controller->current);
    float step = d * ease * dt;
    const float limit = maxRate * dt;
    if (step < 0.0f) {
        if (step < -limit) {
            step = -limit;
        }
        if (step > -kMinStep) {
            step = -kMinStep;
        }
    } else {
        if (step > limit) {
            step = limit;
        }
        // The eased step shrinks with the difference, so without a minimum the angle would creep
        // toward the target. At difference 0 the step becomes 0.1, which is past the target, and
        // Advance stores the target again.
        if (step < kMinStep) {
            step = kMinStep;
        }
    }
    Advance(controller, step, d);
}

void anglectl_step_constant(AngleController* controller, float speed, float dt) {
    const float d = anglectl_shortest_difference(controller->target, controller->current);
    float step = speed * dt;
    if (d < 0.0f) {
        step = -step;
    }
    Advance(controller, step, d);
}

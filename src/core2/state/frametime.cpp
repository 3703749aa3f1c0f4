/*
 * Keeps the step length, speed factor and retrace count of the current frame; the setters replace
 * the step, and the delta functions scale it by the factor.
 */
#include "core2/state/frametime.h"

#include "core1/vimgr.h"

#include <algorithm>

namespace {

float sStep = FRAMETIME_STEP_DEFAULT;
float sSpeedFactor = 1.0f;
int32_t sRetraces = 0;

} // namespace

float frametime_delta(void) {
    return sStep * sSpeedFactor;
}

float frametime_delta_30(void) {
    return static_cast<float>(static_cast<double>(sStep) * sSpeedFactor * 30.0);
}

int32_t frametime_retraces(void) {
    return sRetraces;
}

void frametime_reset(void) {
    sStep = FRAMETIME_STEP_DEFAULT;
    sSpeedFactor = 1.0f;
    sRetraces = 0;
}

void frametime_set_retraces(int32_t n) {
    if (n > FRAMETIME_RETRACES_MAX) {
        n = FRAMETIME_RETRACES_MAX;
    } else if (n < 2) {
        n = 1;
    }
    sRetraces = n;
    // Two retraces give 0.0333 s and three give 0.05 s; four still give 0.05 s, though sRetraces
    // keeps 4.
    sStep = std::min(static_cast<float>(n) / 60.0f, FRAMETIME_STEP_MAX);
}

void frametime_set_step(float seconds) {
    sStep = seconds == 0.0f ? FRAMETIME_STEP_DEFAULT : std::min(seconds, FRAMETIME_STEP_MAX);
}

float frametime_measure(void) {
    return static_cast<float>(vimgr_last_frame_retraces()) / 60.0f;
}

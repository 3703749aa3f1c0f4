/*
 * Shakes the camera by pushing its position to and fro along several axes, each with its own
 * amplitude, decay and state in one shared table. The start, set, ramp and stop calls only write
 * to that table. camera_shake_apply does the moving and advances each running axis by one frame
 * per call, until its amplitude has died away.
 */
#include "core2/nc/camera_shake.h"

#include "core1/math_scalar.h"
#include "core1/zvmotor.h"
#include "core2/state/frametime.h"
#include "core2/map/world_reset.h"

#include <cmath>

namespace {

constexpr float kDefaultAmplitude = 30.0f;
constexpr float kDefaultDecay = 0.65f;
// A running axis whose amplitude falls below this stops.
constexpr float kStopAmplitude = 0.001f;
constexpr float kRumblePerAmplitude = 0.25f;
// The level whose shakes do not rumble the controller.
constexpr int32_t kQuietLevel = 13;

struct CameraShakeAxis {
    float rampDuration;
    float decay;
    float rampEnd;
    float rampStart;
    float amplitude;
    float sign;
    float rampRemaining;
    uint8_t state;
};

CameraShakeAxis sAxes[CAMERA_SHAKE_AXES];

// The axis, or null for an index outside the table (cue data names axes too).
CameraShakeAxis* Axis(int32_t axis) {
    return axis >= 0 && axis < CAMERA_SHAKE_AXES ? &sAxes[axis] : nullptr;
}

// Axes 0 to 2 follow the camera's rotation; any other index moves along the world's y.
void Move(int32_t axis, Vec3f* position, const Vec3f* rotation, float d) {
    switch (axis) {
        case 0:
            vec3f_move_up(position, rotation, d);
            break;
        case 1:
            vec3f_move_right(position, rotation, d);
            break;
        case 2:
            vec3f_move_forward(position, rotation, d);
            break;
        default:
            position->y += d;
            break;
    }
}

// A ramp takes the place of the decay while it runs. From 30 to 10 over 2 seconds, the amplitude
// is 20 with 1 second left; once the time is used up, decay resumes from 10. Decay is applied per
// call and does not scale with dt.
void Step(CameraShakeAxis& shake, float dt) {
    if (shake.rampRemaining != 0.0f) {
        shake.rampRemaining = std::fmax(0.0f, shake.rampRemaining - dt);
        shake.amplitude =
            math_remap_clamped(shake.rampRemaining, shake.rampDuration, 0.0f, shake.rampStart, shake.rampEnd);
    } else {
        shake.amplitude *= shake.decay;
    }
}

} // namespace

// sign and the other ramp fields can keep old values: sign is set on the start frame, and the ramp
// fields are read only while rampRemaining is not 0.
void camera_shake_reset(void) {
    for (CameraShakeAxis& shake : sAxes) {
        shake.state = CAMERA_SHAKE_IDLE;
        shake.amplitude = kDefaultAmplitude;
        shake.decay = kDefaultDecay;
        shake.rampRemaining = 0.0f;
    }
}

void camera_shake_start(int32_t axis, float amplitude, float decay) {
    if (CameraShakeAxis* shake = Axis(axis)) {
        shake->amplitude = amplitude;
        shake->decay = decay;
        shake->state = CAMERA_SHAKE_START;
    }
}

void camera_shake_set_amplitude(int32_t axis, float amplitude) {
    if (CameraShakeAxis* shake = Axis(axis)) {
        shake->amplitude = amplitude;
    }
}

void camera_shake_set_decay(int32_t axis, float decay) {
    if (CameraShakeAxis* shake = Axis(axis)) {
        shake->decay = decay;
    }
}

// Reuses the stored amplitude, which a finished shake leaves near 0, so set a new one before
// triggering again.
void camera_shake_trigger(int32_t axis) {
    if (CameraShakeAxis* shake = Axis(axis)) {
        shake->state = CAMERA_SHAKE_START;
    }
}

void camera_shake_stop(int32_t axis) {
    if (CameraShakeAxis* shake = Axis(axis)) {
        shake->state = CAMERA_SHAKE_IDLE;
    }
}

void camera_shake_ramp(int32_t axis, float delta, float seconds) {
    if (CameraShakeAxis* shake = Axis(axis)) {
        shake->rampStart = shake->amplitude;
        shake->rampEnd = shake->amplitude + delta;
        shake->rampDuration = seconds;
        shake->rampRemaining = seconds;
    }
}

int32_t camera_shake_state(int32_t axis) {
    const CameraShakeAxis* shake = Axis(axis);
    return shake != nullptr ? shake->state : static_cast<int32_t>(CAMERA_SHAKE_IDLE);
}

void camera_shake_apply(Vec3f* position, const Vec3f* rotation) {
    const float dt = frametime_delta();
    for (int32_t axis = 0; axis < CAMERA_SHAKE_AXES; axis++) {
        CameraShakeAxis& shake = sAxes[axis];
        // The start frame applies the full amplitude without decay or rumble. Amplitude 30 with
        // decay 0.65 moves the camera by 30, 19.5 and then -12.675.
        if (shake.state == CAMERA_SHAKE_START) {
            shake.sign = shake.amplitude >= 0.0f ? 1.0f : -1.0f;
            Move(axis, position, rotation, shake.amplitude);
            shake.state = CAMERA_SHAKE_RUNNING;
        } else if (shake.state == CAMERA_SHAKE_RUNNING) {
            Step(shake, dt);
            if (map_current_level() != kQuietLevel) {
                rumble_start_const(shake.amplitude * kRumblePerAmplitude, dt);
            }
            Move(axis, position, rotation, shake.amplitude * shake.sign);
            shake.sign = -shake.sign;
            // A decay of 1 keeps the shake going until camera_shake_stop. With the defaults 30 and
            // 0.65, the axis goes idle on the 24th running frame.
            if (shake.decay != 1.0f && std::fabs(shake.amplitude) < kStopAmplitude) {
                shake.state = CAMERA_SHAKE_IDLE;
            }
        }
    }
}

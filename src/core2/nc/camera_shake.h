#pragma once
/* Camera shakes: four independent axes, each a vibration whose amplitude decays by a
 * factor every frame (or follows a ramp) while its sign flips. Axis 0 moves the view
 * along its up vector, 1 along its right vector, 2 along its forward vector, 3 along
 * the world's vertical. Every camera update adds the offsets to a copy of the
 * viewport position and rumbles the controller by the same amplitudes. Game thread. */
#include "core1/vec3.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CAMERA_SHAKE_AXES 4

enum CameraShakeState {
    CAMERA_SHAKE_IDLE = 1,
    CAMERA_SHAKE_START = 2,
    CAMERA_SHAKE_RUNNING = 3,
};

/* Every axis idle with amplitude 30, decay 0.65 and no ramp (map load). */
void camera_shake_reset(void);
/* Sets amplitude and decay and requests a start. */
void camera_shake_start(int32_t axis, float amplitude, float decay);
void camera_shake_set_amplitude(int32_t axis, float amplitude);
void camera_shake_set_decay(int32_t axis, float decay);
/* Requests a start with the axis's current values. */
void camera_shake_trigger(int32_t axis);
void camera_shake_stop(int32_t axis);
/* Ramps the amplitude from its current value by delta over seconds, instead of the
 * decay; the axis's state is kept. */
void camera_shake_ramp(int32_t axis, float delta, float seconds);
/* An axis's state (CameraShakeState); IDLE for an axis outside 0..3. */
int32_t camera_shake_state(int32_t axis);
/* Moves position by the running shakes (rotation gives the axes) and feeds the
 * rumble; one step of every axis. */
void camera_shake_apply(Vec3f* position, const Vec3f* rotation);

#ifdef __cplusplus
}
#endif

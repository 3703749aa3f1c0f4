#pragma once
/* The static camera (camera mode 3): a fixed position and rotation, written to the
 * viewport every frame, usually taken from one of the map's static camera setups.
 * Game thread. */
#include "core1/vec3.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Mode 3's enter action (the view becomes zero) and per-frame step. */
void camera_static_enter(void);
void camera_static_apply(void);
void camera_static_position_get(Vec3f* out);
void camera_static_rotation_get(Vec3f* out);
/* Switch to mode 3 with the view given, or looking from position at target. */
void camera_static_set(const Vec3f* position, const Vec3f* rotation);
void camera_static_look_at_from(const Vec3f* position, const Vec3f* target);
/* Turns the current static view toward target. */
void camera_static_look_at(const Vec3f* target);
/* Switch to mode 3 with the view of setup n (a pivot or dolly record read as a static
 * one; any other kind, or an index outside 0..69, leaves the view zero),
 * then raise "CameraRotationAuthored" so that the port may adjust the rotation. */
void camera_static_use_setup(int32_t n);

#ifdef __cplusplus
}
#endif

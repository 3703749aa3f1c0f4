#pragma once
/* The dynamic camera's shared tools: a sub-stepped spring for its position, a spring
 * and a rate-limited approach for its rotation, one-dimensional approaches, the view
 * blend into a new controller, the push-out that keeps the camera out of walls and
 * the relocation that moves it to a free spot around the player after its view of
 * the player was blocked for five frames. During an immediate camera update
 * (camera_is_updating) the springs snap to their targets and the walls are ignored.
 * Angles in degrees. Game thread. */
#include "core1/vec3.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The position spring: gain and damping; one step toward target. */
void camera_spring_set_params(float gain, float damping);
void camera_spring_update(const Vec3f* target);
/* The rotation spring (pitch and yaw): gain and damping; one step toward target;
 * stopping it. */
void camera_rotation_spring_set_params(float gain, float damping);
void camera_rotation_spring_update(const Vec3f* target);
void camera_rotation_spring_clear(void);
/* The rotation approach: gains and step limits per second for pitch and yaw. */
void camera_rotation_approach_set_params(float pitchGain, float yawGain, float pitchLimit, float yawLimit);
void camera_rotation_approach(const Vec3f* target);
/* The rotation approach applied to the caller's pitch and yaw (first-person view). */
void camera_first_person_angles(const Vec3f* target, Vec3f* current);

/* An angle accelerating toward target up to maxSpeed, slowing inside window. */
void camera_angle_approach_accel(float target, float* angle, float* speed, float acceleration, float maxSpeed,
                                 float window);
/* An angle on a spring toward target; it snaps within half a degree. */
void camera_angle_spring(float target, float* angle, float* velocity, float gain, float damping);
/* A value on a sub-stepped spring toward target. */
void camera_value_approach(float* velocity, float* value, float target, float gain, float damping);

/* The view blend: from the view at its start, eased out over seconds; it changes only
 * what reaches the viewport. */
void camera_blend_reset(void);
void camera_blend_start(float seconds);
void camera_blend_apply(Vec3f* position, Vec3f* rotation);

/* View angles from the camera's position to target. */
void camera_angles_to(Vec3f* out, const Vec3f* target);

/* Slides the camera out of walls on its way from its previous position; true when it
 * moved. The same followed by a relocation of type 0 when it moved. */
bool camera_collision_adjust(void);
void camera_collision_check_relocate(void);
/* Counts the frames the line from the camera to the player is blocked and on the
 * fifth searches around the player by the angles of type (0 straight back, 1 both
 * sides, 2 and 3 all round either way); true when it moved the camera. */
bool camera_controller_follow(int32_t type);
/* Whether a camera could travel from from to to without touching anything. */
bool camera_path_is_clear(const Vec3f* from, const Vec3f* to);
/* Whether the line from 60 above the player to point is free. */
bool camera_player_line_clear(const Vec3f* point);

#ifdef __cplusplus
}
#endif

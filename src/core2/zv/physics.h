#pragma once
/* The player's physics: the position record and the per-frame integration that turns
 * the velocity into a new position by the ground mode the movement states set, with
 * the per-surface grip of the steered modes. Collision is the ground probe's
 * (core2/ch/playerprobe.h), which runs later in the frame. World units, seconds and
 * degrees; a vector of length s along yaw y is (s sin y, 0, s cos y). Game thread. */
#include "core1/vec3.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Ground modes: how player_motion_integrate moves the player. */
enum GroundMode {
    GROUND_MODE_NONE = 0,
    GROUND_MODE_FALL = 1,
    GROUND_MODE_STEER_HEADING = 2,
    GROUND_MODE_STEER = 3,
    GROUND_MODE_SLIDE_ONCE = 4,
    GROUND_MODE_STEER_AWAY = 5,
    GROUND_MODE_STEER_STICK = 6,
    GROUND_MODE_FROZEN = 7,
    GROUND_MODE_BALLISTIC = 8,
    GROUND_MODE_APPROACH = 9,
    GROUND_MODE_POLE = 10,
    GROUND_MODE_HOVER = 11,
    GROUND_MODE_MOVE_TO = 12,
};

#define PLAYER_GRAVITY_DEFAULT (-2700.0f)
#define PLAYER_TERMINAL_SPEED_DEFAULT (-4000.0f)

/* The contact statuses the grip is kept for (the ground probe's, 1 to 4; 0 unused). */
#define SURFACE_GRIP_SLOTS 5

/* Per frame, after the movement state's update: the working position moves by the
 * ground mode and becomes the position. */
void player_motion_integrate(void);
/* Ground mode 0, velocity, target velocity, displacement and working position 0,
 * gravity and terminal speed at their defaults (player init). */
void player_motion_reset(void);
/* Entering mode 11 from another mode takes the bob base from the working height;
 * mode 12 arms the move-to. */
void player_ground_mode_set(int32_t mode);
int32_t player_ground_mode_get(void);

void player_velocity_get(Vec3f* out);
/* Null sets zero. */
void player_velocity_set(const Vec3f* velocity);
float player_velocity_y_get(void);
void player_velocity_y_set(float y);
/* Velocity := speed along yaw, with no vertical part. */
void player_velocity_set_yaw_speed(float yaw, float speed);
/* Target speed and the horizontal velocity 0. */
void player_horizontal_stop(void);
float player_horizontal_speed(void);
/* Whether the horizontal speed is at most s. */
bool player_speed_at_most(float s);
/* Horizontal speed over the target speed while below it, else 1. */
float player_speed_ratio_get(void);
void player_target_speed_set(float speed);
float player_target_speed_get(void);
/* Kept in [0, 360). */
void player_move_yaw_set(float yaw);
float player_move_yaw_get(void);
/* Null sets zero. */
void player_target_velocity_set(const Vec3f* velocity);
float player_target_velocity_y_get(void);
void player_displacement_get(Vec3f* out);
float player_gravity_get(void);
void player_gravity_set(float gravity);
void player_gravity_reset(void);
void player_terminal_speed_set(float speed);
void player_terminal_speed_reset(void);
void player_gravity_terminal_reset(void);
/* Mode 9's per-second approach rate. */
void player_approach_rate_set(float rate);
/* Mode 12: the duration and target of the move, and whether it has arrived. */
void player_moveto_duration_set(float seconds);
void player_moveto_target_set(const Vec3f* point);
bool player_moveto_arrived(void);

/* The position record: position, previous position and pending offset. */
void player_pos_get_raw(Vec3f* out);
void player_pos_set(const Vec3f* position);
float player_pos_y(void);
void player_pos_y_set(float y);
void player_pos_y_add(float dy);
void player_pos_prev_get(Vec3f* out);
void player_pos_offset_get(Vec3f* out);
void player_pos_offset_set(const Vec3f* offset);
/* Position, previous position and offset 0. */
void player_pos_clear(void);
/* Position and previous position. */
void player_pos_and_prev_set(const Vec3f* position);
/* Position += pending offset; offset 0. */
void player_pos_offset_apply(void);
/* End of the player update: previous position := position; offset 0. */
void player_pos_frame_end(void);

/* The ground probe's contact status and whether it is n. */
int32_t player_contact_status(void);
bool player_contact_is(int32_t n);
/* The grip of the current contact status: its override while set, else the default
 * (0.0, 0.07, 0.29, 0.15, 0.05 for statuses 0 to 4). */
float surface_grip_get(void);
/* Statuses outside 0 to 4 are ignored. */
void surface_grip_override_set(int32_t status, bool set, float grip);
void surface_grip_overrides_clear(void);

#ifdef __cplusplus
}
#endif

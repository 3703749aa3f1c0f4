#pragma once
/* The player's facing: each frame the facing mode the movement state chose sets the
 * heading controller's target from the stick, then the heading turns toward it; and
 * the tilt of the pitch and roll targets to the floor under the player. Game thread. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum FacingMode {
    FACING_MODE_STICK = 1,
    FACING_MODE_HELD = 2,
    FACING_MODE_TURN_ONLY = 3,
    FACING_MODE_STICK_SNAP = 4,
    FACING_MODE_STICK_AWAY = 5,
    FACING_MODE_STICK_X_TURN = 6,
    FACING_MODE_STICK_THRESHOLD = 7,
};

/* Heading controller reset, threshold 0, mode 1. */
void player_facing_reset(void);
void player_move_mode_set(int32_t mode);
int32_t player_move_mode_get(void);
/* Mode 7's least angle between the target and the stick that turns the player. */
void player_facing_threshold_set(float degrees);
void player_facing_update(void);
/* Pitch and roll targets from the floor normal along and across the heading (turned
 * half round when reverse), scaled. */
void player_tilt_to_floor(bool reverse, float scale);
void player_tilt_to_floor_full(bool reverse);

#ifdef __cplusplus
}
#endif

#pragma once
/* The player as the rest of the game queries and steers it. */
#include "core1/vec3.h"

#include <stdint.h>

/* Whether the player exists and is in play. */
bool player_in_play(void);
/* The kind of the player's topmost lock, 0 when there is none. */
int32_t player_lock_kind_get(void);
/* Pushes a player lock of kind 1 to 3, or pops the topmost lock for 0. */
void player_lock_push_or_pop(int32_t kind);
/* The id of the player's current movement state. */
int32_t movestate_current(void);
/* The movement state that the current form enters after a movement request. */
int32_t movestate_by_form_a(void);
/* 0 on land, 1 swimming at the surface, 2 under water. */
int32_t player_water_mode(void);
/* Sends movement interrupt n to the player's current movement state. */
void player_interrupt(int32_t n);
/* Clears player flag n (0 to 27). */
void player_flag_clear(int32_t n);
/* The player's carry point: between the two hand nodes of its model. */
void player_node_pos(Vec3f* out);
/* The player's pitch, yaw and roll in degrees. */
void player_rotation_get(Vec3f* out);
/* New game: abilities, transformation and the values carried between maps. */
void player_carry_state_reset(void);

typedef struct SplinePath SplinePath;
/* The point of the path's spline at fraction, kept to 0..1. */
void path_spline_point_clamped(const SplinePath* path, float fraction, Vec3f* out);

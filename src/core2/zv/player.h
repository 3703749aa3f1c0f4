#pragma once
/* The player as the rest of the game queries and steers it. */
#include <stdint.h>

/* Whether the player exists and is in play. */
bool player_in_play(void);
/* The kind of the player's topmost lock, 0 when there is none. */
int32_t player_lock_kind_get(void);
/* The id of the player's current movement state. */
int32_t movestate_current(void);
/* 0 on land, 1 swimming at the surface, 2 under water. */
int32_t player_water_mode(void);
/* Sends movement interrupt n to the player's current movement state. */
void player_interrupt(int32_t n);

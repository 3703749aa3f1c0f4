#pragma once
/* The particles the movement states and the water test start at the player: the
 * splash of going under, ripples at the surface, the alternating side puffs of a run
 * and the spring's puff. player_splash_effect is declared in core2/zv/player.h. Game thread. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One surface splash of size under the player, on the water the probe found. */
void player_water_ripple(int32_t size);
/* Drips from one hand (1 model node 7, 0 node 8) at the water surface, thrown out
 * around the heading; none when this update's probe found no water. */
void player_stroke_splash(int32_t hand);
/* A puff beside the player, to one side and then the other on each call; none on
 * water or at 100 units per second or slower. */
void player_side_puff(void);
/* One dust puff ahead of the player along its facing, from near (standing) to far
 * units (at 1000 units per second) by the horizontal speed. */
void player_trot_dust(float near, float far);
/* One puff above the player (the spring jump). */
void player_spring_puff(void);
/* One dust puff along the player's facing, near to far ahead by the horizontal speed. */
void player_trot_dust(float near, float far);

#ifdef __cplusplus
}
#endif

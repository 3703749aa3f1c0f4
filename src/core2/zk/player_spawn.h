#pragma once
/* "player_spawn": what follows the player's death or its leaving the map: a restart at
 * the level's respawn point (a map and an entrance) or the game-over road; and the
 * push out of a vertical cylinder. player_respawn_point_set is declared in
 * core2/zv/playerparts.h, player_death_respawn, player_void_out and
 * player_exit_override_set in core2/zv/player.h. Game thread. */
#include "core1/vec3.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Restarts the level at the respawn point, or with no lives left starts the game-over
 * road. */
void player_respawn(void);
/* One frame of pushing the player out of the vertical cylinder around point, from
 * below to above it, at speed. */
void player_push_step(const Vec3f* point, float above, float below, float radius, float speed);
/* The respawn point in force. */
int32_t player_respawn_map_get(void);
int32_t player_respawn_entrance_get(void);

#ifdef __cplusplus
}
#endif

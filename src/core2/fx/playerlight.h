#pragma once
/* The player's ambient light colour: the colour of the floor under the player, which
 * the player's model is drawn in. Reset to white for each map at the player's set-up;
 * followed toward the floor's light once per player update. Game thread. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void player_light_color_reset(void);
void player_light_color_update(void);

#ifdef __cplusplus
}
#endif

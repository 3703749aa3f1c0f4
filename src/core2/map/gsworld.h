#pragma once
/* The world: the current map, its entrance, the world state and world drawing.
 * Game thread. */
#include <stdint.h>

/* The MapId being played (1 to 153; 0 before the first map). */
int32_t map_current_id(void);
/* Whether the world is being drawn. */
bool gsworld_draw_enabled(void);
/* The world state (2 active, 3 inactive). */
int32_t gsworld_state_get(void);
/* Lets the world update each frame (on) or holds it still. */
void gsworld_update_enable(bool on);

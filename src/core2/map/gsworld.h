#pragma once
/* The world: the current map, its entrance, the world state and world drawing.
 * Game thread. */
#include <stdint.h>

/* The MapId being played (1 to 153; 0 before the first map). */
int32_t map_current_id(void);
/* Whether the world is being drawn. */
bool gsworld_draw_enabled(void);

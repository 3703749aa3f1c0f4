#pragma once
/* The world: current map, world state and world drawing. Game thread. */

/* Whether the world is being drawn. */
bool gsworld_draw_enabled(void);

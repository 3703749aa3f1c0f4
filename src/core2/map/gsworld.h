#pragma once
/* The world: the current map, its entrance and the world state; the map load and
 * unload in their fixed orders, the per-frame world update and the world draw in
 * labelled passes. Game thread. */
#include "yarro/Gfx.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* World states. */
enum {
    WORLD_STATE_ACTIVE = 2,
    WORLD_STATE_INACTIVE = 3,
};

/* The MapId being played (1 to 153; 0 before the first map), and its entrance. */
int32_t map_current_id(void);
int32_t map_current_entrance(void);

int32_t gsworld_state_get(void);
/* Waits until the graphics pipeline is idle, tells the world's listeners (old, new)
 * and stores the new state. */
void gsworld_set_state(int32_t state);
void gsworld_update_enable(bool on);
bool gsworld_update_enabled(void);
void gsworld_draw_enable(bool on);
/* Whether the world is being drawn. */
bool gsworld_draw_enabled(void);

/* Loads map at entrance; skipSetup leaves the map's setup data unread. */
void gsworld_load_map(int32_t map, int32_t entrance, bool skipSetup);
/* Frees the world of the current map. */
void gsworld_unload(void);
/* One frame of the world; always true. */
bool gsworld_update(void);
/* Draws the world into the frame's buffers. */
void gsworld_draw(Gfx** gfx, Mtx** mtx, Vtx** vtx);

#ifdef __cplusplus
}
#endif

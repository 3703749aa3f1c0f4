#pragma once
/* World reset and the current level. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The LevelId of the world being played (0 to 13; 0 is no level, 6 the hub). */
int32_t map_current_level(void);

typedef struct NodeProp NodeProp;
typedef struct ActorMarker ActorMarker;
/* Runs the warp-table handler of a trigger node the marker stands in. */
void warp_dispatch_trigger(NodeProp* trigger, ActorMarker* marker);
/* Whether the last world reset moved from the hub into another level. */
bool world_reset_entered_from_hub(void);

/* World reset for map (a level change or the game start) and the level leave. */
void world_reset(int32_t map);
void world_leave_level(void);
/* Per-frame level step. */
void world_level_update(void);

/* Map events: bound at load, run each frame while active, released at unload; active
 * exactly while the world state is 2. */
void mapevent_init(void);
void mapevent_update(void);
void mapevent_free(void);
void mapevent_set_active(int32_t oldState, int32_t newState);

/* The map's blocker list. */
void map_blockers_init(void);
void map_blockers_free(void);

/* Demo playback for the pending map and entrance, its end, its per-frame update and
 * the transition preset the demo tables give. */
void demo_begin_playback(int32_t map, int32_t entrance);
void demo_end_playback(void);
void demo_update(void);
int32_t demo_transition_kind(int32_t map, int32_t entrance);

#ifdef __cplusplus
}
#endif

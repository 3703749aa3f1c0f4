#pragma once
/* The world around a level change: the world reset when a new level is entered, the
 * level leave, and the dispatch of the trigger node props that actors touch (warps
 * and event triggers). Game thread. */
#include <stdint.h>
#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct NodeProp NodeProp;
typedef struct ActorMarker ActorMarker;

/* At a level change and at game start: makes the map's level current and resets the
 * level's visit state (unless the game loop's world-reset skip flag is set, which
 * this clears). */
void world_reset(int32_t map);
/* Before the level is left; nothing while the world-reset skip flag is set. */
void world_leave_level(void);
/* Per frame: the level's own running event. */
void world_level_update(void);
/* The LevelId of the world being played (0 to 13; 0 is no level, 6 the hub). */
int32_t map_current_level(void);
/* Whether the last world reset moved from the hub into another level. */
bool world_entered_from_hub(void);
void world_entered_from_hub_set(bool value);

/* A trigger node the marker stands in: a warp (kind 3) runs the warp handler of the
 * node's id once per contact; an event trigger (kind 4) its event handler. */
void warp_dispatch_trigger(NodeProp* node, ActorMarker* marker, int32_t argument);
/* The camera index, camera node id and node-prop id of an event-trigger id. */
int32_t warp_camera_index(int32_t id);
int32_t warp_camera_node(int32_t id);
int32_t warp_node_prop_id(int32_t id);

#ifdef __cplusplus
}
#endif

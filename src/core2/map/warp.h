#pragma once
/* Warps: a map change toward another map and entrance that the game loop fades out
 * and performs later. A warp code is map x 256 + entrance. Every warp is ignored while
 * warps are blocked or the game mode is 7 or 8 (the recorded demos). Game thread. */
#include "core1/vec3.h"

#include <stdint.h>
#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct NodeProp NodeProp;
typedef struct ActorMarker ActorMarker;

#define WARP_CODE(map, entrance) (((map) << 8) | (entrance))
#define WARP_HANDLER_COUNT 311

/* Whether a warp would be taken now (not blocked, not in game mode 7 or 8). */
bool map_warp_allowed(void);
/* The warp itself; keep not 0 lets the world go on updating until the map changes. */
void map_warp_ex(int32_t map, int32_t entrance, int32_t keep);
void map_warp(int32_t map, int32_t entrance);
/* From a record whose first three int16 are its position (or null): leaves through the
 * nearest warp node when there is one close enough. */
void map_warp_from_object(const void* object, int32_t code);
void map_warp_from_object_parts(const void* object, int32_t map, int32_t entrance);
void map_warp_at_point(const Vec3f* position, int32_t map, int32_t entrance);
/* Sends the player toward an exit point (angle in degrees, distance code 0 to 200 for
 * 10 to 800 units) while the warp fades. */
void map_warp_with_exit_point(int32_t map, int32_t entrance, float height, int32_t angle, int32_t distanceCode);
void map_warp_from_player(int32_t map, int32_t entrance, int32_t angle);
/* The exit point of map_warp_with_exit_point for a player at from. */
void map_warp_exit_point(const Vec3f* from, float height, int32_t angle, int32_t distanceCode, Vec3f* out);

/* The warp block, set and cleared by the player's movement states; a map load clears
 * it. */
void warps_block_set(int32_t flag);
void warps_unblock(void);
/* Forgets the file-select state; the game-select, demo and shutdown code call it. */
void map_reset_transient_state(void);

/* The fixed warps a romhack configuration may move: kind 1 home exit, 2 the lair,
 * 3 the lair entry (map 130 the first time). map_warp_resolve_code answers the code
 * (marking the first lair entry); map_warp_resolved takes the warp. */
int32_t map_warp_resolve_code(int32_t kind);
void map_warp_resolved(int32_t kind);

/* Runs the handler of warp id (0 to 310) for the trigger the marker touched. */
void warp_handler_call(int32_t id, NodeProp* trigger, ActorMarker* marker);
/* The warp code of a handler that only warps from its trigger; -1 for the others. */
int32_t warp_handler_fixed_code(int32_t id);

/* Per frame: the skip rules of the intro and cutscene maps; true when they sent the
 * game to another map. */
bool cutscene_skip_update(void);
/* When START was pressed this frame: leave for the next demo. */
void demo_skip_on_start(void);

#ifdef __cplusplus
}
#endif

#pragma once
/* The dancing piece (shared kind 90): the collected Plinket held up in the player's
 * dance. It stands where the player stands and shows the player's pose of the frame;
 * the dance state drives it with five commands. Game thread. */
#include "core2/actor/actor.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Commands: 1 keep its own animation while following (state 4), 2 follow the phase
 * only (state 3), 3 start following from waiting (state 2; only while waiting), 4 take
 * the player's position, facing and phase now, 5 hide for good. Null does nothing. */
void dance_actor_command(ActorRecord* actor, int32_t command);
void dancepiece_update(ActorRecord* actor);
void dancepiece_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

#ifdef __cplusplus
}
#endif

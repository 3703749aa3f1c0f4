#pragma once
/* Small actor kinds of the effects module: the burrowing creature, the sprite flashes,
 * the splash actor, and the drop shadows with the demo overlay actor. Their
 * descriptors are shared kinds (core2/ch/sharedkinds.h). Game thread. */
#include "core2/actor.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct Gfx;
struct Mtx;
struct Vtx;

/* The burrowing creature (actor 86): bobs half buried, chirps, aims at the player
 * and charges; its destruction handler (third collision callback) bursts it. */
void burrower_update(ActorRecord* actor);
void burrower_destroyed(ActorMarker* marker, ActorMarker* other, int32_t flag);

/* The sprite flashes (actors 78 and 79): twelve fixed frames, then gone. */
void sprite_flash_update(ActorRecord* actor);

/* The splash actor (actor 243): one splash of surface kind 4, gone after 2 s. */
void splash_actor_update(ActorRecord* actor);

#ifdef __cplusplus
}
#endif

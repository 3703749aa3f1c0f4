#pragma once
/* The mini-game picture actor of game mode 10 (actor id 0x19B): enters, idles and
 * talks once (the repeat text when it comes again on the same level), finishes when
 * told (global flag 195 once done) and leaves with the screen transition. It draws
 * only in mode 10 while a grabbed frame exists. Spawned, finished and removed through
 * shared_actors.h. Game thread. */
#include "core2/actor/actor.h"

void picture_actor_update(ActorRecord* actor);
/* The module back to its start: no actor, no background, no previous appearance. */
void picture_actor_reset(void);
void picture_actor_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

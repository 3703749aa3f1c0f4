#pragma once
/* The timed sparkle (effect actor 488): after a wait of a quarter second per degree
 * of its spawn yaw it plays its animation once, sparking at the shared node table's
 * points while it plays, and leaves. Game thread. */
#include "core2/actor/actor.h"

#ifdef __cplusplus
extern "C" {
#endif

void timed_sparkle_update(ActorRecord* actor);
void timed_sparkle_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

#ifdef __cplusplus
}
#endif

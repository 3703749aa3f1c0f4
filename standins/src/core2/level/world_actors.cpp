/*
 * The marker's draw emits nothing and leaves the three pointers it is given where they were.
 */
#include "core2/level/world_actors.h"

#include "core2/actor/actor.h"

void piece46_marker_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}

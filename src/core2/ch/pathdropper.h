#pragma once
/* The path dropper (shared kind 230): a creature that walks its spline path and, at
 * each of the path's waiting points, drops an object (actor 231) in front of it. */
#include "core2/actor/actor.h"

void dropper_update(ActorRecord* actor);
void dropper_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

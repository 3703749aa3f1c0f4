#pragma once
/* The move teacher in his molehill: on a talk (or, for one lesson, on entering his
 * circle) he pops out, shows the lesson and marks its move learned; a port listener of
 * behaviour 36 may choose the text instead. Game thread. */
#include "core2/actor/actor_record.h"

void mole_update(ActorRecord* actor);
void mole_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

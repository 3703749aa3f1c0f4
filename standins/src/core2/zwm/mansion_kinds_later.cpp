// Stand-in behaviour of the mansion's kinds still to come: they stand still and draw
// nothing.
#include "core2/zwm/mansion.h"

void overlay3_sleeper_update(ActorRecord*) {}
void overlay3_sleeper_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
void overlay3_portrait_biter_update(ActorRecord*) {}
void overlay3_portrait_biter_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
void overlay3_portrait_update(ActorRecord*) {}
void overlay3_portrait_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}

// Stand-in behaviour of the sleeping ghost, still to come: it stands still and draws
// nothing.
#include "core2/zwm/mansion.h"

void overlay3_sleeper_update(ActorRecord*) {}
void overlay3_sleeper_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}

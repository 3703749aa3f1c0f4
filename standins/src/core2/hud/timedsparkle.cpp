// Stand-in of the timed sparkle: it does nothing and draws nothing.
#include "core2/hud/timedsparkle.h"

void timed_sparkle_update(ActorRecord*) {}
void timed_sparkle_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}

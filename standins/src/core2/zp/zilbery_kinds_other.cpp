#include "core2/zp/zilbery.h"

void star_ring_update(ActorRecord*) {}
void star_ring_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
void tree_star_update(ActorRecord*) {}

#include "core2/vqs/swamp.h"

void overlay7_giant_update(ActorRecord*) {}
void overlay7_giant_part_update(ActorRecord*) {}
void warbo_update(ActorRecord*) {}
void choir_singer_update(ActorRecord*) {}
void choir_singer_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}

/*
 * These swamp actors stay idle, and the singer's draw leaves its pointers untouched.
 */
#include "core2/vqs/swamp.h"

void warbo_update(ActorRecord*) {}
void choir_singer_update(ActorRecord*) {}
void choir_singer_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}

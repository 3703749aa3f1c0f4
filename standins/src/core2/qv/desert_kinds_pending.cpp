/*
 * The updates leave their actors unchanged, and the draws emit nothing and move no pointer.
 */
#include "core2/qv/desert.h"

void overlay4_quasbi2_update(ActorRecord*) {}
void overlay4_quasbi2_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
void overlay4_watcher_update(ActorRecord*) {}
void overlay4_watcher_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}

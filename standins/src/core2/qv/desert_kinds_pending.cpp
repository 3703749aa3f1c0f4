#include "core2/qv/desert.h"

void overlay4_statue_update(ActorRecord*) {}
void overlay4_quasbi1_update(ActorRecord*) {}
void overlay4_quasbi1_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
void overlay4_quasbi1_load_update(ActorRecord*) {}
void overlay4_boulder_update(ActorRecord*) {}
void overlay4_boulder_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
void overlay4_quasbi2_update(ActorRecord*) {}
void overlay4_quasbi2_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
void overlay4_watcher_update(ActorRecord*) {}
void overlay4_watcher_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
void quasbi3_update(ActorRecord*) {}
void quasbi3_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}

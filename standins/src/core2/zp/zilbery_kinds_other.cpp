#include "core2/zp/zilbery.h"

void star_ring_update(ActorRecord*) {}
void star_ring_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
void overlay9_prop830_update(ActorRecord*) {}
void smoke_source_update(ActorRecord*) {}
void tree_star_update(ActorRecord*) {}
void glint_source_update(ActorRecord*) {}
void overlay9_scenery_update(ActorRecord*) {}
void race_decoration_update(ActorRecord*) {}
void overlay9_prop595_update(ActorRecord*) {}
void overlay9_prop596_update(ActorRecord*) {}

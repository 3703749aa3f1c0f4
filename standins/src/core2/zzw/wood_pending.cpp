// Neutral bodies of the seasons world's kinds still to be built: they do nothing,
// answer false or zero and leave the point where it is.
#include "core2/zzw/wood.h"

void brixel_boulder_update(ActorRecord*) {}
void brixel_update(ActorRecord*) {}
void brixel_winter_update(ActorRecord*) {}
void brixel_winter_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
void brixel_house_update(ActorRecord*) {}
void brixel_house_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
void overlay10_critter_update(ActorRecord*) {}
void overlay10_critter_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
void overlay10_critter_struck(ActorMarker*, ActorMarker*, int32_t) {}
void snapping_plant_update(ActorRecord*) {}

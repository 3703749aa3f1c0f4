#include "core2/vqs/swamp.h"

void overlay7_hopper_update(ActorRecord*) {}
void overlay7_hopper_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
void overlay7_egg_update(ActorRecord*) {}
void overlay7_egg_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
void overlay7_hut_update(ActorRecord*) {}
void overlay7_hut_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
void overlay7_giant_update(ActorRecord*) {}
void overlay7_giant_part_update(ActorRecord*) {}
void overlay7_battle_update(ActorRecord*) {}
void overlay7_battler_update(ActorRecord*) {}
void overlay7_battler_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
void warbo_update(ActorRecord*) {}
void choir_singer_update(ActorRecord*) {}
void choir_singer_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}

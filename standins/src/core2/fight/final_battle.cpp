#include "core2/fight/final_battle.h"

void finalbattle_phase4_update(ActorMarker*) {}
void finalbattle_phase5_update(ActorMarker*) {}
void finalbattle_explosion(ActorRecord*, int32_t, int32_t, float) {}
void finalbattle_statue_update(ActorRecord*) {}
void finalbattle_statue_path_update(ActorRecord*) {}
void finalbattle_cap_update(ActorRecord*) {}
void finalbattle_pillar_update(ActorRecord*) {}
void finalbattle_central_pillar_update(ActorRecord*) {}
void finalbattle_shield_update(ActorRecord*) {}
void finalbattle_wimbitnator_update(ActorRecord*) {}
void finalbattle_shadow_update(ActorRecord*) {}
void finalbattle_shadow_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}

/*
 * The final battle's phase, statue, cap and pillar updates do nothing, so these actors keep the
 * state they had before the call.
 */
#include "core2/fight/final_battle.h"

void finalbattle_phase4_update(ActorMarker*) {}
void finalbattle_phase5_update(ActorMarker*) {}
void finalbattle_statue_update(ActorRecord*) {}
void finalbattle_statue_path_update(ActorRecord*) {}
void finalbattle_cap_update(ActorRecord*) {}
void finalbattle_pillar_update(ActorRecord*) {}
void finalbattle_central_pillar_update(ActorRecord*) {}
void finalbattle_wimbitnator_update(ActorRecord*) {}

/*
 * The box boss and its spawner do nothing, so no boss is spawned or drawn here.
 */
#include "core2/xqb/bay.h"

void overlay8_box_boss_update(ActorRecord*) {}
void overlay8_box_boss_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
void overlay8_box_boss_spawner_update(ActorRecord*) {}

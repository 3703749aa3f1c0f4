// Stand-in: the hint-giver and the board room's host and creatures do nothing
#include "core2/lair/lair.h"

void hub_creature_update(ActorRecord*) {}
void hub_creature_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
void hub_guide_update(ActorRecord*) {}
void hub_host_update(ActorRecord*) {}
void hub_host_walk_update(ActorRecord*) {}
void hub_host_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}

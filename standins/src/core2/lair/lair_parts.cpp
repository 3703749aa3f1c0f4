// Stand-in: the hub's kinds other than its entrances, podiums and note doors do nothing
#include "core2/lair/lair.h"

void hub_eye_left_update(ActorRecord*) {}
void hub_eye_right_update(ActorRecord*) {}
void hub_pellessa_update(ActorRecord*) {}
void hub_flight_pad_update(ActorRecord*) {}
void hub_jump_pad_update(ActorRecord*) {}
void hub_creature_update(ActorRecord*) {}
void hub_creature_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
void hub_guide_update(ActorRecord*) {}
void hub_host_update(ActorRecord*) {}
void hub_host_walk_update(ActorRecord*) {}
void hub_host_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
void hub_world_light_update(ActorRecord*) {}
void hub_world_light_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}

#include "core2/fx/mapfx.h"

void fx_map_actor_spawn(void) {}
void fx_map_actor_remove(void) {}
void fx_warp_trigger_effect(NodeProp*, ActorMarker*) {}

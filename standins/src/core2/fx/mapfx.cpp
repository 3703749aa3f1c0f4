/*
 * The warp trigger effect spawns nothing and leaves both the prop and the marker unchanged.
 */
#include "core2/fx/mapfx.h"

void fx_warp_trigger_effect(NodeProp*, ActorMarker*) {}

#include "core2/map/world_reset.h"

int32_t map_current_level(void) {
    return 0;
}

void warp_dispatch_trigger(NodeProp*, ActorMarker*) {}
bool world_reset_entered_from_hub(void) {
    return false;
}

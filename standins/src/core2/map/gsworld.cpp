// Stand-in for the world: no map, nothing drawn.
#include "core2/map/gsworld.h"

int32_t map_current_id(void) {
    return 0;
}

bool gsworld_draw_enabled(void) {
    return false;
}

int32_t gsworld_state_get(void) {
    return 0;
}
void gsworld_update_enable(bool) {}

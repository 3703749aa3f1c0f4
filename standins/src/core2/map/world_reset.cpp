#include "core2/map/world_reset.h"

int32_t map_current_level(void) {
    return 0;
}

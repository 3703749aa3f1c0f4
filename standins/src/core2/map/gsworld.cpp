#include "core2/map/gsworld.h"

int32_t map_current_id(void) {
    return 0;
}

/*
 * Places every map in level 0, without looking at the map id.
 */
#include "core2/gc/section.h"

int32_t map_level_of(int32_t) {
    return 0;
}

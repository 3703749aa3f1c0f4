// Stand-in for the geometry-cull patch: the game's own answer.
#include "port/Patches/GeoCull.h"

bool GeoCull_Check(int32_t, const void*, const void*, bool answer, const uint8_t*, int32_t, int32_t, int32_t) {
    return answer;
}

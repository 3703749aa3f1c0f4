/*
 * Warp requests are dropped, so executing or clearing afterwards has nothing pending to act on.
 */
#include "core2/gc/pendingwarp.h"

void warp_execute(void) {}
void warp_clear(void) {}
void warp_request(float, int32_t, int32_t, int32_t, int32_t, int32_t) {}

#include "core2/gc/pendingwarp.h"

void warp_execute(void) {}
void warp_clear(void) {}

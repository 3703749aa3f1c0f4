// Stand-in: no warp, nothing skipped
#include "core2/map/warp.h"
void warps_unblock(void) {}
void map_reset_transient_state(void) {}
bool cutscene_skip_update(void) {
    return false;
}

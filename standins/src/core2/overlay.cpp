// Stand-in for the level-code overlays: none is loaded.
#include "core2/overlay.h"

int32_t overlay_current_id(void) {
    return 0;
}

bool overlay_set_current(int32_t) {
    return false;
}

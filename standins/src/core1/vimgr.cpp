// Stand-in for the retrace manager: frame buffer 0 is being drawn and every frame
// takes the one retrace of the manager's start state.
#include "core1/vimgr.h"

int32_t vimgr_fb_index(void) {
    return 0;
}

int32_t vimgr_last_frame_retraces(void) {
    return 1;
}

// Stand-in for the retrace manager: frame buffer 0 is being drawn.
#include "core1/vimgr.h"

int32_t vimgr_fb_index(void) {
    return 0;
}

#pragma once
/* The retrace manager: frame pacing and the frame-buffer swap. Game thread. */
#include <stdint.h>

/* Index (0 or 1) of the frame buffer being drawn. */
int32_t vimgr_fb_index(void);

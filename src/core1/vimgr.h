#pragma once
/* The retrace manager: frame pacing and the frame-buffer swap. Game thread. */
#include <stdint.h>

/* Index (0 or 1) of the frame buffer being drawn. */
int32_t vimgr_fb_index(void);
/* Display retraces the last frame took (1 before the first swap). */
int32_t vimgr_last_frame_retraces(void);

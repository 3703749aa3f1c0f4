#pragma once
/* Builders of the frame's fixed display-list commands: the frame opening (render
 * modes, scissor, depth clear, colour and depth images), depth clears, filled
 * rectangles and the list end. Each appends at the cursor and advances it; a
 * builder whose commands do not fit the frame's display list appends nothing
 * (see gfxbuf.h), except dlist_end, which always closes the list inside it.
 * Game thread. */
#include "yarro/Gfx.h"

#include <stdint.h>

/* Opens a frame drawn into colourImage over the current drawing rectangle. */
void dlist_begin_frame(Gfx** gfx, const void* colourImage);
/* Opens a frame on frame buffer index, or on the grabbed frame in the bonus demo and
 * intro modes. */
void dlist_begin_frame_for_buffer(Gfx** gfx, int32_t index);
/* Depth clear of the whole screen, then the colour image back to the frame buffer
 * being drawn. */
void dlist_clear_zbuffer(Gfx** gfx);
/* Depth clear of a rectangle, then the colour image back to colourImage. Nothing
 * while the depth buffer is disabled, or in pause while the world is not drawn. */
void dlist_clear_zbuffer_rect(Gfx** gfx, int32_t x, int32_t y, int32_t w, int32_t h, const void* colourImage);
/* The depth image; nothing while the depth buffer is disabled or in pause. */
void dlist_set_zimage(Gfx** gfx);
/* Fills the rectangle with the colour (r, g, b in 0..255) in fill mode. */
void dlist_fill_rect_color(Gfx** gfx, int32_t x, int32_t y, int32_t w, int32_t h, int32_t r, int32_t g, int32_t b);
/* Full sync and end of list. */
void dlist_end(Gfx** gfx);

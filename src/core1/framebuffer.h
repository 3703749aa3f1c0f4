#pragma once
/* The two colour frame buffers (292 by 216 RGBA 5551 pixels each) that the frame's
 * colour images point at, and the software image copy into them. On this platform
 * the window shows the rendered display lists, not these buffers. Game thread. */
#include <stdint.h>

#define FRAMEBUFFER_PIXELS (292 * 216)

/* The pixels of frame buffer index (0 or 1; other values use index & 1). */
uint16_t* framebuffer_pixels(int32_t index);
/* Selects the frame buffer that the image copies write. */
void framebuffer_set_target(int32_t index);
/* Copies one frame of an image set into the target frame buffer with its top-left
 * corner at (x, y), rows one screen width apart. A 16-bit pixel whose alpha bit is
 * clear is skipped when skipTransparent is set and written as 0x0001 otherwise.
 * Pixels that fall outside the frame buffer are dropped. */
void framebuffer_blit_image(int32_t x, int32_t y, const void* imageSet, int32_t frame, bool skipTransparent);
/* The copy of a frame record already looked up: width (int16) at byte 4, height at
 * byte 6, pixels from byte 8. Format 1 is a 16-colour palette image (palette first,
 * 4-bit pixels 32 bytes later); any other format is 16-bit pixels. */
void framebuffer_blit_frame(int32_t x, int32_t y, uint16_t format, const void* frameRecord, bool skipTransparent);

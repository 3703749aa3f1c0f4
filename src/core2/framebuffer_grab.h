#pragma once
/* Frames reused as pictures: the captured frame drawn as a full-screen background
 * (pause and other overlays), the small grabbed frame that the bonus and mini-game
 * modes (8 and 10) draw into, and the frame copied into a model's textures for a
 * screen transition. Game thread. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct Gfx;
struct Mtx;
struct Vtx;

/* Draws a captured frame of image (the depth image or a frame buffer) as a
 * full-screen background. */
void framebuffer_copy_draw(struct Gfx** gfx, struct Mtx** mtx, const void* image);
/* First frame of a held capture: stops the world's drawing, holds the capture for
 * two further frames and draws it from the depth image. */
void framebuffer_copy_draw_first(struct Gfx** gfx, struct Mtx** mtx);
/* A held frame: counts the hold down; once it is over (and not on map 144) trims the
 * model cache and the actors' buffers every call; draws the current frame buffer. */
void framebuffer_copy_draw_held(struct Gfx** gfx, struct Mtx** mtx);
/* The world is drawn again. */
void framebuffer_copy_end(void);
/* Frames the hold still skips trimming for (2 after the first frame). */
int32_t framebuffer_copy_hold_get(void);

/* The grabbed-frame image (160 by 128 16-bit pixels, 64-byte aligned); null while
 * none exists. */
void* framebuffer_grab_get(void);
/* Sets the drawing rectangle to 0..160 by 0..128. */
void framebuffer_grab_viewport(void);
/* Allocates the grabbed-frame image (kept when it exists); frees it and ends the
 * mini-game drawn over it (the bonus board in mode 8, the picture actor in mode 10);
 * draws it: the full drawing rectangle and a frame begun on the current frame buffer;
 * one frame of the mini-game, which spawns its actor once. */
void framebuffer_grab_alloc(void);
void framebuffer_grab_free(void);
void framebuffer_grab_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void framebuffer_minigame_update(void);

/* Copies the central 320 by 256 pixels of the current frame buffer into the first 80
 * textures (32 by 32, 10 columns by 8 rows) of model's texture block, every texel
 * opaque; pixels outside the frame buffer become 0x0001. Does nothing for a block
 * with fewer than 80 textures. The interpreter's texture cache is cleared after. */
void framebuffer_transition_build(void* model);

#ifdef __cplusplus
}
#endif

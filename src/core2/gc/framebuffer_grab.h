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
/* Waits until the frame buffer is free to be read. */
void framebuffer_wait(void);
/* Copies the central 320 by 256 pixels of the current frame buffer into the first 80
 * textures (32 by 32, 10 columns by 8 rows) of model's texture block, every texel
 * opaque; pixels outside the frame buffer become 0x0001. Does nothing for a block
 * with fewer than 80 textures. The interpreter's texture cache is cleared after. */
void framebuffer_transition_build(void* model);

/* The screen between games (core state 4): framebuffer_fade_frame (in actors.h) runs
 * one frame of it, framebuffer_intro_step only its step (answering the state: 0
 * fading in, 3 waiting, 1 warping, 2 done), framebuffer_render_bound_step draws it
 * and submits the frame; framebuffer_effect_free (actors.h) ends it. */
int32_t framebuffer_intro_step(void);
void framebuffer_render_bound_step(void);

/* The warp of a frame copy as 9 columns by 6 rows of tiles, two triangles each, turned,
 * shrunk and carried off toward the top left as progress runs from 0 to 1. New (null
 * without memory); started on a copy of frame buffer index; its progress applied (from
 * then on it draws); drawn; drawn through its callback when it has one; destroyed
 * (null allowed). */
typedef struct WarpEffect WarpEffect;
WarpEffect* framebuffer_effect_new(void);
void framebuffer_effect_start(WarpEffect* effect, int32_t framebufferIndex);
void framebuffer_effect_progress(WarpEffect* effect, float x);
void framebuffer_effect_draw(WarpEffect* effect, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void framebuffer_effect_call(WarpEffect* effect, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void framebuffer_effect_destroy(WarpEffect* effect);
/* Corner (0-2) of triangle (0-107, two a tile, tiles row by row): x, y, z. */
void framebuffer_effect_vertex_get(const WarpEffect* effect, int32_t triangle, int32_t corner, int16_t out[3]);

#ifdef __cplusplus
}
#endif

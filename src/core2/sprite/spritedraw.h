#pragma once
/* Sprite drawing as the world's props use it. Game thread. */
#include "core1/vec3.h"

#include <stdint.h>

struct Gfx;
struct Mtx;
struct Vtx;
/* The draw state of a loaded sprite: its current frame and animation. */
typedef struct SpriteDrawState SpriteDrawState;

/* The sprite draw state: colour, render type (-1 leaves the combine state alone),
 * environment colour, alpha and the display size of 3D draws. */
void sprite_colour_set(int32_t red, int32_t green, int32_t blue);
void sprite_type_set(int32_t type);
void sprite_env_colour_set(int32_t red, int32_t green, int32_t blue, int32_t alpha);
void sprite_alpha_set(int32_t alpha);
void sprite_param_set(int32_t displayWidth, int32_t displayHeight);
/* Lets the next sprite draw set the dither mode again. */
void sprite_render_mode_reset(void);
/* Forgets the loaded textures and the palette mode. */
void sprite_draw_state_reset(void);
/* Open and close a sprite draw: sync, dither, and the render type's combine and
 * colours. */
void sprite_render_mode_begin(struct Gfx** gfx);
void sprite_render_mode_end(struct Gfx** gfx);
/* Draws frame of the sprite asset as textured quads of its chunks at the current
 * matrix, four vertices per chunk written at the vertex cursor; texelSize overrides
 * the bytes per two texels of 4-bit formats. */
void sprite_draw_3d(struct Gfx** gfx, struct Vtx** vtx, const void* sprite, int32_t frame);
void sprite_draw_3d_ex(struct Gfx** gfx, struct Vtx** vtx, const void* sprite, int32_t frame, int32_t texelSize);
/* Draws frame of the sprite facing the viewport at position with the scale vector. */
void sprite_viewport_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx, SpriteDrawState* state, int32_t frame,
                          bool mirror, const Vec3f* position, const Vec3f* scale);
/* The frame field of the sprite's record. */
int32_t sprite_record_frame(const SpriteDrawState* state);

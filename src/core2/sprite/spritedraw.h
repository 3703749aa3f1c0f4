#pragma once
/* Sprite drawing as the world's props use it. Game thread. */
#include "core1/vec3.h"

#include <stdint.h>

struct Gfx;
struct Mtx;
struct Vtx;
/* The draw state of a loaded sprite: its current frame and animation. */
typedef struct SpriteDrawState SpriteDrawState;

void sprite_colour_set(int32_t red, int32_t green, int32_t blue);
void sprite_type_set(int32_t type);
void sprite_render_mode_begin(struct Gfx** gfx);
void sprite_render_mode_end(struct Gfx** gfx);
/* Draws frame of the sprite facing the viewport at position with the scale vector. */
void sprite_viewport_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx, SpriteDrawState* state, int32_t frame,
                          bool mirror, const Vec3f* position, const Vec3f* scale);
/* The frame field of the sprite's record. */
int32_t sprite_record_frame(const SpriteDrawState* state);

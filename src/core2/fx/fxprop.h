#pragma once
/* Effect props: sprites drawn at a free position in the world with their own rotation,
 * size, colour, alpha, frame and render type, without an actor behind them. A fixed
 * table of 49 (index 0 is never handed out); projectiles claim one each. Game thread. */
#include "core1/vec3.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define FXPROP_COUNT 50

/* Draw modes. */
#define FXPROP_MODE_HIDDEN 1

/* The first free prop, set to position and rotation 0, no asset, size 100 x 100,
 * white, opaque, frame 0, draw mode 0, render type 11, camera-facing; 0 when all are
 * used. */
uint8_t fxprop_alloc(void);
/* Hands back the prop's asset and frees it. */
void fxprop_free(uint8_t index);
/* Map load: every prop free, the asset references kept. */
void fxprop_reset_all(void);
/* Map unload: frees every used prop. */
void fxprop_free_all(void);
/* 1 while the prop is in use. */
int32_t fxprop_is_used(uint8_t index);

/* The setters and getters ignore an index outside 1 to 49 or of a free prop (the
 * getters then answer zeros). */
void fxprop_set_asset(uint8_t index, int32_t assetId);
void fxprop_set_position(uint8_t index, const Vec3f* position);
void fxprop_get_position(uint8_t index, Vec3f* out);
/* Pitch, yaw and roll in degrees, applied yaw first, then pitch, then roll. */
void fxprop_set_rotation(uint8_t index, const Vec3f* rotation);
void fxprop_get_rotation(uint8_t index, Vec3f* out);
/* Roll += angle, wrapped into [0, 360). */
void fxprop_add_roll(uint8_t index, float angle);
/* Sizes in percent of the natural size. */
void fxprop_set_size(uint8_t index, int32_t horizontal, int32_t vertical);
void fxprop_get_size(uint8_t index, int32_t* horizontal, int32_t* vertical);
void fxprop_set_color(uint8_t index, int32_t red, int32_t green, int32_t blue);
void fxprop_get_color(uint8_t index, int32_t* red, int32_t* green, int32_t* blue);
void fxprop_set_alpha(uint8_t index, int32_t alpha);
int32_t fxprop_get_alpha(uint8_t index);
void fxprop_set_sprite_frame(uint8_t index, int32_t frame);
int32_t fxprop_get_sprite_frame(uint8_t index);
void fxprop_set_sprite_type(uint8_t index, int32_t type);
int32_t fxprop_get_sprite_type(uint8_t index);
void fxprop_set_mode(uint8_t index, int32_t mode);
int32_t fxprop_get_mode(uint8_t index);
/* The asset record of the prop's look; null when none. */
void* fxprop_get_asset(uint8_t index);

struct Gfx;
struct Mtx;
struct Vtx;
/* Draws the prop as a billboard at its place unless it is hidden or has no look. */
void fxprop_draw(uint8_t index, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

#ifdef __cplusplus
}
#endif

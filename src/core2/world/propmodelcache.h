#pragma once
/* The models and sprites of the map's static props: a prop names prop model n (asset
 * 721 + n, n below 674) or prop sprite n (asset 1394 + n, n below 360). Each is loaded
 * on first use and remembers the frame of its last use; the world update trims the
 * entries that were not used for a while, a few per frame. The caches live from map
 * load to map unload. Indexes outside the caches find nothing. Game thread only. */
#include "core1/vec3.h"
#include "core2/world/cube.h"

#include <stdint.h>

#define PROPMODEL_COUNT 674
#define PROPSPRITE_COUNT 360
#define PROPMODEL_ASSET_BASE 721
#define PROPSPRITE_ASSET_BASE 1394

struct Gfx;
struct Mtx;
struct Vtx;
typedef struct SpriteDrawState SpriteDrawState;

typedef struct PropModelEntry {
    void* model;
    int32_t lastUsed;
    float scale;
} PropModelEntry;

typedef struct PropSpriteEntry {
    void* sprite;
    SpriteDrawState* state;
    int32_t lastUsed;
    float scale;
} PropSpriteEntry;

/* Both caches empty, scales 0. */
void propmodel_cache_init(void);
/* Releases every loaded sprite, drops every model and frees both caches. */
void propmodel_cache_free(void);
/* Cache entries (null outside the caches or without them). */
PropModelEntry* propmodel_cache_entry(int32_t n);
PropSpriteEntry* propsprite_cache_entry(int32_t n);
int32_t propmodel_trim_cursor(void);
int32_t propsprite_trim_cursor(void);

/* Loads prop model n on first use, marks it used this frame and answers it. */
void* propmodel_get(int32_t n);
/* The cached model or null, without loading. */
void* propmodel_peek(int32_t n);
/* Loads prop sprite n on first use, marks it used and answers its draw state. */
SpriteDrawState* propsprite_fetch(int32_t n);
void* propsprite_get(int32_t n);

/* Draws prop model n with the prop draw state (distance 3700, always drawn, opaque,
 * no selectors). */
void propmodel_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx, const Vec3f* position, const Vec3f* rotation,
                    float scale, int32_t n);
/* Draws prop sprite n facing the viewport, tinted 255 - 16 x step per channel;
 * "VanillaBehavior" 128 may change the size vector or skip the draw. */
void propsprite_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx, const Vec3f* position, float size, int32_t n,
                     const Prop* prop, int32_t redStep, int32_t greenStep, int32_t blueStep, bool mirror,
                     int32_t frame);

/* Kind 1 visits 40 entries of each cache from its cursor, other kinds all of them;
 * entries unused for 18 frames (3 for kind 2; any loaded one for kind 3) are
 * dropped. */
void propmodel_cache_trim(int32_t kind);

/* The scale stored for the prop's model or sprite; 0 out of range or without the
 * caches. */
float propmodel_scale_get(const Prop* prop);
/* The prop's scale in percent times base / 100. */
void propmodel_scale_set(const Prop* prop, float base);

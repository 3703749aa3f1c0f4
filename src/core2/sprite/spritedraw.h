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
/* Puts the whole draw state aside and takes the last one put aside back (nothing
 * when none is). */
void sprite_draw_state_push(void);
void sprite_draw_state_pop(void);
/* Lets the next sprite draw set the dither mode again. */
void sprite_render_mode_reset(void);
/* Forgets the loaded textures and the palette mode. */
void sprite_draw_state_reset(void);
/* A texture loaded by a frame load: its texture-memory address, its frame and its
 * size in 64-bit words. */
typedef struct SpriteLoadedTexture {
    uint32_t tmem;
    const void* frame;
    int32_t sizeWords;
} SpriteLoadedTexture;
/* Loaded texture n (0 or 1); false when that slot holds none. */
bool sprite_loaded_texture_get(int32_t n, SpriteLoadedTexture* out);

/* What a frame load tells about the frame and the chunk it loaded. counter is in and
 * out: -1 starts at the frame's chunk count; each load decrements it, and 8-bit
 * palette frames load the chunk it then names, so repeated loads walk the chunks
 * from the last to the first. */
typedef struct SpriteChunkLoad {
    int32_t chunkWidth, chunkHeight;
    int32_t frameWidth, frameHeight;
    int32_t chunkX, chunkY;
    int32_t counter;
} SpriteChunkLoad;
/* Loads the palette (CI formats) and one chunk of frame into texture memory at tmem,
 * drawn through tile with the s and t low coordinates and clamp or mirror flags;
 * answers the frame, or null (and a cleared load) for a frame the sprite lacks. */
void* sprite_draw_frame_ex(struct Gfx** gfx, const void* sprite, int32_t frame, uint32_t tmem, uint32_t tile,
                           int32_t sLow, int32_t tLow, uint32_t sFlags, uint32_t tFlags, SpriteChunkLoad* load);
/* The same from a fresh counter; the chunk's size through width and height. */
void* sprite_draw_frame(struct Gfx** gfx, const void* sprite, int32_t frame, uint32_t tmem, uint32_t tile,
                        int32_t sLow, int32_t tLow, uint32_t sFlags, uint32_t tFlags, int32_t* width,
                        int32_t* height);
/* After a palette load: palette mode off (and the 8-bit palette mode). */
void sprite_draw_end(struct Gfx** gfx);

/* A sprite asset's header: its frame count, display width and height, and frame n
 * (null outside the frames or without a sprite). */
int32_t sprite_frame_count(const void* sprite);
int32_t sprite_width(const void* sprite);
int32_t sprite_height(const void* sprite);
void* sprite_get_frame(const void* sprite, int32_t n);

/* Open and close a sprite draw: sync, dither, and the render type's combine and
 * colours. */
void sprite_render_mode_begin(struct Gfx** gfx);
void sprite_render_mode_end(struct Gfx** gfx);
/* Draws frame of the sprite asset as textured quads of its chunks at the current
 * matrix, four vertices per chunk written at the vertex cursor; texelSize overrides
 * the bytes per two texels of 4-bit formats. */
void sprite_draw_3d(struct Gfx** gfx, struct Vtx** vtx, const void* sprite, int32_t frame);
void sprite_draw_3d_ex(struct Gfx** gfx, struct Vtx** vtx, const void* sprite, int32_t frame, int32_t texelSize);
/* Prepared sprites: a sprite asset converted once into one display list and one data
 * block per frame, the data bound to segment 1 while the frame's list runs. The table
 * and every frame live in one heap block (heap_free releases it); the lists load the
 * asset's texels, so the asset must outlive them. The lists are built with the sprite
 * draw state as it stands (type and display size). Null for an asset without frames. */
SpriteDrawState* sprite_frames_to_textures(const void* sprite);
/* The asset's format flags. */
int32_t sprite_format_flags(const SpriteDrawState* state);
/* Resets the sprite draw state, binds segment 1 to the frame's data and calls the
 * frame's list; a frame the sprite lacks emits nothing. */
void sprite_frame_emit(const SpriteDrawState* state, int32_t frame, struct Gfx** gfx);

/* The draws in view space, each under its own interpolation scope: nothing is drawn
 * behind the camera, beyond 20000 along the view or where the distance cull takes a
 * small sprite far away; the vertex cursor is not used (the prepared lists hold their
 * vertices). Draws frame of the sprite facing the viewport at position with the scale
 * vector (null: 1, 1, 1); mirror negates the x scale. */
void sprite_viewport_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx, SpriteDrawState* state, int32_t frame,
                          bool mirror, const Vec3f* position, const Vec3f* scale);
/* The same turned by roll degrees about the view axis. */
void sprite_viewport_draw_rotated(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx, SpriteDrawState* state,
                                  int32_t frame, bool mirror, const Vec3f* position, const Vec3f* scale, float roll);
/* Draws frame of the sprite as a 3D quad at position, turned by rotation (pitch, yaw,
 * roll in degrees, yaw applied first). */
void sprite_quad_draw_3d(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx, SpriteDrawState* state, int32_t frame,
                         bool mirror, const Vec3f* position, const Vec3f* rotation, const Vec3f* scale);
/* For the next sprite draw only, drawn or not: no distance cull (not 0). */
void sprite_viewport_set_cull_override(int32_t on);
/* For the next sprite draw only: called with the marker just before the sprite is
 * drawn, and not at all when it is not. */
typedef struct ActorMarker ActorMarker;
typedef void (*SpriteCullFn)(ActorMarker* marker);
void sprite_set_cull_callback(SpriteCullFn callback, ActorMarker* marker);

/*
 * Keeps sets of bubbles that drift, grow and are drawn as camera-facing quads textured with a
 * block of the other frame buffer, under a mirrored highlight sprite. Bubbles enter a set through
 * the add call, are moved or ended by the update and are turned into display list commands by the
 * draw. The sets share one group of sprites, loaded with the first set and released with the last,
 * so each new set needs its free. The set's draw stores the camera rotation that the single-bubble
 * draw and the screen lookup read, so it has to run before them.
 */
#include "core2/fx/refract_bubble.h"

#include "core1/framebuffer.h"
#include "core1/gfxbuf.h"
#include "core1/heap.h"
#include "core1/mtxstack.h"
#include "core1/screen.h"
#include "core1/viewport.h"
#include "core1/vimgr.h"
#include "core2/actor/actor_array.h"
#include "core2/model/assetfetch.h"
#include "core2/state/frametime.h"
#include "core2/fx/effects.h"
#include "core2/util/rand.h"
#include "core2/sprite/spritedraw.h"
#include "port/Patches/FramebufferPatches.h"
#include "port/ResourceHelpers.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kBlock = 32;
constexpr float kFocal = 297.0f;
constexpr int16_t kRise = 8;
constexpr int32_t kHighlightSprite = 1797;
// One row for each sprite pair; 0 means that the place holds no sprite.
constexpr int32_t kSpritePairs[2][2] = { { 1796, 0 }, { 1797, 0 } };
constexpr uint32_t kPushLoadModelMatrix = 0x01060040;
constexpr uint32_t kPopMatrix = 0xBD000000;
constexpr uint32_t kPipeSync = 0xE7000000;
constexpr uint32_t kLoadSync = 0xE6000000;
constexpr uint32_t kEnd = 0xB8000000;
constexpr uint32_t kFmtRgba = 0;
constexpr uint32_t kSiz16 = 2;
constexpr uint32_t kLoadTile = 7;
// A 32-texel row of 16-bit texels in 64-bit words.
constexpr uint32_t kBlockLine = kBlock * 2 / 8;
// Commands of one bubble, beyond those of the sprite loads.
constexpr int32_t kBubbleCommands = 26;
constexpr int32_t kSpriteLoadCommands = 24;

// Texture perspective (other-mode H bit 19), off and on.
constexpr uint32_t kPerspectiveOff = 0xBA001301;
constexpr uint64_t kPerspectiveOn = 0x00080000;

// Run for each bubble ahead of its quad. It turns texture perspective off, which
// refract_bubble_draw has to undo at its end.
const Gfx kSetupList[] = {
    { kPipeSync, 0 },
    { 0xB6000000, 0x001F3205 },
    { 0xB7000000, 0x00080205 },
    { 0xBB000001, 0x80008000 },
    { kPerspectiveOff, 0 },
    // Two-cycle.
    { 0xBA001402, 0x00100000 },
    { 0xFC2219FF, 0xFFFFFE38 },
    { 0xB900031D, 0x0C184A50 },
    { kEnd, 0 },
};

// Run between the two quads, once the highlight sprite is loaded, to change how the second one is
// coloured.
const Gfx kHighlightList[] = {
    { kPipeSync, 0 },
    { 0xFC109804, 0x3FFDFFF8 },
    { 0xFA000000, 0x50F0FFFF },
    { kEnd, 0 },
};

struct SharedSprites {
    void* sprites[2][2];
};

int32_t sLiveSets = 0;
// Null while no set lives or when its allocation failed. Bubbles still move then, but are not
// drawn.
SharedSprites* sShared = nullptr;
// A figure taken when a set is made or updated, not at each add; adds between two updates are all
// judged by the same value.
int32_t sFreeMemory = 0;
MtxF sCameraRotation;

void RefreshFreeMemory() {
    sFreeMemory = heap_total_size() - heap_used_get();
}

void LoadShared() {
    sShared = static_cast<SharedSprites*>(heap_calloc(sizeof(SharedSprites)));
    if (sShared == nullptr) {
        return;
    }
    for (int i = 0; i < 2; i++) {
        for (int j = 0; j < 2; j++) {
            sShared->sprites[i][j] = kSpritePairs[i][j] != 0 ? asset_fetch(kSpritePairs[i][j]) : nullptr;
        }
    }
}

void FreeShared() {
    if (sShared == nullptr) {
        return;
    }
    for (auto& pair : sShared->sprites) {
        for (void* sprite : pair) {
            if (sprite != nullptr) {
                asset_release(sprite);
            }
        }
    }
    heap_free(sShared);
    sShared = nullptr;
}

// Moves value toward target by step; it may pass the target.
template <typename T> T Toward(T value, T target, int32_t step) {
    // With a step of 4, a value of 7 going to 8 becomes 11 and then 7 again, so it can swing about
    // the target without settling.
    if (value < target) {
        return static_cast<T>(value + step);
    }
    if (value > target) {
        return static_cast<T>(value - step);
    }
    return value;
}

void Emit(Gfx** gfx, uint32_t w0, uint64_t w1) {
    GfxWrite((*gfx)++, w0, w1);
}

uint32_t TriangleWord(int32_t a, int32_t b, int32_t c) {
    // Each index is doubled and takes one byte: vertices 0, 1, 3 give 0x000206.
    return static_cast<uint32_t>(a * 2) << 16 | static_cast<uint32_t>(b * 2) << 8 | static_cast<uint32_t>(c * 2);
}

uint32_t SetTileWord(uint32_t line) {
    return 0xF5000000 | kFmtRgba << 21 | kSiz16 << 19 | (line & 0x1FF) << 9;
}

uint64_t Coords(uint32_t tile, int32_t s, int32_t t) {
    // Coordinates are in quarter texels, 12 bits each: tile 1 with 31 and 31 gives 0x0107C07C.
    return static_cast<uint64_t>(tile) << 24 | (static_cast<uint32_t>(s * 4) & 0xFFF) << 12 |
           (static_cast<uint32_t>(t * 4) & 0xFFF);
}

uint32_t CoordsWord(uint32_t opcode, int32_t s, int32_t t) {
    return opcode << 24 | (static_cast<uint32_t>(s * 4) & 0xFFF) << 12 | (static_cast<uint32_t>(t * 4) & 0xFFF);
}

// The 32 by 32 block of the frame not being drawn from (x, y), read so that texel 0
// lies on column x.
void LoadFrameBlock(Gfx** gfx, int32_t x, int32_t y) {
    // Four 16-bit texels fill one 64-bit word, so the load starts on a multiple of four and shift
    // holds the rest: x = 45 loads from column 44 with a shift of 1.
    const int32_t column = x & ~3;
    const int32_t shift = x & 3;
    port_gfxSetTextureImage((*gfx)++, kFmtRgba, kSiz16, screen_width(), framebuffer_pixels(vimgr_fb_index_other()));
    Emit(gfx, SetTileWord(kBlockLine), static_cast<uint64_t>(kLoadTile) << 24);
    Emit(gfx, kLoadSync, 0);
    Emit(gfx, CoordsWord(0xF4, column, y), Coords(kLoadTile, column + kBlock - 1, y + kBlock - 1));
    Emit(gfx, kPipeSync, 0);
    // The set-up's combiner reads the block as the second texel of its first cycle:
    // tile 1 describes the same block as tile 0.
    for (uint32_t tile : { 0u, 1u }) {
        Emit(gfx, SetTileWord(kBlockLine), static_cast<uint64_t>(tile) << 24);
        // Starting the tile at shift puts its left edge on column x again.
        Emit(gfx, CoordsWord(0xF2, shift, 0), Coords(tile, shift + kBlock - 1, kBlock - 1));
    }
}

void SetVertex(Vtx* v, float x, float y, int32_t s, int32_t t, const uint8_t colour[4]) {
    *v = {};
    v->pos[0] = x;
    v->pos[1] = y;
    v->pos[2] = 0.0f;
    v->texCoord[0] = static_cast<int16_t>(s);
    v->texCoord[1] = static_cast<int16_t>(t);
    std::memcpy(v->colour, colour, 4);
}

// The frame block quad (vertices 0-3) and the mirrored highlight (4-7).
void WriteVertices(Vtx* v, int32_t size, int32_t highlightWidth, int32_t highlightHeight) {
    // Taking the far edges as size - h keeps odd sizes exact: 5 gives h = 2 and edges at -2 and 3.
    const int32_t h = size / 2;
    const float top = static_cast<float>(h);
    const float bottom = static_cast<float>(h - size);
    const float left = static_cast<float>(-h);
    const float right = static_cast<float>(size - h);
    const uint8_t tint[4] = { 180, 240, 255, 160 };
    const uint8_t white[4] = { 255, 255, 255, 255 };
    // Texture coordinates count 64 to a texel here, so the last texel of the block is at 31 * 64 =
    // 1984.
    const int32_t last = (kBlock - 1) * 64;
    SetVertex(&v[0], left, top, 0, 0, tint);
    SetVertex(&v[1], right, top, last, 0, tint);
    SetVertex(&v[2], left, bottom, 0, last, tint);
    SetVertex(&v[3], right, bottom, last, last, tint);
    // The left vertices get the sprite's last column and the right ones column 0, which mirrors
    // the highlight. Its corners are those of the first quad, so it covers the bubble exactly.
    const int32_t sLeft = (highlightWidth - 1) * 64;
    const int32_t tBottom = (highlightHeight - 1) * 64;
    SetVertex(&v[4], left, top, sLeft, 0, white);
    SetVertex(&v[5], right, top, 0, 0, white);
    SetVertex(&v[6], left, bottom, sLeft, tBottom, white);
    SetVertex(&v[7], right, bottom, 0, tBottom, white);
}

} // namespace

RefractBubbleSet* refract_bubbles_new(void) {
    auto* set = static_cast<RefractBubbleSet*>(heap_calloc(sizeof(RefractBubbleSet)));
    if (set == nullptr) {
        return nullptr;
    }
    // Counted only once the set exists, so a failed call needs no matching free.
    if (sLiveSets++ == 0) {
        LoadShared();
    }
    RefreshFreeMemory();
    return set;
}

void refract_bubbles_free(RefractBubbleSet* set) {
    // A null set leaves the count alone, so the result of a failed new can be passed here.
    if (set == nullptr) {
        return;
    }
    heap_free(set->items);
    heap_free(set);
    if (--sLiveSets == 0) {
        FreeShared();
    }
}

// Drops the bubble without a word to the caller when the set is missing or full, memory is low or
// the allocation fails.
void refract_bubbles_add(RefractBubbleSet* set, const Vec3f* position, float targetSize, void* user,
                         RefractBubbleFn callback) {
    if (set == nullptr || set->count >= REFRACT_BUBBLES_MAX || sFreeMemory < REFRACT_BUBBLES_MIN_FREE) {
        return;
    }
    auto* items = static_cast<RefractBubble*>(heap_realloc(set->items, sizeof(RefractBubble) * (set->count + 1)));
    if (items == nullptr) {
        return;
    }
    // Stored only after the null check, so a failed growth leaves the old bubbles in place.
    // Growing may move the array: pointers to bubbles do not last beyond an add.
    set->items = items;
    RefractBubble& b = items[set->count++];
    b = {};
    b.position = *position;
    b.targetVelocity[1] = kRise;
    // Starts at 1 and grows to targetSize, which is clamped because converting a float outside a
    // byte's range is undefined.
    b.size = 1;
    b.targetSize = static_cast<uint8_t>(std::clamp(targetSize, 0.0f, 255.0f));
    b.spritePair = 0;
    b.flags = REFRACT_BUBBLE_ACTIVE;
    b.user = user;
    b.callback = callback;
}

void refract_bubble_update(RefractBubble* b) {
    // At least 1 even for a zero frame time: 1/60 s gives 4 and 1/30 s gives 7. The same step
    // serves the velocity, the drift timer and the size.
    const int32_t g = static_cast<int32_t>(frametime_delta() * 200.0f + 1.0f);
    // The bubble moves by a third of its velocity at each call, regardless of the frame time, and
    // before the velocity is eased.
    b->position.x += b->velocity[0] / 3.0f;
    b->position.y += b->velocity[1] / 3.0f;
    b->position.z += b->velocity[2] / 3.0f;
    for (int i = 0; i < 3; i++) {
        b->velocity[i] = Toward(b->velocity[i], b->targetVelocity[i], g);
    }
    if (b->driftTimer > 0) {
        b->driftTimer = static_cast<int8_t>(b->driftTimer - g);
    } else {
        // A fresh drift picks new sideways targets between -5 and 5. The vertical target stays as
        // it was set when the bubble was added.
        b->driftTimer = static_cast<int8_t>(2.0f + 5.0f * rand_unit());
        b->targetVelocity[0] = static_cast<int16_t>(10.0f * rand_unit() - 5.0f);
        b->targetVelocity[2] = static_cast<int16_t>(10.0f * rand_unit() - 5.0f);
    }
    b->size = static_cast<uint8_t>(Toward<int32_t>(b->size, b->targetSize, g));
}

void refract_bubbles_update(RefractBubbleSet* set) {
    if (set == nullptr || set->count == 0) {
        return;
    }
    RefreshFreeMemory();
    for (int32_t i = 0; i < set->count; i++) {
        RefractBubble& b = set->items[i];
        if (!(b.flags & REFRACT_BUBBLE_ACTIVE)) {
            continue;
        }
        // The callback runs before the move, and a nonzero result ends the bubble where it stands.
        // b refers into the array, so a callback must not add to this set: growing it could leave
        // b pointing at the old block.
        if (b.callback != nullptr && b.callback(&b, static_cast<float>(b.size), b.user) != 0) {
            b.flags &= ~REFRACT_BUBBLE_ACTIVE;
        } else {
            refract_bubble_update(&b);
        }
    }
    // Ended bubbles are removed in a second pass, so the array does not shift while callbacks run.
    // The last one fills the gap and i stays put, because the bubble moved in may have ended too.
    // The order of the bubbles is not kept.
    for (int32_t i = 0; i < set->count;) {
        if (set->items[i].flags & REFRACT_BUBBLE_ACTIVE) {
            i++;
            continue;
        }
        set->items[i] = set->items[set->count - 1];
        set->count--;
    }
    if (set->count == 0) {
        heap_free(set->items);
        set->items = nullptr;
    }
}

// Finds the top left corner of the block for a point given relative to the camera. The result is
// clamped so that the whole block fits: on a screen 320 wide, x stays within 0 to 288. The inner
// clamp keeps a very large quotient within what an int can hold.
void refract_bubble_screen_block(const Vec3f* d, int32_t* x, int32_t* y) {
    const float* r = sCameraRotation.m;
    // Multiplying by the rows takes a world offset into the camera's axes; the same matrix, used
    // the other way, turns the quads to face the camera.
    const float vx = r[0] * d->x + r[1] * d->y + r[2] * d->z;
    const float vy = r[4] * d->x + r[5] * d->y + r[6] * d->z;
    const float vz = r[8] * d->x + r[9] * d->y + r[10] * d->z;
    const int32_t w = screen_width();
    const int32_t h = screen_height();
    // A point in the camera's own plane has no screen place: it reads the corner.
    const float sx = vz != 0.0f ? static_cast<float>(w / 2) - kFocal * vx / vz : 0.0f;
    // Points in front have a negative vz, hence the opposite signs for x and y. In a frame 240
    // high, vy = 10 at vz = -297 gives 120 - 10 = 110.
    const float sy = vz != 0.0f ? static_cast<float>(h / 2) + kFocal * vy / vz : 0.0f;
    *x = std::clamp(static_cast<int32_t>(std::clamp(sx, -1.0e6f, 1.0e6f)), 0, w - kBlock);
    *y = std::clamp(static_cast<int32_t>(std::clamp(sy, -1.0e6f, 1.0e6f)), 0, h - kBlock);
}

void refract_bubbles_draw(RefractBubbleSet* set, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    if (set == nullptr || set->count == 0) {
        return;
    }
    Vec3f rotation;
    viewport_rotation_get(&rotation);
    mtxstack_reset();
    mtxstack_rotate_y(rotation.y);
    mtxstack_rotate_x(rotation.x);
    // Copied out, because each bubble's draw reloads the stack and puts its own translation there.
    sCameraRotation = *mtxstack_current();
    for (int32_t i = 0; i < set->count; i++) {
        if (set->items[i].flags & REFRACT_BUBBLE_ACTIVE) {
            refract_bubble_draw(&set->items[i], gfx, mtx, vtx);
        }
    }
}

void refract_bubble_draw(RefractBubble* b, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    // Room for 26 + 3 * 24 = 98 commands: the bubble's own and up to three sprite draws. The test
    // comes before the matrix and vertex pointers move, so a skipped bubble uses up nothing.
    if (sShared == nullptr || !gfxbuf_gfx_reserve(*gfx, kBubbleCommands + 3 * kSpriteLoadCommands)) {
        return;
    }
    Vec3f camera;
    viewport_position_get(&camera);
    // The translation is relative to the camera, and the same offset finds the block on the
    // screen.
    const Vec3f d = { b->position.x - camera.x, b->position.y - camera.y, b->position.z - camera.z };
    mtxstack_load(&sCameraRotation);
    mtxstack_set_translation(d.x, d.y, d.z);
    Mtx* slot = (*mtx)++;
    mtxstack_export(slot);
    Emit(gfx, kPushLoadModelMatrix, GfxPointerWord(slot));

    int32_t x, y;
    refract_bubble_screen_block(&d, &x, &y);
    port_gfxDisplayList((*gfx)++, kSetupList);

    int32_t width = 0, height = 0;
    // Called here for the width and height that place the highlight's texture coordinates. It
    // stands before the block load, so that the block is the texture in force when the first quad
    // is drawn.
    sprite_draw_frame(gfx, sShared->sprites[1][0], 0, 0, 0, 0, 0, 0, 0, &width, &height);
    FramebufferPatches_RequestCapture();
    LoadFrameBlock(gfx, x, y);

    Vtx* v = *vtx;
    WriteVertices(v, b->size, width, height);
    *vtx += 8;
    port_gfxVertex((*gfx)++, v, 8, 0);
    // The block's quad has to be emitted before the highlight sprites load over its texture.
    Emit(gfx, 0xB1000000 | TriangleWord(0, 1, 3), TriangleWord(0, 3, 2));

    sprite_draw_state_reset();
    const auto& pair = sShared->sprites[b->spritePair];
    sprite_draw_frame(gfx, pair[0], 0, 0, 0, 0, 0, 2, 2, &width, &height);
    if (pair[1] != nullptr) {
        sprite_draw_frame(gfx, pair[1], 0, 0, 0, 0, 0, 2, 2, &width, &height);
    }
    port_gfxDisplayList((*gfx)++, kHighlightList);
    // The two triangles of the highlight, from the vertices 4 to 7 that were loaded along with the
    // first quad.
    Emit(gfx, 0xB1000000 | TriangleWord(7, 4, 5), TriangleWord(6, 4, 7));
    sprite_draw_end(gfx);
    // Turns texture perspective back on for whatever is drawn next, as the pop below takes this
    // bubble's matrix off again.
    GfxWrite((*gfx)++, 0xBA001301, kPerspectiveOn);
    Emit(gfx, kPopMatrix, 0);
}

void refract_bubbles_relocate(void) {
    if (!heap_has_room() && sShared != nullptr) {
        // The holder's address is renewed first, and the sprites are then reached through the new
        // one.
        sShared = static_cast<SharedSprites*>(stub_identity(sShared));
        for (auto& pair : sShared->sprites) {
            for (void*& sprite : pair) {
                if (sprite != nullptr) {
                    sprite = stub_identity(sprite);
                }
            }
        }
    }
}

void trail_sets_draw(Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    // With no trail set or an empty one, the draw returns without emitting a command.
    refract_bubbles_draw(actor_trail_set_get(), gfx, mtx, vtx);
}

void trail_sets_relocate(void) {
    refract_bubbles_relocate();
}

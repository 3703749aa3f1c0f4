// The effect prop table and its draw.
#include "core2/fx/fxprop.h"

#include "core1/gfxbuf.h"
#include "core1/math_trig.h"
#include "core1/mtxstack.h"
#include "core1/viewport.h"
#include "core2/model/assetfetch.h"
#include "core2/sprite/frame_index.h"
#include "core2/sprite/spritedraw.h"

#include <cstring>

namespace {

// Keeps sprites that stand free in the world in a fixed array and draws them one at a time. A
// caller claims a slot with fxprop_alloc, holds the returned index, changes the slot through the
// setters and passes the same index to fxprop_draw. Each access goes through Used, so index 0, an
// index past the table and a released slot are ignored or read as zeros. Frame, mode, render type
// and the in-use mark share one flags word. The asset pointer is a held reference, handed back
// when it is replaced or the slot is freed.
constexpr uint32_t kFrameMask = 0xFFu;
constexpr uint32_t kModeShift = 8;
constexpr uint32_t kModeMask = 0x3u;
constexpr uint32_t kTypeShift = 10;
constexpr uint32_t kTypeMask = 0xFFu;
// The flags word holds the frame in bits 0 to 7, the mode in 8 and 9, the render type in 10 to 17,
// then this bit. A wider field would run into its neighbour, so the shifts have to move together.
constexpr uint32_t kUsed = 1u << 18;
constexpr uint32_t kCameraFacing = 1u << 19;
constexpr int32_t kDefaultType = 11;
constexpr int32_t kNaturalSize = 100;
constexpr uint32_t kPushLoadModelMatrix = 0x01060040;
constexpr uint32_t kPopMatrix = 0xBD000000;

struct EffectProp {
    void* asset;
    Vec3f position;
    Vec3f rotation;
    int16_t width;
    int16_t height;
    uint8_t red, green, blue, alpha;
    uint32_t flags;
};

EffectProp sProps[FXPROP_COUNT];

// The prop at index when it is one of 1..49 and in use; null otherwise.
EffectProp* Used(uint8_t index) {
    if (index == 0 || index >= FXPROP_COUNT || (sProps[index].flags & kUsed) == 0) {
        return nullptr;
    }
    return &sProps[index];
}

// Clears the field before writing it and masks the value, so neighbouring bits survive even a
// value that is too large. With shift 10 and mask 0xFF, type 11 is stored as 0x2C00, and 300 would
// be stored as 44.
void SetBits(EffectProp* p, uint32_t shift, uint32_t mask, int32_t value) {
    p->flags = (p->flags & ~(mask << shift)) | ((static_cast<uint32_t>(value) & mask) << shift);
}

// The 0 for an unused slot looks the same as a stored 0; fxprop_is_used tells them apart.
int32_t GetBits(uint8_t index, uint32_t shift, uint32_t mask) {
    const EffectProp* p = Used(index);
    return p == nullptr ? 0 : static_cast<int32_t>((p->flags >> shift) & mask);
}

} // namespace

// Hands out the lowest free index, so a freed index is soon given out again. A holder must forget
// its index after fxprop_free, or it will be changing another owner's prop.
uint8_t fxprop_alloc(void) {
    for (uint8_t i = 1; i < FXPROP_COUNT; i++) {
        EffectProp& p = sProps[i];
        if ((p.flags & kUsed) != 0) {
            continue;
        }
        p.position = { 0.0f, 0.0f, 0.0f };
        p.rotation = { 0.0f, 0.0f, 0.0f };
        // After fxprop_reset_all a slot can still hold its former pointer. It is dropped here
        // without being handed back; otherwise the next fxprop_set_asset would hand back a
        // reference from before the reset.
        p.asset = nullptr;
        p.width = kNaturalSize;
        p.height = kNaturalSize;
        p.red = p.green = p.blue = p.alpha = 255;
        p.flags &= ~(kFrameMask | (kModeMask << kModeShift) | (kTypeMask << kTypeShift));
        p.flags |= (static_cast<uint32_t>(kDefaultType) << kTypeShift) | kUsed | kCameraFacing;
        return i;
    }
    return 0;
}

// Freeing twice does no harm, because the second call finds the in-use bit clear and returns
// before touching the asset.
void fxprop_free(uint8_t index) {
    EffectProp* p = Used(index);
    if (p == nullptr) {
        return;
    }
    if (p->asset != nullptr) {
        anim_texture_ref(p->asset);
    }
    p->asset = nullptr;
    p->flags &= ~kUsed;
}

void fxprop_reset_all(void) {
    for (int32_t i = 1; i < FXPROP_COUNT; i++) {
        sProps[i].flags &= ~kUsed;
    }
}

void fxprop_free_all(void) {
    for (uint8_t i = 1; i < FXPROP_COUNT; i++) {
        fxprop_free(i);
    }
}

int32_t fxprop_is_used(uint8_t index) {
    return Used(index) != nullptr ? 1 : 0;
}

void fxprop_set_asset(uint8_t index, int32_t assetId) {
    EffectProp* p = Used(index);
    if (p == nullptr) {
        return;
    }
    if (p->asset != nullptr) {
        anim_texture_ref(p->asset);
    }
    p->asset = asset_fetch(assetId);
}

// The pointer is borrowed: the table keeps the reference, and a later fxprop_set_asset or
// fxprop_free on this index hands it back.
void* fxprop_get_asset(uint8_t index) {
    const EffectProp* p = Used(index);
    return p == nullptr ? nullptr : p->asset;
}

void fxprop_set_position(uint8_t index, const Vec3f* position) {
    if (EffectProp* p = Used(index)) {
        p->position = *position;
    }
}

void fxprop_get_position(uint8_t index, Vec3f* out) {
    const EffectProp* p = Used(index);
    *out = p == nullptr ? Vec3f{ 0.0f, 0.0f, 0.0f } : p->position;
}

void fxprop_set_rotation(uint8_t index, const Vec3f* rotation) {
    if (EffectProp* p = Used(index)) {
        p->rotation = *rotation;
    }
}

void fxprop_get_rotation(uint8_t index, Vec3f* out) {
    const EffectProp* p = Used(index);
    *out = p == nullptr ? Vec3f{ 0.0f, 0.0f, 0.0f } : p->rotation;
}

void fxprop_add_roll(uint8_t index, float angle) {
    if (EffectProp* p = Used(index)) {
        p->rotation.z = math_angle_wrap_360(p->rotation.z + angle);
    }
}

void fxprop_set_size(uint8_t index, int32_t horizontal, int32_t vertical) {
    if (EffectProp* p = Used(index)) {
        p->width = static_cast<int16_t>(horizontal);
        p->height = static_cast<int16_t>(vertical);
    }
}

void fxprop_get_size(uint8_t index, int32_t* horizontal, int32_t* vertical) {
    const EffectProp* p = Used(index);
    *horizontal = p == nullptr ? 0 : p->width;
    *vertical = p == nullptr ? 0 : p->height;
}

// Channels are cut to eight bits, not clamped: 256 becomes 0 and -1 becomes 255. The same holds
// for fxprop_set_alpha, so a fade has to stop at its limits itself.
void fxprop_set_color(uint8_t index, int32_t red, int32_t green, int32_t blue) {
    if (EffectProp* p = Used(index)) {
        p->red = static_cast<uint8_t>(red);
        p->green = static_cast<uint8_t>(green);
        p->blue = static_cast<uint8_t>(blue);
    }
}

void fxprop_get_color(uint8_t index, int32_t* red, int32_t* green, int32_t* blue) {
    const EffectProp* p = Used(index);
    *red = p == nullptr ? 0 : p->red;
    *green = p == nullptr ? 0 : p->green;
    *blue = p == nullptr ? 0 : p->blue;
}

void fxprop_set_alpha(uint8_t index, int32_t alpha) {
    if (EffectProp* p = Used(index)) {
        p->alpha = static_cast<uint8_t>(alpha);
    }
}

int32_t fxprop_get_alpha(uint8_t index) {
    const EffectProp* p = Used(index);
    return p == nullptr ? 0 : p->alpha;
}

void fxprop_set_sprite_frame(uint8_t index, int32_t frame) {
    if (EffectProp* p = Used(index)) {
        SetBits(p, 0, kFrameMask, frame);
    }
}

int32_t fxprop_get_sprite_frame(uint8_t index) {
    return GetBits(index, 0, kFrameMask);
}

void fxprop_set_sprite_type(uint8_t index, int32_t type) {
    if (EffectProp* p = Used(index)) {
        SetBits(p, kTypeShift, kTypeMask, type);
    }
}

int32_t fxprop_get_sprite_type(uint8_t index) {
    return GetBits(index, kTypeShift, kTypeMask);
}

// Two bits are kept, so 5 would be stored as 1, which is the hidden mode.
void fxprop_set_mode(uint8_t index, int32_t mode) {
    if (EffectProp* p = Used(index)) {
        SetBits(p, kModeShift, kModeMask, mode);
    }
}

int32_t fxprop_get_mode(uint8_t index) {
    return GetBits(index, kModeShift, kModeMask);
}

void fxprop_draw(uint8_t index, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    const EffectProp* p = Used(index);
    // A prop whose look could not be loaded has nothing to draw.
    if (p == nullptr || p->asset == nullptr || ((p->flags >> kModeShift) & kModeMask) == FXPROP_MODE_HIDDEN) {
        return;
    }
    Vec3f camera;
    viewport_position_get(&camera);
    if ((p->flags & kCameraFacing) != 0) {
        // With the camera's rotation loaded first, the prop's own angles turn it relative to the
        // view.
        mtxstack_load(viewport_rotation_matrix_get());
    } else {
        mtxstack_reset();
    }
    mtxstack_rotate_yxz(p->rotation.x, p->rotation.y, p->rotation.z);
    // Positions are relative to the camera: a prop at x 1050 seen from x 1000 is placed at 50.
    mtxstack_set_translation(p->position.x - camera.x, p->position.y - camera.y, p->position.z - camera.z);
    // The slot comes from the caller's matrix buffer. The display list keeps a pointer to it, so
    // it has to stay intact until that list has run.
    Mtx* slot = (*mtx)++;
    mtxstack_export(slot);
    GfxWrite((*gfx)++, kPushLoadModelMatrix, GfxPointerWord(slot));
    // These sprite settings are shared state, not arguments of the draw. They are set again for
    // each prop, or it would take the look of the sprite drawn before it.
    sprite_type_set(static_cast<int32_t>((p->flags >> kTypeShift) & kTypeMask));
    sprite_colour_set(p->red, p->green, p->blue);
    sprite_alpha_set(p->alpha);
    sprite_param_set(p->width, p->height);
    sprite_depth_flag_set(1);
    sprite_render_mode_reset();
    sprite_draw_3d(gfx, vtx, p->asset, static_cast<int32_t>(p->flags & kFrameMask));
    // Balances the push above; without it the matrix would stay in force for whatever is drawn
    // next.
    GfxWrite((*gfx)++, kPopMatrix, 0);
}

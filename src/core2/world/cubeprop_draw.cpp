// Drawing a cube's props, farthest first: markers draw themselves (or wait in a
// deferred list), static models and sprites are drawn here, and sprites step their
// animation frame.
#include "core1/init.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_record.h"
#include "core2/model/assetfetch.h"
#include "core2/world/cubeprop.h"
#include "core2/actor/markers.h"
#include "core2/world/propmodelcache.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Interpolation/FrameInterpolation.h"

#include <cstring>

namespace {

// Draws a cube in one pass once its props are sorted by distance from the viewport:
// cube_draw_props first steps a prop's animation frame, then hands the prop to the marker, static
// model or static sprite path. What a prop's fields mean depends on its flags: ref holds either a
// marker pointer or packed data, and the low bits of flags hold a frame for sprites but a scale
// for static models. The frame step therefore has to leave static models out. The current frame
// and a state bit live in the prop itself and carry over from one draw to the next.
constexpr const char* kSource = "actor_cubepropsystem";
constexpr int32_t kPropTickLine = 424;
constexpr int32_t kSpritePropTickLine = 467;
constexpr int32_t kSpriteAssetKind = 1;
constexpr float kPercent = 100.0f;
constexpr float kRotationUnit = 2.0f;
constexpr uint16_t kFrameMask = 0x1Fu;
constexpr int32_t kPhaseShift = 5;
constexpr uint16_t kMarkerStateBit = 0x0400u;
constexpr uint32_t kStaticStateBit = 0x40000000u;

// The animation word of a sprite asset and its frame count.
struct SpriteAnimation {
    uint32_t word;
    int32_t frames;
};

// Reads a 16-bit frame count at offset 0 and the 32-bit animation word at offset 12, using memcpy
// so that the asset needs no particular alignment. A null sprite gives false and leaves out unset.
bool ReadAnimation(const void* sprite, SpriteAnimation* out) {
    if (sprite == nullptr) {
        return false;
    }
    int16_t frames;
    std::memcpy(&frames, sprite, sizeof(frames));
    std::memcpy(&out->word, static_cast<const uint8_t*>(sprite) + 12, sizeof(out->word));
    out->frames = frames;
    return true;
}

// count has to stay below 32, because shifting a 32-bit value by 32 is undefined.
uint32_t Bits(uint32_t value, int32_t first, int32_t count) {
    return (value >> first) & ((1u << count) - 1);
}

// A marker keeps the bit in flags because its ref holds a pointer; a static prop keeps it as bit
// 30 of the packed word.
bool StateBit(const Prop* prop) {
    return (prop->flags & PROP_FLAG_MARKER) ? (prop->flags & kMarkerStateBit) != 0
                                            : (prop->ref.word & kStaticStateBit) != 0;
}

// Has to pick the same place as StateBit: changing bit 30 of ref on a marker prop would corrupt
// its pointer.
void StateBitSet(Prop* prop, bool on) {
    if (prop->flags & PROP_FLAG_MARKER) {
        prop->flags = static_cast<uint16_t>(on ? prop->flags | kMarkerStateBit : prop->flags & ~kMarkerStateBit);
    } else {
        prop->ref.word = on ? prop->ref.word | kStaticStateBit : prop->ref.word & ~kStaticStateBit;
    }
}

const void* SpriteOf(Prop* prop) {
    if (prop->flags & PROP_FLAG_MARKER) {
        return prop->ref.marker != nullptr ? marker_sprite_get(prop->ref.marker) : nullptr;
    }
    return propsprite_get(static_cast<int32_t>(prop->ref.word & 0xFFFu));
}

// Static models must answer false, because prop_anim_frame_update writes flag bits 0 to 4, which
// are part of their scale. A marker flagged as a model is stepped only when its asset is of the
// sprite kind.
bool SteppedByAnimation(const Prop* prop) {
    if (!(prop->flags & PROP_FLAG_MODEL)) {
        return true;
    }
    if (!(prop->flags & PROP_FLAG_MARKER) || prop->ref.marker == nullptr) {
        return false;
    }
    const int32_t modelId = marker_model_id_get(prop->ref.marker);
    return modelId != 0 && asset_kind_get(modelId) == kSpriteAssetKind;
}

void DrawMarkerProp(Prop* prop, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    ActorMarker* marker = prop->ref.marker;
    Vec3f position = { static_cast<float>(prop->x), static_cast<float>(prop->y), static_cast<float>(prop->z) };
    PropTickArgs args = { false, marker_get_actor(marker), &position };
    EventSystemCallEvent(PortEventIds::OnPropTick, &args, kSource, kPropTickLine, "actor_cubepropsystem:424");
    // B is tested first, so it wins when a marker has both deferral bits set.
    if (marker->drawOptions & MARKER_DEFERRED_B) {
        marker_draw_defer_b(marker);
    } else if (marker->drawOptions & MARKER_DEFERRED_A) {
        marker_draw_defer_a(marker);
    } else {
        marker_draw(marker, gfx, mtx, vtx);
    }
}

// The casts through uint16_t stop a negative coordinate from spreading its sign into the upper
// bits: x = -1 and y = 2 pack to 0xFFFF0002.
uint64_t PackedXY(const Prop* prop) {
    return (static_cast<uint64_t>(static_cast<uint16_t>(prop->x)) << 16) | static_cast<uint16_t>(prop->y);
}

void DrawStaticModel(const Prop* prop, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    const int32_t index = static_cast<int32_t>(prop->ref.word & 0xFFFu);
    FrameInterpolation_RecordOpenChildIds("prop_model", index, PackedXY(prop), static_cast<uint16_t>(prop->z));
    const Vec3f position = { static_cast<float>(prop->x), static_cast<float>(prop->y), static_cast<float>(prop->z) };
    const Vec3f rotation = { 0.0f, prop->ref.bytes[2] * kRotationUnit, prop->ref.bytes[3] * kRotationUnit };
    // The low eight flag bits are the scale in percent, so 150 draws at 1.5. The rotation bytes
    // are stored halved: 45 becomes 90.
    propmodel_draw(gfx, mtx, vtx, &position, &rotation, static_cast<float>(prop->flags & 0xFFu) / kPercent, index);
    FrameInterpolation_RecordCloseChild();
}

void DrawStaticSprite(Cube* cube, const Prop* prop, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    const uint32_t word = prop->ref.word;
    const int32_t index = static_cast<int32_t>(word & 0xFFFu);
    FrameInterpolation_RecordOpenChildIds("prop_sprite", index, PackedXY(prop), static_cast<uint16_t>(prop->z));
    SpritePropTickArgs args = { false, PROPSPRITE_ASSET_BASE + index, cube };
    EventSystemCallEvent(PortEventIds::OnSpritePropTick, &args, kSource, kSpritePropTickLine,
                         "actor_cubepropsystem:467");
    const Vec3f at = { static_cast<float>(prop->x), static_cast<float>(prop->y), static_cast<float>(prop->z) };
    // The scale is again a percentage, here from bits 22 to 29 of the word; the last two arguments
    // are the state bit and frame that prop_anim_frame_update left behind.
    propsprite_draw(gfx, mtx, vtx, &at, static_cast<float>(Bits(word, 22, 8)) / kPercent, index, prop,
                    static_cast<int32_t>(Bits(word, 13, 3)), static_cast<int32_t>(Bits(word, 16, 3)),
                    static_cast<int32_t>(Bits(word, 19, 3)), (word & kStaticStateBit) != 0, prop->flags & kFrameMask);
    FrameInterpolation_RecordCloseChild();
}

} // namespace

void prop_anim_frame_update(Prop* prop) {
    SpriteAnimation animation;
    if (!ReadAnimation(SpriteOf(prop), &animation)) {
        return;
    }
    const int32_t kind = static_cast<int32_t>(Bits(animation.word, 4, 3));
    const int32_t speed = static_cast<int32_t>(Bits(animation.word, 0, 4));
    const int32_t directionSource = static_cast<int32_t>(Bits(animation.word, 7, 2));
    const int32_t stateSource = static_cast<int32_t>(Bits(animation.word, 9, 2));
    const int32_t n = animation.frames;
    if (kind == 0 || speed == 0 || n <= 0) {
        return;
    }
    // Steps in one full round: n for kind 3, there and back without repeating the end frames for
    // kinds 1 and 2, and two passes for the rest. Four frames give 4, 6 and 8. A single frame with
    // kind 1 or 2 gives 0, which must not reach the modulo below.
    const int32_t cycle = kind == 3 ? n : (kind == 1 || kind == 2) ? 2 * (n - 1) : 2 * n;
    if (cycle == 0) {
        return;
    }
    const int32_t phase = (prop->flags >> kPhaseShift) & 0x1F;
    // speed is the number of game frames per step, and the phase shifts the start by 32nds of a
    // cycle. With speed 2, cycle 6 and phase 16, frame count 5 gives 5 / 2 = 2 plus 3, so m is 5.
    int32_t m = ((game_frame_count() % (speed * cycle)) / speed + (phase * cycle) / 32) % cycle;
    // Read before the write at the end, so direction source 3 follows the state left by the
    // previous update.
    const bool state = StateBit(prop);
    int32_t direction = 0;
    if (directionSource == 1) {
        direction = (prop->flags >> 6) & 1;
    } else if (directionSource == 2) {
        direction = 1;
    } else if (directionSource == 3) {
        direction = state ? 1 : 0;
    }
    int32_t c;
    if (kind == 1 || kind == 4) {
        c = m >= n ? 1 : 0;
    } else if (stateSource == 1) {
        c = (prop->flags >> kPhaseShift) & 1;
    } else if (stateSource == 2) {
        c = 1;
    } else {
        c = state ? 1 : 0;
    }
    int32_t x = c;
    if (kind == 2) {
        x = (m >= n ? 1 : 0) ^ c;
    } else if (kind == 4) {
        x = 0;
    }
    // Running against the direction mirrors m within the cycle. For kind 1 with four frames and
    // direction 0, steps 4 and 5 become 2 and 1, so a round shows 0, 1, 2, 3, 2, 1; direction 1
    // shows 3, 2, 1, 0, 1, 2.
    if (x != direction) {
        m = cycle - m;
    }
    m = (kind == 1 || kind == 2) ? m + direction : m - direction;
    // m can be -1 when direction 1 is subtracted at step 0, and then wraps to the last frame, n -
    // 1.
    const int32_t frame = m < 0 ? m + n : m % n;
    prop->flags = static_cast<uint16_t>((prop->flags & ~kFrameMask) | (frame & kFrameMask));
    StateBitSet(prop, c != 0);
}

void cube_draw_props(Cube* cube, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    if (cube->propCount == 0) {
        return;
    }
    // Sorting swaps the entries themselves, so it has to finish before the loop takes pointers to
    // them.
    cube_props_sort_camera(cube);
    for (int32_t i = 0; i < cube->propCount; i++) {
        Prop* prop = &cube->props[i];
        if (!(prop->flags & PROP_FLAG_VISIBLE)) {
            continue;
        }
        if (SteppedByAnimation(prop)) {
            prop_anim_frame_update(prop);
        }
        if (prop->flags & PROP_FLAG_MARKER) {
            // An empty slot carries the marker flag with a null marker; it passes through the
            // animation step unchanged and is not drawn.
            if (prop->ref.marker != nullptr) {
                DrawMarkerProp(prop, gfx, mtx, vtx);
            }
        } else if (prop->flags & PROP_FLAG_MODEL) {
            DrawStaticModel(prop, gfx, mtx, vtx);
        } else {
            DrawStaticSprite(cube, prop, gfx, mtx, vtx);
        }
    }
}

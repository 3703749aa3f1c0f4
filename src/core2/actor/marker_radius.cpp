// Collision radii of markers, prop models and prop sprites: from a model's vertex
// block header, or from a sprite's display size and the extent of its first frame.
// A marker caches the truncated half of its radius in kindWord bits 21-31.
#include "core2/actor/actor_array.h"
#include "core2/actor/actors.h"
#include "core2/actor/markers.h"
#include "core2/model/modelrender.h"
#include "core2/world/propmodelcache.h"
#include "core2/sprite/spritedraw.h"
#include "port/ResourceHelpers.h"

#include <algorithm>
#include <cstring>

namespace {

// Bits 21-31 give eleven bits, hence the largest cached value of 2047. The lower bits of kindWord
// belong to other values, among them the yaw.
constexpr uint32_t kRadiusShift = 21;
constexpr uint32_t kRadiusMax = 0x7FF;

// Copies the bytes instead of casting the pointer, so the offset need not be aligned for a 16-bit
// read.
int16_t Read16(const void* base, size_t offset) {
    int16_t value;
    std::memcpy(&value, static_cast<const uint8_t*>(base) + offset, sizeof(value));
    return value;
}

float ActorScale(ActorMarker* marker) {
    const ActorRecord* actor = (marker->modelFlags & MARKER_IS_ACTOR) ? marker_get_actor(marker) : nullptr;
    return actor != nullptr ? actor->scale : 1.0f;
}

bool IsActor(ActorMarker* marker) {
    return (marker->modelFlags & MARKER_IS_ACTOR) && marker_get_actor(marker) != nullptr;
}

} // namespace

// Scales the extent of frame 0 to the display size, and the larger direction wins. The corners are
// inclusive, hence the + 1: display width 64, frame width 32 and corners 0 and 15 give 64 * 16 /
// 32 = 32. Multiplying before the integer division keeps the precision.
int32_t sprite_asset_radius(const void* sprite) {
    const void* frame = sprite_get_frame(sprite, 0);
    if (frame == nullptr) {
        return 1;
    }
    const int32_t width = sprite_width(sprite);
    const int32_t height = sprite_height(sprite);
    const int32_t frameWidth = Read16(frame, 4);
    const int32_t frameHeight = Read16(frame, 6);
    // A frame of no width or height adds nothing rather than divide by zero.
    const int32_t across = frameWidth != 0 ? width * (Read16(frame, 16) - Read16(frame, 12) + 1) / frameWidth : 0;
    const int32_t down = frameHeight != 0 ? (Read16(frame, 18) - Read16(frame, 14) + 1) * height / frameHeight : 0;
    return std::max({ across, down, 1 });
}

int32_t prop_sprite_radius(int32_t n) {
    const void* sprite = propsprite_get(n);
    return sprite != nullptr ? sprite_asset_radius(sprite) : 1;
}

int32_t prop_model_radius(int32_t n) {
    if (n < 0 || n >= PROPMODEL_COUNT) {
        return 0;
    }
    void* model = propmodel_get(n);
    if (model == nullptr) {
        return 0;
    }
    // The cached asset may be a sprite, which has no vertex block, so its kind is settled before
    // the pointer is read as a model.
    if (!ResourceHelpers_IsModelAsset(static_cast<uint32_t>(PROPMODEL_ASSET_BASE + n))) {
        return sprite_asset_radius(model);
    }
    const void* vertices = model_vertex_block_get(model);
    return vertices != nullptr ? Read16(vertices, 22) : 0;
}

int32_t marker_sprite_radius_update(ActorMarker* marker) {
    if (marker_model_id_get(marker) == 0) {
        return 0;
    }
    const void* sprite = marker_sprite_get(marker);
    const int32_t radius = sprite != nullptr ? sprite_asset_radius(sprite) : 1;
    // The radius is halved as an integer before scaling: 25 at scale 1.5 gives 12 * 1.5 = 18.
    // boundsX and boundsZ are left alone.
    marker->boundsY = static_cast<int16_t>(static_cast<int32_t>(radius / 2) * ActorScale(marker));
    return radius;
}

int32_t marker_model_bounds_update(ActorMarker* marker) {
    void* model = marker_model_get(marker);
    const void* vertices = model != nullptr ? model_vertex_block_get(model) : nullptr;
    // Covers both a model that cannot be had and one without a vertex block.
    if (vertices == nullptr) {
        return marker_sprite_radius_update(marker);
    }
    const float scale = ActorScale(marker);
    marker->boundsX = static_cast<int16_t>(Read16(vertices, 12) * scale);
    marker->boundsY = static_cast<int16_t>(Read16(vertices, 14) * scale);
    marker->boundsZ = static_cast<int16_t>(Read16(vertices, 16) * scale);
    // Doubled because marker_radius_get halves what it receives. The scale is left out here,
    // though the bounds above include it; marker_radius_get applies it on return.
    return 2 * Read16(vertices, 18);
}

float marker_radius_get(ActorMarker* marker) {
    uint32_t cached = marker->kindWord >> kRadiusShift;
    // Zero means nothing is cached, so a radius of 0 or 1, which halves to 0, is computed again on
    // every call. The bounds are refreshed only on this path: after a change of scale they keep
    // the old one until the cache is cleared, while the returned radius follows at once.
    if (cached == 0) {
        const int32_t radius = (marker->prop->flags & PROP_FLAG_MODEL) ? marker_model_bounds_update(marker)
                                                                        : marker_sprite_radius_update(marker);
        // Clamping keeps the value within its eleven bits: a radius of 5000 halves to 2500 and is
        // stored as 2047.
        cached = static_cast<uint32_t>(std::clamp(radius / 2, 0, static_cast<int32_t>(kRadiusMax)));
        marker->kindWord = (marker->kindWord & ~(kRadiusMax << kRadiusShift)) | cached << kRadiusShift;
    }
    return IsActor(marker) ? static_cast<float>(cached) * ActorScale(marker) : static_cast<float>(cached);
}

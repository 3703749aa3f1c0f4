// The weather's draw: leaves and drops as models, snow flakes as camera-facing copies
// of one display list.
#include "core1/mtxstack.h"
#include "core1/viewport.h"
#include "core2/fx/weather.h"
#include "core2/fx/weather_internal.h"
#include "core2/model/modelrender.h"
#include "core2/sprite/spritedraw.h"
#include "core2/world/vtxlist.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Interpolation/FrameInterpolation.h"
#include "port/ResourceHelpers.h"

using weather::LeafParticle;
using weather::Particles;
using weather::Player;
using weather::RainDrop;
using weather::SnowFlake;

namespace {

// Appends the weather to the frame's display list, advancing the caller's list and matrix
// pointers. Leaves and drops go through the general model draw, while snow sets up its segments
// and render mode once and then emits a matrix and a list call per flake. Drawing also changes the
// records: it stores whether each leaf and drop was drawn, which the next update reads before
// removing it, and it removes flakes that are hidden and too low.
constexpr float kFlakeSpan = 17000.0f;
constexpr float kFlakeLowest = -200.0f;
constexpr int32_t kHookSnowDepth = 56;
constexpr int32_t kHookSnowFacing = 55;
constexpr uint32_t kPushLoadModelMatrix = 0x01060040;
constexpr uint32_t kPopMatrix = 0xBD000000;
constexpr uint32_t kSetGeometryMode = 0xB7000000;
constexpr uint32_t kCallList = 0x06000000;
constexpr uint32_t kZBuffer = 1;
constexpr uint32_t kSnowRenderMode = 0x0F0A4010;
constexpr char kLeafScope[] = "weather_leaf";
constexpr char kRainScope[] = "weather_rain";
constexpr char kSnowScope[] = "weather_snow";
constexpr float kSnowFloorBelow = 300.0f;

template <typename T, int32_t N> void DrawModels(Particles<T, N>& set, const char* scope, Gfx** gfx, Mtx** mtx,
                                                 void* (*modelOf)(const T&), Vec3f (*rotationOf)(const T&)) {
    for (int32_t i = 0; i < set.count; i++) {
        T& item = set.items[i];
        // The interpolation key is the slot index, so it belongs to the slot and not to one
        // particular particle.
        FrameInterpolation_RecordOpenChild(scope, static_cast<uint64_t>(i));
        model_draw_mode_set(2);
        const Vec3f rotation = rotationOf(item);
        item.drawn = model_draw(gfx, mtx, &item.position, &rotation, 1.0f, nullptr, modelOf(item)) != nullptr;
        FrameInterpolation_RecordCloseChild();
    }
}

void Emit(Gfx** gfx, uint32_t w0, uint64_t w1) {
    GfxWrite((*gfx)++, w0, w1);
}

// The snow's fixed lists: its pipeline set-up and its render mode.
struct SnowLists {
    Gfx setup[4];
    Gfx renderMode[2];
};

const SnowLists& Lists() {
    // Built once, on the first call, and reused by later frames.
    static SnowLists lists = [] {
        SnowLists l {};
        GfxPipeSync(&l.setup[0]);
        GfxSetOtherModeH(&l.setup[1], 23, 1, 1u << 23);
        GfxSetOtherModeH(&l.setup[2], 20, 2, 1u << 20);
        GfxEndList(&l.setup[3]);
        GfxSetOtherModeL(&l.renderMode[0], 3, 29, kSnowRenderMode);
        GfxEndList(&l.renderMode[1]);
        return l;
    }();
    return lists;
}

void SnowDraw(WeatherSnow& w, Gfx** gfx, Mtx** mtx) {
    auto& flakes = w.flakes;
    void* model = weather::SnowModel();
    void* vertices = model_vertex_block_get(model);
    void* textures = model_texture_block_get(model);
    void* list = model_dlist_block_get(model);
    // Tested before anything is emitted, so an empty or incomplete effect leaves the display list
    // untouched.
    if (flakes.count == 0 || vertices == nullptr || textures == nullptr || list == nullptr) {
        return;
    }
    Vec3f pivot;
    float unusedRadius;
    collision_sphere_get(vertices, &pivot, &unusedRadius);
    const float extent = vtxlist_get_extent(vertices);
    const int16_t textureCount = *static_cast<const int16_t*>(static_cast<const void*>(
        static_cast<const uint8_t*>(textures) + 4));
    // The texture data follows an 8-byte header and 16 bytes per texture: with 3 textures it
    // starts at byte 56.
    const uint8_t* textureData = static_cast<const uint8_t*>(textures) + 8 + 16 * static_cast<int32_t>(textureCount);

    sprite_draw_state_reset();
    port_gfxSegment((*gfx)++, 1, static_cast<const uint8_t*>(vertices) + VTXLIST_HEADER_SIZE);
    port_gfxSegment((*gfx)++, 2, textureData);
    if (PortEnhancements_VanillaBehavior(kHookSnowDepth, true, gfx)) {
        Emit(gfx, kSetGeometryMode, kZBuffer);
    }
    const SnowLists& lists = Lists();
    Emit(gfx, kCallList, GfxPointerWord(lists.setup));
    port_gfxSegment((*gfx)++, 3, lists.renderMode);

    Vec3f camera;
    Vec3f rotation;
    viewport_position_get(&camera);
    viewport_rotation_get(&rotation);
    const float floor = Player().y - kSnowFloorBelow;
    for (int32_t i = 0; i < flakes.count;) {
        const SnowFlake& flake = flakes.items[i];
        // Positions are relative to the camera, as the matrices below are built from these
        // offsets.
        const Vec3f r = { flake.position.x - camera.x, flake.position.y - camera.y, flake.position.z - camera.z };
        const bool shown = r.x > -kFlakeSpan && r.x < kFlakeSpan && r.z > -kFlakeSpan && r.z < kFlakeSpan &&
                           flake.position.y > kFlakeLowest && viewport_sphere_visible(&flake.position, extent);
        if (!shown) {
            // A flake still in view is kept even below the floor, so none vanishes on screen.
            // Removal puts the last flake in slot i, so i is not advanced: with 5 flakes and i at
            // 2, the old slot 4 is examined next.
            if (flake.position.y < floor) {
                flakes.RemoveByLast(i);
                continue;
            }
            i++;
            continue;
        }
        // Keyed by serial, because RemoveByLast moves flakes between slots and an index would
        // blend two different flakes.
        FrameInterpolation_RecordOpenChild(kSnowScope, static_cast<uint64_t>(flake.serial));
        mtxstack_reset_translation(r.x, r.y, r.z);
        Vec3f centre;
        // The matrix is a pure translation here, so centre is r plus the pivot. Moving there,
        // turning, then stepping back by the pivot spins the flake about its pivot: a pivot of (0,
        // 10, 0) stays at r + (0, 10, 0) at every camera angle.
        mtxstack_transform_point(&centre, &pivot);
        mtxstack_reset_translation(centre.x, centre.y, centre.z);
        if (PortEnhancements_VanillaBehavior(kHookSnowFacing, true, &rotation)) {
            mtxstack_rotate_y(rotation.y);
            mtxstack_rotate_x(rotation.x);
        }
        mtxstack_translate(-pivot.x, -pivot.y, -pivot.z);
        // Each shown flake uses up one matrix, which must stay unchanged until the display list
        // has run.
        Mtx* slot = (*mtx)++;
        mtxstack_export(slot);
        Emit(gfx, kPushLoadModelMatrix, GfxPointerWord(slot));
        Emit(gfx, kCallList, GfxPointerWord(list));
        // Balances the push above, so the matrix stack does not grow with the number of flakes.
        Emit(gfx, kPopMatrix, 0);
        FrameInterpolation_RecordCloseChild();
        i++;
    }
}

void* LeafModel(const LeafParticle& leaf) {
    return leaf.model;
}
Vec3f LeafRotation(const LeafParticle& leaf) {
    return leaf.rotation;
}
void* DropModel(const RainDrop&) {
    // All drops share the record's one model, while each leaf carries its own pointer.
    return weather::Rain() != nullptr ? weather::Rain()->model : nullptr;
}
Vec3f NoRotation(const RainDrop&) {
    return { 0.0f, 0.0f, 0.0f };
}

} // namespace

void weather_draw(Gfx** gfx, Mtx** mtx, Vtx**) {
    if (weather::Leaves() != nullptr) {
        DrawModels(weather::Leaves()->leaves, kLeafScope, gfx, mtx, LeafModel, LeafRotation);
    }
    if (weather::Rain() != nullptr) {
        DrawModels(weather::Rain()->drops, kRainScope, gfx, mtx, DropModel, NoRotation);
    }
    if (weather::Snow() != nullptr) {
        SnowDraw(*weather::Snow(), gfx, mtx);
    }
}

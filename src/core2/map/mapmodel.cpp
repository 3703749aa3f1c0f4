/*
 * Holds the current map's geometry as an opaque and a translucent layer, and serves its drawing,
 * collision and colouring. Loading picks a descriptor by map id, fetches each layer's model with
 * its collision, meshes and animated textures, and registers the collision queries with the
 * provider. Line and swept queries remember which layer answered, so the owner of the hit can be
 * asked for afterwards. Drawing first sets selectors, nodes and tint as shared draw state, then
 * draws the model. A timed fade feeds the tint, and the last functions run a player effect on
 * player flag 21 and timer 5.
 */
#include "core2/map/mapmodel.h"

#include "core2/actor/actor.h"
#include "core2/actor/actors.h"
#include "core2/model/assetfetch.h"
#include "core2/world/envobj.h"
#include "core2/state/flags_bitfield.h"
#include "core2/fx/effects.h"
#include "core2/state/frametime.h"
#include "core2/level/levelspecificflags.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapspecificflags.h"
#include "core2/hud/plinketscore.h"
#include "core2/lair/jigsawpicture.h"
#include "core2/util/rand.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Romhack/GameConfig.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr const char* kSourceFile = "mapmodel.c";
constexpr int32_t kXluScaleLine = 393;
constexpr float kScaleFiveThirds = 1.6666666f;
constexpr int32_t kWhite = 255;

// The maps' models, first row of a map wins; ended by map 0.
constexpr MapModelDesc kDescriptors[] = {
    { 1, 5327, 5328, { 1, 0, 1 }, { -3, -4, -2 }, 0, 1.0f },
    { 2, 5290, 5291, { 1, 0, 2 }, { -2, 0, -2 }, 0, 1.0f },
    { 5, 5231, 5232, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 6, 5229, 5230, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 7, 5227, 5228, { 11, 2, 12 }, { -12, -4, -5 }, 0, 1.0f },
    { 143, 5235, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 10, 5233, 5234, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 11, 5357, 5358, { 0, 0, 0 }, { 0, -2, -1 }, 0, 1.0f },
    { 12, 5292, 5293, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 13, 5329, 5330, { 0, 1, 1 }, { -1, -1, -1 }, 0, 1.0f },
    { 14, 5294, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 16, 5331, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 17, 5332, 5333, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 18, 5236, 5237, { 4, 0, 4 }, { -4, -4, -5 }, 0, 1.0f },
    { 146, 5246, 0, { 0, 1, 0 }, { 0, -1, 0 }, 0, 1.0f },
    { 19, 5238, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 20, 5240, 5241, { 0, 0, 1 }, { 0, -2, 0 }, 0, 1.0f },
    { 21, 5242, 5243, { 0, 1, 0 }, { 0, 0, -1 }, 0, 1.0f },
    { 22, 5244, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 26, 5245, 0, { 0, 1, 1 }, { 0, 0, 0 }, 0, 1.0f },
    { 27, 5247, 5248, { 2, 0, 2 }, { -3, 1, -2 }, 0, 1.0f },
    { 28, 5254, 5255, { 0, 0, 0 }, { 0, -1, 0 }, 0, 1.0f },
    { 29, 5250, 5275, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 30, 5277, 5281, { 0, 1, 0 }, { 0, -1, 0 }, 0, 1.0f },
    { 31, 5278, 5280, { -1, -1, 1 }, { 1, 1, 1 }, 0, 1.0f },
    { 32, 5289, 5285, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 33, 5359, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 34, 5360, 5361, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 35, 5362, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 36, 5256, 0, { 0, 1, 0 }, { 0, -1, 0 }, 0, 1.0f },
    { 37, 5269, 5270, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 38, 5253, 5274, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 39, 5320, 5321, { 2, 0, 2 }, { -1, -1, -2 }, 0, 1.0f },
    { 40, 5257, 5258, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 41, 5259, 5260, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 42, 5261, 5262, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 43, 5251, 5252, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 44, 5263, 5264, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 45, 5265, 5266, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 46, 5267, 5268, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 47, 5249, 5271, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 48, 5294, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 141, 5272, 5273, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 49, 5296, 5297, { 8, 0, 3 }, { -2, -8, -7 }, 0, 1.0f },
    { 139, 5317, 5318, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 52, 5298, 5299, { 0, 0, 0 }, { 0, -3, 0 }, 0, 1.0f },
    { 53, 5300, 5301, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 54, 5302, 5303, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 55, 5304, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 56, 5306, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 57, 5309, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 58, 5310, 5311, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 59, 5313, 5314, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 60, 5315, 5316, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 61, 5312, 5319, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 62, 5305, 0, { 0, 0, 0 }, { 0, 1, 0 }, 0, 1.0f },
    { 63, 5307, 5308, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 64, 5336, 5347, { 0, 0, 0 }, { 0, -3, 0 }, 0, 1.0f },
    { 65, 5322, 5326, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 127, 5324, 5325, { 0, 0, 0 }, { 0, -1, 0 }, 0, 1.0f },
    { 67, 5337, 5348, { 1, 0, 1 }, { -1, -5, 0 }, 0, 1.0f },
    { 68, 5338, 5349, { 1, 0, 1 }, { -1, -5, 0 }, 0, 1.0f },
    { 69, 5339, 5350, { 1, 0, 1 }, { -1, -6, 0 }, 0, 1.0f },
    { 70, 5340, 5351, { 1, 0, 1 }, { -1, -5, 0 }, 0, 1.0f },
    { 71, 5294, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 72, 5294, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 74, 5294, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 75, 5294, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 76, 5294, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 77, 5294, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 83, 5323, 0, { 2, 1, 2 }, { -2, -1, -2 }, 0, 1.0f },
    { 90, 5341, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 91, 5341, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 92, 5341, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 94, 5342, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 95, 5342, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 96, 5342, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 97, 5342, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 98, 5344, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 99, 5345, 5346, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 100, 5345, 5346, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 101, 5343, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 102, 5343, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 103, 5343, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 104, 5343, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 105, 5363, 5387, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 106, 5364, 5388, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 107, 5365, 5392, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 108, 5366, 5389, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 109, 5367, 5394, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 110, 5368, 5288, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 111, 5369, 5370, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 116, 5373, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 112, 5371, 5383, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 117, 5374, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 122, 5375, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 113, 5376, 5390, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 114, 5377, 5393, { 1, 0, 1 }, { 0, -2, -1 }, 0, 1.0f },
    { 118, 5378, 5384, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 119, 5379, 5385, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 120, 5380, 5386, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 121, 5381, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 128, 5382, 5396, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 147, 5391, 5395, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 144, 5372, 5397, { 6, 2, 7 }, { -6, -3, -5 }, 0, 1.0f },
    { 123, 5391, 0, { 0, 0, 0 }, { 0, -1, 0 }, 0, kScaleFiveThirds },
    { 124, 5282, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, kScaleFiveThirds },
    { 125, 5327, 5328, { 0, 0, 2 }, { 0, -4, -2 }, 0, 1.0f },
    { 126, 5327, 5328, { 0, 0, 2 }, { 0, -4, -2 }, 0, 1.0f },
    { 129, 5391, 0, { 0, 0, 0 }, { 0, -1, 0 }, 0, kScaleFiveThirds },
    { 130, 5391, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 131, 5391, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 132, 5391, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 133, 5327, 5328, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 134, 5327, 5328, { 0, 0, 0 }, { 0, -4, 0 }, 0, 1.0f },
    { 135, 5286, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 136, 5327, 5328, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 148, 5327, 5328, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 152, 5279, 5283, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 153, 5279, 5283, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 149, 5289, 5285, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 150, 5289, 5285, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 151, 5289, 5285, { 2, 0, -3 }, { 4, 0, -1 }, 0, 1.0f },
    { 137, 5282, 5284, { 0, 0, 0 }, { 0, 0, 0 }, 0, kScaleFiveThirds },
    { 138, 5282, 5284, { 0, 0, 0 }, { 0, 0, 0 }, 0, kScaleFiveThirds },
    { 145, 5282, 5284, { 0, 0, 0 }, { 0, 0, 0 }, 0, kScaleFiveThirds },
    { 140, 5282, 5284, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 142, 5352, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f },
    { 0, 0, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 0.0f },
};

// The values index the layers array, and QueryLayers walks them in this order, which is what lets
// a translucent hit replace an opaque one.
enum Layer { LAYER_OPAQUE = 0, LAYER_TRANSLUCENT = 1, LAYER_COUNT = 2 };

// A null model marks an empty layer. The collision block is obtained from the model, while the
// mesh instance is created separately and freed in mapmodel_free.
struct LayerModel {
    void* model;
    void* collision;
    ModelMeshInstance* meshes;
    // Stays 0 when the model has no animated texture header.
    int32_t animTexture;
};

// The single instance below is refilled at each map load; every getter, query and draw in this
// file reads it.
struct MapModel {
    MapModelDesc desc;
    bool loaded;
    LayerModel layers[LAYER_COUNT];
    ModelNodeTable* nodes;
    // Layer index of the latest line or swept query, or -1 if that query missed. Sphere queries
    // leave it alone.
    int32_t lastHit;
    // The colour the drawing uses. It is separate from the fade state in MapTint, which is copied
    // here by ApplyTint.
    int32_t tint[3];
};

// A fade runs from start to target while remaining counts down from duration to 0. The current
// values are floats but hold whole numbers, because each step truncates them.
struct MapTint {
    float current[3];
    float start[3];
    float target[3];
    float remaining;
    float duration;
    bool active;
};

MapModel sMapModel = {};
MapTint sTint = {};

const QZCollisionHeader* CollisionOf(int32_t layer) {
    return static_cast<const QZCollisionHeader*>(sMapModel.layers[layer].collision);
}

const QZVertexList* VerticesOf(int32_t layer) {
    return static_cast<const QZVertexList*>(model_vertex_block_get(sMapModel.layers[layer].model));
}

// Both are needed, because a query reads its vertices from the model and its triangles from the
// collision block.
bool HasCollision(int32_t layer) {
    return sMapModel.layers[layer].model != nullptr && sMapModel.layers[layer].collision != nullptr;
}

// One query on the layers that have collision, the opaque one first (unless skipped);
// a translucent hit wins. With recordHit the answering layer is kept as the last hit.
template <typename Query> const QZCollisionTri* QueryLayers(bool skipOpaque, bool recordHit, Query query) {
    // Reset before asking, so a miss does not leave the layer of an earlier hit behind.
    if (recordHit) {
        sMapModel.lastHit = -1;
    }
    const QZCollisionTri* found = nullptr;
    for (int32_t layer = LAYER_OPAQUE; layer < LAYER_COUNT; layer++) {
        if (!HasCollision(layer) || (layer == LAYER_OPAQUE && skipOpaque)) {
            continue;
        }
        // The loop goes on after a hit. The line and swept queries hand the same end and normal to
        // both layers, so the second layer works with whatever the first wrote there.
        if (const QZCollisionTri* hit = query(CollisionOf(layer), VerticesOf(layer))) {
            found = hit;
            if (recordHit) {
                sMapModel.lastHit = layer;
            }
        }
    }
    return found;
}

void LoadLayer(int32_t layer, int32_t assetId) {
    LayerModel& slot = sMapModel.layers[layer];
    // Cleared first, so each early return below leaves an empty layer rather than the previous
    // map's pointers.
    slot = {};
    if (assetId == 0) {
        return;
    }
    slot.model = asset_fetch_model(assetId);
    if (slot.model == nullptr) {
        return;
    }
    slot.collision = model_collision_mesh_get(slot.model);
    // The size call names no asset, so it is made right after this layer's fetch and before the
    // other layer is loaded.
    const int32_t collisionBytes = model_collision_mesh_size_get(slot.model, asset_size_get());
    if (slot.collision != nullptr &&
        !collision_block_validate(static_cast<const QZCollisionHeader*>(slot.collision), collisionBytes)) {
        // A block the queries cannot read safely gives the layer no collision.
        slot.collision = nullptr;
    }
    void* meshList = model_mesh_list_get(slot.model);
    if (meshList != nullptr) {
        slot.meshes = model_mesh_instance_new(meshList, model_vertex_block_get(slot.model));
        // Environment objects are built from the mesh instance, so they need it to exist; a model
        // without a mesh list simply gets neither.
        if (slot.meshes != nullptr) {
            envobj_build_from_model(slot.meshes);
        }
    }
    void* animHeader = model_anim_texture_header_get(slot.model);
    if (animHeader != nullptr) {
        slot.animTexture = anim_texture_alloc();
        anim_texture_setup(slot.animTexture, animHeader);
    }
}

// Publishes the fade's current colour to the drawing; without this call a change in sTint stays
// invisible.
void ApplyTint() {
    mapmodel_tint_set(static_cast<int32_t>(sTint.current[0]), static_cast<int32_t>(sTint.current[1]),
                      static_cast<int32_t>(sTint.current[2]));
}

// Turns a coordinate into a cube number with cubes of 1000 units. Integer division rounds toward
// zero, so negative values are moved down by one to keep them apart from cube 0: 999 gives 0, -1
// gives -1 and -1500 gives -2.
int32_t CubeIndex(int32_t coordinate) {
    const int32_t index = coordinate / 1000;
    return coordinate < 0 ? index - 1 : index;
}

// Yields an all-zero box when there is no opaque model or it has no bounds, so callers can
// calculate with the result without a check of their own.
void OpaqueBox(int16_t min[3], int16_t max[3]) {
    if (sMapModel.layers[LAYER_OPAQUE].model == nullptr ||
        !model_bounds_get(sMapModel.layers[LAYER_OPAQUE].model, min, max)) {
        std::fill(min, min + 3, 0);
        std::fill(max, max + 3, 0);
    }
}

// Sets the numbered selectors for the opaque model from the map id and game state. It runs on
// every opaque draw, so a change of a flag or an actor shows in the next frame.
void SetOpaqueSelectors(int32_t map) {
    // Several maps share this asset. The pair set here is their default and must come before the
    // switch, where map 136 can reverse it.
    if (sMapModel.desc.opaqueAsset == 5327) {
        model_draw_selector_set(1, 0);
        model_draw_selector_set(2, 1);
    }
    switch (map) {
        case 14:
            model_draw_selector_set(1, 1);
            model_draw_selector_set(5, 1);
            break;
        case 124:
        case 137:
        case 138:
        case 140:
        case 145:
            model_draw_selector_set(5, 1);
            break;
        case 18: {
            // Selectors 2 and 5 are opposites: exactly one of them is on, depending on whether the
            // piece is collected.
            const bool collected = puzzlepiece_is_collected(66);
            model_draw_selector_set(1, flags_level_get(6));
            model_draw_selector_set(2, !collected);
            model_draw_selector_set(5, collected);
            break;
        }
        case 20:
            model_draw_selector_set(5, player_movement_class() == 4);
            break;
        case 29:
            model_draw_selector_set(1, actor_find_by_id(401) == nullptr);
            break;
        case 48:
        case 71:
        case 72:
        case 74:
        case 75:
        case 76:
        case 77: {
            // Parallel arrays: map 72 is the third id and gets the third value, 3. The ids must
            // match the case labels above, because a map missing from the first array would index
            // past the end of the second.
            static constexpr int32_t kMaps[] = { 48, 71, 72, 74, 75, 76, 77 };
            static constexpr int32_t kValues[] = { 4, 2, 3, 5, 6, 7, 8 };
            const int32_t value = kValues[std::find(std::begin(kMaps), std::end(kMaps), map) - kMaps];
            model_draw_selector_set(1, value);
            model_draw_selector_set(5, value);
            break;
        }
        case 94:
        case 95:
        case 96:
            model_draw_selector_set(1, 1);
            model_draw_selector_set(2, 0);
            break;
        case 97:
            model_draw_selector_set(1, 0);
            model_draw_selector_set(2, 1);
            break;
        case 123:
        case 129:
        case 130:
        case 131:
        case 132: {
            // The table gives these five maps the same opaque asset, so the selectors make the
            // difference: 0 for maps 123 and 129, 1 for 130 to 132.
            const int32_t value = (map == 123 || map == 129) ? 0 : 1;
            model_draw_selector_set(4, value);
            model_draw_selector_set(5, value);
            model_draw_selector_set(6, value);
            break;
        }
        case 136:
            // While the flag is clear nothing is set here, and the pair chosen by the asset test
            // at the top stays in force.
            if (flags_map_get(0)) {
                model_draw_selector_set(1, 1);
                model_draw_selector_set(2, 0);
            }
            break;
        case 147:
            model_draw_selector_set(4, 1);
            model_draw_selector_set(5, 1);
            // Any one of the three conditions is enough to turn selector 6 on.
            model_draw_selector_set(6, hub_picture_is_complete(10) || flags_progress_get(226) || flags_global_get(193));
            break;
        default:
            break;
    }
}

// Nodes, mode, animated texture and colour are not arguments of model_draw, so they have to be set
// before it. The caller must make sure that the layer has a model.
void DrawLayer(Gfx** gfx, Mtx** mtx, Vtx** vtx, int32_t layer, int32_t mode, float scale) {
    const LayerModel& slot = sMapModel.layers[layer];
    model_draw_nodes_set(sMapModel.nodes);
    model_draw_mode_set(mode);
    model_draw_anim_texture_set(slot.animTexture);
    model_draw_colour_set(sMapModel.tint[0], sMapModel.tint[1], sMapModel.tint[2], 255);
    // Serves as both position and rotation: the map is drawn unrotated at the world origin.
    const Vec3f origin = { 0.0f, 0.0f, 0.0f };
    model_draw(gfx, mtx, &origin, &origin, scale, nullptr, slot.model);
}

// The owner of the map's last collision hit: the model of the layer that answered.
void* LastHitModel(void) {
    // With no recorded hit the index is -1, for which mapmodel_get returns null.
    return mapmodel_get(mapmodel_last_hit_model());
}

} // namespace

const MapModelDesc* mapmodel_desc_find(int32_t map) {
    for (const MapModelDesc& row : kDescriptors) {
        // Tested before the match, so asking for map 0 gives null and not the closing row.
        if (row.map == 0) {
            break;
        }
        if (row.map == map) {
            return &row;
        }
    }
    return nullptr;
}

// Must run after the current map id is set, since the id selects the descriptor. A GameConfig row
// takes precedence over the built-in table.
void mapmodel_load(void) {
    // Resets only the drawn colour. The fade state keeps its values until map_tint_reset or
    // another tint call.
    mapmodel_tint_set(kWhite, kWhite, kWhite);
    const int32_t map = map_current_id();
    const void* romhackRow = GameConfig_GetMapModelRow(map);
    const MapModelDesc* desc = mapmodel_desc_find(map);
    if (romhackRow != nullptr) {
        // A raw copy, so the supplied row must have exactly the layout of MapModelDesc.
        std::memcpy(&sMapModel.desc, romhackRow, sizeof(MapModelDesc));
    } else if (desc != nullptr) {
        sMapModel.desc = *desc;
    } else {
        // An unknown map gets asset 0 for both layers, so nothing is fetched and the queries find
        // nothing, while the scale remains usable.
        sMapModel.desc = { static_cast<int16_t>(map), 0, 0, { 0, 0, 0 }, { 0, 0, 0 }, 0, 1.0f };
    }
    LoadLayer(LAYER_OPAQUE, sMapModel.desc.opaqueAsset);
    LoadLayer(LAYER_TRANSLUCENT, sMapModel.desc.translucentAsset);
    sMapModel.nodes = model_nodes_new();
    // The fourth function lets the provider ask which model the last recorded hit belongs to.
    collision_provider_add_ex(mapmodel_collision_line, mapmodel_collision_swept_sphere, mapmodel_collision_sphere,
                              LastHitModel);
    sMapModel.lastHit = -1;
    sMapModel.loaded = true;
}

// Releases the mesh instances and the node table. Clearing the pointers makes the getters return
// null and the queries skip both layers until the next load, and keeps a second call from freeing
// anything twice.
void mapmodel_free(void) {
    for (LayerModel& slot : sMapModel.layers) {
        if (slot.meshes != nullptr) {
            model_mesh_instance_free(slot.meshes);
        }
        slot = {};
    }
    if (sMapModel.nodes != nullptr) {
        model_nodes_free(sMapModel.nodes);
    }
    sMapModel.nodes = nullptr;
    sMapModel.lastHit = -1;
    sMapModel.loaded = false;
}

// Any other index gives null, so the -1 of a missed query can be passed in directly.
void* mapmodel_get(int32_t layer) {
    return layer == LAYER_OPAQUE || layer == LAYER_TRANSLUCENT ? sMapModel.layers[layer].model : nullptr;
}

void* mapmodel_effects_get(int32_t layer) {
    return layer == LAYER_OPAQUE || layer == LAYER_TRANSLUCENT ? sMapModel.layers[layer].meshes : nullptr;
}

ModelNodeTable* mapmodel_node_table_get(void) {
    return sMapModel.nodes;
}

void mapmodel_node_table_relocate(void) {
    if (sMapModel.nodes != nullptr) {
        model_nodes_relocate(sMapModel.nodes);
    }
}

// Decides in the opaque pass whether the weather has to wait for the translucent layer.
bool mapmodel_has_both_layers(void) {
    return sMapModel.layers[LAYER_OPAQUE].model != nullptr && sMapModel.layers[LAYER_TRANSLUCENT].model != nullptr;
}

// Starts from the opaque box times the map's scale, truncated toward zero, and widens it with the
// translucent model's box. Without an opaque model it starts from zero, so the result then
// includes the origin.
void mapmodel_bounds_get(Vec3i* min, Vec3i* max) {
    int16_t lo[3];
    int16_t hi[3];
    OpaqueBox(lo, hi);
    const float scale = sMapModel.desc.scale;
    int32_t outMin[3];
    int32_t outMax[3];
    for (int32_t i = 0; i < 3; i++) {
        outMin[i] = static_cast<int32_t>(lo[i] * scale);
        outMax[i] = static_cast<int32_t>(hi[i] * scale);
    }
    void* translucent = sMapModel.layers[LAYER_TRANSLUCENT].model;
    // Reuses lo and hi, which is fine because the opaque values have already been copied out. If
    // the model has no bounds, the box stays as it was.
    if (translucent != nullptr && model_bounds_get(translucent, lo, hi)) {
        for (int32_t i = 0; i < 3; i++) {
            outMin[i] = std::min(outMin[i], static_cast<int32_t>(lo[i]));
            outMax[i] = std::max(outMax[i], static_cast<int32_t>(hi[i]));
        }
    }
    *min = { outMin[0], outMin[1], outMin[2] };
    *max = { outMax[0], outMax[1], outMax[2] };
}

// Converts the opaque box to cube numbers and adds the descriptor's adjustments. For map 1, an x
// range of -2500 to 3200 gives cubes -3 to 3, and the adjustments 1 and -3 turn that into -2 to 0.
void mapmodel_cube_bounds_get(Vec3i* min, Vec3i* max) {
    int16_t lo[3];
    int16_t hi[3];
    OpaqueBox(lo, hi);
    const MapModelDesc& d = sMapModel.desc;
    *min = { CubeIndex(lo[0]) + d.minAdjust[0], CubeIndex(lo[1]) + d.minAdjust[1], CubeIndex(lo[2]) + d.minAdjust[2] };
    *max = { CubeIndex(hi[0]) + d.maxAdjust[0], CubeIndex(hi[1]) + d.maxAdjust[1], CubeIndex(hi[2]) + d.maxAdjust[2] };
}

const QZCollisionTri* mapmodel_collision_line(const Vec3f* start, Vec3f* end, Vec3f* normal, uint32_t mask) {
    // The opaque layer is left out only if all the bits of 0x80001F00 are in the mask and the
    // translucent layer has collision to answer instead. The mask of mapmodel_ground_height_at
    // meets this, the one of mapmodel_surface_height_at does not.
    const bool skipOpaque = HasCollision(LAYER_TRANSLUCENT) && (mask & 0x80001F00u) == 0x80001F00u;
    return QueryLayers(skipOpaque, true, [&](const QZCollisionHeader* collision, const QZVertexList* vertices) {
        return collision_mesh_line(collision, vertices, start, end, normal, mask);
    });
}

const QZCollisionTri* mapmodel_collision_swept_sphere(const Vec3f* start, Vec3f* end, float radius, Vec3f* normal,
                                                      int32_t steps, uint32_t mask) {
    // Asks both layers whatever the mask, unlike the line query, and records the answering layer.
    return QueryLayers(false, true, [&](const QZCollisionHeader* collision, const QZVertexList* vertices) {
        return collision_mesh_swept_sphere(collision, vertices, start, end, radius, normal, steps, mask);
    });
}

const QZCollisionTri* mapmodel_collision_sphere(const Vec3f* centre, float radius, Vec3f* normal, uint32_t mask) {
    // Does not record, so a sphere test between a line query and the request for its owner leaves
    // that answer intact.
    return QueryLayers(false, false, [&](const QZCollisionHeader* collision, const QZVertexList* vertices) {
        return collision_mesh_sphere(collision, vertices, centre, radius, normal, mask);
    });
}

int32_t mapmodel_last_hit_model(void) {
    return sMapModel.lastHit;
}

// Probes the opaque model alone, through model_collision_get rather than the validated block of
// the layer. Without an opaque model the answer is false.
bool mapmodel_point_hit(const Vec3f* point, uint32_t flags) {
    void* model = sMapModel.layers[LAYER_OPAQUE].model;
    const Vec3f origin = { 0.0f, 0.0f, 0.0f };
    return model != nullptr &&
           model_collision_probe(model_collision_get(model), &origin, nullptr, 1.0f, nullptr, point,
                                 static_cast<int32_t>(flags)) != 0;
}

// Finds the height of the surface hit by a downward line near the point. It goes through
// mapmodel_collision_line, so each call also overwrites the last recorded hit.
float mapmodel_height_at(const Vec3f* point, uint32_t mask) {
    Vec3f normal;
    Vec3f start = { point->x, point->y + 200.0f, point->z };
    Vec3f end = { point->x, point->y - 2000.0f, point->z };
    if (mapmodel_collision_line(&start, &end, &normal, mask) != nullptr) {
        // A hit moves the end of the line to the point of contact, so its y is the height.
        return end.y;
    }
    // After a miss up to 25 longer lines are tried. The first runs from 350 above the point to
    // 3000 below it, the last from 7550 above to 51000 below.
    float raise = 150.0f;
    float lower = 1000.0f;
    while (lower <= 49000.0f) {
        // Start and end are shifted separately by up to one unit in x and z, so each retry follows
        // a slightly different, slanted line instead of repeating the one that missed.
        start = { point->x + rand_range(-1.0f, 1.0f), point->y + 200.0f + raise, point->z + rand_range(-1.0f, 1.0f) };
        end = { point->x + rand_range(-1.0f, 1.0f), point->y - 2000.0f - lower, point->z + rand_range(-1.0f, 1.0f) };
        if (mapmodel_collision_line(&start, &end, &normal, mask) != nullptr) {
            return end.y;
        }
        raise += 300.0f;
        lower += 2000.0f;
    }
    // The same value as a surface at height 0, so callers cannot tell a miss from it.
    return 0.0f;
}

float mapmodel_ground_height_at(const Vec3f* point) {
    return mapmodel_height_at(point, 0xF800FF0Fu);
}

float mapmodel_surface_height_at(const Vec3f* point) {
    return mapmodel_height_at(point, 0x1E0000u);
}

// Sets the selectors first, because the model draw depends on them. With both layers present the
// weather is left to the translucent pass, so that it is drawn after that layer.
void mapmodel_draw_opaque(Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    SetOpaqueSelectors(map_current_id());
    if (sMapModel.layers[LAYER_OPAQUE].model != nullptr) {
        DrawLayer(gfx, mtx, vtx, LAYER_OPAQUE, 1, sMapModel.desc.scale);
    }
    if (!mapmodel_has_both_layers()) {
        weather_draw(gfx, mtx, vtx);
    }
}

void mapmodel_draw_translucent(Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    if (sMapModel.layers[LAYER_TRANSLUCENT].model == nullptr) {
        return;
    }
    const int32_t map = map_current_id();
    // Same test as in the opaque pass, applied to this layer's selector as well.
    if (map == 29) {
        model_draw_selector_set(1, actor_find_by_id(401) == nullptr);
    }
    // A local copy: event listeners can change the scale through the pointer for this draw, while
    // the descriptor used by the bounds and the opaque layer keeps its value.
    float scale = sMapModel.desc.scale;
    MapModelXluScaleArgs args = { false, map, &scale };
    EventSystemCallEvent(PortEventIds::MapModelXluScale, &args, kSourceFile, kXluScaleLine, "mapmodel.c:393");
    DrawLayer(gfx, mtx, vtx, LAYER_TRANSLUCENT, 2, scale);
    weather_draw(gfx, mtx, vtx);
}

// Takes effect at the next layer draw. A running fade overwrites it at its next update;
// map_tint_set is the call that also stops the fade.
void mapmodel_tint_set(int32_t r, int32_t g, int32_t b) {
    sMapModel.tint[0] = r;
    sMapModel.tint[1] = g;
    sMapModel.tint[2] = b;
}

void mapmodel_tint_get(int32_t rgb[3]) {
    std::copy(sMapModel.tint, sMapModel.tint + 3, rgb);
}

// Stops any fade and makes white the colour the next one starts from. The drawn tint is not
// touched, as ApplyTint is not called.
void map_tint_reset(void) {
    sTint = {};
    for (int32_t i = 0; i < 3; i++) {
        sTint.current[i] = sTint.start[i] = sTint.target[i] = static_cast<float>(kWhite);
    }
}

// Clearing active keeps an unfinished fade from overwriting the new colour on the next frame.
void map_tint_set(int32_t r, int32_t g, int32_t b) {
    sTint.current[0] = static_cast<float>(r);
    sTint.current[1] = static_cast<float>(g);
    sTint.current[2] = static_cast<float>(b);
    sTint.active = false;
    ApplyTint();
}

void map_tint_fade(int32_t r, int32_t g, int32_t b, float seconds) {
    // Handled apart because the update divides by the duration.
    if (seconds == 0.0f) {
        map_tint_set(r, g, b);
        return;
    }
    // Starting from the current colour lets a new fade take over from an unfinished one without a
    // jump.
    std::copy(sTint.current, sTint.current + 3, sTint.start);
    sTint.target[0] = static_cast<float>(r);
    sTint.target[1] = static_cast<float>(g);
    sTint.target[2] = static_cast<float>(b);
    sTint.remaining = seconds;
    sTint.duration = seconds;
    sTint.active = true;
}

// Moves the colour along the straight line from start to target. From 255 to 55 over 2 seconds,
// 0.5 seconds in, done is 0.25 and the value 205.
void map_tint_update(void) {
    if (!sTint.active) {
        return;
    }
    // Stopping at exactly 0 makes done exactly 1 in the last step and lets the equality test below
    // end the fade.
    sTint.remaining = std::max(0.0f, sTint.remaining - frametime_delta());
    const float done = 1.0f - sTint.remaining / sTint.duration;
    for (int32_t i = 0; i < 3; i++) {
        const float lo = std::min(sTint.start[i], sTint.target[i]);
        const float hi = std::max(sTint.start[i], sTint.target[i]);
        const float value = sTint.start[i] + (sTint.target[i] - sTint.start[i]) * done;
        // The clamp needs its limits in ascending order, hence lo and hi, since a fade can go
        // either way.
        sTint.current[i] = static_cast<float>(static_cast<int32_t>(std::clamp(value, lo, hi)));
    }
    // Applied before active is cleared, so the last step still reaches the drawing.
    ApplyTint();
    if (sTint.remaining == 0.0f) {
        sTint.active = false;
    }
}

// Flag 21 marks the effect as begun, so further calls do nothing while it is set. With the effect,
// timer 5 gets the 2 seconds that map_player_effect_update waits for; without it only the flag is
// set.
void map_player_effect_start(bool withEffect) {
    if (player_flag_test(21)) {
        return;
    }
    player_flag_set(21);
    if (withEffect) {
        player_timer_set(5, 2.0f);
        player_jingle_reset();
        movestate_set(90);
        player_model_mode_set(0);
        player_ground_mode_set(7);
        player_camera_fixed_set(6);
    }
}

void map_player_effect_init(void) {
    if (!player_flag_test(21)) {
        player_flag_set(21);
    }
}

void map_player_effect_update(void) {
    // The flag is tested first, so the timer is not stepped while the flag is clear.
    if (player_flag_test(21) && player_timer_step(5)) {
        player_death_respawn();
        // Sets the flag again if the respawn cleared it, so that map_player_effect_start stays
        // blocked afterwards.
        if (!player_flag_test(21)) {
            player_flag_set(21);
        }
    }
}

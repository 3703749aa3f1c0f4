// The node table that reference-point nodes fill, the camera volumes that switch
// parts of a model, and rigid skinning of vertex groups under bones.
#include "core1/heap.h"
#include "core1/mtxstack.h"
#include "core2/anim/bonepose.h"
#include "core2/model/modelrender_internal.h"

#include <cmath>

using modelrender::At;
using modelrender::Read;

namespace {

constexpr int32_t kPositions = 33;
// A volume is three 16-bit minimums, three 16-bit maximums at byte 6 and an inside flag at byte
// 12.
constexpr uint32_t kVolumeSize = 14;
constexpr uint32_t kVertexHeaderSize = 24;

} // namespace

// first and end point into the table's own array, so they go stale when the table's memory moves.
struct ModelNodeTable {
    Vec3f* first;
    Vec3f* end;
    Vec3f positions[kPositions];
};

ModelNodeTable* model_nodes_new(void) {
    auto* table = static_cast<ModelNodeTable*>(heap_calloc(sizeof(ModelNodeTable)));
    if (table != nullptr) {
        model_nodes_relocate(table);
    }
    return table;
}

void model_nodes_free(ModelNodeTable* table) {
    heap_free(table);
}

// Rebuilds only the two inner pointers; the stored positions are left alone. Needed after the
// table has been moved or copied.
void model_nodes_relocate(ModelNodeTable* table) {
    table->first = table->positions;
    table->end = table->positions + kPositions;
}

void model_nodes_clear(ModelNodeTable* table) {
    for (Vec3f& position : table->positions) {
        position = { 0.0f, 0.0f, 0.0f };
    }
}

void model_node_position_set(ModelNodeTable* table, int32_t n, const Vec3f* position) {
    if (n >= 0 && n < kPositions) {
        table->positions[n] = *position;
    }
}

// Leaves out untouched on failure, which model_node_position_int relies on to fall back to zeros.
bool model_node_position_get(const ModelNodeTable* table, int32_t n, Vec3f* out) {
    if (table == nullptr || n < 0 || n >= kPositions) {
        return false;
    }
    *out = table->positions[n];
    return true;
}

void model_node_position_int(const ModelNodeTable* table, int32_t n, Vec3i* out) {
    Vec3f position = { 0.0f, 0.0f, 0.0f };
    model_node_position_get(table, n, &position);
    *out = { static_cast<int32_t>(position.x), static_cast<int32_t>(position.y), static_cast<int32_t>(position.z) };
}

// Divides the point by scale to compare it in the model's own units: at scale 2, x = 100 is tested
// as 50. Scale must not be 0. The answers are written into the block, where
// model_volume_any_flagged reads them, and last until the next update.
void model_volume_flags_update(void* block, const Vec3f* point, float scale) {
    const int16_t p[3] = { static_cast<int16_t>(point->x / scale), static_cast<int16_t>(point->y / scale),
                           static_cast<int16_t>(point->z / scale) };
    const uint8_t count = Read<uint8_t>(block, 0);
    for (uint32_t v = 0; v < count; v++) {
        // Volume 1 starts at 2 + 14 = 16, which puts its flag at byte 28.
        const uint32_t base = 2 + v * kVolumeSize;
        bool inside = true;
        for (uint32_t axis = 0; axis < 3; axis++) {
            const int16_t min = Read<int16_t>(block, base + 2 * axis);
            const int16_t max = Read<int16_t>(block, base + 6 + 2 * axis);
            // Both ends are inclusive, and all three axes must pass.
            inside = inside && min <= p[axis] && p[axis] <= max;
        }
        static_cast<uint8_t*>(block)[base + 12] = inside ? 1 : 0;
    }
}

bool model_volume_any_flagged(const void* block, const uint8_t* ids, int32_t n) {
    const uint8_t count = Read<uint8_t>(block, 0);
    for (int32_t i = 0; i < n; i++) {
        // Ids past the block's volume count are passed over and never read.
        if (ids[i] < count && Read<uint8_t>(block, 2 + ids[i] * kVolumeSize + 12) != 0) {
            return true;
        }
    }
    return false;
}

// Moves one reference position per group by its bone and writes the result to every vertex the
// group names. The reference comes from the skin data and not from the vertices, so repeated draws
// do not add up.
void model_vertices_skin(const void* skin, void* vertexBlock, AnimMtxList* list) {
    const int16_t groups = Read<int16_t>(skin, 0);
    const int16_t vertexCount = Read<int16_t>(vertexBlock, 20);
    auto* vertices = reinterpret_cast<Vtx*>(static_cast<uint8_t*>(vertexBlock) + kVertexHeaderSize);
    uint32_t at = 4;
    int32_t previousBone = 0;
    for (int16_t g = 0; g < groups; g++) {
        const Vec3s reference = { Read<int16_t>(skin, at), Read<int16_t>(skin, at + 2), Read<int16_t>(skin, at + 4) };
        const int32_t bone = Read<int8_t>(skin, at + 6);
        const uint8_t count = Read<uint8_t>(skin, at + 7);
        // Neighbouring groups on one bone share a loaded matrix. The g == 0 test matters because
        // previousBone starts at 0: a first group on bone 0 would otherwise load nothing.
        if (g == 0 || bone != previousBone) {
            mtxstack_load(animMtxList_get(list, bone));
            previousBone = bone;
        }
        Vec3s moved;
        mtxstack_transform_vec3s(&moved, &reference);
        for (uint8_t k = 0; k < count; k++) {
            const int16_t index = Read<int16_t>(skin, at + 8 + 2u * k);
            // Indices beyond the block's vertices have nothing to move.
            if (index >= 0 && index < vertexCount) {
                vertices[index].pos[0] = moved.x;
                vertices[index].pos[1] = moved.y;
                vertices[index].pos[2] = moved.z;
            }
        }
        // Groups vary in length: one with 3 indices takes 8 + 6 = 14 bytes, so the group after the
        // first starts at byte 18.
        at += 8 + 2u * count;
    }
}

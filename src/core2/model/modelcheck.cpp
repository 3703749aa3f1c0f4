// The check a loaded model passes before the game reads it: every block the header
// names, and the lists inside the shape, mesh and vertex blocks, lie inside the
// model's bytes.
#include "core2/model/modelrender_internal.h"

#include <spdlog/spdlog.h>

#include <initializer_list>

using modelrender::Read;

namespace {

constexpr int64_t kHeaderSize = 48;
constexpr int64_t kVertexHeaderSize = 24;
constexpr int64_t kVertexSize = 24;

int64_t OffsetOf(const void* model, modelrender::HeaderOffset field) {
    return field == modelrender::kTextures ? Read<int16_t>(model, field) : Read<int32_t>(model, field);
}

bool VerticesFit(const void* model, int64_t at, int64_t size) {
    if (at + kVertexHeaderSize > size) {
        return false;
    }
    return at + kVertexHeaderSize + kVertexSize * Read<uint16_t>(model, static_cast<uint32_t>(at + 20)) <= size;
}

// i16 count, then {i16 id, i16 n, i16 index[n]} per mesh.
bool MeshesFit(const void* model, int64_t at, int64_t size) {
    if (at + 2 > size) {
        return false;
    }
    const int16_t count = Read<int16_t>(model, static_cast<uint32_t>(at));
    int64_t cursor = at + 2;
    for (int16_t i = 0; i < count; i++) {
        if (cursor + 4 > size) {
            return false;
        }
        const int16_t n = Read<int16_t>(model, static_cast<uint32_t>(cursor + 2));
        if (n < 0) {
            return true;
        }
        cursor += 4 + 2 * int64_t { n };
    }
    return cursor <= size;
}

} // namespace

bool model_layout_check(const void* model, int32_t size) {
    if (model == nullptr || size < kHeaderSize) {
        return false;
    }
    for (modelrender::HeaderOffset field :
         { modelrender::kGeometry, modelrender::kTextures, modelrender::kDisplayLists, modelrender::kVertices,
           modelrender::kCollision, modelrender::kBones, modelrender::kCollisionMesh, modelrender::kVolumes,
           modelrender::kMeshes, modelrender::kSkinning, modelrender::kAnimTextures }) {
        const int64_t at = OffsetOf(model, field);
        if (at != 0 && (at < kHeaderSize || at >= size)) {
            spdlog::warn("Model block at header offset {} lies outside the model ({} of {} bytes)",
                         static_cast<uint32_t>(field), at, size);
            return false;
        }
    }
    const int64_t shapes = OffsetOf(model, modelrender::kCollision);
    const int64_t meshes = OffsetOf(model, modelrender::kMeshes);
    const int64_t vertices = OffsetOf(model, modelrender::kVertices);
    const auto* bytes = static_cast<const uint8_t*>(model);
    if ((shapes != 0 && !model_collision_list_fits(bytes + shapes, static_cast<int32_t>(size - shapes))) ||
        (meshes != 0 && !MeshesFit(model, meshes, size)) || (vertices != 0 && !VerticesFit(model, vertices, size))) {
        spdlog::warn("Model lists run past the end of the model ({} bytes)", size);
        return false;
    }
    return true;
}

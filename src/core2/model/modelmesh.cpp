// Mesh queries: the named vertex groups of a model's mesh list, the editable copy of
// their vertices that effects change (ModelMeshInstance), their bounds, and the mesh
// under a point.
#include "core1/heap.h"
#include "core2/world/collision_mesh.h"
#include "core2/model/modelrender_internal.h"

#include <algorithm>
#include <climits>
#include <vector>

using modelrender::Read;

namespace {

// The vertex array starts 24 bytes into a block; the header before it holds the vertex count at
// byte 20.
constexpr uint32_t kVertexHeaderSize = 24;

// One mesh of a list: its id and where its vertex indices lie.
struct MeshEntry {
    int16_t id;
    int16_t count;
    // Points into the list itself, so an entry is good only while the list's memory stays in
    // place.
    const int16_t* indices;
};

int32_t VertexCount(const void* vertexBlock) {
    return Read<uint16_t>(vertexBlock, 20);
}

QZVertex* Vertices(void* vertexBlock) {
    return reinterpret_cast<QZVertex*>(static_cast<uint8_t*>(vertexBlock) + kVertexHeaderSize);
}

// The meshes of a list; a mesh with a negative count ends the walk.
std::vector<MeshEntry> Meshes(const int16_t* list) {
    std::vector<MeshEntry> out;
    if (list == nullptr) {
        return out;
    }
    // Word 0 is the number of meshes; each mesh is then its id, its index count and its indices.
    // In { 2, 5, 3, 0, 1, 2, 7, 1, 4 } mesh 5 starts at word 1 and owns three indices, so the next
    // one, mesh 7, starts at word 1 + 2 + 3 = 6.
    const int16_t* entry = list + 1;
    for (int16_t i = 0; i < list[0]; i++) {
        if (entry[1] < 0) {
            break;
        }
        out.push_back({ entry[0], entry[1], entry + 2 });
        entry += 2 + entry[1];
    }
    return out;
}

// Whether a vertex index names a vertex of the block.
bool InBlock(const void* vertexBlock, int16_t index) {
    return index >= 0 && index < VertexCount(vertexBlock);
}

// The extremes start reversed so that the first vertex replaces both. While any is false they are
// still these markers and not coordinates.
struct Bounds {
    int32_t min[3] = { INT_MAX, INT_MAX, INT_MAX };
    int32_t max[3] = { INT_MIN, INT_MIN, INT_MIN };
    bool any = false;
};

// Measures the block's live vertices, not an instance's copies, and skips indices outside the
// block.
Bounds MeshBounds(const MeshEntry& mesh, void* vertexBlock) {
    Bounds b;
    const QZVertex* vertices = Vertices(vertexBlock);
    for (int16_t k = 0; k < mesh.count; k++) {
        if (!InBlock(vertexBlock, mesh.indices[k])) {
            continue;
        }
        const QZVertex& v = vertices[mesh.indices[k]];
        const int32_t p[3] = { static_cast<int16_t>(v.x), static_cast<int16_t>(v.y), static_cast<int16_t>(v.z) };
        for (int axis = 0; axis < 3; axis++) {
            b.min[axis] = std::min(b.min[axis], p[axis]);
            b.max[axis] = std::max(b.max[axis], p[axis]);
        }
        b.any = true;
    }
    return b;
}

} // namespace

// Borrows the list and the vertex block but owns the copies. copies[m][k] belongs to index k of
// mesh m, so a vertex named by two meshes has two separate copies.
struct ModelMeshInstance {
    const int16_t* list;
    void* vertexBlock;
    // Per mesh: the copies of its vertices and their indices, in list order.
    std::vector<std::vector<QZVertex>> copies;
};

namespace {

void CopyMeshes(ModelMeshInstance* instance) {
    instance->copies.clear();
    const QZVertex* vertices = Vertices(instance->vertexBlock);
    for (const MeshEntry& mesh : Meshes(instance->list)) {
        std::vector<QZVertex>& copy = instance->copies.emplace_back();
        for (int16_t k = 0; k < mesh.count; k++) {
            // An index outside the block still gets a zeroed entry, which keeps copy k lined up
            // with index k.
            copy.push_back(InBlock(instance->vertexBlock, mesh.indices[k]) ? vertices[mesh.indices[k]] : QZVertex {});
        }
    }
}

// Whether the copies were made for a list of this shape: as many meshes, each of as
// many vertices.
bool CopiesFit(const ModelMeshInstance* instance, const std::vector<MeshEntry>& meshes) {
    if (meshes.size() != instance->copies.size()) {
        return false;
    }
    for (size_t m = 0; m < meshes.size(); m++) {
        // Only sizes are compared; ids and the indices themselves may differ.
        if (instance->copies[m].size() != static_cast<size_t>(meshes[m].count)) {
            return false;
        }
    }
    return true;
}

} // namespace

// The copies are taken here, so they hold the vertices as they stand at this call. The caller
// releases the result with model_mesh_instance_free.
ModelMeshInstance* model_mesh_instance_new(void* meshList, void* vertexBlock) {
    if (meshList == nullptr || vertexBlock == nullptr) {
        return nullptr;
    }
    auto* instance = new ModelMeshInstance { static_cast<const int16_t*>(meshList), vertexBlock, {} };
    CopyMeshes(instance);
    return instance;
}

// Switches to a new list and block but keeps the copies when the shape matches: going from meshes
// of 3 and 1 vertices to others of 3 and 1 leaves the old copies, while 3 and 2 takes new ones
// from the new block.
void model_mesh_instance_rebind(ModelMeshInstance* instance, void* meshList, void* vertexBlock) {
    if (instance == nullptr || meshList == nullptr || vertexBlock == nullptr) {
        return;
    }
    // Has to be compared before the next line overwrites the old pointer.
    const bool sameList = instance->list == meshList;
    instance->list = static_cast<const int16_t*>(meshList);
    instance->vertexBlock = vertexBlock;
    // Copies made for another model's meshes would be walked past their ends.
    if (!sameList && !CopiesFit(instance, Meshes(instance->list))) {
        CopyMeshes(instance);
    }
}

void model_mesh_instance_free(ModelMeshInstance* instance) {
    delete instance;
}

const int16_t* model_mesh_instance_list_get(const ModelMeshInstance* instance) {
    return instance != nullptr ? instance->list : nullptr;
}

// Visits the first mesh with this id and no later one. The callback gets the address of the stored
// copy, then that of the block's live vertex; an index listed twice is visited twice.
void model_mesh_vertex_foreach(ModelMeshInstance* instance, int32_t meshId, ModelMeshVertexFn fn, void* state) {
    if (instance == nullptr) {
        return;
    }
    const std::vector<MeshEntry> meshes = Meshes(instance->list);
    QZVertex* vertices = Vertices(instance->vertexBlock);
    for (size_t m = 0; m < meshes.size(); m++) {
        if (meshes[m].id != meshId) {
            continue;
        }
        for (int16_t k = 0; k < meshes[m].count; k++) {
            if (InBlock(instance->vertexBlock, meshes[m].indices[k])) {
                fn(meshId, &instance->copies[m][k], &vertices[meshes[m].indices[k]], state);
            }
        }
        return;
    }
}

// Gives six zeros for a null instance, an unknown id or a mesh without usable vertices, so the
// starting markers are never cut down to 16 bits.
void model_mesh_bounds_get2(ModelMeshInstance* instance, int32_t meshId, int16_t min[3], int16_t max[3]) {
    Bounds b;
    if (instance != nullptr) {
        for (const MeshEntry& mesh : Meshes(instance->list)) {
            if (mesh.id == meshId) {
                b = MeshBounds(mesh, instance->vertexBlock);
                break;
            }
        }
    }
    for (int axis = 0; axis < 3; axis++) {
        min[axis] = b.any ? static_cast<int16_t>(b.min[axis]) : 0;
        max[axis] = b.any ? static_cast<int16_t>(b.max[axis]) : 0;
    }
}

// Sums are taken as int, so two large 16-bit bounds do not overflow. Halving rounds toward zero:
// -5 and 2 give -1.
void model_mesh_bounds_get(ModelMeshInstance* instance, int32_t meshId, Vec3i* centre) {
    int16_t min[3], max[3];
    model_mesh_bounds_get2(instance, meshId, min, max);
    *centre = { (min[0] + max[0]) / 2, (min[1] + max[1]) / 2, (min[2] + max[2]) / 2 };
}

// Takes ids from first up to but not including end, and answers the first match in list order, or
// 0 for none. Only x and z count; height is ignored.
int32_t model_mesh_find_at_point_range(ModelMeshInstance* instance, const Vec3f* point, int32_t first, int32_t end) {
    if (instance == nullptr) {
        return 0;
    }
    const int32_t x = static_cast<int16_t>(point->x);
    const int32_t z = static_cast<int16_t>(point->z);
    for (const MeshEntry& mesh : Meshes(instance->list)) {
        if (mesh.id < 0 || mesh.id < first || mesh.id >= end) {
            continue;
        }
        const Bounds b = MeshBounds(mesh, instance->vertexBlock);
        // A point on the edge is outside. The point was cut to whole units first, so x = 10.9
        // counts as 10 and misses a mesh whose smallest x is 10.
        if (b.any && b.min[0] < x && x < b.max[0] && b.min[2] < z && z < b.max[2]) {
            return mesh.id;
        }
    }
    return 0;
}

int32_t model_mesh_find_at_point(ModelMeshInstance* instance, const Vec3f* point) {
    return model_mesh_find_at_point_range(instance, point, 0, INT_MAX);
}

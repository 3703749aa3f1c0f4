// Collision blocks as a model file may carry them: the check made when a block is
// registered, then every query, on the block whatever the check answered.
// fuzz-links: qzgame quillon_bridge
#include "GameFuzzing.h"
#include "core2/collision_mesh.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::FuzzInput in(data, size);
    const QZCollisionHeader header = in.Take<QZCollisionHeader>();
    const size_t blockBytes =
        sizeof(header) + header.geoCubeCount * sizeof(QZGeoCube) + header.triCount * sizeof(QZCollisionTri);
    std::vector<uint64_t> block((blockBytes + 7) / 8);
    auto* bytes = reinterpret_cast<uint8_t*>(block.data());
    std::memcpy(bytes, &header, sizeof(header));
    in.Fill(bytes + sizeof(header), blockBytes - sizeof(header));
    const auto* collision = reinterpret_cast<const QZCollisionHeader*>(block.data());

    const QZVertexList listHeader = in.Take<QZVertexList>();
    std::vector<uint64_t> vertexBlock((sizeof(QZVertexList) + listHeader.vertexCount * sizeof(QZVertex) + 7) / 8);
    auto* vertexBytes = reinterpret_cast<uint8_t*>(vertexBlock.data());
    std::memcpy(vertexBytes, &listHeader, sizeof(listHeader));
    in.Fill(vertexBytes + sizeof(listHeader), listHeader.vertexCount * sizeof(QZVertex));
    const auto* vertices = reinterpret_cast<const QZVertexList*>(vertexBlock.data());

    collision_block_validate(collision);

    const Vec3f lo = in.Take<Vec3f>(), hi = in.Take<Vec3f>();
    const QZGeoCube** begin;
    const QZGeoCube** end;
    collision_grid_cells_box(collision, &lo, &hi, &begin, &end);
    const Vec3i loInt = in.Take<Vec3i>(), hiInt = in.Take<Vec3i>();
    collision_grid_cells_box_int(collision, &loInt, &hiInt, &begin, &end);

    const uint32_t mask = in.Take<uint32_t>();
    const float radius = in.Take<float>();
    const int32_t steps = in.Take<uint8_t>() % 8;
    Vec3f start = in.Take<Vec3f>(), finish = in.Take<Vec3f>(), normal = {};
    collision_mesh_line(collision, vertices, &start, &finish, &normal, mask);
    collision_mesh_sphere(collision, vertices, &start, radius, &normal, mask);
    collision_mesh_swept_sphere(collision, vertices, &start, &finish, radius, &normal, steps, mask);
    return 0;
}

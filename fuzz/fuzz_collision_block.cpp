// Collision blocks as a model file may carry them: the check made when a block is
// registered, with as many bytes as the input gives whatever the counts claim; then
// every query on each block whose bytes hold its counts, whatever the check answered
// of its grid (queries check their indexes against the counts themselves).
// fuzz-links: qzgame quillon_bridge
#include "GameFuzzing.h"
#include "core2/world/collision_mesh.h"

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::FuzzInput in(data, size);
    const QZVertexList listHeader = in.Take<QZVertexList>();
    std::vector<uint64_t> vertexBlock((sizeof(QZVertexList) + listHeader.vertexCount * sizeof(QZVertex) + 7) / 8);
    auto* vertexBytes = reinterpret_cast<uint8_t*>(vertexBlock.data());
    std::memcpy(vertexBytes, &listHeader, sizeof(listHeader));
    in.Fill(vertexBytes + sizeof(listHeader), listHeader.vertexCount * sizeof(QZVertex));
    const auto* vertices = reinterpret_cast<const QZVertexList*>(vertexBlock.data());

    const uint32_t mask = in.Take<uint32_t>();
    const float radius = in.Take<float>();
    const int32_t steps = in.Take<uint8_t>() % 8;
    Vec3f start = in.Take<Vec3f>(), finish = in.Take<Vec3f>(), normal = {};
    const Vec3f lo = in.Take<Vec3f>(), hi = in.Take<Vec3f>();
    const Vec3i loInt = in.Take<Vec3i>(), hiInt = in.Take<Vec3i>();

    // The rest is the block, in a buffer of exactly its size.
    const std::vector<uint8_t> rest = in.Rest();
    auto* block = new uint8_t[rest.size()];
    std::copy(rest.begin(), rest.end(), block);
    const auto* collision = reinterpret_cast<const QZCollisionHeader*>(block);
    collision_block_validate(collision, rest.size());
    const bool countsFit =
        rest.size() >= sizeof(QZCollisionHeader) &&
        rest.size() >= sizeof(QZCollisionHeader) + collision->geoCubeCount * sizeof(QZGeoCube) +
                           collision->triCount * sizeof(QZCollisionTri);
    if (countsFit) {
        const QZGeoCube** begin;
        const QZGeoCube** end;
        collision_grid_cells_box(collision, &lo, &hi, &begin, &end);
        collision_grid_cells_box_int(collision, &loInt, &hiInt, &begin, &end);
        collision_mesh_line(collision, vertices, &start, &finish, &normal, mask);
        collision_mesh_sphere(collision, vertices, &start, radius, &normal, mask);
        collision_mesh_swept_sphere(collision, vertices, &start, &finish, radius, &normal, steps, mask);
    }
    delete[] block;
    return 0;
}

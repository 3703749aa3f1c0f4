/*
 * Checks the queries on a model's meshes, where a mesh is an id with a list of indices into a
 * shared vertex block. The fixture builds the block and the list as raw data and binds a
 * ModelMeshInstance to both. From there the tests look up meshes by point, read their bounds and
 * walk their vertices, and they rebind the instance to other data. The instance works on the
 * caller's live vertices but keeps its own copies of them, and several tests tell the two apart by
 * colour.
 */
#include "core2/world/collision_mesh.h"
#include "core2/model/modelrender.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace mesh_query_test {

namespace {

// A vertex block of the given x, y, z positions behind its 24-byte header.
std::vector<uint8_t> VertexBlock(const std::vector<Vec3f>& positions) {
    // The 24 zeroed header bytes take the vertex count as 16 bits at offset 20, and the vertices
    // follow without gaps.
    std::vector<uint8_t> block(24 + sizeof(QZVertex) * positions.size(), 0);
    const uint16_t count = static_cast<uint16_t>(positions.size());
    std::memcpy(block.data() + 20, &count, 2);
    for (size_t i = 0; i < positions.size(); i++) {
        QZVertex v {};
        v.x = positions[i].x;
        v.y = positions[i].y;
        v.z = positions[i].z;
        // Red holds the vertex's index, so a test can read from a copy which vertex it came from.
        v.r = static_cast<uint8_t>(i);
        // Copied as bytes, since the block is a byte buffer and not an array of QZVertex objects.
        std::memcpy(block.data() + 24 + sizeof(QZVertex) * i, &v, sizeof(v));
    }
    return block;
}

struct MeshFixture {
    // Mesh 7 spans x and z from 0 to 10, mesh 9 from 5 to 20 (overlapping), mesh -1
    // covers everything, mesh 150 from 100 to 110.
    std::vector<uint8_t> vertices = VertexBlock({ { 0, 0, 0 },
                                                  { 10, 4, 10 },
                                                  { 5, -2, 5 },
                                                  { 20, 8, 20 },
                                                  { -500, 0, -500 },
                                                  { 500, 0, 500 },
                                                  { 100, 0, 100 },
                                                  { 110, 0, 110 } });
    // The first entry is the number of meshes; each mesh is then an id, a vertex count and that
    // many indices. So 9, 2, 2, 3 is mesh 9 with the two vertices 2 and 3.
    std::vector<int16_t> list = { 4, 7, 2, 0, 1, 9, 2, 2, 3, -1, 2, 4, 5, 150, 3, 6, 7, 99 };
    // Members are initialised in the order they are declared, so instance must stay below the two
    // buffers it is built from.
    ModelMeshInstance* instance = model_mesh_instance_new(list.data(), vertices.data());
    // The body runs before the vectors are destroyed, so the instance is freed while the fixture's
    // buffers still exist.
    ~MeshFixture() { model_mesh_instance_free(instance); }
};

TEST(MeshQueryTest, PointFindsTheFirstMeshWhoseBoundsHoldItStrictly) {
    MeshFixture f;
    ASSERT_NE(f.instance, nullptr);
    // y = 0 lies on the lower bound of mesh 7, yet the mesh is found: the strict test concerns x
    // and z, not the height.
    const Vec3f inBoth = { 7.0f, 0.0f, 7.0f };
    EXPECT_EQ(model_mesh_find_at_point(f.instance, &inBoth), 7);
    const Vec3f onEdge = { 10.0f, 0.0f, 7.0f };
    EXPECT_EQ(model_mesh_find_at_point(f.instance, &onEdge), 9);
    // Mesh -1 does span this point, but its negative id is not reported, and 0 means that nothing
    // was found.
    const Vec3f outside = { -100.0f, 0.0f, -100.0f };
    EXPECT_EQ(model_mesh_find_at_point(f.instance, &outside), 0);
    // The range leaves out mesh 7, so the next mesh that holds the point is found.
    EXPECT_EQ(model_mesh_find_at_point_range(f.instance, &inBoth, 8, 100), 9);
    const Vec3f far = { 105.0f, 0.0f, 105.0f };
    // The index 99 beyond the block is left out of the bounds.
    EXPECT_EQ(model_mesh_find_at_point(f.instance, &far), 150);
    // The upper id is exclusive: 150 is not searched when the range ends at 150.
    EXPECT_EQ(model_mesh_find_at_point_range(f.instance, &far, 0, 150), 0);
}

TEST(MeshQueryTest, BoundsAndCentresComeFromTheMeshVertices) {
    MeshFixture f;
    int16_t min[3], max[3];
    model_mesh_bounds_get2(f.instance, 9, min, max);
    EXPECT_EQ(std::vector<int16_t>(min, min + 3), (std::vector<int16_t> { 5, -2, 5 }));
    EXPECT_EQ(std::vector<int16_t>(max, max + 3), (std::vector<int16_t> { 20, 8, 20 }));
    Vec3i centre;
    model_mesh_bounds_get(f.instance, 9, &centre);
    // (5 + 20) / 2 = 12.5 is cut to 12.
    EXPECT_EQ(centre.x, 12);
    EXPECT_EQ(centre.y, 3);
    // min and max still hold the values of mesh 9, so the zeros below must have been written for
    // the unknown id.
    model_mesh_bounds_get2(f.instance, 42, min, max);
    EXPECT_EQ(min[0], 0);
    EXPECT_EQ(max[2], 0);
}

TEST(MeshQueryTest, VertexWalkHandsTheCopyAndTheLiveVertex) {
    MeshFixture f;
    struct Seen {
        std::vector<int> copies;
        int calls = 0;
    } seen;
    model_mesh_vertex_foreach(
        f.instance, 9,
        [](int32_t id, const QZVertex* copy, QZVertex* live, void* state) {
            auto* s = static_cast<Seen*>(state);
            s->copies.push_back(copy->r);
            live->r = 200;
            s->calls++;
        },
        &seen);
    EXPECT_EQ(seen.copies, (std::vector<int> { 2, 3 }));
    QZVertex third;
    std::memcpy(&third, f.vertices.data() + 24 + sizeof(QZVertex) * 3, sizeof(third));
    EXPECT_EQ(third.r, 200);
    // The copy keeps the original.
    seen.copies.clear();
    model_mesh_vertex_foreach(
        f.instance, 9,
        [](int32_t, const QZVertex* copy, QZVertex*, void* state) {
            static_cast<Seen*>(state)->copies.push_back(copy->r);
        },
        &seen);
    EXPECT_EQ(seen.copies, (std::vector<int> { 2, 3 }));
    EXPECT_EQ(model_mesh_instance_list_get(f.instance), f.list.data());
}

// The red channels a walk over mesh 9 hands as copies; the walk paints the live
// vertices with paint.
std::vector<int> WalkMesh9(ModelMeshInstance* instance, uint8_t paint) {
    struct Walk {
        std::vector<int> copies;
        uint8_t paint;
    } walk { {}, paint };
    model_mesh_vertex_foreach(
        instance, 9,
        [](int32_t, const QZVertex* copy, QZVertex* live, void* state) {
            auto* w = static_cast<Walk*>(state);
            w->copies.push_back(copy->r);
            live->g = w->paint;
        },
        &walk);
    return walk.copies;
}

uint8_t GreenOf(const std::vector<uint8_t>& block, int index) {
    QZVertex v;
    std::memcpy(&v, block.data() + 24 + sizeof(QZVertex) * index, sizeof(v));
    return v.g;
}

TEST(MeshQueryTest, RebindingWritesIntoTheNewBlockAndKeepsTheCopies) {
    MeshFixture f;
    // A second copy of the block whose vertices read differently.
    std::vector<uint8_t> other = f.vertices;
    for (int i = 0; i < 8; i++) {
        other[24 + sizeof(QZVertex) * i + offsetof(QZVertex, r)] = static_cast<uint8_t>(50 + i);
    }
    model_mesh_instance_rebind(f.instance, f.list.data(), other.data());
    EXPECT_EQ(WalkMesh9(f.instance, 77), (std::vector<int> { 2, 3 }));
    EXPECT_EQ(GreenOf(other, 2), 77);
    EXPECT_EQ(GreenOf(other, 3), 77);
    EXPECT_EQ(GreenOf(f.vertices, 2), 0);

    // Null arguments leave the binding as it was.
    model_mesh_instance_rebind(f.instance, nullptr, f.vertices.data());
    model_mesh_instance_rebind(f.instance, f.list.data(), nullptr);
    model_mesh_instance_rebind(nullptr, f.list.data(), f.vertices.data());
    WalkMesh9(f.instance, 88);
    EXPECT_EQ(GreenOf(other, 2), 88);
}

TEST(MeshQueryTest, RebindingToAListOfOtherMeshesCopiesThemAnew) {
    MeshFixture f;
    // Mesh 9 now holds four vertices: the old copies of two would be walked past.
    std::vector<int16_t> wider = { 1, 9, 4, 4, 5, 6, 7 };
    model_mesh_instance_rebind(f.instance, wider.data(), f.vertices.data());
    EXPECT_EQ(WalkMesh9(f.instance, 1), (std::vector<int> { 4, 5, 6, 7 }));
    EXPECT_EQ(model_mesh_instance_list_get(f.instance), wider.data());
}

} // namespace

}  // namespace mesh_query_test

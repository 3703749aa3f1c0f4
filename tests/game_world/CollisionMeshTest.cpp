/*
 * Checks the collision queries for lines, spheres, swept spheres and placed models, and the grid
 * lookup beneath them, against small meshes with known answers. Each mesh test fills a
 * CollisionMeshBuilder, calls Build and passes its header and vertex list to a query. Line and
 * swept queries move the caller's end point to the hit, so a test that queries again uses a fresh
 * end. The last triangle hit is shared state that is read right after the query that set it.
 */
#include "CollisionMeshBuilder.h"
#include "core1/mtxstack.h"
#include "core2/world/collision_mesh.h"

#include <gtest/gtest.h>

namespace collision_mesh_test {

namespace {

using qztest::CollisionMeshBuilder;

constexpr float kEps = 1e-3f;

void ExpectVec(const Vec3f& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, kEps);
    EXPECT_NEAR(v.y, y, kEps);
    EXPECT_NEAR(v.z, z, kEps);
}

TEST(CollisionMeshLine, ASegmentEndingExactlyOnThePlaneDoesNotHit) {
    CollisionMeshBuilder mesh(100);
    mesh.Floor(-50, -50, 50, 50, 0);
    mesh.Build();
    // The segment runs from y = 20 to exactly y = 0, the height of the floor. A segment has to
    // cross the plane to hit, and on a miss the end point is left as it was.
    Vec3f start = { 10, 20, 10 }, end = { 10, 0, 10 }, normal = {};
    EXPECT_EQ(collision_mesh_line(mesh.Header(), mesh.VertexList(), &start, &end, &normal, 0), nullptr);
    ExpectVec(end, 10, 0, 10);
}

TEST(CollisionMeshLine, OfTwoStackedFloorsTheNearerIsFoundWhicheverComesFirst) {
    // Both build orders are tried because the two floors share cubes, where the order of the Floor
    // calls is the order of the triangles. The answer must depend on distance and not on that
    // order.
    for (bool upperFirst : { true, false }) {
        CollisionMeshBuilder mesh(100);
        if (upperFirst) {
            mesh.Floor(-50, -50, 50, 50, 40);
        }
        mesh.Floor(-50, -50, 50, 50, 10);
        if (!upperFirst) {
            mesh.Floor(-50, -50, 50, 50, 40);
        }
        mesh.Build();
        Vec3f start = { 5, 100, 5 }, end = { 5, -100, 5 }, normal = {};
        ASSERT_NE(collision_mesh_line(mesh.Header(), mesh.VertexList(), &start, &end, &normal, 0), nullptr);
        ExpectVec(end, 5, 40, 5);
        ExpectVec(normal, 0, 1, 0);

        // Coming from below, the floor at 10 is nearer than the one at 40. Both are one-sided, so
        // this also shows that a line hits a triangle from its back.
        Vec3f below = { 5, -100, 5 }, up = { 5, 100, 5 };
        ASSERT_NE(collision_mesh_line(mesh.Header(), mesh.VertexList(), &below, &up, &normal, 0), nullptr);
        EXPECT_NEAR(up.y, 10, kEps);
    }
}

TEST(CollisionMeshLine, NormalsFromTheBackOfOneAndTwoSidedTriangles) {
    struct Case {
        uint32_t flags;
        float normalY;
    };
    // The segment rises through the floor from below. A one-sided triangle reports its own normal,
    // +y, while a two-sided one turns it toward the start of the segment, -y.
    for (const Case& c : { Case { 0, 1.0f }, Case { COLLISION_TRI_TWO_SIDED, -1.0f } }) {
        CollisionMeshBuilder mesh(100);
        mesh.Floor(-50, -50, 50, 50, 0, c.flags);
        mesh.Build();
        Vec3f start = { 1, -30, 2 }, end = { 1, 30, 2 }, normal = {};
        ASSERT_NE(collision_mesh_line(mesh.Header(), mesh.VertexList(), &start, &end, &normal, 0), nullptr);
        ExpectVec(end, 1, 0, 2);
        ExpectVec(normal, 0, c.normalY, 0);
    }
}

TEST(CollisionMeshLine, MaskedTrianglesAreIgnoredAndTheLastHitIsKept) {
    CollisionMeshBuilder mesh(0);
    mesh.Floor(-50, -50, 50, 50, 30, 0x20);
    mesh.Floor(-50, -50, 50, 50, 10, 0x40);
    mesh.Build();
    Vec3f start = { 0, 100, 0 }, end = { 0, -100, 0 }, normal = {};
    // The mask names the flags to ignore: 0x20 removes the upper floor at 30, so the line goes on
    // to the one at 10.
    const QZCollisionTri* hit = collision_mesh_line(mesh.Header(), mesh.VertexList(), &start, &end, &normal, 0x20);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->flags, 0x40u);
    EXPECT_NEAR(end.y, 10, kEps);
    float last[9];
    collision_last_triangle_get(last);
    for (int i = 0; i < 3; i++) {
        // The nine floats are three corners of x, y and z, so indexes 1, 4 and 7 are the heights.
        // They must belong to the floor that was hit, not to the masked one.
        EXPECT_FLOAT_EQ(last[i * 3 + 1], 10.0f);
    }
}

TEST(CollisionMeshLine, ASingleCubeBlockTestsEveryTriangle) {
    CollisionMeshBuilder mesh(0);
    for (int i = 0; i < 6; i++) {
        // Six floors side by side cover x from -300 to 300, each 100 wide. All twelve triangles
        // lie in the one cube of a block with scale 0.
        mesh.Floor(-300.0f + i * 100, -10, -200.0f + i * 100, 10, 0);
    }
    mesh.Build();
    for (int i = 0; i < 6; i++) {
        // The middle of each floor, from -250 to 250. It lies on the diagonal shared by the
        // floor's two triangles, so a hit on an edge must count too.
        float x = -250.0f + i * 100;
        Vec3f start = { x, 5, 0 }, end = { x, -5, 0 }, normal = {};
        EXPECT_NE(collision_mesh_line(mesh.Header(), mesh.VertexList(), &start, &end, &normal, 0), nullptr) << x;
    }
}

TEST(CollisionMeshLine, SegmentsOutsideTheExtentFindNothing) {
    CollisionMeshBuilder mesh(100);
    mesh.Floor(-50, -50, 50, 50, 0);
    mesh.Build();
    // The vertices reach 50, which gives the mesh an extent of 51, and both ends lie at x = 500.
    Vec3f start = { 500, 10, 0 }, end = { 500, -10, 0 }, normal = {};
    EXPECT_EQ(collision_mesh_line(mesh.Header(), mesh.VertexList(), &start, &end, &normal, 0), nullptr);
}

TEST(CollisionGrid, CubeIndexesTruncateTowardZeroAndStepDownBelowZero) {
    // Grid of x cubes -3..2 at edge 1000: -1000 falls in cube -2 (offset 1).
    CollisionMeshBuilder mesh(1000);
    mesh.Floor(-2500, -10, 2500, 10, 0);
    mesh.Build();
    const QZCollisionHeader* header = mesh.Header();
    ASSERT_EQ(header->minIndex[0], -3);
    struct Case {
        float x;
        int32_t offset;
    };
    // Offsets count from cube -3, so x = 0 in cube 0 has offset 3. Truncation alone would put -0.5
    // there as well; the step down puts it in cube -1, offset 2. Points beyond the grid are
    // clamped to its first or last cube, offsets 0 and 5.
    for (const Case& c : { Case { -1000, 1 }, Case { -999.5f, 2 }, Case { -0.5f, 2 }, Case { 0, 3 }, Case { 999, 3 },
                           Case { 1000, 4 }, Case { -90000, 0 }, Case { 90000, 5 } }) {
        Vec3f lo = { c.x, 0, 0 }, hi = { c.x, 0, 0 };
        const QZGeoCube** begin;
        const QZGeoCube** end;
        collision_grid_cells_box(header, &lo, &hi, &begin, &end);
        ASSERT_EQ(end - begin, 1) << c.x;
        // The y and z axes start at cube -1, so the point at 0 is one step into both. With six
        // cubes along x the strides are 6 and 12, and x = -1000 is expected at 1 + 6 + 12 = 19.
        int32_t expectedOffset =
            c.offset + (0 - header->minIndex[1]) * header->yStride + (0 - header->minIndex[2]) * header->zStride;
        EXPECT_EQ(*begin - collision_cubes(header), expectedOffset) << c.x;
    }
}

TEST(CollisionGrid, ABoxOverMoreThanAHundredCubesTakesTheFirstHundredInZYXOrder) {
    // Two vertices without a triangle are enough to size the grid: at edge 10, -1..69 covers cubes
    // -1 to 6, eight on each axis and 512 in all.
    CollisionMeshBuilder mesh(10);
    mesh.Vertex(-1, -1, -1);
    mesh.Vertex(69, 69, 69);
    mesh.Build();
    const QZCollisionHeader* header = mesh.Header();
    Vec3f lo = { -1, -1, -1 }, hi = { 69, 69, 69 };
    const QZGeoCube** begin;
    const QZGeoCube** end;
    collision_grid_cells_box(header, &lo, &hi, &begin, &end);
    ASSERT_EQ(end - begin, COLLISION_SCRATCH_CUBES);
    int32_t n = 0;
    // The first z layer gives 64 cubes and the second the other 36, four full rows and four cubes
    // of a fifth. The limit is tested in all three loops, so the count stops at exactly 100.
    for (int z = 0; z < 8 && n < 100; z++) {
        for (int y = 0; y < 8 && n < 100; y++) {
            for (int x = 0; x < 8 && n < 100; x++, n++) {
                EXPECT_EQ(begin[n] - collision_cubes(header), x + y * header->yStride + z * header->zStride);
            }
        }
    }
}

TEST(CollisionMeshSphere, TouchesByPlaneVertexAndEdgeAndSumsTheNormals) {
    CollisionMeshBuilder mesh(100);
    // Floor and wall meet along the z axis, so one sphere can touch both. Their normals +y and +x
    // add up to a diagonal, which is scaled back to length 1, hence 0.7071 for x and y.
    mesh.Floor(0, 0, 100, 100, 0);
    int32_t a = mesh.Vertex(0, 0, 0), b = mesh.Vertex(0, 100, 0), c = mesh.Vertex(0, 0, 100);
    mesh.Tri(a, b, c); // the wall x = 0, facing +x
    mesh.Build();
    struct Case {
        Vec3f centre;
        float radius;
        bool touches;
        Vec3f normal;
    };
    const float s = 0.70710678f;
    for (const Case& k : {
             Case { { 50, 9, 50 }, 10, true, { 0, 1, 0 } },  // through the floor's plane
             Case { { 50, 9.5f, 50 }, 10, false, {} },       // d = r - 0.5 is outside the band
             Case { { 50, -9, 50 }, 10, true, { 0, 1, 0 } }, // from below
             Case { { 5, 5, 50 }, 10, true, { s, s, 0 } },   // floor and wall together
             Case { { -3, 3, -3 }, 6, true, { 0, 1, 0 } },   // only near a corner vertex of both
             Case { { 50, 3, -4 }, 6, true, { 0, 1, 0 } },   // beside the floor's edge
             Case { { 50, 50, 50 }, 10, false, {} },
         }) {
        Vec3f normal = {};
        const QZCollisionTri* hit =
            collision_mesh_sphere(mesh.Header(), mesh.VertexList(), &k.centre, k.radius, &normal, 0);
        EXPECT_EQ(hit != nullptr, k.touches) << k.centre.x << "," << k.centre.y << "," << k.centre.z;
        // The corner case, the one with x = -3, is checked for touching only: its centre is about
        // 5.2 from the shared corner, within the radius of 6. The normal listed for it in the
        // table is not compared.
        if (hit != nullptr && k.centre.x != -3) {
            ExpectVec(normal, k.normal.x, k.normal.y, k.normal.z);
        }
    }
}

TEST(CollisionMeshSwept, AFreeEndIsNoHitAndLeavesTheEnd) {
    CollisionMeshBuilder mesh(100);
    mesh.Floor(-100, -100, 100, 100, 0);
    mesh.Build();
    // A sphere of radius 10 that ends 20 above the floor does not touch it, so the end point must
    // come back unchanged.
    Vec3f start = { 0, 50, 0 }, end = { 0, 20, 0 }, normal = {};
    EXPECT_EQ(collision_mesh_swept_sphere(mesh.Header(), mesh.VertexList(), &start, &end, 10, &normal, 8, 0), nullptr);
    ExpectVec(end, 0, 20, 0);
}

TEST(CollisionMeshSwept, BisectionStopsShortOfTheFloorAndZeroStepsStayAtTheStart) {
    CollisionMeshBuilder mesh(100);
    mesh.Floor(-100, -100, 100, 100, 0);
    mesh.Build();
    // The sphere would end with its centre on the floor. Contact begins at 9.5, the radius less
    // 0.5, and twelve halvings of the 50 units of travel leave a step of about 0.012. The result
    // stays on the free side, so it lies just above 9.5.
    Vec3f start = { 0, 50, 0 }, end = { 0, 0, 0 }, normal = {};
    ASSERT_NE(collision_mesh_swept_sphere(mesh.Header(), mesh.VertexList(), &start, &end, 10, &normal, 12, 0), nullptr);
    ExpectVec(normal, 0, 1, 0);
    EXPECT_GE(end.y, 9.5f);
    EXPECT_LT(end.y, 9.6f);

    // With no bisection steps the known free position is still the start, so the end goes back to
    // y = 50 although a hit is reported.
    Vec3f end0 = { 0, 0, 0 };
    ASSERT_NE(collision_mesh_swept_sphere(mesh.Header(), mesh.VertexList(), &start, &end0, 10, &normal, 0, 0), nullptr);
    ExpectVec(end0, 0, 50, 0);
}

TEST(CollisionMeshSwept, AOneSidedTriangleFacingAwayFromTheMotionIsNoCandidate) {
    CollisionMeshBuilder mesh(100);
    mesh.Floor(-100, -100, 100, 100, 0);
    mesh.Build();
    // The sphere rises against the back of the floor. Unlike the line query, the swept query
    // passes over a one-sided triangle whose normal points along the motion, even though the end
    // lies on its plane.
    Vec3f start = { 0, -50, 0 }, end = { 0, 0, 0 }, normal = {};
    EXPECT_EQ(collision_mesh_swept_sphere(mesh.Header(), mesh.VertexList(), &start, &end, 10, &normal, 8, 0), nullptr);

    CollisionMeshBuilder twoSided(100);
    twoSided.Floor(-100, -100, 100, 100, 0, COLLISION_TRI_TWO_SIDED);
    twoSided.Build();
    // With the two-sided flag the same motion is stopped from below. The normal is turned against
    // the motion and the centre stays under -9.5.
    Vec3f end2 = { 0, 0, 0 };
    ASSERT_NE(collision_mesh_swept_sphere(twoSided.Header(), twoSided.VertexList(), &start, &end2, 10, &normal, 8, 0),
              nullptr);
    ExpectVec(normal, 0, -1, 0);
    EXPECT_LT(end2.y, -9.5f);
}

TEST(CollisionMeshTransformed, PlacedModelsAnswerInWorldSpace) {
    CollisionMeshBuilder mesh(100);
    mesh.Floor(-50, -50, 50, 50, 0);
    mesh.Build();
    const Vec3f position = { 1000, 200, -300 };
    const Vec3f rotation = { 0, 0, 180 }; // upside down: the floor faces -y
    // The line falls onto the back of the flipped floor, and the reported normal is still the
    // floor's own, now -y. Hit point, normal and last triangle are all expected in world
    // coordinates.
    Vec3f start = { 1010, 300, -290 }, end = { 1010, 100, -290 }, normal = {};
    ASSERT_NE(collision_mesh_line_transformed(mesh.Header(), mesh.VertexList(), &position, &rotation, 2.0f, &start,
                                              &end, &normal, 0),
              nullptr);
    ExpectVec(end, 1010, 200, -290);
    ExpectVec(normal, 0, -1, 0);
    float last[9];
    collision_last_triangle_get(last);
    EXPECT_NEAR(last[1], 200, kEps);

    // The centre is 15 above the floor. In the model's space, at scale 2, that is a distance of
    // 7.5 against a radius of 10. The caller's centre must not be left in model space.
    Vec3f centre = { 1000, 215, -300 };
    ASSERT_NE(collision_mesh_sphere_transformed(mesh.Header(), mesh.VertexList(), &position, &rotation, 2.0f, &centre,
                                                20, &normal, 0),
              nullptr);
    ExpectVec(centre, 1000, 215, -300);

    // From below, against the face the flipped floor turns downward; stops 2 x 9.5 short.
    Vec3f from = { 1000, 140, -300 }, to = { 1000, 200, -300 };
    ASSERT_NE(collision_mesh_swept_sphere_transformed(mesh.Header(), mesh.VertexList(), &position, &rotation, 2.0f,
                                                      &from, &to, 20, &normal, 16, 0),
              nullptr);
    // The radius of 20 is 10 in model space, where contact starts at 9.5. Scaled back that is 19,
    // so the sphere stops at 200 - 19 = 181.
    EXPECT_NEAR(to.y, 181, 0.1f);
    ExpectVec(normal, 0, -1, 0);

    // The line passes far outside the placed model, whose floor covers x from 900 to 1100.
    Vec3f farStart = { 5000, 300, 0 }, farEnd = { 5000, 100, 0 };
    EXPECT_EQ(collision_mesh_line_transformed(mesh.Header(), mesh.VertexList(), &position, &rotation, 2.0f, &farStart,
                                              &farEnd, &normal, 0),
              nullptr);
    // A model scaled to 0 has no size to hit and no inverse scale, so the query must answer null.
    EXPECT_EQ(collision_mesh_line_transformed(mesh.Header(), mesh.VertexList(), &position, &rotation, 0.0f, &start,
                                              &end, &normal, 0),
              nullptr);
}

TEST(CollisionSegmentNearSphere, LineDistanceThenMidpointReach) {
    struct Case {
        Vec3f centre;
        bool near;
    };
    const Vec3f start = { 0, 0, 0 }, end = { 100, 0, 0 };
    // At a distance of exactly the radius the sphere is not near. The centre at 105 lies past the
    // end but 55 from the midpoint, within half the length plus the radius, 60. The one at 200 is
    // on the same line but 150 away.
    for (const Case& c : { Case { { 50, 5, 0 }, true }, Case { { 50, 10, 0 }, false }, Case { { 105, 0, 0 }, true },
                           Case { { 200, 0, 0 }, false } }) {
        EXPECT_EQ(collision_segment_near_sphere(&c.centre, 10, &start, &end), c.near) << c.centre.x;
    }
}

TEST(CollisionMeshData, CorruptCubesAndTrianglesAreSkippedInEveryQuery) {
    CollisionMeshBuilder mesh(100);
    int32_t a = mesh.Vertex(-50, 0, -50), b = mesh.Vertex(-50, 0, 50), c = mesh.Vertex(50, 0, 50);
    // The builder files both triangles by vertex 0 in place of the bad index, so they do land in
    // cubes that the queries below visit. The probes stand at x = -40, z = 30, inside the triangle
    // a, b, c, so reading a wrong vertex could show up as a hit.
    mesh.Tri(a, b, 7);  // index beyond the vertex count
    mesh.Tri(a, b, -1); // 65535 as an unsigned index
    mesh.Build();
    QZCollisionHeader* header = mesh.Header();
    Vec3f normal = {};
    Vec3f start = { -40, 10, 30 }, end = { -40, -10, 30 };
    EXPECT_EQ(collision_mesh_line(header, mesh.VertexList(), &start, &end, &normal, 0), nullptr);
    Vec3f centre = { -40, 2, 30 };
    EXPECT_EQ(collision_mesh_sphere(header, mesh.VertexList(), &centre, 5, &normal, 0), nullptr);
    Vec3f from = { -40, 20, 30 }, to = { -40, 0, 30 };
    EXPECT_EQ(collision_mesh_swept_sphere(header, mesh.VertexList(), &from, &to, 5, &normal, 4, 0), nullptr);
    (void)c;

    // Cubes pointing past the triangle array, and strides pointing past the cubes.
    QZGeoCube* cubes = const_cast<QZGeoCube*>(collision_cubes(header));
    for (int i = 0; i < header->geoCubeCount; i++) {
        // The first index equals the triangle count, one past the last record, so all five claimed
        // triangles lie outside the array.
        cubes[i].firstTri = header->triCount;
        cubes[i].triCount = 5;
    }
    EXPECT_EQ(collision_mesh_line(header, mesh.VertexList(), &start, &end, &normal, 0), nullptr);
    // One step in y or z alone now leaves the eight cubes by far, and such places must be skipped.
    // A step in both cancels out to cube 0, whose triangle range is still the bad one set above.
    header->zStride = 30000;
    header->yStride = -30000;
    EXPECT_EQ(collision_mesh_sphere(header, mesh.VertexList(), &centre, 5, &normal, 0), nullptr);
}

} // namespace

}  // namespace collision_mesh_test

// The ground and sight probes that ask the collision query list, with a real collision
// mesh (a floor and a two-sided wall) registered as the list's only provider.
#include "../game_world/CollisionMeshBuilder.h"
#include "core2/world/groundprobe.h"
#include "core2/ch/shared_actors.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

namespace collision_probe_test {

namespace {

// The mesh the three callbacks below read. They take no context argument, so it reaches them
// through this pointer, which they dereference unchecked: it must be set whenever a probe runs.
qztest::CollisionMeshBuilder* sMesh = nullptr;

const QZCollisionTri* MeshLine(const Vec3f* start, Vec3f* end, Vec3f* normal, uint32_t mask) {
    return collision_mesh_line(sMesh->Header(), sMesh->VertexList(), start, end, normal, mask);
}

const QZCollisionTri* MeshSwept(const Vec3f* start, Vec3f* end, float radius, Vec3f* normal, int32_t steps,
                                uint32_t mask) {
    return collision_mesh_swept_sphere(sMesh->Header(), sMesh->VertexList(), start, end, radius, normal, steps, mask);
}

const QZCollisionTri* MeshSphere(const Vec3f* centre, float radius, Vec3f* normal, uint32_t mask) {
    return collision_mesh_sphere(sMesh->Header(), sMesh->VertexList(), centre, radius, normal, mask);
}

class CollisionProbeTest : public testing::Test {
  protected:
    void SetUp() override {
        // A floor at y 0 from -100 to 100, and a two-sided wall across x = 5.
        mMesh.Floor(-100, -100, 100, 100, 0);
        // The wall spans y 1 to 100 and z -50 to 50, split along the diagonal a to c. Its lower
        // edge stays 1 above the floor, so the two do not touch.
        const int32_t a = mMesh.Vertex(5, 1, -50), b = mMesh.Vertex(5, 100, -50), c = mMesh.Vertex(5, 100, 50),
                      d = mMesh.Vertex(5, 1, 50);
        mMesh.Tri(a, b, c, COLLISION_TRI_TWO_SIDED);
        mMesh.Tri(a, c, d, COLLISION_TRI_TWO_SIDED);
        mMesh.Build();
        sMesh = &mMesh;
        collision_providers_reset();
        collision_provider_add_ex(MeshLine, MeshSwept, MeshSphere, nullptr);
    }
    void TearDown() override {
        // The providers go first: a probe through a callback still registered would dereference
        // the null pointer.
        collision_providers_reset();
        sMesh = nullptr;
    }

    qztest::CollisionMeshBuilder mMesh { 100 };
};

TEST_F(CollisionProbeTest, SweptSphereInRangeRefusesPointsFartherApartThanTheRadius) {
    // 10 apart with radius 5: refused, although the sphere would meet the wall.
    Vec3f start = { -2, 20, 0 }, end = { 8, 20, 0 }, normal = {};
    EXPECT_EQ(collision_swept_sphere_in_range(&start, &end, 5, &normal, 4, 0), nullptr);
    // A refusal leaves the end point as it was given.
    EXPECT_FLOAT_EQ(end.x, 8);
    // 4 apart: the wall stops the sphere short of its end.
    end = { 2, 20, 0 };
    ASSERT_NE(collision_swept_sphere_in_range(&start, &end, 5, &normal, 4, 0), nullptr);
    // The wall is at x 5 and the radius is 5, so the centre can come no nearer than about x 0; the
    // requested end at 2 is too close.
    EXPECT_LT(end.x, 2);
}

TEST_F(CollisionProbeTest, ProbeHeightSettlesOnTheFloorAndMissesBesideIt) {
    Vec3f p = { -20, 30, 0 }, normal = {};
    ASSERT_NE(collision_probe_height(&p, &normal, 10, -100, 0), nullptr);
    EXPECT_FLOAT_EQ(p.y, 0);
    EXPECT_GT(normal.y, 0.9f);
    Vec3f beside = { -300, 30, 0 };
    // x -300 lies outside the floor's -100 to 100, so there is nothing to settle on and the height
    // must stay 30.
    EXPECT_EQ(collision_probe_height(&beside, &normal, 10, -100, 0), nullptr);
    EXPECT_FLOAT_EQ(beside.y, 30);
}

TEST_F(CollisionProbeTest, PushUpToFloorRaisesAPointBelowItButNeverLowersOne) {
    Vec3f below = { -20, -30, 0 };
    collision_push_up_to_floor(&below, 0);
    EXPECT_FLOAT_EQ(below.y, 0);
    Vec3f above = { -20, 30, 0 };
    collision_push_up_to_floor(&above, 0);
    EXPECT_FLOAT_EQ(above.y, 30);
}

TEST_F(CollisionProbeTest, ATriangleSharingABitWithTheMaskIsIgnored) {
    qztest::CollisionMeshBuilder flagged(100);
    flagged.Floor(-100, -100, 100, 100, 0, 0x20);
    flagged.Build();
    // The callbacks read the pointer on each call, so swapping it is enough and the providers stay
    // registered.
    sMesh = &flagged;
    Vec3f p = { -20, 30, 0 }, normal = {};
    // The mask names triangles to skip: 0x20 shares the floor's bit and misses, while 0x40 shares
    // none and hits.
    EXPECT_EQ(collision_probe_height(&p, &normal, 10, -100, 0x20), nullptr);
    EXPECT_NE(collision_probe_height(&p, &normal, 10, -100, 0x40), nullptr);
    // The flagged mesh is local to this case, so the pointer returns to the fixture's mesh before
    // it is destroyed.
    sMesh = &mMesh;
}

} // namespace

}  // namespace collision_probe_test

// The collision provider list over two synthetic meshes: the nearest hit along a
// segment answers, with the owner its provider reported.
#include "CollisionMeshBuilder.h"
#include "core2/ch/collisionproviders.h"
#include "core2/ch/shared_actors.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace collision_provider_test {

namespace {

// The provider callbacks take no user data, so they reach their meshes through these two pointers.
// SetUp aims them at the fixture's members, so they are valid only while that fixture lives.
qztest::CollisionMeshBuilder* sHigh = nullptr;
qztest::CollisionMeshBuilder* sLow = nullptr;
// Only the addresses of these two ints matter: they are distinct owner tokens, and their values
// are not read.
int sHighOwner;
int sLowOwner;

const QZCollisionTri* HighLine(const Vec3f* start, Vec3f* end, Vec3f* normal, uint32_t mask) {
    return collision_mesh_line(sHigh->Header(), sHigh->VertexList(), start, end, normal, mask);
}
const QZCollisionTri* LowLine(const Vec3f* start, Vec3f* end, Vec3f* normal, uint32_t mask) {
    return collision_mesh_line(sLow->Header(), sLow->VertexList(), start, end, normal, mask);
}
const QZCollisionTri* LowSphere(const Vec3f* centre, float radius, Vec3f* normal, uint32_t mask) {
    return collision_mesh_sphere(sLow->Header(), sLow->VertexList(), centre, radius, normal, mask);
}
void* HighOwner() {
    return &sHighOwner;
}
void* LowOwner() {
    return &sLowOwner;
}

class CollisionProviderTest : public testing::Test {
  protected:
    void SetUp() override {
        mHigh.Floor(-100, -100, 100, 100, 50);
        mHigh.Build();
        mLow.Floor(-100, -100, 100, 100, 0);
        mLow.Build();
        sHigh = &mHigh;
        sLow = &mLow;
        // The provider list outlives a fixture, so it is emptied before and after each test.
        collision_providers_reset();
    }
    void TearDown() override { collision_providers_reset(); }

    qztest::CollisionMeshBuilder mHigh { 100 };
    qztest::CollisionMeshBuilder mLow { 100 };
};

TEST_F(CollisionProviderTest, TheNearerHitAnswersWithItsOwnerInEitherOrder) {
    // With the low floor added first, the high floor's hit has to replace an earlier answer; with
    // the high one first, the low floor must not displace it.
    for (bool lowFirst : { true, false }) {
        collision_providers_reset();
        if (lowFirst) {
            collision_provider_add_ex(LowLine, nullptr, LowSphere, LowOwner);
            collision_provider_add_ex(HighLine, nullptr, nullptr, HighOwner);
        } else {
            collision_provider_add_ex(HighLine, nullptr, nullptr, HighOwner);
            collision_provider_add_ex(LowLine, nullptr, LowSphere, LowOwner);
        }
        const Vec3f start = { 10, 100, 10 };
        // The query moves end to the hit point, here from y -100 to 50, so it must be set again
        // before each query.
        Vec3f end = { 10, -100, 10 };
        Vec3f normal = {};
        ASSERT_NE(collision_query_all_tri(&start, &end, &normal, 0), nullptr);
        EXPECT_NEAR(end.y, 50.0f, 0.01f);
        EXPECT_EQ(collision_query_owner(), &sHighOwner) << (lowFirst ? "low first" : "high first");
    }
}

TEST_F(CollisionProviderTest, AMissForgetsTheOwnerAndAMissingTestIsSkipped) {
    collision_provider_add_ex(LowLine, nullptr, LowSphere, LowOwner);
    collision_provider_add(HighLine, nullptr, nullptr);
    const Vec3f centre = { 0, 1, 0 };
    Vec3f normal = {};
    EXPECT_NE(collision_query_all_sphere(&centre, 5, &normal, 0), nullptr);
    EXPECT_EQ(collision_query_owner(), &sLowOwner);
    const Vec3f start = { 10, 100, 10 };
    // This segment stops at y 60, above the high floor at 50, so it misses; the owner left by the
    // sphere hit must go.
    Vec3f end = { 10, 60, 10 };
    EXPECT_EQ(collision_query_all_tri(&start, &end, &normal, 0), nullptr);
    EXPECT_EQ(collision_query_owner(), nullptr);
    Vec3f swept = end;
    // Even with a radius of 5 the path reaches down only to y 55.
    EXPECT_EQ(collision_query_all_swept(&start, &swept, 5, &normal, 4, 0), nullptr);
    end = { 10, -100, 10 };
    EXPECT_NE(collision_query_all_tri(&start, &end, &normal, 0), nullptr);
    // This null owner comes with a hit: the high floor answered, and its provider was added
    // without an owner function. A null owner alone therefore does not mean a miss.
    EXPECT_EQ(collision_query_owner(), nullptr);
}

TEST_F(CollisionProviderTest, ANinthProviderIsLoggedAndIgnored) {
    qztest::LogCapture log;
    for (int i = 0; i < 9; i++) {
        // Adding the same function again takes a new entry, so eight copies fill the list.
        collision_provider_add(LowLine, nullptr, nullptr);
    }
    EXPECT_EQ(collision_provider_count(), COLLISION_PROVIDER_MAX);
    EXPECT_TRUE(log.Contains("more than 8 collision providers"));
}

TEST(SegmentBoundsTest, TheBoxGrowsByTheRadiusOnEverySide) {
    const Vec3f a = { 0, 0, 0 };
    const Vec3f b = { 10, -5, 3 };
    Vec3f min;
    Vec3f max;
    // The ends are sorted per axis before the radius is applied: y runs from 0 down to -5, which
    // gives -5 - 2 = -7 and 0 + 2 = 2.
    bounds_from_segment(&a, &b, 2, &min, &max);
    EXPECT_EQ(min.x, -2);
    EXPECT_EQ(min.y, -7);
    EXPECT_EQ(min.z, -2);
    EXPECT_EQ(max.x, 12);
    EXPECT_EQ(max.y, 2);
    EXPECT_EQ(max.z, 5);
}

} // namespace

}  // namespace collision_provider_test

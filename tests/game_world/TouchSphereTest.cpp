// The platform contact cache: a contact recorded on a platform's triangle is found
// again, once, on the platform in its new pose.
#include "CollisionMeshBuilder.h"
#include "core1/heap.h"
#include "core2/ch/shared_actors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace touch_sphere_cases {

namespace {

constexpr float kEps = 1e-3f;

class TouchSphereTest : public testing::Test {
  protected:
    void SetUp() override {
        // A right triangle in the plane y = 0 with legs of 100 along x and z; a local point is
        // inside when x and z are not negative and x + z is at most 100.
        mMesh.Vertex(0, 0, 0);
        mMesh.Vertex(100, 0, 0);
        mMesh.Vertex(0, 0, 100);
        mMesh.Vertex(50, 0, 0); // on the line of 0 and 1
        mMesh.Tri(0, 1, 2);
        mMesh.Build();
        mCache = touch_sphere_new();
    }
    void TearDown() override { heap_free(mCache); }

    // Records the contact on triangle (a, b, c) of the platform at the pose.
    void Sweep(const Vec3f& position, const Vec3f& angles, float scale, const Vec3f* pivot, const Vec3f& contact,
               int16_t a = 0, int16_t b = 1, int16_t c = 2) {
        const QZCollisionTri tri = { { a, b, c }, 0, 0 };
        touch_sphere_sweep(mCache, &position, &angles, scale, pivot, &tri, mMesh.VertexList(), &contact);
    }
    // A call uses up the recorded contact whether or not it matches, so a test has to sweep again
    // before it can expect another hit.
    bool Test(const Vec3f& position, const Vec3f& angles, float scale, const Vec3f* pivot, const Vec3f& reference,
              Vec3f* out) {
        return touch_sphere_test(mCache, &position, &angles, scale, pivot, mMesh.VertexList(), &reference, out);
    }

    qztest::CollisionMeshBuilder mMesh { 0 };
    void* mCache = nullptr;
};

TEST_F(TouchSphereTest, TheContactMovesWithThePlatform) {
    const Vec3f angles = { 0, 90, 0 };
    // The offset (60, 0, -40) halves to (30, 0, -20). A turn of 90 degrees takes local (x, z) to
    // (z, -x), so the local point is (20, 0, 30), inside the triangle.
    const Vec3f contact = { 1000 + 60, 50, -40 }; // on the triangle turned by 90 degrees, scale 2
    Sweep({ 1000, 50, 0 }, angles, 2.0f, nullptr, contact);
    Vec3f out;
    // The reference is the contact as recorded, in the old pose; the result is that point carried
    // along by the platform's move of (100, 30, 0).
    ASSERT_TRUE(Test({ 1100, 80, 0 }, angles, 2.0f, nullptr, contact, &out));
    EXPECT_NEAR(out.x, contact.x + 100, kEps);
    EXPECT_NEAR(out.y, contact.y + 30, kEps);
    EXPECT_NEAR(out.z, contact.z, kEps);
    // One use only.
    EXPECT_FALSE(Test({ 1100, 80, 0 }, angles, 2.0f, nullptr, contact, &out));
}

TEST_F(TouchSphereTest, ATurnOfThePlatformTurnsTheContactAboutItsPosition) {
    const Vec3f position = { 0, 0, 0 };
    const Vec3f contact = { 20, 0, 30 };
    const Vec3f pivot = { 10, 0, 10 };
    Sweep(position, { 0, 0, 0 }, 1.0f, &pivot, contact);
    Vec3f out;
    // Half a turn about the position takes (20, 0, 30) to (-20, 0, -30). About the pivot it would
    // give (0, 0, -10), so the pivot must not become the centre of the turn.
    ASSERT_TRUE(Test(position, { 0, 180, 0 }, 1.0f, &pivot, contact, &out));
    EXPECT_NEAR(out.x, -20, kEps);
    EXPECT_NEAR(out.y, 0, kEps);
    EXPECT_NEAR(out.z, -30, kEps);
}

TEST_F(TouchSphereTest, AReferenceAwayFromTheRecordedPointFindsNothingAndUsesTheRecord) {
    const Vec3f contact = { 20, 0, 30 };
    Sweep({ 0, 0, 0 }, { 0, 0, 0 }, 1.0f, nullptr, contact);
    Vec3f out;
    // The reference is 0.2 off in x, which is too far to match. The exact point then fails too,
    // because this call has already used the record.
    EXPECT_FALSE(Test({ 0, 0, 0 }, { 0, 0, 0 }, 1.0f, nullptr, { 20.2f, 0, 30 }, &out));
    EXPECT_FALSE(Test({ 0, 0, 0 }, { 0, 0, 0 }, 1.0f, nullptr, contact, &out));
}

TEST_F(TouchSphereTest, ADegenerateOrOutOfRangeTriangleRecordsNothing) {
    struct Case {
        const char* name;
        int16_t a, b, c;
        float scale;
    };
    // Vertices 0, 3 and 1 lie on one line and span no plane, index 9 is past the four vertices,
    // and a scale of 0 cannot be inverted.
    for (const Case& k : { Case { "collinear", 0, 3, 1, 1.0f }, Case { "index past the list", 0, 1, 9, 1.0f },
                           Case { "negative index", -1, 1, 2, 1.0f }, Case { "scale 0", 0, 1, 2, 0.0f } }) {
        const Vec3f contact = { 20, 0, 0 };
        Sweep({ 0, 0, 0 }, { 0, 0, 0 }, k.scale, nullptr, contact, k.a, k.b, k.c);
        Vec3f out;
        // The lookup uses scale 1 even for the scale 0 case, so its failure shows that nothing was
        // recorded.
        EXPECT_FALSE(Test({ 0, 0, 0 }, { 0, 0, 0 }, 1.0f, nullptr, contact, &out)) << k.name;
    }
    // A null cache must be refused before any other argument is read, since the pointers here are
    // all null.
    EXPECT_FALSE(touch_sphere_test(nullptr, nullptr, nullptr, 1.0f, nullptr, nullptr, nullptr, nullptr));
}

} // namespace

}  // namespace touch_sphere_cases

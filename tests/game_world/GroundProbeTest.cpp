#include "core2/world/groundprobe.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ground_probe_test {

namespace {

constexpr float kEps = 1e-4f;

TEST(GroundProbe, PushAlongNormalMovesAtLeastFiveUnits) {
    struct Case {
        Vec3f p;
        float expectedY;
    };
    const Vec3f a = { 0, 0, 0 }, b = { 0, 0, 0 }, c = { 0, 0, 0 }, n = { 0, 1, 0 };
    for (const Case& k : { Case { { 0, 0, 0 }, 5 },       // no motion at all
                           Case { { 0, 3, 0 }, 8 },       // moving away from the surface
                           Case { { 0, -12, 0 }, 0 } }) { // 12 units into it: pushed back by 12
        Vec3f p = k.p;
        collision_push_along_normal(&a, &p, &b, &c, &n);
        EXPECT_NEAR(p.y, k.expectedY, kEps) << k.p.y;
        EXPECT_NEAR(p.x, 0, kEps);
    }
}

TEST(GroundProbe, PushAlongNormalUsesTheMotionRelativeToTheMovingSurface) {
    // The surface moved 10 down (b to c) while the point stayed: relative motion +10.
    const Vec3f a = { 0, 0, 0 }, b = { 0, 0, 0 }, c = { 0, -10, 0 }, n = { 0, -1, 0 };
    Vec3f p = { 0, 0, 0 };
    collision_push_along_normal(&a, &p, &b, &c, &n);
    EXPECT_NEAR(p.y, -10, kEps);
}

TEST(GroundProbe, PushAlongSlopeTurnsTheNormalTowardTheRememberedSide) {
    // Motion along +x into a wall facing -x: n . r = -1, so the normal turns 45 degrees.
    const Vec3f a = { 0, 0, 0 }, b = { 0, 0, 0 }, c = { 0, 0, 0 }, n = { -1, 0, 0 };
    Vec3f first = { 10, 0, 0 };
    collision_push_along_slope(&a, &first, &b, &c, &n, true);
    Vec3f second = { 10, 0, 0 };
    collision_push_along_slope(&a, &second, &b, &c, &n, false);
    EXPECT_NEAR(first.x, second.x, kEps);
    EXPECT_NEAR(first.z, second.z, kEps);
    EXPECT_NEAR(std::fabs(first.z - 0), std::fabs(10 - first.x), 1e-3f); // pushed along a 45-degree normal
    EXPECT_LT(first.x, 10);
    EXPECT_GT(std::fabs(first.z), 1.0f);
}

TEST(GroundProbe, SweptSphereInRangeRefusesPointsFartherApartThanTheRadius) {
    Vec3f start = { 0, 0, 0 }, end = { 10, 0, 0 }, normal = {};
    EXPECT_EQ(collision_swept_sphere_in_range(&start, &end, 5, &normal, 4, 0), nullptr);
    EXPECT_FLOAT_EQ(end.x, 10);
}

TEST(GroundProbe, HitCopyTakesEveryField) {
    const QZCollisionTri src = { { 1, -2, 3 }, 44, 0x10020 };
    QZCollisionTri dst = {};
    collision_hit_copy(&dst, &src);
    EXPECT_EQ(dst.index[1], -2);
    EXPECT_EQ(dst.unused, 44);
    EXPECT_EQ(dst.flags, 0x10020u);
}

} // namespace

}  // namespace ground_probe_test

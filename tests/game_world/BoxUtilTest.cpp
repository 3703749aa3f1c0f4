// The box utilities: a box's farthest extent along a direction, and cube units.
#include "core2/ch/boxutil.h"

#include <gtest/gtest.h>

namespace box_util_test {

namespace {

// From the origin, +x reaches the corner at 30 and -x the one at -10, a distance of 10. From x =
// 100 both corners lie behind, and the answer is 0, not -70.
TEST(BoxUtilTest, TheFarthestCornerAlongTheDirection) {
    const Vec3i a = { -10, 0, 0 };
    const Vec3i b = { 30, 5, 7 };
    const Vec3f point = { 0, 0, 0 };
    const Vec3f alongX = { 1, 0, 0 };
    EXPECT_EQ(bounds_max_extent(&a, &b, &point, &alongX), 30);
    const Vec3f back = { -1, 0, 0 };
    EXPECT_EQ(bounds_max_extent(&a, &b, &point, &back), 10);
    const Vec3f beyond = { 100, 0, 0 };
    EXPECT_EQ(bounds_max_extent(&a, &b, &beyond, &alongX), 0);
}

// This is not a floor division: -2000 / 1000 is -2 and becomes -3, while -1 truncates to 0 and
// becomes -1.
TEST(BoxUtilTest, ScalingDownTakesOneMoreOffNegatives) {
    Vec3i a = { -1500, -2000, -1 };
    Vec3i b = { 1999, 0, 1000 };
    bounds_scale_down(&a, &b, 1000);
    EXPECT_EQ(a.x, -2);
    EXPECT_EQ(a.y, -3);
    EXPECT_EQ(a.z, -1);
    EXPECT_EQ(b.x, 1);
    EXPECT_EQ(b.y, 0);
    EXPECT_EQ(b.z, 1);
}

} // namespace

}  // namespace box_util_test

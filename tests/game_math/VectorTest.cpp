/*
 * Checks the vector helpers on small cases whose answers can be worked out by hand: rotation and
 * movement, distances and radii, closest points, triangle queries, steering and conversions. The
 * fixture fills the arcsine table before each test, because the closest-point helpers read their
 * angles from it. Yaw turns about y with 0 facing +z, and angles are in degrees. Results go
 * through ExpectNear, where a tolerance of 0 asks for equality.
 */
#include "core1/math_trig.h"
#include "core1/vec3.h"

#include <gtest/gtest.h>

#include <math.h>

namespace vector_test {

namespace {

// The tests here use TEST_F and not TEST so that SetUp runs first; a closest-point test without it
// would depend on whether some earlier test had filled the table.
class VectorTest : public testing::Test {
  protected:
    void SetUp() override { math_asin_table_init(); }
};

// With a tolerance of 0 the components must be equal, though 0 and -0 still match. A NaN component
// fails whatever the tolerance is.
void ExpectNear(const Vec3f& actual, const Vec3f& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(VectorTest, SnapsToTheNearestMultipleWithHalvesAwayFromZero) {
    Vec3f v = { 149.0f, -149.0f, 151.0f };
    vec3f_snap_to_grid(&v, 100);
    ExpectNear(v, { 100.0f, -100.0f, 200.0f }, 0.0f);

    // 50 lies midway between 0 and 100 and goes to 100, and -50 goes to -100. Adding a half and
    // rounding down would send -50 to 0.
    Vec3f halves = { 50.0f, -50.0f, 49.0f };
    vec3f_snap_to_grid(&halves, 100);
    ExpectNear(halves, { 100.0f, -100.0f, 0.0f }, 0.0f);

    Vec3f kept = { 7.0f, 8.0f, 9.0f };
    // A grid of 0 has no multiples to snap to and leaves the vector as it was, with no division by
    // 0.
    vec3f_snap_to_grid(&kept, 0);
    ExpectNear(kept, { 7.0f, 8.0f, 9.0f }, 0.0f);
}

TEST_F(VectorTest, RotationsTurnTheAxesTheGameWay) {
    struct Case {
        void (*rotate)(Vec3f*, const Vec3f*, float);
        Vec3f in;
        Vec3f out;
    };
    const Case cases[] = {
        // A yaw of 90 turns +z to +x and +x to -z.
        { vec3f_rotate_y_deg, { 0.0f, 0.0f, 1.0f }, { 1.0f, 0.0f, 0.0f } },
        { vec3f_rotate_y_deg, { 1.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, -1.0f } },
        { vec3f_rotate_x_deg, { 0.0f, 1.0f, 0.0f }, { 0.0f, 0.0f, 1.0f } },
        { vec3f_rotate_z_deg, { 1.0f, 0.0f, 0.0f }, { 0.0f, 1.0f, 0.0f } },
    };
    for (const auto& c : cases) {
        Vec3f v = c.in;
        // Source and destination are the same vector, so a rotation must read its inputs before it
        // writes a component that it still needs.
        c.rotate(&v, &v, 90.0f);
        ExpectNear(v, c.out, 1e-6f);
    }

    Vec3f p;
    // Pitch is applied before yaw: +y pitches to +z, and the yaw then takes +z to +x. In the other
    // order the yaw would leave +y alone and the result would be +z.
    vec3f_rotate_pitch_yaw_deg(&p, 90.0f, 90.0f, 0.0f, 1.0f, 0.0f);
    ExpectNear(p, { 1.0f, 0.0f, 0.0f }, 1e-6f);
    float x, y, z;
    vec3f_rotate_pitch_yaw_deg_split(90.0f, 90.0f, 0.0f, 1.0f, 0.0f, &x, &y, &z);
    ExpectNear({ x, y, z }, p, 0.0f);
}

TEST_F(VectorTest, MovesAlongTheFacing) {
    Vec3f rotation = { 0.0f, 90.0f, 0.0f };
    Vec3f p = { 1.0f, 2.0f, 3.0f };
    // A yaw of 90 faces +x, so x goes from 1 to 11.
    vec3f_move_forward(&p, &rotation, 10.0f);
    ExpectNear(p, { 11.0f, 2.0f, 3.0f }, 1e-5f);
    // Right is +x at yaw 0, which a yaw of 90 turns to -z: z goes from 3 to -1.
    vec3f_move_right(&p, &rotation, 4.0f);
    ExpectNear(p, { 11.0f, 2.0f, -1.0f }, 1e-5f);

    Vec3f lookDown = { 90.0f, 0.0f, 0.0f };
    Vec3f q = { 0.0f, 0.0f, 0.0f };
    // A positive pitch looks down: +z turns to -y, and the up direction +y turns to +z.
    vec3f_move_forward(&q, &lookDown, 5.0f);
    ExpectNear(q, { 0.0f, -5.0f, 0.0f }, 1e-5f);
    vec3f_move_up(&q, &lookDown, 5.0f);
    ExpectNear(q, { 0.0f, -5.0f, 5.0f }, 1e-5f);

    // The 9 in y must survive, since vec3f_from_yaw writes x and z and leaves the height to the
    // caller.
    Vec3f dir = { 9.0f, 9.0f, 9.0f };
    vec3f_from_yaw(&dir, 90.0f, 2.0f);
    ExpectNear(dir, { 2.0f, 9.0f, 0.0f }, 1e-6f);
}

TEST_F(VectorTest, ZeroLengthVectorsAreLeftAlone) {
    Vec3f zero = { 0.0f, 0.0f, 0.0f };
    vec3f_normalize(&zero);
    ExpectNear(zero, { 0.0f, 0.0f, 0.0f }, 0.0f);
    Vec3f out = { 5.0f, 5.0f, 5.0f };
    // The output is overwritten with zeros and does not keep its old 5s, so a caller cannot
    // mistake a stale direction for a result.
    vec3f_set_length_to(&out, &zero, 3.0f);
    ExpectNear(out, { 0.0f, 0.0f, 0.0f }, 0.0f);

    Vec3f v = { 3.0f, 0.0f, 4.0f };
    // The length is 5, so the components double.
    vec3f_set_length(&v, 10.0f);
    ExpectNear(v, { 6.0f, 0.0f, 8.0f }, 1e-5f);
    vec3f_normalize_to(&out, &v);
    ExpectNear(out, { 0.6f, 0.0f, 0.8f }, 1e-6f);
}

TEST_F(VectorTest, DistancesAndRadii) {
    // The points differ by (3, 4, 0): 5 apart in space and 3 apart on the xz plane.
    Vec3f a = { 1.0f, 2.0f, 3.0f };
    Vec3f b = { 4.0f, 6.0f, 3.0f };
    EXPECT_FLOAT_EQ(vec3f_distance(&a, &b), 5.0f);
    EXPECT_FLOAT_EQ(vec3f_distance_sq(&a, &b), 25.0f);
    EXPECT_EQ(vec3f_distance_safe(&a, &a), 0.0f);
    EXPECT_FLOAT_EQ(vec3f_distance_xz(&a, &b), 3.0f);
    EXPECT_FLOAT_EQ(vec2f_distance_sq_xz(&a, &b), 9.0f);

    // On the radius: inclusive tests answer true, strict ones false.
    EXPECT_TRUE(vec3f_within_radius(&a, &b, 5.0f));
    EXPECT_FALSE(vec3f_within_radius(&a, &b, 4.99f));
    // The centre is given as x and z, and z = 3 matches a, which leaves a gap of 3 in x that
    // equals the radius.
    EXPECT_TRUE(vec3f_within_radius_xz(&a, 4.0f, 3.0f, 3.0f));
    EXPECT_FALSE(vec3f_within_radius_xz_strict(&a, &b, 3.0f));
    EXPECT_TRUE(vec3f_within_radius_xz_strict(&a, &b, 3.01f));
    Vec3i ia = { 0, 0, 0 };
    Vec3i ib = { 3, 100, 4 };
    // The xz gap is (3, 4), so the distance is 5 and the integer test is strict. The height
    // difference of 100 does not count.
    EXPECT_FALSE(vec3i_within_radius_xz(&ia, &ib, 5));
    EXPECT_TRUE(vec3i_within_radius_xz(&ia, &ib, 6));
    // Far-apart integer points do not overflow into a false "inside".
    Vec3i far = { 2000000000, 0, 0 };
    // The gap in x is 4,000,000,000, more than an int32_t holds, so the difference and its square
    // need a wider type.
    Vec3i farOther = { -2000000000, 0, 0 };
    EXPECT_FALSE(vec3i_within_radius_xz(&far, &farOther, 1000));
}

TEST_F(VectorTest, DistanceToALine) {
    Vec3f a = { 0.0f, 0.0f, 0.0f };
    Vec3f b = { 10.0f, 0.0f, 0.0f };
    Vec3f p = { 5.0f, 3.0f, 4.0f };
    // The gap to the x axis is (0, 3, 4), of length 5.
    EXPECT_FLOAT_EQ(vec3f_distance_to_line(&a, &b, &p), 5.0f);
    // A degenerate line measures from a.
    Vec3f shortB = { 0.005f, 0.0f, 0.0f };
    // At a length of 0.005 the direction is not used: sqrt(25 + 9 + 16) is the distance to a,
    // where the line itself would give 5.
    EXPECT_FLOAT_EQ(vec3f_distance_to_line(&a, &shortB, &p), sqrtf(50.0f));
}

TEST_F(VectorTest, BoxesAreStrict) {
    Vec3f inside = { 1.0f, 1.0f, 1.0f };
    // x equals the minimum, and one component on a face is enough to be outside.
    Vec3f onFace = { 0.0f, 1.0f, 1.0f };
    Vec3f min = { 0.0f, 0.0f, 0.0f };
    Vec3f max = { 2.0f, 2.0f, 2.0f };
    EXPECT_TRUE(vec3f_in_bounds(&inside, &min, &max));
    EXPECT_FALSE(vec3f_in_bounds(&onFace, &min, &max));
    EXPECT_TRUE(vec3f_in_box(&inside, 0, 0, 0, 2, 2, 2));
    // z equals the maximum, so the upper faces are excluded just as the lower ones are.
    Vec3i ip = { 1, 1, 2 };
    Vec3i imin = { 0, 0, 0 };
    Vec3i imax = { 2, 2, 2 };
    EXPECT_FALSE(vec3i_in_box(&ip, &imin, &imax));
}

TEST_F(VectorTest, ClosestPointsOnLinesAndSegments) {
    Vec3f a = { 0.0f, 0.0f, 0.0f };
    Vec3f b = { 10.0f, 0.0f, 0.0f };
    struct Case {
        Vec3f p;
        Vec3f onLine;
        Vec3f onSegment;
    };
    // The line runs on past both ends, while the segment stops at them: x = 15 stays 15 on the
    // line and becomes 10 on the segment. In the last case p is a itself, so there is no direction
    // from a to p to take an angle from.
    const Case cases[] = {
        { { 5.0f, 5.0f, 0.0f }, { 5.0f, 0.0f, 0.0f }, { 5.0f, 0.0f, 0.0f } },
        { { -5.0f, 3.0f, 0.0f }, { -5.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 0.0f } },
        { { 15.0f, 0.0f, 1.0f }, { 15.0f, 0.0f, 0.0f }, { 10.0f, 0.0f, 0.0f } },
        { { 0.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 0.0f } },
    };
    for (const auto& c : cases) {
        Vec3f out;
        // The angle goes through the arcsine table: a few hundredths of a unit.
        vec3f_closest_point_on_line(&out, &a, &b, &c.p);
        ExpectNear(out, c.onLine, 0.02f);
        vec3f_closest_point_on_segment(&out, &a, &b, &c.p);
        ExpectNear(out, c.onSegment, 0.02f);
    }
    Vec3f out;
    Vec3f p = { 3.0f, 4.0f, 0.0f };
    // With both ends equal there is no direction, and the answer is the shared point exactly.
    vec3f_closest_point_on_line(&out, &a, &a, &p);
    ExpectNear(out, a, 0.0f);
}

TEST_F(VectorTest, ClosestEdgePointPrefersEdgeOneTwoOnTies) {
    // Right triangle; p is equally far (1) from edge 1-2 and edge 0-1.
    const Vec3f triangle[3] = { { 0.0f, 0.0f, 0.0f }, { 4.0f, 0.0f, 0.0f }, { 4.0f, 0.0f, 4.0f } };
    Vec3f p = { 3.0f, 0.0f, 1.0f };
    Vec3f out;
    tri_closest_edge_point(&out, &p, triangle);
    // Edge 0-1 would answer (3, 0, 0) at the same distance. The long edge is farther away, at
    // about 1.41.
    ExpectNear(out, { 4.0f, 0.0f, 1.0f }, 0.02f);

    Vec3f nearBase = { 2.0f, 0.0f, 0.5f };
    tri_closest_edge_point(&out, &nearBase, triangle);
    ExpectNear(out, { 2.0f, 0.0f, 0.0f }, 0.02f);
}

TEST_F(VectorTest, ProjectsOntoTheTrianglePlane) {
    const Vec3f triangle[3] = { { 0.0f, 2.0f, 0.0f }, { 0.0f, 2.0f, 1.0f }, { 1.0f, 2.0f, 0.0f } };
    Vec3f p = { 5.0f, 9.0f, -3.0f };
    Vec3f out;
    // The triangle lies in the plane y = 2, so the height alone changes. p is far outside the
    // triangle, and the result is not pulled back to its edges.
    tri_project_point_to_plane(&out, &p, triangle);
    ExpectNear(out, { 5.0f, 2.0f, -3.0f }, 1e-5f);
}

TEST_F(VectorTest, RelativeHeadingSidesAndBehind) {
    Vec3f from = { 0.0f, 0.0f, 0.0f };
    float distance, forward, side;
    // Facing 0 points the probe along +x.
    Vec3f ahead = { 10.0f, 0.0f, 0.0f };
    // forward is not the distance: straight ahead at 10 it is 1000.
    vec3f_relative_heading(&from, 0.0f, &ahead, &distance, &forward, &side);
    EXPECT_FLOAT_EQ(distance, 10.0f);
    EXPECT_FLOAT_EQ(forward, 1000.0f);
    EXPECT_NEAR(side, 0.0f, 1e-6f);

    // Behind, the side is pushed out to a whole -1 or 1.
    Vec3f behindPlusZ = { -10.0f, 0.0f, 0.1f };
    vec3f_relative_heading(&from, 0.0f, &behindPlusZ, &distance, &forward, &side);
    EXPECT_LT(forward, 0.0f);
    // The true sideways part is about -0.01. Pushed out to -1, it asks for a full turn towards a
    // target that is almost straight behind.
    EXPECT_EQ(side, -1.0f);
    Vec3f behindMinusZ = { -10.0f, 0.0f, -0.1f };
    vec3f_relative_heading(&from, 0.0f, &behindMinusZ, &distance, &forward, &side);
    EXPECT_EQ(side, 1.0f);
    Vec3f aheadPlusZ = { 10.0f, 0.0f, 10.0f };
    vec3f_relative_heading(&from, 0.0f, &aheadPlusZ, &distance, &forward, &side);
    // At 45 degrees ahead the side is a plain sine, negative towards +z.
    EXPECT_NEAR(side, -0.70710678f, 1e-6f);
}

TEST_F(VectorTest, SteeringComponents) {
    Vec3f out = { 1.0f, 1.0f, 1.0f };
    // Height is ignored, so this has no horizontal direction and the old 1s in out are replaced by
    // zeros.
    Vec3f none = { 0.0f, 5.0f, 0.0f };
    vec3f_steer_components(0.0f, &none, &out, 1.0f);
    ExpectNear(out, { 0.0f, 0.0f, 0.0f }, 0.0f);

    // Half a unit along +x (yaw 90): g = asin(0.5) = 29.997.
    Vec3f dir = { 0.5f, 0.0f, 0.0f };
    // The four calls fit x = g * cos(yaw - 90) and z = g * sin(yaw - 90), where 90 is the yaw of
    // dir: at 180 the difference is 90, so all of g goes to z.
    vec3f_steer_components(90.0f, &dir, &out, 1.0f);
    ExpectNear(out, { 29.997f, 0.0f, 0.0f }, 1e-3f);
    vec3f_steer_components(180.0f, &dir, &out, 1.0f);
    ExpectNear(out, { 0.0f, 0.0f, 29.997f }, 1e-3f);
    vec3f_steer_components(0.0f, &dir, &out, 1.0f);
    ExpectNear(out, { 0.0f, 0.0f, -29.997f }, 1e-3f);
    vec3f_steer_components(270.0f, &dir, &out, 1.0f);
    ExpectNear(out, { -29.997f, 0.0f, 0.0f }, 1e-3f);
}

TEST_F(VectorTest, IntegerConversionsTruncate) {
    // The fraction is dropped towards 0, so -2.9 becomes -2 and not -3. 40000 does not fit in 16
    // bits and wraps to 40000 - 65536 = -25536.
    Vec3f v = { 2.9f, -2.9f, 40000.0f };
    Vec3s s;
    vec3s_from_vec3f(&s, &v);
    EXPECT_EQ(s.x, 2);
    EXPECT_EQ(s.y, -2);
    EXPECT_EQ(s.z, -25536);
    Vec3i i;
    vec3i_from_vec3f(&i, &v);
    EXPECT_EQ(i.z, 40000);
    // C++ leaves the conversion of an out-of-range float or NaN to an integer undefined, so the
    // helper must settle these itself: it stops at the int32_t limits and turns NaN into 0.
    Vec3f huge = { 1.0e12f, -1.0e12f, NAN };
    vec3i_from_vec3f(&i, &huge);
    EXPECT_EQ(i.x, INT32_MAX);
    EXPECT_EQ(i.y, INT32_MIN);
    EXPECT_EQ(i.z, 0);
    Vec3f back;
    vec3f_from_vec3s(&back, &s);
    ExpectNear(back, { 2.0f, -2.0f, -25536.0f }, 0.0f);
}

TEST_F(VectorTest, ArithmeticHelpers) {
    Vec3f a = { -1.0f, 2.0f, -3.0f };
    Vec3f b = { 4.0f, -5.0f, 6.0f };
    Vec3f out;
    // The sum of the magnitudes goes back into a, and the lerp below reads it from there.
    vec3f_abs_add(&a, &b);
    ExpectNear(a, { 5.0f, 7.0f, 9.0f }, 0.0f);
    vec3f_lerp(&out, &a, &b, 0.5f);
    ExpectNear(out, { 4.5f, 1.0f, 7.5f }, 0.0f);
    Vec3f n = { 0.0f, 1.0f, 0.0f };
    Vec3f down = { 1.0f, -2.0f, 3.0f };
    // d - 2(d.n)n with d.n = -2 adds 4 to y and leaves x and z alone.
    vec3f_reflect(&out, &down, &n);
    ExpectNear(out, { 1.0f, 2.0f, 3.0f }, 0.0f);
    EXPECT_TRUE(vec3f_is_nonzero(&out));
    vec3f_clear(&out);
    EXPECT_TRUE(vec3f_is_zero(&out));
}

} // namespace

}  // namespace vector_test

/*
 * Checks the angle helpers, which work in degrees: arcsine and arccosine from tables, wrapping and
 * differences, and the yaw, pitch and tilt of directions. The arcsine answers whole table steps,
 * and the direction helpers show the same error, so expected values such as 29.997 for 30 and the
 * tolerance of 0.01 come from that step and not from loose testing. The fixture fills the arcsine
 * table before each test, as the lookups need it.
 */
#include "core1/math_trig.h"

#include <gtest/gtest.h>

#include <math.h>

namespace angle_test {

namespace {

// One step of the arcsine table.
constexpr float kAsinStep = 0.009f;

class AngleTest : public testing::Test {
  protected:
    void SetUp() override { math_asin_table_init(); }
};

struct ScalarCase {
    float in;
    float out;
};

TEST_F(AngleTest, ArcsineSearchesTheTableInSteps) {
    // 0.5 answers 3333 steps, 3333 * 0.009 = 29.997, the step below the true 30; 45 and 90 are
    // whole steps, 5000 and 10000. The sign is dropped, so -0.5 gives the same answer as 0.5 and
    // callers have to restore it.
    const ScalarCase cases[] = {
        { 1.0f, 90.0f },
        { 0.5f, 29.997f },
        { -0.5f, 29.997f },
        // Never 0: the search stops one step above it.
        { 0.0f, kAsinStep },
        // 1.0001 * 65535 wraps around 16 bits to 5.
        { 1.0001f, kAsinStep },
        { 0.70710678f, 45.0f },
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(math_asin_deg(c.in), c.out, 1e-4f) << c.in;
    }
}

TEST_F(AngleTest, ArcsineAnswersWholeTableSteps) {
    for (float x = 0.05f; x < 1.0f; x += 0.0731f) {
        // Dividing by the step must give a whole number, which shows that nothing is interpolated.
        // The bound of 0.02 against the true arcsine is a little over two steps.
        float steps = math_asin_deg(x) / kAsinStep;
        EXPECT_NEAR(steps, roundf(steps), 1e-3f) << x;
        EXPECT_NEAR(math_asin_deg(x), asinf(x) * 180.0f / 3.14159265f, 0.02f) << x;
    }
}

TEST_F(AngleTest, ArcsineOfHugeOrMissingValuesStaysInRange) {
    // No exact answer is expected for these, only one within the table, from one step up to 90.
    // The small slack allows for float rounding of the step.
    for (float x : { 1.0e30f, INFINITY, NAN }) {
        float a = math_asin_deg(x);
        EXPECT_GE(a, kAsinStep - 1e-6f) << x;
        EXPECT_LE(a, 90.0f) << x;
    }
}

TEST_F(AngleTest, ArccosineInterpolatesTheCosineTable) {
    // Unlike the arcsine, this keeps the sign (-0.5 gives 120) and comes within 1e-4 of the true
    // angle, as it interpolates between entries.
    const ScalarCase cases[] = {
        { 1.0f, 0.0f },
        { 0.5f, 60.0f },
        { -0.5f, 120.0f },
        { -1.0f, 180.0f },
        // Exactly 0 answers 0, not 90; a hair above it answers nearly 90.
        { 0.0f, 0.0f },
        { 0.0000001f, 89.99999f },
        { 0.866025f, 30.0f },
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(math_acos_deg(c.in), c.out, 1e-4f) << c.in;
    }
}

TEST_F(AngleTest, WrapsIntoOneTurn) {
    // The range is 0 up to but not including 360: 720 comes back as 0. Several turns are taken off
    // at once: -725 + 3 * 360 = 355.
    const ScalarCase cases[] = {
        { -90.0f, 270.0f }, { 720.0f, 0.0f },    { -360.0f, 0.0f },   { 359.5f, 359.5f },
        { 0.0f, 0.0f },     { 370.25f, 10.25f }, { -725.0f, 355.0f },
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(math_angle_wrap_360(c.in), c.out, 1e-4f) << c.in;
    }
}

TEST_F(AngleTest, DifferenceLiesInTheHalfOpenHalfTurn) {
    struct Case {
        float a, b, diff;
    };
    // The result is a - b brought into (-180, 180]: 10 - 350 = -340 becomes 20. Exactly half a
    // turn comes out as +180 from either side, so 0 - 180 gives 180, not -180.
    const Case cases[] = {
        { 10.0f, 350.0f, 20.0f }, { 350.0f, 10.0f, -20.0f }, { 180.0f, 0.0f, 180.0f },
        { 0.0f, 180.0f, 180.0f }, { 720.0f, 0.0f, 0.0f },    { -540.0f, 0.0f, 180.0f },
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(math_angle_diff(c.a, c.b), c.diff, 1e-4f) << c.a << " - " << c.b;
    }
}

TEST_F(AngleTest, DifferenceOfEndlessAnglesReturns) {
    // A float this large no longer changes by 360; the difference must still end.
    float d = math_angle_diff(3.0e20f, 0.0f);
    EXPECT_GT(d, -180.0f);
    EXPECT_LE(d, 180.0f);
    // Infinity has no place in a turn, so the answer is NaN, which fails every range comparison.
    EXPECT_TRUE(isnan(math_angle_diff(INFINITY, 0.0f)));
}

TEST_F(AngleTest, WrapsAngleTriples) {
    // A positive angle loses its fraction, 45.7 to 45, while -90.5 keeps its half: -90.5 + 360 =
    // 269.5. math_angle_wrap_360 keeps fractions, so the two are not interchangeable.
    Vec3f v = { 45.7f, -90.5f, 360.0f };
    vec3f_wrap_angles_360(&v);
    EXPECT_FLOAT_EQ(v.x, 45.0f);
    EXPECT_FLOAT_EQ(v.y, 269.5f);
    EXPECT_FLOAT_EQ(v.z, 0.0f);
}

TEST_F(AngleTest, YawOfHorizontalDirections) {
    struct Case {
        float x, z, yaw;
    };
    // Yaw is 0 along +z and grows towards +x, and the arguments are x, then z.
    const Case cases[] = {
        { 1.0f, 0.0f, 90.0f }, { 0.0f, -1.0f, 180.0f }, { -1.0f, 0.0f, 270.0f },  { 0.0f, 1.0f, 0.0f },
        { 1.0f, 1.0f, 45.0f }, { 1.0f, -1.0f, 135.0f }, { -1.0f, -1.0f, 225.0f }, { -1.0f, 1.0f, 315.0f },
    };
    for (const auto& c : cases) {
        // Axis directions land one arcsine step off, as the table never answers 0.
        EXPECT_NEAR(vec2f_yaw(c.x, c.z), c.yaw, 0.01f) << c.x << ", " << c.z;
    }
    EXPECT_NEAR(vec2f_yaw_between(5.0f, 5.0f, 6.0f, 5.0f), 90.0f, 1e-4f);
    Vec3f a = { 1.0f, 7.0f, 1.0f };
    Vec3f b = { 1.0f, -3.0f, -4.0f };
    EXPECT_NEAR(vec3f_yaw_to(&a, &b), 180.0f, 0.01f);
}

TEST_F(AngleTest, YawBetweenNeedsSomeHorizontalDistance) {
    Vec3f a = { 0.0f, 0.0f, 0.0f };
    // The horizontal distance is 0.005 (a 3-4-5 triangle); the height of 50 does not count. The
    // yaw is still written, as 0, when the answer is false.
    Vec3f close = { 0.003f, 50.0f, 0.004f };
    float yaw = 123.0f;
    EXPECT_FALSE(vec3f_yaw_between(&a, &close, &yaw));
    EXPECT_EQ(yaw, 0.0f);

    Vec3f west = { -2.0f, 0.0f, 0.0f };
    EXPECT_TRUE(vec3f_yaw_between(&a, &west, &yaw));
    EXPECT_NEAR(yaw, 270.0f, 1e-4f);
    Vec3f southEast = { 3.0f, 0.0f, -3.0f };
    EXPECT_TRUE(vec3f_yaw_of(&southEast, &yaw));
    EXPECT_NEAR(yaw, 135.0f, 0.01f);
}

TEST_F(AngleTest, YawAndTiltOfADirection) {
    // The odd start values show what is written: x is set and y keeps its 6.
    Vec3f tilt = { 5.0f, 6.0f, 7.0f };
    float yaw;
    Vec3f up = { 0.0f, 1.0f, 0.0f };
    EXPECT_FALSE(vec3f_yaw_and_tilt(&up, &yaw, &tilt));
    EXPECT_EQ(yaw, 0.0f);
    EXPECT_EQ(tilt.x, 0.0f);
    EXPECT_EQ(tilt.y, 6.0f);

    // The vector is not normalized: its horizontal length of 0.5 goes into the arcsine as it is,
    // giving 29.997 for a flat direction. A true tilt needs a unit vector.
    Vec3f flat = { 0.5f, 0.0f, 0.0f };
    EXPECT_TRUE(vec3f_yaw_and_tilt(&flat, &yaw, &tilt));
    EXPECT_NEAR(yaw, 90.0f, 1e-4f);
    EXPECT_NEAR(tilt.x, 29.997f, 1e-4f);
}

TEST_F(AngleTest, PitchBelowTheHorizonWrapsAboveIt) {
    float pitch;
    float yaw;
    vec3f_angles_between(0.0f, 0.0f, 0.0f, 0.0f, -1.0f, 1.0f, &pitch, &yaw);
    EXPECT_NEAR(pitch, 315.0f, 0.01f);
    EXPECT_NEAR(yaw, 0.0f, 0.01f);
    vec3f_angles_between(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, &pitch, &yaw);
    EXPECT_NEAR(pitch, 45.0f, 0.01f);
    EXPECT_NEAR(yaw, 90.0f, 1e-4f);
    // Straight up: no yaw, and no pitch at all for coincident points.
    vec3f_angles_between(0.0f, 0.0f, 0.0f, 0.0f, 5.0f, 0.0f, &pitch, &yaw);
    EXPECT_EQ(yaw, 0.0f);
    EXPECT_NEAR(pitch, 90.0f, 1e-4f);
    vec3f_angles_between(1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, &pitch, &yaw);
    EXPECT_EQ(pitch, 0.0f);
    EXPECT_EQ(yaw, 0.0f);
}

TEST_F(AngleTest, SineBetweenTwoDirections) {
    // The sign follows the turn from the first direction to the second: yaw 0 to yaw 90 gives 1,
    // the reverse -1. A zero vector gives 0 instead of a division by its length.
    EXPECT_NEAR(vec2f_sin_between(0.0f, 1.0f, 1.0f, 0.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(vec2f_sin_between(1.0f, 0.0f, 0.0f, 1.0f), -1.0f, 1e-6f);
    EXPECT_EQ(vec2f_sin_between(0.0f, 0.0f, 1.0f, 0.0f), 0.0f);
    EXPECT_NEAR(math_sin_deg(30.0f), 0.5f, 1e-6f);
}

} // namespace

}  // namespace angle_test

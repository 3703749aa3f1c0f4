/*
 * Checks the scalar helpers against worked values: remapping between ranges, easing curves,
 * clamps, remainders and a countdown timer. The remaps turn x into a position within a source
 * range and apply it to a target range, and the eased form passes that position through a curve
 * given as a function pointer. Results that merely select or clamp an input are compared exactly,
 * while computed ones are mostly given a tolerance.
 */
#include "core1/math_scalar.h"

#include <gtest/gtest.h>

#include <math.h>

namespace scalar_test {

namespace {

TEST(ScalarTest, RemapsBetweenRanges) {
    struct Case {
        float x, x0, x1, y0, y1;
        float remap, clamped, signedRemap;
    };
    // At x = 20 the plain remap runs on to 100 + 2 * 100 = 300, while the other two stop at 200.
    // At -5 the signed form maps the magnitude, 5 to 150, and puts the sign back.
    const Case cases[] = {
        { 5.0f, 0.0f, 10.0f, 100.0f, 200.0f, 150.0f, 150.0f, 150.0f },
        { 20.0f, 0.0f, 10.0f, 100.0f, 200.0f, 300.0f, 200.0f, 200.0f },
        { -5.0f, 0.0f, 10.0f, 100.0f, 200.0f, 50.0f, 100.0f, -150.0f },
        // A falling target range clamps between its ends all the same.
        { 20.0f, 0.0f, 10.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f },
        // An empty source range answers the end of the target range.
        { 3.0f, 4.0f, 4.0f, 1.0f, 7.0f, 7.0f, 7.0f, 7.0f },
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(math_remap(c.x, c.x0, c.x1, c.y0, c.y1), c.remap) << c.x;
        EXPECT_FLOAT_EQ(math_remap_clamped(c.x, c.x0, c.x1, c.y0, c.y1), c.clamped) << c.x;
        EXPECT_FLOAT_EQ(math_remap_signed(c.x, c.x0, c.x1, c.y0, c.y1), c.signedRemap) << c.x;
    }
}

TEST(ScalarTest, EasedRemapFollowsTheCurve) {
    // Half way along the source range the curve gives sin(pi / 4), so the result is 70.71 and not
    // 50.
    EXPECT_FLOAT_EQ(math_remap_eased(5.0f, 0.0f, 10.0f, 0.0f, 100.0f, ease_sine_out),
                    100.0f * sinf(0.5f * 1.570796327f));
    // The position is held at 0 before the curve sees it; unclamped, the sine would give about
    // -70.7.
    EXPECT_FLOAT_EQ(math_remap_eased(-5.0f, 0.0f, 10.0f, 0.0f, 100.0f, ease_sine_out), 0.0f);
    EXPECT_FLOAT_EQ(math_remap_eased(1.0f, 2.0f, 2.0f, 0.0f, 100.0f, ease_sine_out), 100.0f);
    EXPECT_NEAR(math_remap_sine_eased(5.0f, 0.0f, 10.0f, 0.0f, 100.0f), 50.0f, 1e-4f);
}

TEST(ScalarTest, EasingCurvesRunFromZeroToOne) {
    EaseFunc curves[] = { ease_sine_in_out, ease_sine_in_out_twice, ease_sine_out };
    for (EaseFunc ease : curves) {
        EXPECT_NEAR(ease(0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(ease(1.0f), 1.0f, 1e-6f);
    }
    EXPECT_NEAR(ease_sine_in_out(0.5f), 0.5f, 1e-6f);
    // (1 - cos(pi / 4)) / 2, about 0.146.
    EXPECT_NEAR(ease_sine_in_out(0.25f), (1.0f - sqrtf(0.5f)) / 2.0f, 1e-6f);
    EXPECT_LT(ease_sine_in_out_twice(0.25f), ease_sine_in_out(0.25f));

    // The two edges come first and the value last.
    EXPECT_EQ(ease_smoothstep(1.0f, 3.0f, 0.5f), 0.0f);
    EXPECT_EQ(ease_smoothstep(1.0f, 3.0f, 3.0f), 1.0f);
    EXPECT_FLOAT_EQ(ease_smoothstep(1.0f, 3.0f, 2.0f), 0.5f);
    // With t = 1 / 4, 3t^2 - 2t^3 is 0.1875 - 0.03125.
    EXPECT_FLOAT_EQ(ease_smoothstep(0.0f, 4.0f, 1.0f), 0.15625f);
}

TEST(ScalarTest, ClampsAndFractions) {
    EXPECT_EQ(math_clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(math_clamp(-5.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(math_clamp_symmetric(-5.0f, 2.0f), -2.0f);
    EXPECT_EQ(math_clamp_symmetric(1.5f, 2.0f), 1.5f);
    EXPECT_FLOAT_EQ(math_fmod(7.5f, 2.0f), 1.5f);
    // The remainder takes the sign of the dividend: -7.5 + 3 * 2 = -1.5.
    EXPECT_FLOAT_EQ(math_fmod(-7.5f, 2.0f), -1.5f);
    EXPECT_FLOAT_EQ(math_frac_of_ratio(7.0f, 2.0f), 0.5f);
    EXPECT_NEAR(math_sin_cycle(1.0f, 4.0f), 1.0f, 1e-6f);
    // 5 in a period of 4 is one and a quarter cycles, the same phase as 1.
    EXPECT_NEAR(math_sin_cycle(5.0f, 4.0f), 1.0f, 1e-6f);
    // The fraction is the first argument: 4 + 0.25 * (8 - 4).
    EXPECT_FLOAT_EQ(math_lerp(0.25f, 4.0f, 8.0f), 5.0f);
    EXPECT_EQ(math_min_int(-3, 2), -3);
    EXPECT_EQ(math_fmaxf(-3.0f, 2.0f), 2.0f);
    EXPECT_EQ(math_fminf(-3.0f, 2.0f), -3.0f);
    EXPECT_EQ(math_fabsf(-3.0f), 3.0f);
    EXPECT_EQ(math_sqrtf(9.0f), 3.0f);
    EXPECT_TRUE(isnan(math_sqrtf(-1.0f)));
}

TEST(ScalarTest, CountdownStepReportsTheStepThatEndsIt) {
    float timer = 1.0f;
    // The third step would reach -0.2, so the timer is held at 0 and true is returned. The fourth
    // starts at 0 and returns false, so the end is reported once.
    const bool expected[] = { false, false, true, false };
    const float remaining[] = { 0.6f, 0.2f, 0.0f, 0.0f };
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(timer_countdown_step(&timer, 0.4f), expected[i]) << i;
        EXPECT_NEAR(timer, remaining[i], 1e-6f) << i;
    }
    float exact = 0.5f;
    // Landing on 0 exactly counts as ending, without having to pass below it.
    EXPECT_TRUE(timer_countdown_step(&exact, 0.5f));
    EXPECT_EQ(exact, 0.0f);
}

} // namespace

}  // namespace scalar_test

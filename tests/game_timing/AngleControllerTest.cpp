/*
 * Drives the heading, pitch and roll controllers frame by frame and checks how far each turns
 * toward its target. The controllers keep their state in globals, so the fixture resets them and
 * fixes the frame at one sixtieth of a second before each test. Behaviour they share is tested
 * through a table of function objects, while the heading's modes and turn times are tested by
 * direct calls. Expected angles follow from the difference to the target, the ease, the maximum
 * rate and the frame time.
 */
#include "core2/state/frametime.h"
#include "core2/util/heading.h"
#include "core2/util/pitchctl.h"
#include "core2/util/rollctl.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace angle_controller_test {

namespace {

// One of the three controllers through its own operations.
struct Controller {
    const char* name;
    std::function<void()> reset;
    std::function<float()> current;
    std::function<void(float)> setTarget;
    std::function<void()> snap;
    // Takes the maximum rate in degrees a second first, then the ease.
    std::function<void(float, float)> rates;
    std::function<void()> update;
};

// The order matters: the starting-rates test picks the controllers by index. The table is static,
// so references to its entries stay valid.
const std::vector<Controller>& Controllers() {
    static const std::vector<Controller> controllers = {
        { "heading", heading_reset, heading_current, heading_set_target, heading_snap_to_target, heading_rates_set,
          [] {
              // heading_update turns according to the mode, so the mode that obeys
              // heading_rates_set is chosen before each update; otherwise rates set through the
              // table would not count.
              heading_mode_set(HEADING_MODE_EASED_OWN_RATES);
              heading_update();
          } },
        { "pitch", pitchctl_reset, pitchctl_current, pitchctl_set_target, pitchctl_snap_to_target, pitchctl_rates_set,
          pitchctl_update },
        { "roll", rollctl_reset, rollctl_current, rollctl_set_target, rollctl_snap_to_target, rollctl_rates_set,
          rollctl_update },
    };
    return controllers;
}

// Puts the controller at current, aiming at target.
void Place(const Controller& c, float current, float target) {
    // The table has no operation that sets the current angle, so the start is set as a target and
    // snapped to before the real target is given.
    c.setTarget(current);
    c.snap();
    c.setTarget(target);
}

class AngleControllerTest : public testing::Test {
  protected:
    void SetUp() override {
        frametime_reset();
        frametime_set_retraces(1);
        for (const Controller& c : Controllers()) {
            c.reset();
        }
    }
};

TEST_F(AngleControllerTest, TargetsAreWrappedIntoOneTurn) {
    const float angles[][2] = { { -90.0f, 270.0f }, { 720.0f, 0.0f }, { 365.0f, 5.0f }, { 359.5f, 359.5f } };
    for (const auto& [angle, wrapped] : angles) {
        heading_set_target(angle);
        pitchctl_set_target(angle);
        rollctl_set_target(angle);
        EXPECT_FLOAT_EQ(heading_target(), wrapped) << angle;
        EXPECT_FLOAT_EQ(pitchctl_target(), wrapped) << angle;
        // Roll's wrapped target is read through its current angle after a snap, which takes it
        // over unchanged.
        rollctl_snap_to_target();
        EXPECT_FLOAT_EQ(rollctl_current(), wrapped) << angle;
        heading_set_current(angle);
        EXPECT_FLOAT_EQ(heading_current(), wrapped) << angle;
    }
}

TEST_F(AngleControllerTest, EachControllerStartsWithItsOwnRates) {
    // A 90-degree turn in one sixtieth: difference × ease × dt, at most the rate × dt
    // (700 and 500 degrees a second leave these steps alone; see the heading below).
    struct Case {
        const Controller& controller;
        float step;
    };
    // The steps are 11.25, 1.2 and 11.25 degrees. The heading's is just under its limit of 700 /
    // 60, about 11.67, so a larger turn here would measure the limit instead of the ease.
    const Case cases[] = {
        { Controllers()[0], 90.0f * 7.5f / 60 },
        { Controllers()[1], 90.0f * 0.8f / 60 },
        { Controllers()[2], 90.0f * 7.5f / 60 },
    };
    for (const Case& c : cases) {
        Place(c.controller, 0.0f, 90.0f);
        c.controller.update();
        EXPECT_NEAR(c.controller.current(), c.step, 1e-4) << c.controller.name;
    }
}

TEST_F(AngleControllerTest, TurnsTheShorterWayAcrossZero) {
    for (const Controller& c : Controllers()) {
        // The way up through 360 is 20 degrees and the way down 340, so the first step has to
        // raise the angle.
        Place(c, 350.0f, 10.0f);
        c.update();
        EXPECT_GT(c.current(), 350.0f) << c.name;
        float previous = 350.0f;
        // With steps of at least a tenth of a degree, 20 degrees need about 200 updates, so 600
        // leave ample room and still end the loop if the target is never met. The exact comparison
        // works because the last step lands on the target itself.
        for (int32_t i = 0; i < 600 && c.current() != 10.0f; i++) {
            c.update();
            // Upward through 360: never back below where it was, except by wrapping.
            EXPECT_TRUE(c.current() > previous || c.current() < 10.0f) << c.name << " " << c.current();
            previous = c.current();
        }
        EXPECT_EQ(c.current(), 10.0f) << c.name;

        Place(c, 10.0f, 350.0f);
        c.update();
        EXPECT_LT(c.current(), 10.0f) << c.name;
        for (int32_t i = 0; i < 600 && c.current() != 350.0f; i++) {
            c.update();
        }
        EXPECT_EQ(c.current(), 350.0f) << c.name;
    }
}

TEST_F(AngleControllerTest, SmallDifferencesCloseAtOnceAndNoDifferenceStays) {
    for (const Controller& c : Controllers()) {
        Place(c, 100.0f, 100.0f);
        c.update();
        EXPECT_EQ(c.current(), 100.0f) << c.name;
        // A gap of 0.05 is less than the shortest step of 0.1, so the controller takes the
        // target's value instead of overshooting it.
        Place(c, 100.0f, 100.05f);
        c.update();
        EXPECT_EQ(c.current(), 100.05f) << c.name;
        // Across zero the gap is only 0.04 degrees, so the closing rule has to use the wrapped
        // difference and not the plain 359.96.
        Place(c, 0.02f, 359.98f);
        c.update();
        EXPECT_EQ(c.current(), 359.98f) << c.name;
    }
}

TEST_F(AngleControllerTest, AStepIsNeverShorterThanATenthOfADegree) {
    // 1 degree at ease 0.8 would be 0.013 a frame; a limit of 0.05 a frame loses to the tenth too.
    const float rates[][2] = { { 500.0f, 0.8f }, { 3.0f, 7.5f } };
    for (const Controller& c : Controllers()) {
        for (const auto& [maxRate, ease] : rates) {
            c.rates(maxRate, ease);
            Place(c, 50.0f, 51.0f);
            c.update();
            EXPECT_NEAR(c.current(), 50.1f, 1e-4) << c.name << " " << maxRate;
            Place(c, 50.0f, 49.0f);
            c.update();
            EXPECT_NEAR(c.current(), 49.9f, 1e-4) << c.name << " " << maxRate;
        }
    }
}

TEST_F(AngleControllerTest, TheMaximumRateBoundsTheStep) {
    // Easing alone would give 170 × 7.5 / 60 = 21.25 degrees, well above the limit.
    heading_set_target(170.0f);
    heading_update();
    EXPECT_NEAR(heading_current(), 700.0f / 60, 1e-4);
    pitchctl_rates_set(30.0f, 0.8f);
    // Easing would give 180 × 0.8 / 60 = 2.4 degrees, cut to 30 / 60 = 0.5. At exactly half a turn
    // both ways are equally long, and the expected angle shows that pitch goes upward.
    pitchctl_set_target(180.0f);
    pitchctl_update();
    EXPECT_NEAR(pitchctl_current(), 0.5f, 1e-4);
}

TEST_F(AngleControllerTest, TheHeadingModeChoosesHowItTurns) {
    struct Case {
        int32_t mode;
        float after;
    };
    // From 0 toward 90 with own rates of 120 degrees per second and ease 1.
    const Case cases[] = {
        { HEADING_MODE_EASED, 90.0f * 7.5f / 60 },
        { HEADING_MODE_CONSTANT, 6.0f },
        { HEADING_MODE_EASED_OWN_RATES, 1.5f },
        { 0, 0.0f },
        { 4, 0.0f },
    };
    for (const Case& c : cases) {
        // Clears the angle reached by the previous case, so each one starts from 0.
        heading_reset();
        heading_rates_set(120.0f, 1.0f);
        heading_set_target(90.0f);
        heading_mode_set(c.mode);
        heading_update();
        EXPECT_NEAR(heading_current(), c.after, 1e-4) << c.mode;
    }
}

TEST_F(AngleControllerTest, AConstantTurnMovesSixDegreesAFrameAndStopsOnTheTarget) {
    heading_set_target(30.0f);
    heading_mode_set(HEADING_MODE_CONSTANT);
    std::vector<float> angles;
    for (int32_t i = 0; i < 7; i++) {
        heading_update();
        angles.push_back(heading_current());
    }
    const std::vector<float> expected = { 6, 12, 18, 24, 30, 30, 30 };
    for (size_t i = 0; i < expected.size(); i++) {
        EXPECT_NEAR(angles[i], expected[i], 1e-4) << i;
    }
    EXPECT_EQ(heading_current(), 30.0f);

    // The mode outlasts a change of target. From 30 to 357 the shorter way is 33 degrees down
    // through zero, so one frame gives 24.
    heading_set_target(357.0f);
    heading_update();
    EXPECT_NEAR(heading_current(), 24.0f, 1e-4);
}

TEST_F(AngleControllerTest, TheTurnTimeSetsTheSpeedThatTakesThatLong) {
    struct Case {
        float current;
        float target;
        float seconds;
        float speed;
    };
    // The speed is the shorter difference divided by the time: 350 to 80 is 90 degrees, in half a
    // second 180 a second. No difference gives speed 0.
    const Case cases[] = { { 0, 90, 0.5f, 180 }, { 350, 80, 0.5f, 180 }, { 80, 350, 2.0f, 45 }, { 10, 10, 1, 0 } };
    for (const Case& c : cases) {
        heading_set_current(c.current);
        heading_set_target(c.target);
        EXPECT_FLOAT_EQ(heading_set_turn_time(c.seconds), c.speed) << c.current << "->" << c.target;
    }
    heading_set_current(0);
    heading_set_target(90);
    // The current angle and the target must be in place first, because the speed is worked out
    // from them here. The constant mode then uses it: 180 / 60 = 3 degrees a frame.
    heading_set_turn_time(0.5f);
    heading_mode_set(HEADING_MODE_CONSTANT);
    heading_update();
    EXPECT_NEAR(heading_current(), 3.0f, 1e-4);
}

TEST_F(AngleControllerTest, AnEasedTurnWithExplicitRatesLeavesTheStoredOnes) {
    heading_set_target(90.0f);
    // Turns at once, without heading_update: the eased step of 1.5 degrees is cut to 60 / 60 = 1.
    heading_turn_eased(60.0f, 1.0f);
    EXPECT_NEAR(heading_current(), 1.0f, 1e-4);
    heading_mode_set(HEADING_MODE_EASED_OWN_RATES);
    heading_update();
    // The remaining 89 degrees are eased at the starting rate of 7.5, not at the 1 passed above,
    // which adds 11.125.
    EXPECT_NEAR(heading_current(), 1.0f + 89.0f * 7.5f / 60, 1e-3);
}

} // namespace

}  // namespace angle_controller_test

// The player's input records: buttons with their requests and the stick's magnitude,
// angle and zone; and the facing the stick steers.
#include "core2/zv/playerinput.h"
#include "core1/math_trig.h"
#include "core2/state/frametime.h"
#include "core2/util/heading.h"
#include "core2/zv/facing.h"
#include "core2/zv/player.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace player_input_test {

namespace {

// Tests set the stick or the A count, then call Frame() to bring the records up to date; setting
// an input alone changes no record.
class PlayerInputTest : public testing::Test {
  protected:
    void SetUp() override {
        math_asin_table_init();
        frametime_reset();
        frametime_set_step(1.0f / 30.0f);
        player_buttons_reset();
        player_stick_reset();
        player_button_mask_reset();
        player_facing_reset();
        Stick(0.0f, 0.0f);
        HoldA(0);
    }

    // The value stays in place until it is set again, so successive frames read the same stick.
    void Stick(float x, float y) { qztest::Seams().stick = std::array<float, 2> { x, y }; }
    // The value is the count of frames A has been held, 0 meaning released. It does not advance by
    // itself: a test that holds A over two frames passes 1, then 2.
    void HoldA(int32_t frames) { qztest::Seams().faceButtons = std::array<int32_t, 6> { frames, 0, 0, 0, 0, 0 }; }
    void Frame() {
        player_buttons_update();
        player_stick_update();
        player_button_lockout_step();
    }
};

// With both axes at -0.5 the magnitude is the root of 0.5, about 0.7071, and the angle, counted
// from +x towards +y, is 180 + 45 = 225.
TEST_F(PlayerInputTest, TheStickGivesMagnitudeAngleZoneAndFraction) {
    Stick(-0.5f, -0.5f);
    Frame();
    EXPECT_NEAR(player_stick_magnitude_get(), 0.7071f, 1e-4f);
    EXPECT_NEAR(player_stick_angle_get(), 225.0f, 0.01f);
    EXPECT_EQ(player_stick_zone_get(), 3);
    EXPECT_NEAR(player_stick_zone_fraction_get(), 0.828f, 1e-3f);
}

// The stick (-0.3, 0.4) points 53.13 degrees above the negative x axis, hence 180 - 53.13 =
// 126.87. After centring, the comparison is exact, because the old angle has to be kept and not
// worked out again.
TEST_F(PlayerInputTest, ACentredStickKeepsTheAngleInZoneZero) {
    Stick(-0.3f, 0.4f);
    Frame();
    const float angle = player_stick_angle_get();
    EXPECT_NEAR(angle, 180.0f - 53.13f, 0.05f);
    Stick(0.0f, 0.0f);
    Frame();
    EXPECT_EQ(player_stick_angle_get(), angle);
    EXPECT_EQ(player_stick_zone_get(), 0);
    EXPECT_EQ(player_stick_zone_fraction_get(), 0.0f);
}

// At (1, 1) the raw length of 1.414 is capped at 1.0, which still lies above the last threshold
// once that is lowered to 0.8. No zone covers it, so zone 3 from the frame before stays.
TEST_F(PlayerInputTest, AMagnitudeAboveALoweredLastThresholdKeepsTheZone) {
    Stick(0.6f, 0.0f);
    Frame();
    ASSERT_EQ(player_stick_zone_get(), 3);
    player_stick_threshold_set(4, 0.8f);
    Stick(1.0f, 1.0f);
    Frame();
    EXPECT_EQ(player_stick_magnitude_get(), 1.0f);
    EXPECT_EQ(player_stick_zone_get(), 3);
}

TEST_F(PlayerInputTest, ASuppressedStickReadsCentred) {
    player_stick_suppress_set(1);
    Stick(1.0f, 0.0f);
    Frame();
    EXPECT_EQ(player_stick_magnitude_get(), 0.0f);
}

// The state follows the held count while a press is true at count 1 only. The release has a count
// of its own, 2 after two frames without the button.
TEST_F(PlayerInputTest, AHeldButtonIsPressedOnlyOnItsFirstFrameAndCountsFramesUp) {
    HoldA(1);
    Frame();
    EXPECT_TRUE(player_button_pressed(PLAYER_BUTTON_A));
    HoldA(2);
    Frame();
    EXPECT_FALSE(player_button_pressed(PLAYER_BUTTON_A));
    EXPECT_EQ(player_button_state(PLAYER_BUTTON_A), 2);
    HoldA(0);
    Frame();
    Frame();
    EXPECT_EQ(player_button_released(PLAYER_BUTTON_A), 2);
}

// The first test answers false, yet the update after it already blanks A, so asking is also what
// places the request.
TEST_F(PlayerInputTest, RequestTwoBlanksOneUpdateAndRequestOneUntilCleared) {
    HoldA(1);
    EXPECT_FALSE(player_request8_test());
    Frame();
    EXPECT_EQ(player_button_state(PLAYER_BUTTON_A), 0);
    // The requester sees, one frame later, that its request was in force.
    EXPECT_TRUE(player_request8_test());
    player_button_request_set(PLAYER_BUTTON_A, PLAYER_REQUEST_NONE);
    // The state comes straight from the pad's count: it reads 3 at once, although the update
    // before was blanked.
    HoldA(3);
    Frame();
    EXPECT_EQ(player_button_state(PLAYER_BUTTON_A), 3);

    player_button_request_set(PLAYER_BUTTON_A, PLAYER_REQUEST_HOLD);
    Frame();
    Frame();
    EXPECT_EQ(player_button_state(PLAYER_BUTTON_A), 0);
    // Setting a request returns the one it replaces, which shows that the hold outlived two
    // updates.
    EXPECT_EQ(player_button_request_set(PLAYER_BUTTON_A, PLAYER_REQUEST_NONE), PLAYER_REQUEST_HOLD);
    Frame();
    EXPECT_EQ(player_button_state(PLAYER_BUTTON_A), 3);
}

TEST_F(PlayerInputTest, TheDiveWaitsForTheLockout) {
    player_button_lockout_set(0.05f);
    Frame();
    Frame();
    EXPECT_FALSE(player_button_dive());
}

// Facing: each case sets the mode and the stick, then runs one facing update from a
// heading target of 100 (current 100).
struct FacingCase {
    int32_t mode;
    float x;
    float y;
    float threshold;
    // Expected target: the stick's world yaw plus offset, or 100 plus offset.
    bool fromStick;
    // Degrees added to the base. Mode 5 turns the stick's yaw of 90 round to 270; mode 6 moves the
    // old target by 6, from 100 to 94.
    float offset;
};

class FacingTest : public PlayerInputTest, public testing::WithParamInterface<FacingCase> {};

TEST_P(FacingTest, TheModeChoosesTheHeadingTarget) {
    const FacingCase& c = GetParam();
    heading_set_target(100.0f);
    heading_snap_to_target();
    player_move_mode_set(c.mode);
    player_facing_threshold_set(c.threshold);
    Stick(c.x, c.y);
    Frame();
    // The world yaw is read after Frame(), which brings the stick's record up to date. Adding 360
    // in the check below keeps the sum positive for fmod: 100 - 6 + 360 = 454 wraps to 94.
    const float base = c.fromStick ? player_stick_world_yaw() : 100.0f;
    player_facing_update();
    EXPECT_NEAR(heading_target(), std::fmod(base + c.offset + 360.0f, 360.0f), 0.01f);
}

// With the viewport at yaw 0, stick angle a is world yaw a + 90: (1, 0) is 90, (0, 1)
// is 180; a target of 100 with threshold 90 ignores 180 (80 off) and takes 270 (170
// off).
INSTANTIATE_TEST_SUITE_P(
    Modes, FacingTest,
    testing::Values(FacingCase { 1, 0.0f, 0.0f, 0.0f, false, 0.0f }, FacingCase { 1, 1.0f, 0.0f, 0.0f, true, 0.0f },
                    FacingCase { 5, 1.0f, 0.0f, 0.0f, true, 180.0f }, FacingCase { 6, 0.02f, 0.0f, 0.0f, false, 0.0f },
                    FacingCase { 6, -1.0f, 0.0f, 0.0f, false, -6.0f }, FacingCase { 7, 0.0f, 1.0f, 90.0f, false, 0.0f },
                    FacingCase { 7, -1.0f, 0.0f, 90.0f, true, 0.0f }));

// The stick is pushed fully over for both modes, so an unchanged target of 100 is the held mode's
// doing. For the snap it is the current heading that is checked, not the target, since it must
// arrive within one update.
TEST_F(PlayerInputTest, FacingModeFourSnapsAndModeTwoLeavesTheHeadingAlone) {
    heading_set_target(100.0f);
    heading_snap_to_target();
    Stick(1.0f, 0.0f);
    Frame();
    player_move_mode_set(FACING_MODE_HELD);
    player_facing_update();
    EXPECT_EQ(heading_target(), 100.0f);
    player_move_mode_set(FACING_MODE_STICK_SNAP);
    player_facing_update();
    EXPECT_NEAR(heading_current(), player_stick_world_yaw(), 0.01f);
}

} // namespace

}  // namespace player_input_test

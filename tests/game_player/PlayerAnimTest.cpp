// The player's animation layer: plays, sub-ranges and the duration driven by speed.
#include "core2/zv/playeranim.h"
#include "core2/anim/animctrl.h"
#include "core2/state/frametime.h"
#include "core2/zv/physics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace player_anim_test {

namespace {

// The animation layer and the motion are shared by all tests, so each test begins with both reset
// and a fixed step of 1/30 s, and frees the controller at its end. A missing controller fails the
// set-up, and the test body is then skipped.
class PlayerAnimTest : public testing::Test {
  protected:
    void SetUp() override {
        frametime_reset();
        frametime_set_step(1.0f / 30.0f);
        player_motion_reset();
        player_anim_init();
        ASSERT_NE(player_anim_controller_get(), nullptr);
    }
    void TearDown() override { player_anim_free(); }
};

struct SpeedCase {
    int32_t mode;
    Vec3f velocity;
    float duration;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in testing::Test a second
// time, next to the one in PlayerAnimTest.
class PlayerAnimSpeedTest : public PlayerAnimTest, public testing::WithParamInterface<SpeedCase> {};

// The default map runs 0..1000 units per second onto 0.1..10 s without clamping the
// speed; only the duration clamp of 0.01 to 100 s applies.
TEST_P(PlayerAnimSpeedTest, TheDurationFollowsTheSpeedThroughTheMap) {
    const SpeedCase& c = GetParam();
    player_anim_play_loop(3, 1.0f);
    player_anim_duration_mode_set(c.mode);
    player_velocity_set(&c.velocity);
    player_anim_update();
    EXPECT_NEAR(anim_controller_duration_get(player_anim_controller_get()), c.duration, 1e-3f);
}

// The map gives 0.1 + speed / 1000 x 9.9. A speed of 500 gives 5.05, 2000 gives 19.9, and 20000
// would give 198.1 but is held at 100. Mode 3 takes the size of the vertical speed, and mode 1
// keeps the duration of the play call.
INSTANTIATE_TEST_SUITE_P(Speeds, PlayerAnimSpeedTest,
                         testing::Values(SpeedCase { 2, { 300.0f, 0.0f, 400.0f }, 5.05f },
                                         SpeedCase { 2, { 0.0f, 0.0f, 2000.0f }, 19.9f },
                                         SpeedCase { 2, { 0.0f, 0.0f, 20000.0f }, 100.0f },
                                         SpeedCase { 3, { 0.0f, -500.0f, 0.0f }, 5.05f },
                                         SpeedCase { 1, { 0.0f, 0.0f, 500.0f }, 1.0f }));

TEST_F(PlayerAnimTest, TheDurationScaleAppliesInModeTwoUntilTheMapIsSetAgain) {
    player_anim_play_loop(3, 1.0f);
    player_anim_duration_mode_set(PLAYER_ANIM_DURATION_HORIZONTAL);
    const Vec3f velocity = { 500.0f, 0.0f, 0.0f };
    player_velocity_set(&velocity);
    player_anim_duration_scale_set(2.0f);
    player_anim_update();
    EXPECT_NEAR(anim_controller_duration_get(player_anim_controller_get()), 10.1f, 1e-3f);
    // These are the default map's own values, so the drop from 10.1 to 5.05 comes only from the
    // scale being switched off.
    player_anim_speed_map_set(0.0f, 1000.0f, 0.1f, 10.0f);
    EXPECT_FALSE(player_anim_duration_scale_flag_get());
    player_anim_update();
    EXPECT_NEAR(anim_controller_duration_get(player_anim_controller_get()), 5.05f, 1e-3f);
}

TEST_F(PlayerAnimTest, ASubRangeStopsALoopAtItsEndWithoutARestart) {
    player_anim_play_loop_noblend(3, 1.0f);
    // Six steps bring the one-second loop to about 0.2, before both the crossing at 0.4 and the
    // new end at 0.5.
    for (int i = 0; i < 6; i++) {
        player_anim_update();
    }
    const float before = player_anim_phase_get();
    player_anim_subrange_set(0.5f);
    EXPECT_FLOAT_EQ(player_anim_phase_get(), before);
    bool crossed = false;
    for (int i = 0; i < 30; i++) {
        player_anim_update();
        // A crossing is reported for the update that passes the phase, so it is collected over the
        // frames. Thirty updates are a whole period: an unbounded loop would be back near 0.2.
        crossed = crossed || player_anim_crossed(0.4f);
    }
    EXPECT_TRUE(crossed);
    EXPECT_TRUE(player_anim_stopped());
    EXPECT_NEAR(player_anim_phase_get(), 0.5f, 1e-3f);
}

TEST_F(PlayerAnimTest, PlaysSetIdModeAndBlend) {
    player_anim_play_once_noblend(7, 0.8f);
    AnimController* c = player_anim_controller_get();
    EXPECT_TRUE(player_anim_is(7));
    EXPECT_EQ(anim_controller_mode_get(c), ANIM_MODE_ONCE);
    EXPECT_EQ(anim_controller_blend_get(c), 0);
    player_anim_play_loop(8, 0.5f);
    EXPECT_EQ(anim_controller_mode_get(c), ANIM_MODE_LOOP);
    EXPECT_EQ(anim_controller_blend_get(c), 1);
    EXPECT_FLOAT_EQ(anim_controller_duration_get(c), 0.5f);
}

TEST_F(PlayerAnimTest, AnUnknownDurationModeFreezesTheAnimation) {
    player_anim_play_loop(3, 1.0f);
    // 5 is not a known duration mode; the update must leave the phase exactly where it was.
    player_anim_duration_mode_set(5);
    const float before = player_anim_phase_get();
    player_anim_update();
    EXPECT_EQ(player_anim_phase_get(), before);
}

TEST(PlayerAnimWave, ThreeValuesAThirdOfAPeriodApart) {
    float w[3];
    // The arguments after the array are the time, the base and the height of the swing. At time 0
    // the sine is 0, so the first value is 2 + 0.5.
    player_anim_wave3(w, 0.0f, 2.0f, 1.0f);
    EXPECT_NEAR(w[0], 2.5f, 1e-5f);
    // (0 + 2/3) / 2 = 1/3 of the period.
    EXPECT_NEAR(w[1], (std::sin(2.0f * 3.14159265f / 3.0f) * 0.5f + 0.5f) + 2.0f, 1e-5f);
    // The period is 2, so 0.5 is a quarter of it, where the sine peaks: the first value is the
    // whole swing of 0.5 on the base of 0.2.
    player_anim_wave3(w, 0.5f, 0.2f, 0.5f);
    EXPECT_NEAR(w[0], 1.0f * 0.5f + 0.2f, 1e-5f);
}

} // namespace

}  // namespace player_anim_test

// The trot on the flat map: its speeds with and without the running shoes and on
// harmful ground, how it is held and left, its jump, and what leaving it puts back.
#include "PlayerMap.h"
#include "Seams.h"
#include "core2/actor/abilityprogress.h"
#include "core2/state/timerslot.h"
#include "core2/zv/appearance.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playermodel.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <array>

namespace trot_state_test {

namespace {

constexpr int32_t kShoesSlot = 3;
constexpr int32_t kTrotAbility = 16;

class TrotStateTest : public playertest::PlayerMapTest {
  protected:
    // A floor 18,000 across: four seconds at the top speed stay on it.
    void EnterTrot() {
        qztest::WorldKitMap map({ -9, -1, -9 }, { 8, 0, 8 });
        map.Floor(-9000, -9000, 9000, 9000, 0);
        map.Node(playertest::EntryPoint(1, { 0, 0, 0 }));
        Enter(map, 1);
        Tick();
        ability_set_optional_event(kTrotAbility, 1, 0);
        HoldZ(true);
        movestate_set(21);
    }
    static void HoldZ(bool held) { playertest::ShoulderButtons() = std::array<int32_t, 3> { held ? 5 : 0, 0, 0 }; }
    static void Face(int32_t index, int32_t frames) {
        std::array<int32_t, 6> buttons = {};
        buttons[static_cast<size_t>(index)] = frames;
        qztest::Seams().faceButtons = buttons;
    }
    static void NoFace() { qztest::Seams().faceButtons = std::array<int32_t, 6> {}; }
    static void FullStick() { qztest::Seams().stick = std::array<float, 2> { 0.0f, 1.0f }; }
    static void NoStick() { qztest::Seams().stick = std::array<float, 2> { 0.0f, 0.0f }; }
    void Run(int frames) {
        for (int i = 0; i < frames; i++) {
            Tick();
        }
    }
};

struct SpeedCase {
    bool shoes;
    bool harmful;
    float top;
};

class TrotTopSpeedTest : public TrotStateTest, public testing::WithParamInterface<SpeedCase> {};

// The full stick's target speed: 700, 1000 with the shoes, 300 on harmful ground (flag
// 19) whatever the shoes; the player is carried at it.
TEST_P(TrotTopSpeedTest, TheFullStickGivesTheTopSpeedOfTheCase) {
    const SpeedCase c = GetParam();
    EnterTrot();
    if (c.shoes) {
        timer_slot_start(kShoesSlot, 60.0f);
    }
    FullStick();
    for (int i = 0; i < 240; i++) {
        if (c.harmful) {
            player_flag_set(19);
        }
        Tick();
    }
    EXPECT_EQ(movestate_current(), 22);
    EXPECT_FLOAT_EQ(player_target_speed_get(), c.top);
    EXPECT_NEAR(player_horizontal_speed(), c.top, c.top * 0.005f);
    EXPECT_EQ(player_anim_is(c.shoes ? 68 : 21), true);
}

INSTANTIATE_TEST_SUITE_P(Speeds, TrotTopSpeedTest,
                         testing::Values(SpeedCase { false, false, 700.0f }, SpeedCase { true, false, 1000.0f },
                                         SpeedCase { false, true, 300.0f }, SpeedCase { true, true, 300.0f }));

// Without the shoes the trot is held with Z: releasing it ends the trot (23) and the
// player stands (1) with the trot's settings put back.
TEST_F(TrotStateTest, ReleasingZEndsTheTrotWithoutShoes) {
    EnterTrot();
    Run(2);
    ASSERT_EQ(movestate_current(), 21);
    EXPECT_EQ(player_model_facing_mode_get(), PLAYER_MODEL_FACING_BACK);
    EXPECT_TRUE(player_flag_test(3));
    HoldZ(false);
    Tick();
    EXPECT_EQ(movestate_current(), 23);
    Run(30);
    EXPECT_EQ(movestate_current(), 1);
    EXPECT_EQ(player_model_facing_mode_get(), PLAYER_MODEL_FACING_HEADING);
    EXPECT_FALSE(player_flag_test(3));
    EXPECT_EQ(player_ripsy_feet_get(), 0);
}

// With the shoes on, the trot goes on without Z; B while standing still takes them off
// at once, and then the released Z ends the trot.
TEST_F(TrotStateTest, TheShoesKeepTheTrotUntilBTakesThemOff) {
    EnterTrot();
    timer_slot_start(kShoesSlot, 60.0f);
    HoldZ(false);
    Run(10);
    EXPECT_EQ(movestate_current(), 21);
    EXPECT_EQ(player_ripsy_turbos_get(), 1);
    Face(1, 1);
    Tick();
    NoFace();
    EXPECT_EQ(timer_slot_running(kShoesSlot), 0);
    EXPECT_EQ(player_ripsy_turbos_get(), 0);
    Tick();
    EXPECT_EQ(movestate_current(), 23);
}

// A running-shoes pad's flag starts the countdown with the pad's duration.
TEST_F(TrotStateTest, APadTouchStartsTheShoesForItsDuration) {
    EnterTrot();
    player_trot_pad_value_set(7.0f);
    player_flag_set(16);
    Tick();
    EXPECT_FALSE(player_flag_test(16));
    EXPECT_NEAR(timer_slot_remaining(kShoesSlot), 7.0f, 0.05f);
}

// Leaving the trot for another family ends the shoes; leaving it for the map exit (90)
// keeps them for the stored timer.
TEST_F(TrotStateTest, LeavingTheTrotEndsTheShoesExceptAtTheMapExit) {
    EnterTrot();
    timer_slot_start(kShoesSlot, 60.0f);
    Tick();
    movestate_set(MOVESTATE_INERT);
    EXPECT_NE(timer_slot_running(kShoesSlot), 0);

    movestate_set(21);
    Tick();
    movestate_set(47);
    EXPECT_EQ(timer_slot_running(kShoesSlot), 0);
    EXPECT_EQ(player_model_facing_mode_get(), PLAYER_MODEL_FACING_HEADING);
}

// A in the trot jumps (8) at 693.5 under -1200; letting A go while rising brings the
// default gravity back, and the jump lands back in the trot.
TEST_F(TrotStateTest, TheTrotJumpAndItsEarlyRelease) {
    EnterTrot();
    Tick();
    Face(0, 1);
    Tick();
    ASSERT_EQ(movestate_current(), 8);
    EXPECT_FLOAT_EQ(player_gravity_get(), -1200.0f);
    EXPECT_GT(player_velocity_y_get(), 600.0f);
    EXPECT_TRUE(player_anim_is(39));
    Face(0, 2);
    Tick();
    EXPECT_FLOAT_EQ(player_gravity_get(), -1200.0f);
    NoFace();
    Tick();
    EXPECT_FLOAT_EQ(player_gravity_get(), PLAYER_GRAVITY_DEFAULT);
    int frames = 0;
    while (movestate_current() == 8 && frames < 150) {
        Tick();
        frames++;
    }
    EXPECT_EQ(movestate_current(), 21);
    EXPECT_TRUE(player_flag_test(3));
}

// On a flight pad (player flag 1) A in the trot takes off (35) instead.
TEST_F(TrotStateTest, AOnAFlightPadTakesOff) {
    EnterTrot();
    Tick();
    player_flag_set(1);
    Face(0, 1);
    Tick();
    EXPECT_EQ(movestate_current(), 35);
}

// From the crouch C-left starts the trot (20), which settles into the idle (21).
TEST_F(TrotStateTest, TheCrouchStartsTheTrot) {
    EnterFlatMap();
    Tick();
    ability_set_optional_event(kTrotAbility, 1, 0);
    HoldZ(true);
    movestate_set(7);
    Tick();
    Face(2, 1);
    Tick();
    ASSERT_EQ(movestate_current(), 20);
    EXPECT_TRUE(player_anim_is(22));
    NoFace();
    NoStick();
    Run(40);
    EXPECT_EQ(movestate_current(), 21);
}

} // namespace

}  // namespace trot_state_test

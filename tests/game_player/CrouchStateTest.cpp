// The normal form's crouch (7) and hard landing (114) on the flat map.
#include "PlayerMap.h"
#include "Seams.h"
#include "core1/math_trig.h"
#include "core2/actor/abilityprogress.h"
#include "core2/state/gamestate.h"
#include "core2/util/heading.h"
#include "core2/state/timerslot.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace crouch_state_test {

namespace {

using playertest::EntryPoint;
using qztest::SeamLog;
using qztest::WorldKitMap;

constexpr float kFloor = -1500.0f;

class CrouchStateTest : public playertest::PlayerMapTest {
  protected:
    // The floor lies deep: a drop from inside the map's bounds can hurt.
    void EnterFlat() {
        WorldKitMap map({ -2, -2, -2 }, { 1, 0, 1 });
        map.Floor(-2000, -2000, 2000, 2000, kFloor);
        map.Node(EntryPoint(1, { 0, static_cast<int32_t>(kFloor), 0 }));
        Enter(map, 1);
        Tick();
        gamestate_item_set(ITEM_HEALTH_MAX, 8);
        gamestate_item_set(ITEM_HEALTH, 5);
        SeamLog::Clear();
    }
    static void HoldZ(bool held) { playertest::ShoulderButtons() = std::array<int32_t, 3> { held ? 5 : 0, 0, 0 }; }
    static void Press(int32_t face) {
        std::array<int32_t, 6> buttons = {};
        buttons[static_cast<size_t>(face)] = 1;
        qztest::Seams().faceButtons = buttons;
    }
};

// Crouching from a run at 300: the skid keeps its speed until 0.3 s are left of its
// 0.7 s, with dust while above 220, and stops 0.7 s after the crouch began.
TEST_F(CrouchStateTest, ACrouchFromARunSkidsToAStopWithDust) {
    EnterFlat();
    HoldZ(true);
    player_velocity_set_yaw_speed(90.0f, 300.0f);
    movestate_set(7);
    std::vector<float> speeds;
    std::vector<bool> puffs;
    for (int frame = 0; frame < 30; frame++) {
        const size_t before = SeamLog::Count("fx_puff_alternate");
        Tick();
        speeds.push_back(player_target_speed_get());
        puffs.push_back(SeamLog::Count("fx_puff_alternate") > before);
    }
    EXPECT_EQ(movestate_current(), 7);
    for (size_t i = 0; i < speeds.size(); i++) {
        EXPECT_EQ(puffs[i], speeds[i] > 220.0f) << "frame " << i + 1;
    }
    EXPECT_NEAR(speeds[0], 300.0f, 0.01f);
    EXPECT_NEAR(speeds[11], 300.0f, 0.01f);
    EXPECT_LT(speeds[12], 300.0f);
    // 0.7 s is 21 frames.
    EXPECT_GT(speeds[19], 0.0f);
    EXPECT_FLOAT_EQ(speeds[20], 0.0f);
}

// Letting go of Z within 0.2 s keeps the crouch until that time has passed.
TEST_F(CrouchStateTest, AnEarlyReleaseStandsOnlyAfterTheHoldTime) {
    EnterFlat();
    HoldZ(true);
    movestate_set(7);
    HoldZ(false);
    std::vector<int32_t> states;
    for (int frame = 0; frame < 8; frame++) {
        Tick();
        states.push_back(movestate_current());
    }
    EXPECT_EQ(states[0], 7);
    EXPECT_EQ(states[4], 7);
    EXPECT_EQ(states[5], 7);
    EXPECT_EQ(states.back(), 1);
}

struct CrouchButtonCase {
    const char* name;
    int32_t face; // A, B, C-left, C-down, C-up, C-right
    int32_t eggs;
    int32_t shields;
    MoveStateId next;
};

class CrouchButtonTest : public CrouchStateTest, public testing::WithParamInterface<CrouchButtonCase> {};

// The crouch moves with Z held; the egg and shield moves stay crouched without their
// item.
TEST_P(CrouchButtonTest, AButtonWithZHeldStartsItsMove) {
    const CrouchButtonCase& c = GetParam();
    EnterFlat();
    for (int32_t ability = 0; ability < 20; ability++) {
        ability_set(ability, 1);
    }
    for (int32_t state : { 9, 10, 18, 19, 20, 26 }) {
        movestate_enter_fn_set(state, nullptr);
        movestate_update_fn_set(state, nullptr);
    }
    gamestate_item_set(13, c.eggs);
    gamestate_item_set(16, c.shields);
    HoldZ(true);
    movestate_set(7);
    for (int frame = 0; frame < 8; frame++) {
        Tick();
    }
    Press(c.face);
    Tick();
    EXPECT_EQ(movestate_current(), c.next);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, CrouchButtonTest,
    testing::Values(CrouchButtonCase { "BackFlip", 0, 0, 0, 18 }, CrouchButtonCase { "Charge", 1, 0, 0, 19 },
                    CrouchButtonCase { "Trot", 2, 0, 0, 20 }, CrouchButtonCase { "EggBack", 3, 5, 0, 10 },
                    CrouchButtonCase { "EggFrontWithoutEggs", 4, 0, 0, 7 },
                    CrouchButtonCase { "ShieldWithoutItem", 5, 0, 0, 7 }),
    [](const testing::TestParamInfo<CrouchButtonCase>& info) { return std::string(info.param.name); });

struct HardLandingCase {
    const char* name;
    int32_t health;
    MoveStateId state;
};

class HardLandingTest : public CrouchStateTest, public testing::WithParamInterface<HardLandingCase> {};

// A long fall lands hard and the landing takes the fall's damage; taking the last
// health goes on to the death.
TEST_P(HardLandingTest, TheHardLandingTakesTheFallDamage) {
    const HardLandingCase& c = GetParam();
    EnterFlat();
    gamestate_item_set(ITEM_HEALTH, c.health);
    int32_t damage = 0;
    fall_damage_for_drop(2400, &damage);
    ASSERT_GT(damage, 0);
    player_pos_y_set(kFloor + 2400.0f);
    player_save_takeoff_pos();
    int frames = 0;
    while (movestate_current() != 114 && movestate_current() != 65 && frames < 150) {
        Tick();
        frames++;
    }
    EXPECT_EQ(movestate_current(), c.state);
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH), std::max(c.health - damage, 0));
    EXPECT_EQ(SeamLog::Count("player_collidable_clear"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Falls, HardLandingTest,
                         testing::Values(HardLandingCase { "HealthLeft", 8, 114 },
                                         HardLandingCase { "LastHealth", 1, 65 }),
                         [](const testing::TestParamInfo<HardLandingCase>& info) {
                             return std::string(info.param.name);
                         });

// A slope falling toward +z, tilted 26.6 degrees (its normal leans along yaw 0).
class SlopeSlideTest : public playertest::PlayerMapTest {
  protected:
    void EnterSlope(float heading) {
        WorldKitMap map({ -2, -2, -2 }, { 1, 1, 1 });
        const Vec3f a = { -2000.0f, 1000.0f, -2000.0f };
        const Vec3f b = { 2000.0f, 1000.0f, -2000.0f };
        const Vec3f c = { 2000.0f, -1000.0f, 2000.0f };
        const Vec3f d = { -2000.0f, -1000.0f, 2000.0f };
        map.Tri(a, c, b).Tri(a, d, c);
        map.Node(EntryPoint(1, { 0, 0, 0 }));
        Enter(map, 1);
        Tick();
        heading_set_current(heading);
        heading_set_target(heading);
        timer_slot_start(5, 10.0f);
    }
};

struct SlideCase {
    const char* name;
    float heading;
    int32_t anim;
    float headingTarget;
};

class SlideFacingTest : public SlopeSlideTest, public testing::WithParamInterface<SlideCase> {};

// Facing downhill the slide runs forward (89); facing uphill it slides backward (90)
// with the heading kept uphill. The speed follows the tilt.
TEST_P(SlideFacingTest, TheSlideFacesByTheSlope) {
    const SlideCase& c = GetParam();
    EnterSlope(c.heading);
    movestate_set(50);
    EXPECT_TRUE(player_anim_is(c.anim));
    Tick();
    EXPECT_EQ(movestate_current(), 50);
    EXPECT_NEAR(math_angle_diff(heading_target(), c.headingTarget), 0.0f, 0.5f);
    EXPECT_NEAR(player_target_speed_get(), 550.0f + 150.0f * (26.565f - 20.0f) / 40.0f, 1.0f);
    EXPECT_NEAR(player_move_yaw_get(), 0.0f, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Facings, SlideFacingTest,
                         testing::Values(SlideCase { "Downhill", 10.0f, 89, 0.0f },
                                         SlideCase { "Uphill", 170.0f, 90, 180.0f }),
                         [](const testing::TestParamInfo<SlideCase>& info) { return std::string(info.param.name); });

// The jump out of a slide waits for the first second; the slide ends once the ground
// stops making the player slide.
TEST_F(SlopeSlideTest, TheJumpWaitsASecondAndTheSlideEndsWithTheSlipperyGround) {
    EnterSlope(0.0f);
    for (int32_t state : { 5, 18, 35 }) {
        movestate_enter_fn_set(state, nullptr);
        movestate_update_fn_set(state, nullptr);
    }
    movestate_set(50);
    for (int frame = 0; frame < 29; frame++) {
        qztest::Seams().faceButtons = std::array<int32_t, 6> { frame % 2, 0, 0, 0, 0, 0 };
        Tick();
        ASSERT_EQ(movestate_current(), 50) << "frame " << frame;
    }
    qztest::Seams().faceButtons = std::array<int32_t, 6> {};
    Tick();
    Tick();
    qztest::Seams().faceButtons = std::array<int32_t, 6> { 1, 0, 0, 0, 0, 0 };
    Tick();
    EXPECT_EQ(movestate_current(), 5);

    movestate_set(50);
    timer_slot_clear(5);
    Tick();
    EXPECT_EQ(movestate_current(), 1);
}

} // namespace

}  // namespace crouch_state_test

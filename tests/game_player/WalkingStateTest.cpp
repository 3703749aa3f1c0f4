// The normal form on the flat map: standing (1, 32), the walking ladder (31, 2, 3, 4)
// with its walk speeds, and the choices those states share.
#include "PlayerMap.h"
#include "Seams.h"
#include "core1/moverequest.h"
#include "core2/actor/abilityprogress.h"
#include "core2/util/heading.h"
#include "core2/zk/groundstates.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playerstate.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace walking_state_test {

namespace {


class WalkingStateTest : public playertest::PlayerMapTest {
  protected:
    void EnterFlat() { EnterFlatMap(); }
    static void Stick(float x, float y) { qztest::Seams().stick = std::array<float, 2> { x, y }; }
    static void Buttons(std::array<int32_t, 6> face) { qztest::Seams().faceButtons = face; }
};

// A full stick held from standing: the player leaves the idle stand at once, passes the
// lower rungs for a few frames only and runs at 500 units per second.
TEST_F(WalkingStateTest, AFullStickHeldFor90FramesRunsAt500) {
    EnterFlat();
    Tick();
    ASSERT_EQ(movestate_current(), 1);
    Stick(1.0f, 0.0f);
    std::vector<int32_t> states;
    for (int frame = 0; frame < 90; frame++) {
        Tick();
        if (states.empty() || states.back() != movestate_current()) {
            states.push_back(movestate_current());
        }
    }
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back(), 4);
    for (size_t i = 0; i + 1 < states.size(); i++) {
        EXPECT_TRUE(states[i] == 31 || states[i] == 2 || states[i] == 3) << "state " << states[i];
    }
    EXPECT_FLOAT_EQ(player_target_speed_get(), 500.0f);
    EXPECT_NEAR(player_horizontal_speed(), 500.0f, 0.5f);
    EXPECT_TRUE(player_anim_is(12));
    EXPECT_EQ(player_anim_duration_mode_get(), PLAYER_ANIM_DURATION_HORIZONTAL);
}

struct SpeedCase {
    float magnitude;
    int32_t zone;
    float speed;
};

class WalkSpeedTest : public WalkingStateTest, public testing::WithParamInterface<SpeedCase> {};

// The walk speeds join without steps at the zone borders; 0.12 is still zone 0.
TEST_P(WalkSpeedTest, TheStickGivesTheTargetSpeed) {
    const SpeedCase& c = GetParam();
    EnterFlat();
    Stick(c.magnitude, 0.0f);
    player_stick_update();
    EXPECT_EQ(player_stick_zone_get(), c.zone);
    walk_target_speed_update();
    EXPECT_NEAR(player_target_speed_get(), c.speed, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Zones, WalkSpeedTest,
                         testing::Values(SpeedCase { 0.0f, 0, 0.0f }, SpeedCase { 0.12f, 0, 0.0f },
                                         SpeedCase { 0.1201f, 1, 30.0f }, SpeedCase { 0.2f, 1, 80.0f },
                                         SpeedCase { 0.5f, 2, 150.0f }, SpeedCase { 0.75f, 3, 225.0f },
                                         SpeedCase { 0.7501f, 4, 225.0f }, SpeedCase { 1.0f, 4, 500.0f }));

// On harmful ground the target speed follows the stick's length, whatever the zone.
TEST_F(WalkingStateTest, HarmfulGroundGivesThirtyPlus120TimesTheStick) {
    EnterFlat();
    player_flag_set(19);
    Stick(0.6f, 0.0f);
    player_stick_update();
    walk_target_speed_update();
    EXPECT_NEAR(player_target_speed_get(), 30.0f + 120.0f * player_stick_magnitude_get(), 0.01f);
    Stick(0.05f, 0.0f);
    player_stick_update();
    walk_target_speed_update();
    EXPECT_FLOAT_EQ(player_target_speed_get(), 0.0f);
}

// Released at full speed, the run stays until the speed falls to 18 and then stands,
// not through the walk and the slow walk.
TEST_F(WalkingStateTest, ReleasingTheStickWhileRunningStandsDirectly) {
    EnterFlat();
    Tick();
    Stick(1.0f, 0.0f);
    for (int frame = 0; frame < 60; frame++) {
        Tick();
    }
    ASSERT_EQ(movestate_current(), 4);
    Stick(0.0f, 0.0f);
    std::vector<int32_t> states;
    for (int frame = 0; frame < 300 && movestate_current() != 1; frame++) {
        const float speed = player_horizontal_speed();
        Tick();
        if (movestate_current() == 4) {
            EXPECT_GT(player_horizontal_speed(), 0.0f);
        } else {
            EXPECT_LE(speed, 18.0f);
        }
        states.push_back(movestate_current());
    }
    EXPECT_EQ(movestate_current(), 1);
    for (int32_t state : states) {
        EXPECT_TRUE(state == 4 || state == 1) << "state " << state;
    }
}

// In the walk with the stick back in zone 2, the step down waits for the hold time
// and for the speed to be at most 150.
TEST_F(WalkingStateTest, TheWalkStepsDownOnlyAfterItsHoldTime) {
    EnterFlat();
    Tick();
    Stick(0.6f, 0.0f);
    Tick();
    ASSERT_EQ(movestate_current(), 3);
    Stick(0.3f, 0.0f);
    int frames = 0;
    while (movestate_current() == 3 && frames < 60) {
        Tick();
        frames++;
    }
    EXPECT_EQ(movestate_current(), 2);
    // 0.3 s at 30 frames per second: the ninth frame at the earliest.
    EXPECT_GE(frames, 9);
}

struct ChoiceCase {
    const char* name;
    float stick;
    std::array<int32_t, 6> buttons; // A, B and the C buttons
    std::vector<int32_t> flags;
    int32_t next;
    int32_t heldZ = 0; // frames button Z has been held
};

class StandChoiceTest : public WalkingStateTest, public testing::WithParamInterface<ChoiceCase> {};

// The first frame out of the idle stand: later rules win.
TEST_P(StandChoiceTest, TheStandingPlayerChooses) {
    const ChoiceCase& c = GetParam();
    EnterFlat();
    Tick();
    ASSERT_EQ(movestate_current(), 1);
    // The flag's state is entered only by its module: keep the choice visible.
    movestate_enter_fn_set(c.next, nullptr);
    movestate_update_fn_set(c.next, nullptr);
    for (int32_t flag : c.flags) {
        player_flag_set(flag);
    }
    Stick(c.stick, 0.0f);
    Buttons(c.buttons);
    playertest::ShoulderButtons() = std::array<int32_t, 3> { c.heldZ, 0, 0 };
    Tick();
    playertest::ShoulderButtons().reset();
    EXPECT_EQ(movestate_current(), c.next);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, StandChoiceTest,
    testing::Values(ChoiceCase { "Creep", 0.15f, {}, {}, 31 }, ChoiceCase { "Run", 1.0f, {}, {}, 4 },
                    ChoiceCase { "Jump", 1.0f, { 1, 0, 0, 0, 0, 0 }, {}, 5 },
                    ChoiceCase { "FlightPad", 0.0f, { 1, 0, 0, 0, 0, 0 }, { 1 }, 35 },
                    ChoiceCase { "DanceAndSledForce83", 0.0f, {}, { 7, 20 }, 83 },
                    ChoiceCase { "Dance", 1.0f, {}, { 7 }, 68 },
                    ChoiceCase { "Crouch", 1.0f, {}, {}, 7, 5 },
                    ChoiceCase { "JumpOverCrouch", 0.0f, { 1, 0, 0, 0, 0, 0 }, {}, 5, 5 }),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

// A stick below the first zone turns the standing player on the spot without moving
// it; its release stops the turn where the heading is.
TEST_F(WalkingStateTest, ASmallStickTurnsOnTheSpot) {
    EnterFlat();
    Tick();
    Stick(0.11f, 0.0f);
    Tick();
    ASSERT_GT(player_stick_magnitude_get(), 0.0f);
    ASSERT_EQ(player_stick_zone_get(), 0);
    EXPECT_EQ(movestate_current(), 1);
    EXPECT_FLOAT_EQ(player_target_speed_get(), 0.0f);
    Stick(0.0f, 0.0f);
    player_stick_update();
    movestate_update();
    EXPECT_EQ(movestate_current(), 1);
    EXPECT_FLOAT_EQ(heading_target(), heading_current());
}

// Off a ledge the stand falls on the same frame, whatever the stick asks.
TEST_F(WalkingStateTest, MoreThan60AboveTheFloorTheStandFalls) {
    EnterFlat();
    Tick();
    movestate_enter_fn_set(47, nullptr);
    movestate_update_fn_set(47, nullptr);
    player_pos_y_set(200.0f);
    Stick(1.0f, 0.0f);
    movestate_update();
    EXPECT_EQ(movestate_current(), 47);
}

// A walk to a point started on the ground: the normal form's drone state walks with the
// slow walk's animation, whose duration follows the speed as in the slow walk itself.
TEST_F(WalkingStateTest, TheDroneWalkToAPointKeepsTheSlowWalksSpeedDrivenDuration) {
    EnterFlat();
    Tick();
    ASSERT_EQ(movestate_current(), 1);
    const Vec3f point = { 300.0f, 0.0f, 0.0f };
    movestate_set(player_interrupt_move_to(&point, 2.0f, nullptr, nullptr));
    ASSERT_EQ(movestate_current(), 152);
    EXPECT_TRUE(player_anim_is(3));
    EXPECT_EQ(player_anim_duration_mode_get(), PLAYER_ANIM_DURATION_HORIZONTAL);
    float map[4] = {};
    player_anim_speed_map_get(map);
    EXPECT_FLOAT_EQ(map[0], 80.0f);
    EXPECT_FLOAT_EQ(map[1], 150.0f);
    EXPECT_FLOAT_EQ(map[2], 1.3f);
    EXPECT_FLOAT_EQ(map[3], 0.6f);
    float lowest = 0.0f, highest = 0.0f;
    player_anim_speed_range_get(&lowest, &highest);
    EXPECT_FLOAT_EQ(lowest, 0.3f);
    EXPECT_FLOAT_EQ(highest, 1.5f);
}

// The fall an interrupt chooses is chosen once: flag 15 holds it until a state passes
// its choice through the forced choice, which clears the flag again.
TEST_F(WalkingStateTest, TheFallChoiceIsMadeOnceUntilTheForcedChoiceClearsIt) {
    EnterFlat();
    Tick();
    EXPECT_EQ(movestate_fall_choice(), 47);
    EXPECT_TRUE(player_flag_test(15));
    EXPECT_EQ(movestate_fall_choice(), 0);
    EXPECT_EQ(movestate_forced_choice(0), 0);
    EXPECT_FALSE(player_flag_test(15));
    EXPECT_EQ(movestate_fall_choice(), 47);
}

// The walrus form has two rows: the sled states use row 10 (sled fall 130), the others
// row 3; flags 7 and 20 together force the walrus's own state.
TEST_F(WalkingStateTest, TheWalrusFormIndexFollowsTheSledStates) {
    EnterFlat();
    Tick();
    player_transform_set(4);
    struct Case {
        MoveStateId state;
        int32_t index;
        int32_t drone;
        int32_t fall;
    };
    for (const Case& c : { Case { 125, 10, 156, 130 }, Case { 156, 10, 156, 130 }, Case { 127, 3, 149, 106 },
                           Case { 131, 3, 149, 106 } }) {
        movestate_enter_fn_set(c.state, nullptr);
        movestate_update_fn_set(c.state, nullptr);
        movestate_exit_fn_set(c.state, nullptr);
        movestate_set(c.state);
        player_flag_clear(15);
        EXPECT_EQ(movestate_form_index(), c.index) << "state " << c.state;
        EXPECT_EQ(drone_state_for_form(), c.drone) << "state " << c.state;
        EXPECT_EQ(movestate_fall_choice(), c.fall) << "state " << c.state;
    }
    player_flag_set(7);
    player_flag_set(20);
    EXPECT_EQ(movestate_forced_choice(0), 128);
}

// At full stick the run keeps running when B asks for a roll that is not learned (the
// ground attack is not offered above 225) and when C-up asks for the first-person look;
// with the roll learned, B rolls.
TEST_F(WalkingStateTest, TheRunAtFullStickIgnoresBWithoutTheRollAndTheLook) {
    EnterFlat();
    Tick();
    ability_set_optional_event(4, 1, 0);
    Stick(1.0f, 0.0f);
    for (int frame = 0; frame < 60; frame++) {
        Tick();
    }
    ASSERT_EQ(movestate_current(), 4);
    Buttons({ 0, 1, 0, 0, 0, 0 });
    Tick();
    EXPECT_EQ(movestate_current(), 4);
    Buttons({ 0, 0, 0, 0, 1, 0 });
    Tick();
    EXPECT_EQ(movestate_current(), 4);
    movestate_enter_fn_set(49, nullptr);
    movestate_update_fn_set(49, nullptr);
    ability_set_optional_event(12, 1, 0);
    Buttons({ 0, 1, 0, 0, 0, 0 });
    Tick();
    EXPECT_EQ(movestate_current(), 49);
}

} // namespace

}  // namespace walking_state_test

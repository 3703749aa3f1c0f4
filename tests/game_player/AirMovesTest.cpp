// The flutter (16), the back flip (18) and the shock jump (33, 34) over a deep floor.
#include "PlayerMap.h"
#include "Seams.h"
#include "core2/actor/abilityprogress.h"
#include "core2/util/heading.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playermodel.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

namespace air_moves_test {

namespace {

constexpr float kFloor = -2500.0f;

class AirMovesTest : public playertest::PlayerMapTest {
  protected:
    void EnterDeep() {
        qztest::WorldKitMap map({ -2, -3, -2 }, { 1, 0, 1 });
        map.Floor(-2000, -2000, 2000, 2000, kFloor);
        map.Node(playertest::EntryPoint(1, { 0, static_cast<int32_t>(kFloor), 0 }));
        Enter(map, 1);
        Tick();
    }
    // Fluttering high above the floor with A held.
    void Flutter() {
        EnterDeep();
        player_pos_y_set(kFloor + 2000.0f);
        HoldA();
        movestate_set(16);
    }
    static void HoldA() { qztest::Seams().faceButtons = std::array<int32_t, 6> { 5, 0, 0, 0, 0, 0 }; }
    static void PressA(int32_t frames) { qztest::Seams().faceButtons = std::array<int32_t, 6> { frames, 0, 0, 0, 0, 0 }; }
    static void ReleaseA() { qztest::Seams().faceButtons = std::array<int32_t, 6> {}; }
    static void FullStick() { qztest::Seams().stick = std::array<float, 2> { 0.0f, 1.0f }; }
};

// Held on, the flutter ends in the fall after its 2.5 s.
TEST_F(AirMovesTest, TheFlutterLastsAtMostTwoAndAHalfSeconds) {
    Flutter();
    int frames = 0;
    while (movestate_current() == 16 && frames < 200) {
        Tick();
        frames++;
    }
    EXPECT_EQ(movestate_current(), 47);
    // 2.5 s is 75 frames; the timer's float steps may need one more.
    EXPECT_GE(frames, 75);
    EXPECT_LE(frames, 76);
}

// Letting A go ends the flutter's hold on the fall only after its first 0.67 s.
TEST_F(AirMovesTest, ReleasingAAfterTheFirstTwoThirdsOfASecondEndsTheFlutter) {
    Flutter();
    for (int frame = 0; frame < 10; frame++) {
        Tick();
    }
    ReleaseA();
    Tick();
    EXPECT_EQ(movestate_current(), 16);
    EXPECT_FLOAT_EQ(player_gravity_get(), -1100.0f);
    for (int frame = 0; frame < 15; frame++) {
        Tick();
    }
    EXPECT_EQ(movestate_current(), 16);
    EXPECT_FLOAT_EQ(player_gravity_get(), PLAYER_GRAVITY_DEFAULT);
}

// Once A is let go the flutter no longer keeps the take-off point at the player: a long
// drop after it becomes the harmful fall (61).
TEST_F(AirMovesTest, ALongDropAfterTheFlutterBecomesTheHarmfulFall) {
    Flutter();
    for (int frame = 0; frame < 25; frame++) {
        Tick();
    }
    ReleaseA();
    int frames = 0;
    while (movestate_current() == 16 && frames < 100) {
        Tick();
        frames++;
    }
    EXPECT_EQ(movestate_current(), 61);
}

// After 0.67 s and four beats the forward speed is 0.35 of the walk speed the stick
// asks for (500 at the full stick).
TEST_F(AirMovesTest, ALongFlutterMovesAtAThirdOfTheWalkSpeed) {
    Flutter();
    FullStick();
    Tick();
    EXPECT_FLOAT_EQ(player_target_speed_get(), 500.0f);
    for (int frame = 0; frame < 45; frame++) {
        Tick();
    }
    ASSERT_EQ(movestate_current(), 16);
    EXPECT_FLOAT_EQ(player_target_speed_get(), 175.0f);
}

// With the stick centred the back flip rises straight up.
TEST_F(AirMovesTest, TheBackFlipRisesStraightWithTheStickCentred) {
    EnterDeep();
    heading_set_current(0.0f);
    heading_set_target(0.0f);
    HoldA();
    movestate_set(18);
    float speed = -1.0f;
    for (int frame = 0; frame < 20 && speed < 0.0f; frame++) {
        Tick();
        if (player_velocity_y_get() > 0.0f) {
            speed = player_target_speed_get();
        }
    }
    ASSERT_EQ(movestate_current(), 18);
    EXPECT_FLOAT_EQ(speed, 0.0f);
    EXPECT_FLOAT_EQ(player_horizontal_speed(), 0.0f);
    EXPECT_FLOAT_EQ(player_gravity_get(), -1200.0f);
}

// With the stick held it moves at 200 along the stick and turns toward it.
TEST_F(AirMovesTest, TheBackFlipMovesTowardAHeldStick) {
    EnterDeep();
    heading_set_current(0.0f);
    heading_set_target(0.0f);
    qztest::Seams().stick = std::array<float, 2> { 1.0f, 0.0f };
    HoldA();
    movestate_set(18);
    float speed = -1.0f;
    for (int frame = 0; frame < 20 && speed < 0.0f; frame++) {
        Tick();
        if (player_velocity_y_get() > 0.0f) {
            speed = player_target_speed_get();
        }
    }
    ASSERT_EQ(movestate_current(), 18);
    EXPECT_FLOAT_EQ(speed, 200.0f);
    EXPECT_NEAR(player_move_yaw_get(), player_stick_world_yaw(), 0.01f);
    EXPECT_NE(heading_current(), 0.0f);
}

// On a shock-jump pad a jump with A held through the spring launches at 1250; the spring
// lowers the player 50 into the crouch and the launch's end raises it back.
TEST_F(AirMovesTest, HoldingAThroughTheSpringLaunchesTheShockJump) {
    EnterDeep();
    ability_set_optional_event(10, 1, 0);
    player_flag_set(2);
    PressA(1);
    Tick();
    ASSERT_EQ(movestate_current(), 5);
    int frame = 2;
    while (movestate_current() == 5 && frame < 120) {
        PressA(frame++);
        Tick();
    }
    ASSERT_EQ(movestate_current(), 33);
    EXPECT_FLOAT_EQ(player_model_pivot_height_get(), -50.0f);
    while (movestate_current() == 33 && frame < 400) {
        PressA(frame++);
        Tick();
    }
    ASSERT_EQ(movestate_current(), 34);
    EXPECT_GT(player_velocity_y_get(), 1200.0f);
    while (movestate_current() == 34 && frame < 600) {
        PressA(frame++);
        Tick();
    }
    EXPECT_EQ(movestate_current(), 47);
    EXPECT_FLOAT_EQ(player_model_pivot_height_get(), 0.0f);
}

// Letting A go before the spring's charge phase lands the spring normally.
TEST_F(AirMovesTest, ReleasingAInTheSpringLandsIt) {
    EnterDeep();
    ability_set_optional_event(10, 1, 0);
    player_flag_set(2);
    PressA(1);
    Tick();
    int frame = 2;
    while (movestate_current() == 5 && frame < 120) {
        PressA(frame++);
        Tick();
    }
    ASSERT_EQ(movestate_current(), 33);
    ReleaseA();
    for (int i = 0; i < 300 && movestate_current() == 33; i++) {
        Tick();
        EXPECT_NE(movestate_current(), 34);
    }
    EXPECT_EQ(movestate_current(), 1);
}

// Leaving the launch (34) for the peck keeps the launch's gravity; for any other state
// the default comes back.
TEST_F(AirMovesTest, LeavingTheLaunchForThePeckKeepsItsGravity) {
    EnterDeep();
    player_pos_y_set(kFloor + 1000.0f);
    movestate_enter_fn_set(17, nullptr);
    movestate_update_fn_set(17, nullptr);
    HoldA();
    movestate_set(34);
    Tick();
    ASSERT_EQ(movestate_current(), 34);
    ASSERT_FLOAT_EQ(player_gravity_get(), -1200.0f);
    movestate_set(17);
    EXPECT_FLOAT_EQ(player_gravity_get(), -1200.0f);
    EXPECT_FLOAT_EQ(player_model_pivot_height_get(), 0.0f);

    movestate_set(34);
    Tick();
    ASSERT_EQ(movestate_current(), 34);
    ASSERT_FLOAT_EQ(player_gravity_get(), -1200.0f);
    movestate_set(47);
    EXPECT_FLOAT_EQ(player_gravity_get(), PLAYER_GRAVITY_DEFAULT);
}

} // namespace

}  // namespace air_moves_test

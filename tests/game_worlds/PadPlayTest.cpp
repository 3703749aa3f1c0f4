// The pad helper drives the real player on a kit floor: walks that arrive where asked
// from wherever the player faces, a jump, a pound that strikes, a peck, a roll and eggs
// both ways, all through the controller.
#include "PadPlay.h"

#include "core1/joy.h"
#include "core2/actor/abilityprogress.h"
#include "core2/state/gamestate.h"
#include "core2/zv/player.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pad_play_test {

namespace {

using worldtest::PadPlay;

constexpr int32_t kMap = 13;

// The floor lies at height 0 and reaches 2000 each way from the entry point at the origin, so the
// cases' targets, the farthest at 1500, all stay on it.
std::shared_ptr<qztest::WorldKitMap> Floor() {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -2, -1, -2 }, Vec3i { 1, 1, 1 });
    kit->Floor(-2000.0f, -2000.0f, 2000.0f, 2000.0f, 0.0f);
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }));
    return kit;
}

// The player on the floor with every move learned and eggs to shoot.
struct Ready {
    Ready() : world(Floor(), kMap), pad(world) {}
    // Moves and eggs are given only once the world has booted and run ten frames. A stall at any
    // step answers false, and the caller's ASSERT_TRUE then ends the case before the pad is used.
    bool Boot() {
        if (!world.Boot() || !world.Step(10)) {
            return false;
        }
        world.game.OnGameThread([] {
            ability_learn_all();
            gamestate_item_set(ITEM_EGGS, 20);
        });
        return world.Step(2);
    }
    // Declared before pad, which keeps a reference to it: members are built in this order and
    // destroyed in reverse.
    worldtest::WorldRun world;
    PadPlay pad;
};

class PadWalkTest : public testing::TestWithParam<Vec3f> {};

TEST_P(PadWalkTest, TheWalkArrivesAtThePointWhicheverWayItLies) {
    Ready ready;
    ASSERT_TRUE(ready.Boot());
    const Vec3f target = GetParam();
    ASSERT_TRUE(ready.pad.WalkTo(target, 40.0f, 400));
    // WalkTo lets go as soon as he is within 40; these frames let him run out, so the 120 below
    // bounds where he comes to rest.
    ASSERT_TRUE(ready.pad.Idle(20));
    const Vec3f at = PadPlay::Position();
    EXPECT_LT(std::hypot(at.x - target.x, at.z - target.z), 120.0f) << "he ran past it";
    EXPECT_NEAR(at.y, 0.0f, 1.0f) << "on the floor";
}

INSTANTIATE_TEST_SUITE_P(Points, PadWalkTest,
                         testing::Values(Vec3f { 800.0f, 0.0f, 0.0f }, Vec3f { -700.0f, 0.0f, 300.0f },
                                         Vec3f { 0.0f, 0.0f, -900.0f }, Vec3f { 500.0f, 0.0f, 600.0f }));

TEST(PadPlayTest, AStickAxisMapsOntoTheControllersThrowPastItsDeadZone) {
    EXPECT_EQ(worldtest::PadAxis(0.0f, 59), 0);
    EXPECT_EQ(worldtest::PadAxis(1.0f, 59), 59);
    EXPECT_EQ(worldtest::PadAxis(-1.0f, 61), -61);
    EXPECT_EQ(worldtest::PadAxis(2.0f, 59), 59) << "held at the full throw";
    // Plain scaling would give 29.5; 33 is halfway between 7 and 59, so the deflection counts from
    // the dead zone's edge.
    EXPECT_EQ(worldtest::PadAxis(0.5f, 59), 33);
}

TEST(PadPlayTest, FacingAPointTurnsThePlayerWithoutWalkingFar) {
    Ready ready;
    ASSERT_TRUE(ready.Boot());
    const Vec3f start = PadPlay::Position();
    ASSERT_TRUE(ready.pad.Face({ 1000.0f, 0.0f, 0.0f }));
    // The tolerance is wide because Face gives a single short push and does not repeat it as
    // TurnTo does.
    EXPECT_NEAR(PadPlay::Facing(), 90.0f, 25.0f) << "yaw 90 looks along +x";
    const Vec3f at = PadPlay::Position();
    EXPECT_LT(std::hypot(at.x - start.x, at.z - start.z), 150.0f);
}

TEST(PadPlayTest, AJumpRisesAndLandsAgain) {
    Ready ready;
    ASSERT_TRUE(ready.Boot());
    float highest = 0.0f;
    ASSERT_TRUE(ready.pad.Hold(PAD_BIT_A, 4));
    // Stepped one frame at a time to catch the peak, which Jump would hide by returning only after
    // the landing.
    for (int frame = 0; frame < 20; frame++) {
        ASSERT_TRUE(ready.world.Step());
        highest = std::max(highest, PadPlay::Position().y);
    }
    EXPECT_GT(highest, 50.0f);
    ASSERT_TRUE(ready.pad.Idle(60));
    EXPECT_NEAR(PadPlay::Position().y, 0.0f, 1.0f);
    ASSERT_TRUE(ready.pad.Jump());
}

TEST(PadPlayTest, APoundStrikesTheGroundAndAPeckAndARollCome) {
    Ready ready;
    ASSERT_TRUE(ready.Boot());
    EXPECT_TRUE(ready.pad.Pound());
    // Pound returns on the frame of the strike, with the move still playing out, so Peck's jump
    // has to wait.
    ASSERT_TRUE(ready.pad.Idle(45)) << "the pound's rebound lands";
    EXPECT_TRUE(ready.pad.Peck());
    EXPECT_TRUE(ready.pad.Roll({ 1500.0f, 0.0f, 0.0f }));
    EXPECT_GT(PadPlay::Position().x, 200.0f) << "the roll carried him toward the point";
}

TEST(PadPlayTest, EggsLeaveForwardAndBack) {
    Ready ready;
    ASSERT_TRUE(ready.Boot());
    ASSERT_TRUE(ready.pad.EggsForward(3));
    const int32_t afterForward = gamestate_item_get(ITEM_EGGS);
    // At least three of the 20 eggs have left. More may have, so the backward shots are counted
    // from what remains.
    EXPECT_LE(afterForward, 17);
    ASSERT_TRUE(ready.pad.EggsBack(2));
    EXPECT_LE(gamestate_item_get(ITEM_EGGS), afterForward - 2);
}

TEST(PadPlayTest, WithoutTheMovesLearnedNoPoundComes) {
    // Built without Ready, whose Boot would teach the moves.
    worldtest::WorldRun world(Floor(), kMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(10));
    world.game.OnGameThread([] { ability_learned_mask_set(0); });
    PadPlay pad(world);
    // The pound's presses are made by hand, since Pound would report a test failure when none
    // comes.
    ASSERT_TRUE(pad.Hold(PAD_BIT_A, 8));
    ASSERT_TRUE(pad.Idle(4));
    ASSERT_TRUE(pad.Press(PAD_BIT_Z));
    EXPECT_NE(PadPlay::State(), 15);
}

} // namespace

}  // namespace pad_play_test

// The charging stomper wakes for a player within 800, charges, faces off and stomps
// close to the player; losing the player ends the charge in a stop and a 2 s rest at
// home; beyond 4500 it does nothing; smashed it dies and is removed 240 frames later.
#include "DesertWorld.h"
#include "PadPlay.h"

#include "core2/zv/physics.h"

#include <gtest/gtest.h>

namespace desert_stomper_test {

namespace {

using deserttest::kValleyMap;

constexpr int32_t kStomper = 288;
enum {
    kHome = 1,
    kWaking = 2,
    kCharging = 3,
    kFaceOff = 4,
    kStomp = 5,
    kRecovering = 6,
    kStopped = 8,
    kDying = 10,
};

// The player's first entrance is at (-3000, 0, 300).
std::shared_ptr<qztest::WorldKitMap> Arena(int32_t distance) {
    auto kit = deserttest::Wide();
    kit->Spawn(kStomper, { -3000, 0, 300 + distance });
    return kit;
}

ActorRecord* Stomper() {
    const auto all = worldtest::LiveActors(kStomper);
    return all.empty() ? nullptr : all[0];
}

bool StepUntilState(worldtest::WorldRun& world, int32_t state, int32_t frames) {
    return worldtest::StepUntil(world, frames, [state] { return worldtest::StateOf(kStomper) == state; });
}

bool Stand(worldtest::WorldRun& world, Vec3f at) {
    world.game.OnGameThread([at] { player_pos_set(&at); });
    return world.Step();
}

TEST(DesertStomperTest, WakesChargesFacesOffAndStompsAtThePlayer) {
    worldtest::WorldRun world(Arena(700), kValleyMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(StepUntilState(world, kWaking, 10)) << "a player within 800 wakes it";
    ASSERT_TRUE(StepUntilState(world, kCharging, 40));
    const float before = Stomper()->position.z;
    ASSERT_TRUE(StepUntilState(world, kFaceOff, 60));
    EXPECT_LT(Stomper()->position.z, before) << "it charged towards the player";
    ASSERT_TRUE(world.Step(19));
    EXPECT_EQ(worldtest::StateOf(kStomper), kFaceOff);
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(worldtest::StateOf(kStomper), kStomp) << "after 20 frames face to face";
    ASSERT_TRUE(StepUntilState(world, kRecovering, 40));
}

TEST(DesertStomperTest, LosingThePlayerStopsTheChargeAndItRestsAtHome) {
    worldtest::WorldRun world(Arena(700), kValleyMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(StepUntilState(world, kCharging, 50));
    ASSERT_TRUE(Stand(world, { -3000.0f, 0.0f, -1500.0f }));
    ASSERT_TRUE(StepUntilState(world, kStopped, 5)) << "more than 1100 away";
    ASSERT_TRUE(StepUntilState(world, kHome, 60));
    ASSERT_TRUE(Stand(world, { -3000.0f, 0.0f, 700.0f }));
    ASSERT_TRUE(world.Step(50));
    EXPECT_EQ(worldtest::StateOf(kStomper), kHome) << "resting 2 s";
    ASSERT_TRUE(StepUntilState(world, kWaking, 30));
}

TEST(DesertStomperTest, BeyondFortyFiveHundredItDoesNothing) {
    worldtest::WorldRun world(Arena(4700), kValleyMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    ASSERT_NE(Stomper(), nullptr);
    const Vec3f at = Stomper()->position;
    world.game.OnGameThread([] { Stomper()->yaw = 90.0f; });
    ASSERT_TRUE(world.Step(30));
    EXPECT_EQ(worldtest::StateOf(kStomper), kHome);
    EXPECT_EQ(Stomper()->position.x, at.x);
    EXPECT_EQ(Stomper()->yaw, 90.0f) << "not even turning home";
}

// The player walks up to it; once it faces him off he steps in and pounds beside it.
TEST(DesertStomperTest, PoundedItDiesAndIsRemovedTwoHundredFortyFramesLater) {
    worldtest::WorldRun world(Arena(1000), kValleyMap);
    ASSERT_TRUE(world.Boot());
    worldtest::LearnEveryMove(world);
    ASSERT_TRUE(world.Step(3));
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return worldtest::StateOf(kStomper) == kFaceOff; }, 300,
        [&pad](int32_t) { pad.WalkToward(Stomper()->position); }))
        << "it charged and faced the player off";
    ASSERT_TRUE(worldtest::PlayFor(world, 6, [&pad](int32_t) { pad.WalkToward(Stomper()->position); }));
    world.ClearTrace();
    ASSERT_TRUE(pad.Pound());
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(worldtest::StateOf(kStomper), kDying);
    EXPECT_EQ(Stomper()->marker->slotWord & MARKER_COLLIDABLE, 0u);
    ASSERT_TRUE(world.Step(235));
    EXPECT_NE(Stomper(), nullptr);
    ASSERT_TRUE(world.Step(10));
    EXPECT_EQ(Stomper(), nullptr);
}

} // namespace

}  // namespace desert_stomper_test

// The mansion's turning wall: map flag 0 turns it open (slowly off its closed stop,
// then 1.09 degrees a frame) to 270 degrees, which opens the passage for a 14-second
// countdown; then it turns back 1.3 degrees a frame and closes with its music cue. A
// wall spawned turned closes by itself after half a second without the cue.
#include "MansionWorld.h"
#include "PadPlay.h"

#include "core2/map/mapspecificflags.h"
#include "core2/state/gamestate.h"
#include "core2/zwm/mansion.h"

#include <gtest/gtest.h>

namespace mansion_wall_test {

namespace {

using mansiontest::kMansionMap;

constexpr int32_t kWall = 276;
constexpr Vec3i kWallAt = { 1500, 0, -1500 };
// The switch whose pound asks the wall to turn (map flag 0).
constexpr int32_t kSwitch = 509;
constexpr int32_t kSwitchModel = 1085;
constexpr Vec3f kSwitchAt = { 0.0f, 0.0f, -500.0f };

float Yaw() {
    const ActorRecord* wall = actor_find_by_id(kWall);
    return wall != nullptr ? wall->yaw : -1.0f;
}

std::shared_ptr<qztest::WorldKitMap> WallMap(int32_t yaw) {
    auto kit = mansiontest::Flat();
    kit->Spawn(kWall, kWallAt, yaw);
    return kit;
}

// Runs until the wall is in state, at most frames; false when it did not get there.
bool RunUntilState(worldtest::WorldRun& world, int32_t state, int32_t frames) {
    return worldtest::StepUntil(world, frames, [state] { return worldtest::StateOf(kWall) == state; });
}

// The player walks up to the switch and pounds it from the pad: the wall turns open,
// stands open for its countdown and turns back shut with its cue.
TEST(MansionWallTest, APoundOnTheSwitchTurnsTheWallOpenForItsCountdown) {
    auto kit = WallMap(0);
    kit->Spawn(kSwitch, { static_cast<int32_t>(kSwitchAt.x), 0, static_cast<int32_t>(kSwitchAt.z) });
    kit->Draw(kSwitchModel);
    worldtest::WorldRun world(kit, kMansionMap);
    ASSERT_TRUE(world.Boot());
    worldtest::LearnEveryMove(world);
    ASSERT_TRUE(world.Step(2));
    ASSERT_EQ(worldtest::StateOf(kWall), 1);
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.WalkTo({ kSwitchAt.x, 0.0f, kSwitchAt.z + 200.0f }, 20.0f, 900));
    ASSERT_TRUE(pad.Idle(10));
    ASSERT_TRUE(pad.PoundOnto(kSwitchAt));
    ASSERT_TRUE(RunUntilState(world, 6, 10)) << "the pound asks the wall to turn";
    EXPECT_TRUE(flags_map_get(0));
    ASSERT_TRUE(RunUntilState(world, 7, 400)) << "it turns open";
    EXPECT_FLOAT_EQ(Yaw(), 270.0f);
    EXPECT_TRUE(flags_map_get(1)) << "the passage is open";
    EXPECT_EQ(gamestate_item_get(6), 1) << "the countdown runs";
    ASSERT_TRUE(RunUntilState(world, 8, 15 * 30)) << "its 14 seconds run out";
    ASSERT_TRUE(RunUntilState(world, 1, 300)) << "it turns back shut";
    EXPECT_FLOAT_EQ(Yaw(), 0.0f);
    EXPECT_FALSE(flags_map_get(0));
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("track"), "track(60)"));
}

// Beside APoundOnTheSwitchTurnsTheWallOpenForItsCountdown, the request and the
// countdown's end are set by hand.
TEST(MansionWallTest, ARequestTurnsItOpenPerFrameRunsTheCountdownAndClosesWithTheCue) {
    worldtest::WorldRun world(WallMap(0), kMansionMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(worldtest::StateOf(kWall), 1);
    world.ClearTrace();
    world.game.OnGameThread([] { flags_map_set(0, 1); });
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(worldtest::StateOf(kWall), 6);
    EXPECT_TRUE(worldtest::Seen(qztest::SeamLog::Calls(), "script(33)"));
    ASSERT_TRUE(world.Step());
    EXPECT_NEAR(Yaw(), 360.0f - 0.023f, 1e-3f) << "the slow start off the closed stop";
    for (int32_t frame = 0; frame < 60 && Yaw() > 359.0f; frame++) {
        ASSERT_TRUE(world.Step());
    }
    const float below359 = Yaw();
    ASSERT_TRUE(world.Step());
    EXPECT_NEAR(Yaw(), below359 - 1.09f, 1e-3f) << "then 1.09 degrees a frame";
    bool passageBeforeOpen = false;
    for (int32_t frame = 0; frame < 200 && worldtest::StateOf(kWall) == 6; frame++) {
        ASSERT_TRUE(world.Step());
        passageBeforeOpen |= worldtest::StateOf(kWall) == 6 && flags_map_get(1) && Yaw() < 330.0f;
        EXPECT_FALSE(worldtest::StateOf(kWall) == 6 && flags_map_get(1) && Yaw() >= 330.0f) << Yaw();
    }
    EXPECT_TRUE(passageBeforeOpen) << "the passage counts as open in the last 60 degrees";
    EXPECT_EQ(worldtest::StateOf(kWall), 7);
    EXPECT_FLOAT_EQ(Yaw(), 270.0f);
    EXPECT_EQ(gamestate_item_get(6), 1);
    EXPECT_GT(gamestate_item_get(0), 0);
    EXPECT_EQ(world.TraceOf("track"), std::vector<std::string> { "track(4)" });
    ASSERT_TRUE(world.Step(5));
    EXPECT_EQ(worldtest::StateOf(kWall), 7) << "open while the countdown runs";
    world.game.OnGameThread([] { gamestate_item_set(0, 0); });
    ASSERT_TRUE(RunUntilState(world, 8, 3)) << "the countdown ran out";
    world.ClearTrace();
    ASSERT_TRUE(world.Step());
    EXPECT_NEAR(Yaw(), 271.3f, 1e-3f) << "closing turns 1.3 degrees a frame";
    ASSERT_TRUE(RunUntilState(world, 1, 200));
    EXPECT_FLOAT_EQ(Yaw(), 0.0f);
    EXPECT_FALSE(flags_map_get(0)) << "the request is cleared";
    EXPECT_FALSE(flags_map_get(1));
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("track"), "track(60)"));
}

TEST(MansionWallTest, AWallSpawnedTurnedClosesAfterHalfASecondWithoutTheCue) {
    worldtest::WorldRun world(WallMap(270), kMansionMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(worldtest::StateOf(kWall), 7);
    EXPECT_TRUE(flags_map_get(1)) << "its passage is open";
    ASSERT_TRUE(RunUntilState(world, 8, 30));
    EXPECT_TRUE(worldtest::Seen(qztest::SeamLog::Calls(), "script(35)"));
    world.ClearTrace();
    ASSERT_TRUE(RunUntilState(world, 1, 200));
    EXPECT_TRUE(world.TraceOf("track").empty());
}

TEST(MansionWallTest, WithoutTheVanillaCameraTheWallTurnsWithoutItsScripts) {
    worldtest::WorldRun world(WallMap(0), kMansionMap);
    worldtest::BehaviourAnswers no({ { 72, false } });
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    const size_t before = qztest::SeamLog::Calls().size();
    world.game.OnGameThread([] { flags_map_set(0, 1); });
    ASSERT_TRUE(RunUntilState(world, 7, 400));
    const auto calls = qztest::SeamLog::Calls();
    for (size_t n = before; n < calls.size(); n++) {
        EXPECT_NE(calls[n].rfind("script(", 0), 0u) << calls[n];
    }
}

} // namespace

}  // namespace mansion_wall_test

// The tree challenge: after the box game is won the player strikes the tree's switch
// three times, the lights test themselves and the timed challenge starts; a time-out
// plays the failure tune and raises the switch again, but not during the race; a
// partner's completion lights the tree and ends a running challenge without reward.
#include "CoopFake.h"
#include "PeakWorld.h"

#include "core2/actor/markers.h"
#include "core2/level/levelspecificflags.h"
#include "core2/map/mapspecificflags.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace peaktest;

constexpr int32_t kTree = 351;
constexpr int32_t kSwitch = 824;
constexpr float kGround = 106.0f;

std::shared_ptr<qztest::WorldKitMap> TreeKit() {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -7, -1, 4 }, Vec3i { -2, 1, 9 });
    kit->Floor(-6500.0f, 4500.0f, -2500.0f, 8500.0f, kGround);
    kit->Node(qztest::KitEntryPoint(1, { -4300, 106, 6000 }, 0));
    kit->Spawn(kTree, { -4500, 106, 6900 });
    return kit;
}

bool StepUntil(worldtest::WorldRun& world, int32_t frames, const std::function<bool()>& done) {
    for (int32_t frame = 0; frame < frames && !done(); frame++) {
        if (!world.Step(1)) {
            return false;
        }
    }
    return done();
}

// The box game won, the player strikes the raised switch three times and waits out the
// lights test.
void StartChallenge(worldtest::WorldRun& world) {
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { flags_progress_set(19, 1); });
    ASSERT_TRUE(world.Step(3));
    ActorRecord* lever = actor_find_by_id(kSwitch);
    ASSERT_NE(lever, nullptr) << "the tree places its switch";
    ASSERT_EQ(actor_state_get(lever), 2) << "raised once the box game is won";
    PutPlayer(world, { -4640.0f, kGround, 6300.0f });
    for (int32_t strike = 0; strike < 3; strike++) {
        world.game.OnGameThread([] {
            marker_collision_callback_call(actor_find_by_id(kSwitch)->marker, player_marker_get(), 2);
        });
        ASSERT_TRUE(world.Step(2));
    }
    ASSERT_TRUE(StepUntil(world, 60, [] { return actor_state_get(actor_find_by_id(kTree)) == 3; }))
        << "the lights test";
    EXPECT_TRUE(Seen(world.TraceOf("track"), "track(97)"));
    EXPECT_TRUE(Seen(world.TraceOf("dialog"), "dialog(3092)"));
    EXPECT_TRUE(Seen(qztest::SeamLog::Calls({ "script" }), "script(26)"));
    ASSERT_TRUE(StepUntil(world, 300, [] { return gamestate_item_get(6) == 1; })) << "the challenge";
    EXPECT_EQ(gamestate_item_get(0), 3599);
    EXPECT_TRUE(flags_map_get(0)) << "the lights are on";
}

TEST(PeakTreeTest, ATimeOutPlaysTheFailureTuneAndRaisesTheSwitchAgain) {
    worldtest::WorldRun world(TreeKit(), kPeakMap);
    StartChallenge(world);
    world.ClearTrace();
    world.game.OnGameThread([] { gamestate_item_set(6, 0); });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(actor_state_get(actor_find_by_id(kTree)), 5);
    EXPECT_TRUE(Seen(world.TraceOf("track"), "track(60)"));
    ASSERT_TRUE(StepUntil(world, 120, [] { return actor_state_get(actor_find_by_id(kSwitch)) == 2; }));
    ASSERT_TRUE(StepUntil(world, 120, [] { return actor_state_get(actor_find_by_id(kTree)) == 2; }))
        << "the tree waits for the switch again";
    EXPECT_FALSE(flags_level_get(41));
}

TEST(PeakTreeTest, ATimeOutDuringTheRacePlaysNoTune) {
    worldtest::WorldRun world(TreeKit(), kPeakMap);
    StartChallenge(world);
    world.ClearTrace();
    world.game.OnGameThread([] {
        race_begin();
        gamestate_item_set(6, 0);
    });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(actor_state_get(actor_find_by_id(kTree)), 5);
    EXPECT_FALSE(Seen(world.TraceOf("track"), "track(60)"));
}

TEST(PeakTreeTest, APartnersCompletionLightsTheTreeAndEndsTheChallengeWithoutReward) {
    worldtest::CoopFake coop;
    worldtest::WorldRun world(TreeKit(), kPeakMap);
    StartChallenge(world);
    world.ClearTrace();
    coop.puzzleBits[{ 83, 10 }] = 1;
    ASSERT_TRUE(world.Step(3));
    EXPECT_TRUE(flags_level_get(41));
    EXPECT_EQ(gamestate_item_get(6), 0);
    EXPECT_TRUE(flags_map_get(0));
    EXPECT_FALSE(flags_map_get(2));
    EXPECT_EQ(actor_state_get(actor_find_by_id(kTree)), 4) << "no reward: the tree never completes itself";
    EXPECT_FALSE(Seen(world.TraceOf("track"), "track(60)"));
}

} // namespace

// The tree challenge: after the box game is won the player strikes the tree's switch
// three times, the lights test themselves and the timed challenge starts; a time-out
// plays the failure tune and raises the switch again, but not during the race; a
// partner's completion lights the tree and ends a running challenge without reward.
#include "CoopFake.h"
#include "PadPlay.h"
#include "PeakWorld.h"

#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/level/levelspecificflags.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapspecificflags.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace peak_tree_test {

namespace {

using namespace peaktest;

constexpr int32_t kTree = 351;
constexpr int32_t kSwitch = 824;
constexpr int32_t kRing = 825;
constexpr int32_t kStar = 832;
constexpr float kGround = 106.0f;
constexpr int32_t kRingModel = 1062;
// The ring stands 20 and 25 off the tree.
constexpr float kRingX = -4480.0f;
constexpr float kRingZ = 6925.0f;
// Where a run through the ring's plane starts and ends.
constexpr float kRunUp = 250.0f;

// The tree's slope; middle: with the surface across the ring's middle.
std::shared_ptr<qztest::WorldKitMap> TreeKit(bool middle = true) {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -7, -1, 4 }, Vec3i { -2, 1, 9 });
    kit->Floor(-6500.0f, 4500.0f, -2500.0f, 8500.0f, kGround);
    kit->Node(qztest::KitEntryPoint(1, { -4300, 106, 6000 }, 0));
    kit->Spawn(kTree, { -4500, 106, 6900 });
    // The ring's model: its plane faces +z through the ring's place.
    kit->Draw(kRingModel, { { 5, { 0.0f, 0.0f, 50.0f } }, { 6, { 0.0f, 0.0f, 0.0f } } });
    // The ring's middle, a surface flagged as such, across x -4580..-4380.
    constexpr uint32_t kRingSurface = 1u << 22;
    if (middle) {
        kit->Tri({ -4580.0f, 0.0f, kRingZ }, { -4380.0f, 0.0f, kRingZ }, { -4480.0f, 400.0f, kRingZ }, kRingSurface);
    }
    return kit;
}

using worldtest::StepUntil;

// The box game won, the player walks up to the raised switch, pounds beside it three
// times and waits out the lights test.
void StartChallenge(worldtest::WorldRun& world) {
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { flags_progress_set(19, 1); });
    ASSERT_TRUE(world.Step(3));
    ActorRecord* lever = actor_find_by_id(kSwitch);
    ASSERT_NE(lever, nullptr) << "the tree places its switch";
    ASSERT_EQ(actor_state_get(lever), 2) << "raised once the box game is won";
    worldtest::LearnEveryMove(world);
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.WalkTo({ -4640.0f, kGround, 6380.0f }, 30.0f, 900));
    ASSERT_TRUE(pad.Idle(15));
    for (int32_t strike = 0; strike < 3 && actor_state_get(actor_find_by_id(kTree)) != 3; strike++) {
        ASSERT_TRUE(pad.Pound()) << "strike " << strike;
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

// The player runs through the ring's plane at x with the pad, from before it to behind it
// (or back), played until the frame he is past it.
void Cross(worldtest::WorldRun& world, float x, bool forward) {
    worldtest::PadPlay pad(world);
    const float before = forward ? kRingZ - kRunUp : kRingZ + kRunUp;
    const float past = forward ? kRingZ + kRunUp : kRingZ - kRunUp;
    EXPECT_TRUE(pad.WalkTo({ x, kGround, before }, 15.0f));
    EXPECT_TRUE(pad.Idle(15));
    const auto crossed = [forward] { return forward == (worldtest::PadPlay::Position().z > kRingZ); };
    EXPECT_TRUE(worldtest::PlayUntil(world, crossed, 120,
                                     [&](int32_t) { pad.SteerAt({ x, kGround, past }); }));
}

// The ring's pass count; -1 once the ring is gone.
int32_t Passes() {
    const ActorRecord* ring = actor_find_by_id(kRing);
    return ring != nullptr ? static_cast<int32_t>(ring->animWord & 0x3FF) : -1;
}

TEST(PeakTreeTest, ThreePassesThroughTheRingCompleteTheTree) {
    worldtest::WorldRun world(TreeKit(), kPeakMap);
    StartChallenge(world);
    ASSERT_NE(actor_find_by_id(kRing), nullptr) << "the tree places its ring";
    ASSERT_TRUE(world.Step(1));
    EXPECT_EQ(actor_state_get(actor_find_by_id(kRing)), 2) << "counting while the challenge runs";
    for (int32_t pass = 1; pass <= 3; pass++) {
        world.ClearTrace();
        Cross(world, kRingX, pass % 2 == 1);
        EXPECT_EQ(Passes(), pass) << "pass " << pass;
        EXPECT_TRUE(Seen(world.TraceOf("track"), "track(43)"));
    }
    EXPECT_TRUE(flags_map_get(3));
    ASSERT_TRUE(StepUntil(world, 60, [] { return flags_level_get(41) != 0; })) << "the tree completes";
    EXPECT_EQ(gamestate_item_get(6), 0);
}

// The pass gap's own arithmetic: a crossing back within 0.33 s of a counted one does not
// count (the player moved across and back by hand, faster than he turns).
TEST(PeakTreeTest, ACrossingBackWithinAThirdOfASecondDoesNotCount) {
    worldtest::WorldRun world(TreeKit(), kPeakMap);
    StartChallenge(world);
    ASSERT_TRUE(world.Step(1));
    for (const float z : { kRingZ - 60.0f, kRingZ + 60.0f, kRingZ - 60.0f }) {
        worldtest::PutPlayer(world, { kRingX, kGround, z });
        ASSERT_TRUE(world.Step(1));
    }
    EXPECT_EQ(Passes(), 1) << "too soon after the first";
    ASSERT_TRUE(world.Step(12));
    worldtest::PutPlayer(world, { kRingX, kGround, kRingZ + 60.0f });
    ASSERT_TRUE(world.Step(1));
    EXPECT_EQ(Passes(), 2) << "counted once the gap has passed";
}

struct CrossingCase {
    const char* name;
    float x;
    bool middle;
    int32_t passes;
};

class PeakRingCrossingTest : public testing::TestWithParam<CrossingCase> {};

// A run through the ring's plane counts through the ring's middle or while touching the
// ring (a ring whose middle has no surface counts by the touch alone), not beside it.
TEST_P(PeakRingCrossingTest, CountsThroughTheMiddleOrTouching) {
    const CrossingCase& c = GetParam();
    worldtest::WorldRun world(TreeKit(c.middle), kPeakMap);
    StartChallenge(world);
    ASSERT_TRUE(world.Step(1));
    Cross(world, c.x, true);
    EXPECT_EQ(Passes(), c.passes);
}

INSTANTIATE_TEST_SUITE_P(Crossings, PeakRingCrossingTest,
                         testing::Values(CrossingCase { "ThroughTheMiddle", kRingX, true, 1 },
                                         CrossingCase { "BesideTheRing", kRingX + 400.0f, true, 0 },
                                         CrossingCase { "TouchingTheRing", kRingX, false, 1 },
                                         CrossingCase { "BesideTheRingWithoutItsMiddle", kRingX + 400.0f, false, 0 }),
                         [](const testing::TestParamInfo<CrossingCase>& info) { return std::string(info.param.name); });

// Map 83: a kit map with the player's entrance, the star to be placed 400 ahead.
std::shared_ptr<qztest::WorldKitMap> StarKit() {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -2, -1, -2 }, Vec3i { 2, 1, 2 });
    kit->Floor(-2000.0f, -2000.0f, 2000.0f, 2000.0f, 0.0f);
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }, 0));
    return kit;
}

void PlaceStar(worldtest::WorldRun& world) {
    world.game.OnGameThread([] {
        const Vec3f at = { 0.0f, 0.0f, 400.0f };
        actor_spawn_at(kStar, &at, 0);
    });
}

// After the challenge: the star sparkles, marks its puzzle bit and sends the player back
// to map 39 at entrance 13.
TEST(PeakTreeTest, TheTreeStarSparklesAndReturnsToThePeak) {
    worldtest::CoopFake coop;
    worldtest::WorldRun world(StarKit(), 83);
    ASSERT_TRUE(world.Boot());
    world.ClearTrace();
    world.game.OnGameThread([] { flags_level_set(41, 1); });
    PlaceStar(world);
    ASSERT_TRUE(world.Step(1));
    ASSERT_NE(actor_find_by_id(kStar), nullptr);
    ASSERT_TRUE(StepUntil(world, 30, [&world] { return Seen(world.TraceOf("track"), "track(45)"); }))
        << "the sparkle";
    EXPECT_EQ(actor_find_by_id(kStar)->animWord & 0x3FF, 1u) << "no longer drawn";
    EXPECT_EQ(coop.puzzleBits[std::make_pair(83, 10)], 1) << "the team learns the star has sparkled";
    ASSERT_TRUE(StepUntil(world, 90, [] { return map_current_id() == 39; })) << "back at the peak";
}

// Before the challenge the star waits; when a partner's star sparkles, this one
// completes the tree and sparkles too, and the player stays.
TEST(PeakTreeTest, AWaitingTreeStarSparklesWithAPartners) {
    worldtest::CoopFake coop;
    worldtest::WorldRun world(StarKit(), 83);
    ASSERT_TRUE(world.Boot());
    PlaceStar(world);
    ASSERT_TRUE(world.Step(40));
    ASSERT_NE(actor_find_by_id(kStar), nullptr) << "waits";
    EXPECT_FALSE(Seen(world.TraceOf("track"), "track(45)"));
    coop.puzzleBits[{ 83, 10 }] = 1;
    ASSERT_TRUE(world.Step(2));
    EXPECT_TRUE(flags_level_get(41));
    EXPECT_TRUE(Seen(world.TraceOf("track"), "track(45)"));
    EXPECT_EQ(actor_find_by_id(kStar)->animWord & 0x3FF, 1u);
    ASSERT_TRUE(world.Step(90));
    EXPECT_EQ(map_current_id(), 83) << "the player stays";
}

} // namespace

}  // namespace peak_tree_test

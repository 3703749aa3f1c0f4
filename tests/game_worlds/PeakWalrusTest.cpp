// The walrus by his cave: flying in is never a first contact; in his own form the player
// hears the greeting once per visit; in walrus form the player is greeted as one of his
// own, and the jig's partner drops piece 50 and sets level flag 38; the later walrus
// stands in for him once the piece is out; the parades hide him.
#include "PadPlay.h"
#include "PeakWorld.h"

#include "core1/joy.h"
#include "core2/gc/dialog.h"
#include "core2/level/levelspecificflags.h"
#include "core2/map/mapspecificflags.h"
#include "core2/state/flags_bitfield.h"
#include "core2/zp/race_internal.h"
#include "core2/zv/movestate.h"
#include "core2/zv/playerquery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace peak_walrus_test {

namespace {

using worldtest::CountOf;
using namespace peaktest;

constexpr int32_t kWalrus = 499;
constexpr int32_t kPartner = 500;
constexpr int32_t kLaterWalrus = 831;
// The flight pad's static model, under the player's entry point.
constexpr int32_t kFlightPadProp = 23;

std::shared_ptr<qztest::WorldKitMap> CaveKit() {
    Course course;
    course.gates = {};
    course.racer = false;
    auto kit = CourseKit(course);
    kit->Spawn(kWalrus, { 0, 0, 2000 });
    kit->Node(qztest::KitNode(6, 859, { 0, 0, 2000 }));
    kit->Node(qztest::KitNode(6, 857, { 600, 0, 2600 }));
    kit->Node(qztest::KitNode(6, 858, { 800, 0, 3000 }));
    kit->Node(qztest::KitNode(6, 860, { 900, 0, 3400 }));
    return kit;
}

ActorRecord* Walrus() {
    return actor_find_by_id(kWalrus);
}

using worldtest::StepUntil;

// The player takes off from the flight pad he stands on (A) and flies in.
TEST(PeakWalrusTest, FlyingInIsNeverAFirstContact) {
    auto kit = CaveKit();
    kit->Prop(qztest::KitModelProp(kFlightPadProp, { 600, 0, -300 }));
    worldtest::WorldRun world(kit, kPeakMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    ASSERT_EQ(actor_state_get(Walrus()), 1);
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.Press(PAD_BIT_A));
    ASSERT_TRUE(StepUntil(world, 120, [] { return player_movement_class() == MOVEMENT_CLASS_FLYING; }))
        << "the take-off ends in flight";
    worldtest::PutPlayer(world, { 0.0f, 300.0f, 1600.0f });
    ASSERT_TRUE(world.Step(3));
    EXPECT_EQ(actor_state_get(Walrus()), 3) << "he just goes home";
    EXPECT_FALSE(flags_map_get(7));
    ASSERT_TRUE(world.Step(10));
    EXPECT_EQ(CountOf(world.TraceOf("dialog"), "dialog(3099)"), 0u);
}

TEST(PeakWalrusTest, InHisOwnFormThePlayerIsGreetedOncePerVisit) {
    worldtest::WorldRun world(CaveKit(), kPeakMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    worldtest::PutPlayer(world, { 0.0f, 0.0f, 1400.0f });
    ASSERT_TRUE(StepUntil(world, 10, [&world] { return CountOf(world.TraceOf("dialog"), "dialog(3099)") == 1; }));
    EXPECT_TRUE(flags_map_get(7));
    EXPECT_TRUE(Seen(world.TraceOf("camera"), "camera(46)"));
    world.game.OnGameThread([] { dialog_close(); });
    // He walks home; the player follows him about and is not greeted again.
    for (int32_t round = 0; round < 6; round++) {
        ASSERT_TRUE(world.Step(30));
        const Vec3f at = Walrus()->position;
        worldtest::PutPlayer(world, { at.x + 300.0f, 0.0f, at.z });
    }
    EXPECT_EQ(CountOf(world.TraceOf("dialog"), "dialog(3099)"), 1u);
}

TEST(PeakWalrusTest, AWalrusIsGreetedAsHisOwn) {
    worldtest::WorldRun world(CaveKit(), kPeakMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    world.game.OnGameThread([] { player_transform_set(4); });
    worldtest::PutPlayer(world, { 0.0f, 0.0f, 1000.0f });
    ASSERT_TRUE(world.Step(3));
    EXPECT_EQ(actor_state_get(Walrus()), 8);
    EXPECT_EQ(CountOf(world.TraceOf("dialog"), "dialog(3099)"), 0u);
    worldtest::PutPlayer(world, { 0.0f, 0.0f, 1600.0f });
    ASSERT_TRUE(StepUntil(world, 10, [&world] { return Seen(world.TraceOf("dialog"), "dialog(3100)"); }));
    EXPECT_TRUE(Seen(world.TraceOf("camera"), "camera(46)"));
    // The greeting closed: he opens his door and walks off to his cave.
    ASSERT_TRUE(StepUntil(world, 10, [] { return actor_state_get(Walrus()) == 11; }));
    EXPECT_EQ(CountOf(world.TraceOf("dialog"), "dialog(3100)"), 1u);
}

// The greeting's event (map flag 8, set while the greeting is read) starts the jig; the
// kit's dialogs close at once, so the case starts from the flag the event leaves.
TEST(PeakWalrusTest, AfterTheGreetingsEventTheJigDropsPieceFifty) {
    worldtest::WorldRun world(CaveKit(), kPeakMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    ASSERT_NE(actor_find_by_id(kPartner), nullptr) << "his jig partner stands with him";
    world.game.OnGameThread([] {
        player_transform_set(4);
        flags_map_set(8, 1);
    });
    worldtest::PutPlayer(world, { 0.0f, 0.0f, 1000.0f });
    ASSERT_TRUE(StepUntil(world, 60, [] { return actor_state_get(Walrus()) == 9; })) << "he turns to dance";
    ASSERT_TRUE(StepUntil(world, 60, [] { return flags_level_get(38) != 0; })) << "the jig ends";
    EXPECT_TRUE(Seen(qztest::SeamLog::Calls({ "piece" }), "piece(50)"));
    EXPECT_EQ(actor_find_by_id(kPartner), nullptr) << "the partner is gone";
}

TEST(PeakWalrusTest, OnceThePieceIsOutTheLaterWalrusStandsInForHim) {
    auto kit = CaveKit();
    kit->Spawn(kLaterWalrus, { 0, 0, 2500 });
    worldtest::WorldRun world(kit, kPeakMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(actor_find_by_id(kLaterWalrus)->drawWord & ACTOR_DRAWN, 0u) << "not before the piece";
    world.game.OnGameThread([] { flags_level_set(38, 1); });
    ASSERT_TRUE(world.game.EnterMap(kPeakMap));
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(race::Counter(Walrus()), 1) << "the walrus is gone";
    worldtest::PutPlayer(world, { 0.0f, 0.0f, 2250.0f });
    ASSERT_TRUE(world.Step(3));
    EXPECT_EQ(CountOf(world.TraceOf("dialog"), "dialog(3110)"), 1u);
    EXPECT_TRUE(flags_level_get(50));
}

TEST(PeakWalrusTest, TheParadeHidesHim) {
    worldtest::WorldRun world(CaveKit(), kPeakMap);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { flags_global_set(196, 1); });
    ASSERT_TRUE(world.game.EnterMap(kPeakMap));
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(Walrus()->drawWord & ACTOR_DRAWN, 0u);
    worldtest::PutPlayer(world, { 0.0f, 0.0f, 1600.0f });
    ASSERT_TRUE(world.Step(10));
    EXPECT_EQ(actor_state_get(Walrus()), 1);
    EXPECT_TRUE(world.TraceOf("dialog").empty());
}

} // namespace

}  // namespace peak_walrus_test

// The beaver's boulder, the seasonal critter and the snapping plant: a broken boulder
// sets level flag 37 half a second later and frees the beaver, the spring boulder
// holds unless the port lets it break, a struck critter drops actor 76, and the plant
// snaps at a player who comes close.
#include "WoodWorld.h"

#include "core2/level/levelspecificflags.h"
#include "core2/zzw/wood.h"

#include <gtest/gtest.h>

namespace {

using woodtest::kAutumn;
using woodtest::kSpring;

constexpr int32_t kBoulder = 684;
constexpr int32_t kBrixel = 683;

std::shared_ptr<qztest::WorldKitMap> BoulderMap() {
    auto kit = woodtest::Wide();
    kit->Spawn(kBoulder, { 0, 0, 0 }).Spawn(kBrixel, { 0, 0, -300 });
    return kit;
}

bool Enter(worldtest::WorldRun& world, int32_t map, std::shared_ptr<qztest::WorldKitMap> kit) {
    qztest::Seams().kitMaps[map] = kit;
    return world.Boot() && world.ChangeMap(map);
}

void Strike(worldtest::WorldRun& world) {
    world.game.OnGameThread([] {
        ActorRecord* boulder = actor_find_by_id(kBoulder);
        boulder->marker->collision1(boulder->marker, player_marker_get(), 0);
    });
}

TEST(WoodBrixelTest, TheBrokenBoulderSetsFlag37HalfASecondLaterAndTheBeaverThanksThePlayer) {
    worldtest::WorldRun world(woodtest::Wide(), kSpring);
    ASSERT_TRUE(Enter(world, kAutumn, BoulderMap()));
    ASSERT_EQ(woodtest::StateOf(kBoulder), 1);
    ASSERT_EQ(woodtest::StateOf(kBrixel), 1);
    world.ClearTrace();
    Strike(world);
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(actor_find_by_id(kBoulder), nullptr);
    EXPECT_FALSE(flags_level_get(37)) << "not before half a second";
    ASSERT_TRUE(world.Step(15));
    EXPECT_TRUE(flags_level_get(37));
    EXPECT_TRUE(woodtest::Seen(world.TraceOf("dialog"), "dialog(3280)"));
    EXPECT_TRUE(woodtest::Seen(world.TraceOf("camera"), "camera(3)"));
    EXPECT_EQ(woodtest::StateOf(kBrixel), 2);
}

TEST(WoodBrixelTest, TheSpringBoulderHoldsAndStaysEvenWithTheFlag) {
    worldtest::WorldRun world(woodtest::Wide(), woodtest::kOtherWorldMap);
    ASSERT_TRUE(Enter(world, kSpring, BoulderMap()));
    Strike(world);
    ASSERT_TRUE(world.Step(20));
    EXPECT_EQ(woodtest::StateOf(kBoulder), 1);
    world.game.OnGameThread([] { flags_level_set(37, 1); });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(woodtest::StateOf(kBoulder), 1);
}

TEST(WoodBrixelTest, WithBehaviour13TheSpringBoulderBreaks) {
    worldtest::WorldRun world(woodtest::Wide(), woodtest::kOtherWorldMap);
    worldtest::BehaviourAnswers answers({ { 13, true } });
    ASSERT_TRUE(Enter(world, kSpring, BoulderMap()));
    Strike(world);
    ASSERT_TRUE(world.Step(20));
    EXPECT_EQ(actor_find_by_id(kBoulder), nullptr);
    EXPECT_TRUE(flags_level_get(37));
}

TEST(WoodBrixelTest, AStruckCritterDropsActor76Once) {
    auto kit = woodtest::Wide();
    kit->Spawn(885, { 0, 0, 0 });
    worldtest::WorldRun world(woodtest::Wide(), kSpring);
    ASSERT_TRUE(Enter(world, woodtest::kWinter, kit));
    ASSERT_NE(actor_find_by_id(885), nullptr);
    world.ClearTrace();
    world.game.OnGameThread([] {
        ActorRecord* critter = actor_find_by_id(885);
        overlay10_critter_struck(critter->marker, player_marker_get(), 0);
        overlay10_critter_struck(critter->marker, player_marker_get(), 0);
    });
    ASSERT_TRUE(world.Step(3));
    size_t drops = 0;
    for (const std::string& line : world.TraceOf("spawn")) {
        drops += line.rfind("spawn(76,", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(drops, 1u);
    EXPECT_EQ(woodtest::StateOf(885), 5);
}

TEST(WoodBrixelTest, ThePlantSnapsAtAPlayerWhoComesClose) {
    auto kit = woodtest::Wide();
    kit->Spawn(489, { 0, 0, 0 });
    worldtest::WorldRun world(woodtest::Wide(), woodtest::kOtherWorldMap);
    ASSERT_TRUE(Enter(world, kSpring, kit));
    ASSERT_TRUE(world.Step(5));
    EXPECT_EQ(woodtest::StateOf(489), 1) << "the player is far";
    woodtest::PutPlayer(world, { 0.0f, 0.0f, 500.0f });
    ASSERT_TRUE(woodtest::RunUntil(world, 30, [] { return woodtest::StateOf(489) == 2; }));
}

} // namespace

// The beaver's boulder, the seasonal critter and the snapping plant: a broken boulder
// sets level flag 37 half a second later and frees the beaver, the spring boulder
// holds unless the port lets it break, a struck critter drops actor 76, and the plant
// snaps at a player who comes close.
#include "PadPlay.h"
#include "WoodWorld.h"

#include "core2/level/levelspecificflags.h"
#include "core2/state/gamestate.h"
#include "core2/zzw/wood.h"

#include <gtest/gtest.h>

namespace wood_brixel_test {

namespace {

using woodtest::kAutumn;
using woodtest::kSpring;

constexpr int32_t kBoulder = 684;
constexpr int32_t kBrixel = 683;
constexpr int32_t kBoulderModel = 1168;

// The boulder with the beaver behind it and the player's entrance 250 units in front.
std::shared_ptr<qztest::WorldKitMap> BoulderMapWithEntrance() {
    auto kit = woodtest::Wide(Vec3i { 0, 0, 250 });
    kit->Spawn(kBoulder, { 0, 0, 0 }).Spawn(kBrixel, { 0, 0, -300 });
    return kit;
}

// Boots on the map with every move learned.
bool Enter(worldtest::WorldRun& world) {
    if (!world.Boot()) {
        return false;
    }
    worldtest::LearnEveryMove(world);
    return world.Step(5);
}

// Walks up to the boulder, pounds beside it and stands again.
bool PoundAtTheBoulder(worldtest::WorldRun& world) {
    worldtest::PadPlay pad(world);
    return pad.WalkTo({ 0.0f, 0.0f, 90.0f }, 30.0f, 900) && pad.Idle(15) && pad.Pound() && pad.Idle(90);
}

TEST(WoodBrixelTest, ThePoundedBoulderBreaksSetsFlag37AndTheBeaverThanksThePlayer) {
    worldtest::WorldRun world(BoulderMapWithEntrance(), kAutumn);
    ASSERT_TRUE(Enter(world));
    ASSERT_EQ(worldtest::StateOf(kBoulder), 1);
    ASSERT_EQ(worldtest::StateOf(kBrixel), 1);
    world.ClearTrace();
    ASSERT_TRUE(PoundAtTheBoulder(world));
    EXPECT_EQ(actor_find_by_id(kBoulder), nullptr);
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return flags_level_get(37) != 0; }, 30 * 4, worldtest::ReadingTexts(world)));
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("dialog"), "dialog(3280)"));
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("camera"), "camera(3)"));
    EXPECT_GE(worldtest::StateOf(kBrixel), 2) << "thanking, then walking home";
}

TEST(WoodBrixelTest, ShatteringSetsFlag37OnlyHalfASecondLater) {
    worldtest::WorldRun world(BoulderMapWithEntrance(), kAutumn);
    ASSERT_TRUE(Enter(world));
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.WalkTo({ 0.0f, 0.0f, 90.0f }, 30.0f, 900));
    ASSERT_TRUE(pad.Idle(15));
    ASSERT_TRUE(pad.Pound());
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(actor_find_by_id(kBoulder), nullptr) << "the pound broke it";
    EXPECT_FALSE(flags_level_get(37)) << "not at once";
    int32_t frames = 1;
    const auto read = worldtest::ReadingTexts(world);
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return flags_level_get(37) != 0; }, 30,
        [&](int32_t frame) {
            frames++;
            read(frame);
        }));
    EXPECT_GE(frames, 13) << "about half a second";
    EXPECT_LE(frames, 17);
}

// The boulder's model drawn, with its size: the player's peck in the air before it
// reaches it and breaks it.
TEST(WoodBrixelTest, APeckBreaksTheBoulder) {
    auto kit = BoulderMapWithEntrance();
    kit->Draw(kBoulderModel);
    worldtest::WorldRun world(kit, kAutumn);
    ASSERT_TRUE(Enter(world));
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.WalkTo({ 0.0f, 0.0f, 150.0f }, 20.0f));
    ASSERT_TRUE(pad.Face({ 0.0f, 0.0f, 0.0f }));
    ASSERT_TRUE(pad.Peck());
    EXPECT_EQ(actor_find_by_id(kBoulder), nullptr);
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return flags_level_get(37) != 0; }, 30, worldtest::ReadingTexts(world)));
}

TEST(WoodBrixelTest, APlainTouchLeavesTheBoulderWhole) {
    worldtest::WorldRun world(BoulderMapWithEntrance(), kAutumn);
    ASSERT_TRUE(Enter(world));
    // Walked into and pushed against for two seconds.
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.Push({ 0.0f, 0.0f, 0.0f }, 60));
    ASSERT_TRUE(pad.Idle(10));
    EXPECT_EQ(worldtest::StateOf(kBoulder), 1);
    EXPECT_FALSE(flags_level_get(37));
}

// The spring boulder stays whole under a pound unless the port lets it break.
struct SpringCase {
    std::vector<std::pair<int32_t, bool>> answers;
    bool breaks;
};

class WoodSpringBoulderTest : public testing::TestWithParam<SpringCase> {};

TEST_P(WoodSpringBoulderTest, APoundBreaksTheSpringBoulderOnlyWithBehaviour13) {
    worldtest::WorldRun world(BoulderMapWithEntrance(), kSpring);
    worldtest::BehaviourAnswers answers(GetParam().answers);
    ASSERT_TRUE(Enter(world));
    ASSERT_TRUE(PoundAtTheBoulder(world));
    ASSERT_TRUE(world.Step(20));
    EXPECT_EQ(actor_find_by_id(kBoulder) == nullptr, GetParam().breaks);
    EXPECT_EQ(flags_level_get(37) != 0, GetParam().breaks);
    if (!GetParam().breaks) {
        world.game.OnGameThread([] { flags_level_set(37, 1); });
        ASSERT_TRUE(world.Step(2));
        EXPECT_EQ(worldtest::StateOf(kBoulder), 1) << "on the spring map it stays even with the flag";
    }
}

INSTANTIATE_TEST_SUITE_P(Behaviour13, WoodSpringBoulderTest,
                         testing::Values(SpringCase { {}, false }, SpringCase { { { 13, true } }, true }));

bool EnterByMapChange(worldtest::WorldRun& world, int32_t map, std::shared_ptr<qztest::WorldKitMap> kit) {
    qztest::Seams().kitMaps[map] = kit;
    return world.Boot() && world.ChangeMap(map);
}

// The spawns of actor 76 in the trace.
size_t Drops(const worldtest::WorldRun& world) {
    size_t drops = 0;
    for (const std::string& line : world.TraceOf("spawn")) {
        drops += line.rfind("spawn(76,", 0) == 0 ? 1 : 0;
    }
    return drops;
}

// The player rolls into the winter critter from the pad until one roll strikes it; its
// drop comes out once.
TEST(WoodBrixelTest, ACritterStruckByARollDropsActor76Once) {
    auto kit = woodtest::Wide(Vec3i { 0, 0, -600 });
    kit->Spawn(885, { 0, 0, 0 });
    worldtest::WorldRun world(woodtest::Wide(), kSpring);
    ASSERT_TRUE(EnterByMapChange(world, woodtest::kWinter, kit));
    worldtest::LearnEveryMove(world);
    world.game.OnGameThread([] { gamestate_item_set(ITEM_HEALTH, 5); });
    ASSERT_TRUE(world.Step(5));
    ASSERT_NE(actor_find_by_id(885), nullptr);
    world.ClearTrace();
    worldtest::PadPlay pad(world);
    for (int32_t roll = 0; roll < 8 && worldtest::StateOf(885) != 5; roll++) {
        const Vec3f critter = actor_find_by_id(885)->position;
        ASSERT_TRUE(pad.Roll(critter));
    }
    ASSERT_EQ(worldtest::StateOf(885), 5) << "struck";
    ASSERT_TRUE(world.Step(3));
    EXPECT_EQ(Drops(world), 1u);
    ASSERT_TRUE(world.Step(60));
    EXPECT_EQ(Drops(world), 1u) << "a struck critter drops once";
}

// Beside ACritterStruckByARollDropsActor76Once, the strike is called twice by hand.
TEST(WoodBrixelTest, AStruckCritterDropsActor76Once) {
    auto kit = woodtest::Wide();
    kit->Spawn(885, { 0, 0, 0 });
    worldtest::WorldRun world(woodtest::Wide(), kSpring);
    ASSERT_TRUE(EnterByMapChange(world, woodtest::kWinter, kit));
    ASSERT_NE(actor_find_by_id(885), nullptr);
    world.ClearTrace();
    world.game.OnGameThread([] {
        ActorRecord* critter = actor_find_by_id(885);
        overlay10_critter_struck(critter->marker, player_marker_get(), 0);
        overlay10_critter_struck(critter->marker, player_marker_get(), 0);
    });
    ASSERT_TRUE(world.Step(3));
    EXPECT_EQ(Drops(world), 1u);
    EXPECT_EQ(worldtest::StateOf(885), 5);
}

TEST(WoodBrixelTest, ThePlantSnapsAtAPlayerWhoComesClose) {
    auto kit = woodtest::Wide(Vec3i { 0, 0, 1500 });
    kit->Spawn(489, { 0, 0, 0 });
    worldtest::WorldRun world(kit, kSpring);
    ASSERT_TRUE(Enter(world));
    EXPECT_EQ(worldtest::StateOf(489), 1) << "the player is far";
    worldtest::PadPlay pad(world);
    EXPECT_TRUE(worldtest::PlayUntil(
        world, [] { return worldtest::StateOf(489) == 2; }, 300, [&pad](int32_t) { pad.SteerAt({ 0.0f, 0.0f, 400.0f }); }))
        << "walking up to it, the player is snapped at";
}

} // namespace

}  // namespace wood_brixel_test

// The collector and his house: his greeting once per spawn as the player walks up, the sixth item given by a
// team mate that starts his thanks a second later without camera or control, the
// piece he gives, an item the player walks onto taken into his count, and the two occupants
// missing from his autumn house until the piece is known.
#include "CoopFake.h"
#include "PadPlay.h"
#include "WoodWorld.h"

#include "core2/fx/piecelist.h"
#include "core2/state/gamestate.h"
#include "core2/zzw/wood.h"

#include <gtest/gtest.h>

namespace wood_collector_test {

namespace {

using woodtest::kAutumn;

constexpr int32_t kCollector = 680;
constexpr int32_t kItem = 681;
constexpr int32_t kHouse = 96;

// The autumn map, the player's entrance 900 beside the collector, beyond his greeting.
std::shared_ptr<qztest::WorldKitMap> AutumnMap() {
    auto kit = woodtest::Wide(Vec3i { 900, 0, 0 });
    kit->Spawn(kCollector, { 0, 0, 0 }).Spawn(kItem, { 2000, 0, 2000 });
    return kit;
}

bool Enter(worldtest::WorldRun& world, int32_t map, std::shared_ptr<qztest::WorldKitMap> kit) {
    qztest::Seams().kitMaps[map] = kit;
    return world.Boot() && world.ChangeMap(map);
}

TEST(WoodCollectorTest, HeGreetsThePlayerOnceWhenHeComesClose) {
    worldtest::WorldRun world(woodtest::Wide(), woodtest::kSpring);
    ASSERT_TRUE(Enter(world, kAutumn, AutumnMap()));
    ASSERT_EQ(worldtest::StateOf(kCollector), 1);
    EXPECT_FALSE(worldtest::Seen(world.TraceOf("dialog"), "dialog(3274)")) << "not from afar";
    // The player walks up to him, reads the greeting away, leaves and comes back.
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.WalkTo({ 350.0f, 0.0f, 0.0f }, 30.0f));
    ASSERT_TRUE(pad.Idle(5));
    EXPECT_EQ(worldtest::CountOf(world.TraceOf("dialog"), "dialog(3274)"), 1u);
    ASSERT_TRUE(worldtest::ReadAway(world));
    ASSERT_TRUE(pad.WalkTo({ 900.0f, 0.0f, 0.0f }, 30.0f));
    ASSERT_TRUE(pad.WalkTo({ 350.0f, 0.0f, 0.0f }, 30.0f));
    ASSERT_TRUE(pad.Idle(30));
    EXPECT_EQ(worldtest::CountOf(world.TraceOf("dialog"), "dialog(3274)"), 1u) << "once";
}

TEST(WoodCollectorTest, ATeamMatesSixthItemStartsTheThanksASecondLaterWithoutCameraOrControl) {
    worldtest::WorldRun world(woodtest::Wide(), woodtest::kSpring);
    worldtest::CoopFake team;
    ASSERT_TRUE(Enter(world, kAutumn, AutumnMap()));
    world.ClearTrace();
    team.counters[{ kAutumn, 1 }] = 6;
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(worldtest::StateOf(kCollector), 2);
    ASSERT_TRUE(world.Step(30));
    EXPECT_EQ(worldtest::StateOf(kCollector), 3);
    EXPECT_FALSE(worldtest::Seen(world.TraceOf("camera"), "camera(11)"));
    EXPECT_FALSE(worldtest::Seen(world.TraceOf("dialog"), "dialog(3276)"));
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return fx_piece_is_spawned(74); }, 30 * 6, worldtest::ReadingTexts(world)));
}

// The player runs up to an item lying about the wood: it waits while he stands short of
// it and goes into his count once he steps onto it.
TEST(WoodCollectorTest, AnItemThePlayerWalksOntoGoesIntoHisCount) {
    worldtest::WorldRun world(woodtest::Wide(), woodtest::kSpring);
    ASSERT_TRUE(Enter(world, kAutumn, AutumnMap()));
    ASSERT_EQ(worldtest::StateOf(kItem), 1);
    const Vec3f item = actor_find_by_id(kItem)->position;
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.WalkTo(worldtest::ShortOf(item, worldtest::PadPlay::Position(), 120.0f), 20.0f));
    ASSERT_TRUE(pad.Idle(10));
    EXPECT_EQ(worldtest::StateOf(kItem), 1) << "not from a step away";
    EXPECT_EQ(gamestate_item_get(35), 0);

    world.ClearTrace();
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return actor_find_by_id(kItem) == nullptr; }, 30 * 3, [&](int32_t) { pad.WalkToward(item); }))
        << "the player stands " << worldtest::FlatDistance(worldtest::PadPlay::Position(), item) << " from it";
    EXPECT_EQ(gamestate_item_get(35), 1);
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("remove"), "remove(681)"));
}

TEST(WoodCollectorTest, InHisAutumnHouseTwoOccupantsStayAwayUntilThePieceIsKnown) {
    auto kit = woodtest::Wide();
    for (int32_t id = 784; id <= 789; id++) {
        kit->Spawn(id, { (id - 784) * 600, 0, -2000 });
    }
    worldtest::WorldRun world(woodtest::Wide(), woodtest::kSpring);
    ASSERT_TRUE(Enter(world, kHouse, kit));
    for (int32_t id = 784; id <= 789; id++) {
        const bool hidden = id == 784 || id == 788;
        EXPECT_EQ(worldtest::StateOf(id), hidden ? 1 : 2) << id;
    }
    EXPECT_FLOAT_EQ(actor_find_by_id(784)->position.y, -300.0f);
}

} // namespace

}  // namespace wood_collector_test

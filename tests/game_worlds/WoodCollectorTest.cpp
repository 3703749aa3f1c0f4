// The collector and his house: his greeting once per spawn as the player walks up, the sixth item given by a
// team mate that starts his thanks a second later without camera or control, the
// piece he gives, an item picked up into the player's count, and the two occupants
// missing from his autumn house until the piece is known.
#include "CoopFake.h"
#include "PadPlay.h"
#include "WoodWorld.h"

#include "core2/fx/piecelist.h"
#include "core2/state/gamestate.h"
#include "core2/zzw/wood.h"

#include <gtest/gtest.h>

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
    ASSERT_EQ(woodtest::StateOf(kCollector), 1);
    EXPECT_FALSE(woodtest::Seen(world.TraceOf("dialog"), "dialog(3274)")) << "not from afar";
    // The player walks up to him, reads the greeting away, leaves and comes back.
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.WalkTo({ 350.0f, 0.0f, 0.0f }, 30.0f));
    ASSERT_TRUE(pad.Idle(5));
    EXPECT_EQ(woodtest::CountOf(world.TraceOf("dialog"), "dialog(3274)"), 1u);
    ASSERT_TRUE(worldtest::ReadAway(world));
    ASSERT_TRUE(pad.WalkTo({ 900.0f, 0.0f, 0.0f }, 30.0f));
    ASSERT_TRUE(pad.WalkTo({ 350.0f, 0.0f, 0.0f }, 30.0f));
    ASSERT_TRUE(pad.Idle(30));
    EXPECT_EQ(woodtest::CountOf(world.TraceOf("dialog"), "dialog(3274)"), 1u) << "once";
}

TEST(WoodCollectorTest, ATeamMatesSixthItemStartsTheThanksASecondLaterWithoutCameraOrControl) {
    worldtest::WorldRun world(woodtest::Wide(), woodtest::kSpring);
    worldtest::CoopFake team;
    ASSERT_TRUE(Enter(world, kAutumn, AutumnMap()));
    world.ClearTrace();
    team.counters[{ kAutumn, 1 }] = 6;
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(woodtest::StateOf(kCollector), 2);
    ASSERT_TRUE(world.Step(30));
    EXPECT_EQ(woodtest::StateOf(kCollector), 3);
    EXPECT_FALSE(woodtest::Seen(world.TraceOf("camera"), "camera(11)"));
    EXPECT_FALSE(woodtest::Seen(world.TraceOf("dialog"), "dialog(3276)"));
    ASSERT_TRUE(woodtest::RunUntil(world, 30 * 6, [] { return fx_piece_is_spawned(74); }));
}

TEST(WoodCollectorTest, AnItemTouchedGoesIntoThePlayersCount) {
    worldtest::WorldRun world(woodtest::Wide(), woodtest::kSpring);
    ASSERT_TRUE(Enter(world, kAutumn, AutumnMap()));
    ASSERT_EQ(woodtest::StateOf(kItem), 1);
    woodtest::PutPlayer(world, actor_find_by_id(kItem)->position);
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(actor_find_by_id(kItem), nullptr);
    EXPECT_EQ(gamestate_item_get(35), 1);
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
        EXPECT_EQ(woodtest::StateOf(id), hidden ? 1 : 2) << id;
    }
    EXPECT_FLOAT_EQ(actor_find_by_id(784)->position.y, -300.0f);
}

} // namespace

// The young eagle's nest: in summer it is fed caterpillars thrown from its far side,
// eating each one until the fifth, which goes straight to the fed scene; a team mate's
// feeding shows the eating here without setting the flag; and the caterpillars come
// out only once the egg has hatched. Played with the pad, a caterpillar picked up on the
// way is thrown into the nest from its far side and eaten.
#include "CoopFake.h"
#include "PadPlay.h"
#include "WoodWorld.h"

#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/zzw/wood.h"

#include <gtest/gtest.h>

namespace wood_nest_test {

namespace {

using woodtest::kSpring;
using woodtest::kSummer;

constexpr int32_t kNest = 673;
constexpr int32_t kCaterpillar = 674;
constexpr int32_t kCaterpillars = 34;
constexpr Vec3f kNestPlace = { -4900.0f, 4619.0f, 0.0f };

std::shared_ptr<qztest::WorldKitMap> NestMap() {
    auto kit = woodtest::Wide();
    kit->Floor(-7000.0f, -2000.0f, -2000.0f, 2000.0f, kNestPlace.y);
    kit->Spawn(kNest, { 0, 0, 0 });
    kit->Spawn(kCaterpillar, { 2000, 0, 2000 });
    return kit;
}

bool EnterSummer(worldtest::WorldRun& world, std::initializer_list<int32_t> flags) {
    qztest::Seams().kitMaps[kSummer] = NestMap();
    if (!world.Boot()) {
        return false;
    }
    world.game.OnGameThread([flags] {
        for (const int32_t flag : flags) {
            flags_progress_set(flag, 1);
        }
    });
    return world.ChangeMap(kSummer);
}

TEST(WoodNestTest, TheNestSitsAtItsPlaceAndWaitsOnceTheEggHasHatched) {
    worldtest::WorldRun world(woodtest::Wide(), kSpring);
    ASSERT_TRUE(EnterSummer(world, { 230 }));
    const ActorRecord* nest = actor_find_by_id(kNest);
    ASSERT_NE(nest, nullptr);
    EXPECT_FLOAT_EQ(nest->position.x, kNestPlace.x);
    EXPECT_FLOAT_EQ(nest->position.y, kNestPlace.y);
    EXPECT_EQ(actor_state_get(nest), 1);
    EXPECT_EQ(worldtest::StateOf(kCaterpillar), 1) << "crawling once the egg hatched";
}

TEST(WoodNestTest, BeforeTheEggHatchesThereIsNoSummerNestAndTheCaterpillarsHide) {
    worldtest::WorldRun world(woodtest::Wide(), kSpring);
    ASSERT_TRUE(EnterSummer(world, {}));
    EXPECT_EQ(actor_find_by_id(kNest), nullptr);
    EXPECT_EQ(worldtest::StateOf(kCaterpillar), 5);
}

TEST(WoodNestTest, ACaterpillarTouchedIsPickedUpWithTheFirstTimeDialog) {
    worldtest::WorldRun world(woodtest::Wide(), kSpring);
    ASSERT_TRUE(EnterSummer(world, { 230 }));
    const Vec3f at = actor_find_by_id(kCaterpillar)->position;
    worldtest::PutPlayer(world, at);
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(actor_find_by_id(kCaterpillar), nullptr);
    EXPECT_EQ(gamestate_item_get(kCaterpillars), 1);
    EXPECT_TRUE(flags_global_get(178));
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("dialog"), "dialog(3271)"));
}

TEST(WoodNestTest, ATeamMatesFeedingShowsTheEatingWithoutTheFlag) {
    worldtest::WorldRun world(woodtest::Wide(), kSpring);
    worldtest::CoopFake team;
    ASSERT_TRUE(EnterSummer(world, { 230 }));
    team.counters[{ kSummer, 0 }] = 2;
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(worldtest::StateOf(kNest), 5) << "eating";
    EXPECT_FALSE(flags_progress_get(231));
    team.counters[{ kSummer, 0 }] = 5;
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return worldtest::StateOf(kNest) == 1; }, 30 * 4, worldtest::ReadingTexts(world)));
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(worldtest::StateOf(kNest), 1) << "the need met by the team waits for the flag";
    world.game.OnGameThread([] { flags_progress_set(231, 1); });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(worldtest::StateOf(kNest), 4) << "the flag arrived: grown";
}

// The nest's ledge, raised to the nest's height, with the player's entrance on it east
// of the nest and a caterpillar crawling between.
std::shared_ptr<qztest::WorldKitMap> LedgeMap() {
    auto kit = woodtest::Wide(Vec3i { -3000, static_cast<int32_t>(kNestPlace.y), 0 });
    kit->Floor(-7000.0f, -2000.0f, -2000.0f, 2000.0f, kNestPlace.y);
    kit->Spawn(kNest, { 0, 0, 0 });
    kit->Spawn(kCaterpillar, { -3300, static_cast<int32_t>(kNestPlace.y), 300 });
    return kit;
}

TEST(WoodNestTest, WithThePadACaterpillarPickedUpAndThrownFromTheFarSideIsEaten) {
    worldtest::WorldRun world(woodtest::Wide(), kSpring);
    qztest::Seams().kitMaps[kSummer] = LedgeMap();
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { flags_progress_set(230, 1); });
    ASSERT_TRUE(world.ChangeMap(kSummer));
    ASSERT_EQ(worldtest::StateOf(kNest), 1);
    worldtest::PadPlay pad(world);
    // After the crawling caterpillar until it is taken.
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return gamestate_item_get(kCaterpillars) == 1; }, 30 * 20,
        [&pad](int32_t) {
            if (const ActorRecord* caterpillar = actor_find_by_id(kCaterpillar)) {
                pad.SteerAt(caterpillar->position);
            }
        }))
        << "the caterpillar was not picked up";
    ASSERT_TRUE(worldtest::ReadAway(world));
    world.ClearTrace();
    // To the nest's far side, within its reach: the player brings the caterpillar out and
    // throws it in.
    const Vec3f farSide = { kNestPlace.x + 700.0f, kNestPlace.y, 0.0f };
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return worldtest::StateOf(kNest) == 5; }, 30 * 10,
        [&pad, farSide](int32_t) {
            if (worldtest::FlatDistance(worldtest::PadPlay::Position(), farSide) > 40.0f) {
                pad.SteerAt(farSide);
            }
        }))
        << "the nest was not fed";
    EXPECT_GT(worldtest::PadPlay::Position().x, kNestPlace.x + 500.0f) << "fed from the far side";
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return gamestate_item_get(kCaterpillars) == 0; }, 30 * 2, [](int32_t) {}))
        << "the caterpillar was not thrown";
    EXPECT_EQ(gamestate_item_get(kCaterpillars), 0) << "the thrown caterpillar left the player's items";
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("dialog"), "dialog(3288)")) << "the first feeding of summer";
    EXPECT_FALSE(flags_progress_get(231)) << "one of five";
}

} // namespace

}  // namespace wood_nest_test

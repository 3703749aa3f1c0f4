// The mansion's portrait biter: it hangs the portrait its spawn number chooses, peeks
// when the player comes near, and a hit ends it for good.
#include "MansionWorld.h"

#include "core2/zwm/mansion.h"

#include <gtest/gtest.h>

namespace {

using mansiontest::kMansionMap;

constexpr int32_t kBiter = 897;
constexpr Vec3i kBiterAt = { 1500, 0, -1500 };

std::shared_ptr<qztest::WorldKitMap> BiterMap(int32_t spawnNumber) {
    auto kit = mansiontest::Flat();
    kit->Node(qztest::KitNode(6, kBiter, kBiterAt, spawnNumber));
    return kit;
}

TEST(MansionBiterTest, TheSpawnNumberChoosesThePortraitItHangs) {
    const std::pair<int32_t, int32_t> cases[] = { { 50, 898 }, { 51, 900 }, { 52, 901 }, { 53, 902 },
                                                  { 54, 903 }, { 55, 904 }, { 56, 898 }, { 0, 898 } };
    for (const auto& [number, portrait] : cases) {
        EXPECT_EQ(overlay3_portrait_kind(number), portrait) << number;
    }
    worldtest::WorldRun world(BiterMap(52), kMansionMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    const std::vector<ActorRecord*> portraits = mansiontest::All(901);
    ASSERT_EQ(portraits.size(), 1u) << "hung through the spawn queue";
    EXPECT_EQ(marker_kind_get(portraits[0]->marker), 600);
    EXPECT_FLOAT_EQ(portraits[0]->position.x, kBiterAt.x);
    EXPECT_TRUE(mansiontest::All(898).empty());
}

TEST(MansionBiterTest, ItPeeksAtAPlayerNearbyAndAHitEndsItForGood) {
    worldtest::WorldRun world(BiterMap(0), kMansionMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    EXPECT_EQ(mansiontest::StateOf(kBiter), 1);
    mansiontest::PutPlayer(world, { kBiterAt.x + 350.0f, 0.0f, static_cast<float>(kBiterAt.z) });
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(mansiontest::StateOf(kBiter), 2) << "alert within 400";
    mansiontest::PutPlayer(world, { kBiterAt.x + 1000.0f, 0.0f, static_cast<float>(kBiterAt.z) });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(mansiontest::StateOf(kBiter), 1) << "hidden again once the player is beyond 500";
    world.game.OnGameThread([] {
        ActorRecord* biter = actor_find_by_id(kBiter);
        biter->marker->collision2(biter->marker, nullptr, 0);
    });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(mansiontest::StateOf(kBiter), 6);
    EXPECT_EQ(marker_kind_get(actor_find_by_id(kBiter)->marker), 465);
    mansiontest::PutPlayer(world, { kBiterAt.x + 100.0f, 0.0f, static_cast<float>(kBiterAt.z) });
    ASSERT_TRUE(world.Step(10));
    EXPECT_EQ(mansiontest::StateOf(kBiter), 6) << "dead for good";
}

} // namespace

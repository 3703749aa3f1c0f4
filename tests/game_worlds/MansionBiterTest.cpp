// The mansion's portrait biter: it hangs the portrait its spawn number chooses, peeks
// when the player comes near, and a roll ends it for good.
#include "MansionWorld.h"
#include "PadPlay.h"

#include "core2/zwm/mansion.h"

#include <gtest/gtest.h>

namespace mansion_biter_test {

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
    const std::vector<ActorRecord*> portraits = worldtest::LiveActors(901);
    ASSERT_EQ(portraits.size(), 1u) << "hung through the spawn queue";
    EXPECT_EQ(marker_kind_get(portraits[0]->marker), 600);
    EXPECT_FLOAT_EQ(portraits[0]->position.x, kBiterAt.x);
    EXPECT_TRUE(worldtest::LiveActors(898).empty());
}

// The player walks up with the pad: it peeks within 400 and lunges within 300; walked off
// beyond 500 it hides again; a roll into it while it bites ends it for good.
TEST(MansionBiterTest, ItPeeksAtAPlayerNearbyAndARollEndsItForGood) {
    worldtest::WorldRun world(BiterMap(0), kMansionMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    worldtest::LearnEveryMove(world);
    EXPECT_EQ(worldtest::StateOf(kBiter), 1);
    const Vec3f biter = { static_cast<float>(kBiterAt.x), 0.0f, static_cast<float>(kBiterAt.z) };
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.WalkTo({ biter.x, 0.0f, biter.z + 700.0f }, 40.0f));
    ASSERT_TRUE(pad.Idle(5));
    EXPECT_EQ(worldtest::StateOf(kBiter), 1) << "hidden while the player is beyond 400";
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return worldtest::StateOf(kBiter) == 2; }, 120, [&pad, biter](int32_t) { pad.SteerAt(biter); }));
    EXPECT_LT(worldtest::FlatDistance(worldtest::PadPlay::Position(), biter), 400.0f) << "alert within 400";
    ASSERT_TRUE(pad.WalkTo({ biter.x, 0.0f, biter.z + 1100.0f }, 40.0f));
    EXPECT_TRUE(worldtest::PlayUntil(
        world, [] { return worldtest::StateOf(kBiter) == 1; }, 150, [](int32_t) {}))
        << "hidden again, its bite over, once the player is beyond 500";
    ASSERT_TRUE(pad.Roll(biter));
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(worldtest::StateOf(kBiter), 6) << "the roll struck it";
    EXPECT_EQ(marker_kind_get(actor_find_by_id(kBiter)->marker), 465);
    ASSERT_TRUE(pad.WalkTo({ biter.x, 0.0f, biter.z + 200.0f }, 40.0f));
    ASSERT_TRUE(world.Step(10));
    EXPECT_EQ(worldtest::StateOf(kBiter), 6) << "dead for good";
}

} // namespace

}  // namespace mansion_biter_test

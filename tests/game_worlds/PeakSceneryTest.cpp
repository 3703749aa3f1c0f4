// The world's decorations: the race decorations go once map flag 12 is set, scenery
// hides while the box game runs, and prop 595 sets itself and prop 596 in place at the
// NodeProp of actor id 554, or stays where it spawned without either.
#include "PeakWorld.h"

#include "core2/map/mapspecificflags.h"

#include <gtest/gtest.h>

namespace peak_scenery_test {

namespace {

using namespace peaktest;

constexpr int32_t kDecoration = 861;
constexpr int32_t kScenery = 553;
constexpr int32_t kProp = 595;
constexpr int32_t kPartner = 596;

// Builds a course without gates or racer, and lets a case leave out the partner or the place. The
// prop, the partner and the node all stand at different points, so a changed position shows who
// moved and where to.
std::shared_ptr<qztest::WorldKitMap> SceneryKit(bool partner, bool place) {
    Course course;
    course.gates = {};
    course.racer = false;
    auto kit = CourseKit(course);
    kit->Spawn(kDecoration, { 500, 0, 500 }).Spawn(kScenery, { -500, 0, 500 }).Spawn(kProp, { 1000, 0, 1000 });
    if (partner) {
        kit->Spawn(kPartner, { 1200, 50, 1200 });
    }
    if (place) {
        kit->Node(qztest::KitNode(6, 554, { 1500, 0, 1700 }));
    }
    return kit;
}

TEST(PeakSceneryTest, RaceDecorationsGoOnceTheSecondRaceIsWon) {
    worldtest::WorldRun world(SceneryKit(true, true), kPeakMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    // Seen here first, so that its absence later is the flag's doing and not a failed spawn.
    ASSERT_NE(actor_find_by_id(kDecoration), nullptr);
    world.game.OnGameThread([] { flags_map_set(12, 1); });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(actor_find_by_id(kDecoration), nullptr);
}

TEST(PeakSceneryTest, SceneryHidesWhileTheBoxGameRuns) {
    worldtest::WorldRun world(SceneryKit(true, true), kPeakMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    // Only the drawn bit is masked out, as the word may hold others. It has to be set before the
    // flag for the later check to show a change.
    EXPECT_NE(actor_find_by_id(kScenery)->drawWord & ACTOR_DRAWN, 0u);
    world.game.OnGameThread([] { flags_map_set(13, 1); });
    ASSERT_TRUE(world.Step(1));
    // The actor is still found by its id: hiding clears the bit but keeps the actor, unlike the
    // decoration, which is gone.
    EXPECT_EQ(actor_find_by_id(kScenery)->drawWord & ACTOR_DRAWN, 0u);
}

TEST(PeakSceneryTest, ThePropSetsItselfAndItsPartnerInPlace) {
    worldtest::WorldRun world(SceneryKit(true, true), kPeakMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    const ActorRecord* prop = actor_find_by_id(kProp);
    const ActorRecord* partner = actor_find_by_id(kPartner);
    EXPECT_FLOAT_EQ(prop->position.x, 1500.0f);
    EXPECT_FLOAT_EQ(prop->position.z, 1700.0f);
    EXPECT_FLOAT_EQ(partner->position.x, 1500.0f);
    EXPECT_FLOAT_EQ(partner->position.z, 1700.0f);
    // The node lies at height 0 and the partner spawned at 50, so 50 here shows that only x and z
    // were taken over.
    EXPECT_FLOAT_EQ(partner->position.y, 50.0f) << "each keeps its height";
}

TEST(PeakSceneryTest, WithoutItsPartnerThePropStaysWhereItSpawned) {
    // The node is there but the partner is not, and the prop still keeps its spawn point of 1000,
    // 1000 instead of going to 1500, 1700.
    worldtest::WorldRun world(SceneryKit(false, true), kPeakMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    EXPECT_FLOAT_EQ(actor_find_by_id(kProp)->position.x, 1000.0f);
    EXPECT_FLOAT_EQ(actor_find_by_id(kProp)->position.z, 1000.0f);
}

TEST(PeakSceneryTest, WithoutItsPlaceThePropStaysWhereItSpawned) {
    worldtest::WorldRun world(SceneryKit(true, false), kPeakMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    EXPECT_FLOAT_EQ(actor_find_by_id(kProp)->position.x, 1000.0f);
    // The partner is checked too: without the node it also keeps its own spawn x of 1200.
    EXPECT_FLOAT_EQ(actor_find_by_id(kPartner)->position.x, 1200.0f);
}

} // namespace

}  // namespace peak_scenery_test

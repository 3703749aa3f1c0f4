// The bear on the ice: once piece 42 is collected he is gone and the racer waits at the
// start point in his place.
#include "PeakWorld.h"

#include "core2/hud/plinketscore.h"

#include <gtest/gtest.h>

#include <cmath>

namespace peak_ice_test {

namespace {

using namespace peaktest;

constexpr int32_t kIceBear = 352;

TEST(PeakIceTest, WithPieceFortyTwoCollectedTheRacerTakesHisPlaceAtTheStartPoint) {
    Course course;
    course.gates = {};
    course.racer = false;
    auto kit = CourseKit(course);
    kit->Spawn(kIceBear, { -600, 0, 600 });
    kit->Node(qztest::KitPathNode(1, 2, { -600, 0, 600 })).Node(qztest::KitPathNode(2, 0, { -600, 0, 1600 }));
    // The racer's path from the start point.
    kit->Node(qztest::KitPathNode(3, 4, { 1592, 673, 5895 })).Node(qztest::KitPathNode(4, 0, { 1592, 673, 9895 }));
    worldtest::WorldRun world(kit, kPeakMap);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { puzzlepiece_set(42, 1); });
    ASSERT_TRUE(world.Step(4));
    const ActorRecord* racer = Racer();
    ASSERT_NE(racer, nullptr);
    EXPECT_NEAR(racer->position.x, 1592.0f, 1.0f);
    EXPECT_NEAR(racer->position.z, 5895.0f, 1.0f);
    EXPECT_EQ(actor_state_get(racer), 1) << "waiting at the start line";
    const ActorRecord* ice = actor_find_by_id(kIceBear);
    ASSERT_NE(ice, nullptr);
    EXPECT_EQ(ice->animWord & 0x3FFu, 0u) << "the bear on the ice is gone (his counter 0)";
}

} // namespace

}  // namespace peak_ice_test

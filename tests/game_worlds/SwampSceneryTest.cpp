// The swamp's moving scenery: set up as a shown prop nothing collides with.
#include "SwampWorld.h"

#include "core2/world/cube.h"

#include <gtest/gtest.h>

namespace swamp_scenery_test {

namespace {

constexpr int32_t kScenery = 246;

TEST(SwampSceneryTest, TheMovingSceneryIsShownAndNothingCollidesWithIt) {
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }, 0));
    kit->Spawn(kScenery, { 700, 0, 700 });
    worldtest::WorldRun world(kit, swamptest::kSwampMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    const ActorRecord* scenery = actor_find_by_id(kScenery);
    ASSERT_NE(scenery, nullptr);
    // Only the collidable bit is tested; the other bits of the word may hold anything.
    EXPECT_EQ(scenery->marker->slotWord & MARKER_COLLIDABLE, 0u);
    // Must come before the flags are read: a null prop then fails this test instead of crashing
    // the whole run.
    ASSERT_NE(scenery->marker->prop, nullptr);
    EXPECT_NE(scenery->marker->prop->flags & 0x1000u, 0u);
}

} // namespace

}  // namespace swamp_scenery_test

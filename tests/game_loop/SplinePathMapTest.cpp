// Spline paths on a map loaded through the game's own setup reading: the map start
// builds the paths from the kit's path nodes, a spawn point on a path puts its actor
// on it, and the actor's path step carries it along frame by frame.
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/splinepath.h"
#include "core2/map/gsworld.h"
#include "support/GameLoopHarness.h"
#include "support/PathNodes.h"
#include "support/WorldKitRun.h"

#include <gtest/gtest.h>

namespace spline_path_map_test {

namespace {

// A shared kind whose second update is the default path step.
constexpr int32_t kPathActor = 81;

TEST(SplinePathMapTest, AnActorSpawnedOnAPathTravelsAlongIt) {
    qztest::GameLoopHarness game;
    auto map = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    map->Node(qztest::KitPathNode(1, 2, { -1500, 100, 300 }))
        .Node(qztest::KitPathNode(2, 3, { -500, 100, 300 }))
        .Node(qztest::KitPathNode(3, 4, { 500, 100, 300 }))
        .Node(qztest::KitPathNode(4, 0, { 1500, 100, 300 }))
        .Spawn(kPathActor, { -500, 100, 300 });
    qztest::Seams().kitMaps[qztest::kWorldKitMap] = map;
    game.Boot();
    ASSERT_EQ(map_current_id(), qztest::kWorldKitMap);
    ASSERT_EQ(splinepaths_count(), 1);
    EXPECT_EQ(splinepath_get(0)->pointCount, 4);

    ActorRecord* actor = actor_find_by_id(kPathActor);
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ((actor->idWord >> ACTOR_PATH_SHIFT) & ACTOR_PATH_MASK, 0u);
    EXPECT_FLOAT_EQ(actor->pathProgress, 1.0f / 3.0f);

    ASSERT_TRUE(game.RunTurns(10));
    actor = actor_find_by_id(kPathActor);
    ASSERT_NE(actor, nullptr);
    EXPECT_GT(actor->pathProgress, 1.0f / 3.0f);
    EXPECT_GT(actor->position.x, -500.0f);
    EXPECT_NEAR(actor->position.y, 100.0f, 0.01f);
    EXPECT_NEAR(actor->position.z, 300.0f, 0.01f);
}

} // namespace

}  // namespace spline_path_map_test

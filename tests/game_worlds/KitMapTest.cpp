// What the worlds read of their maps, as the kit serves it: meshes of the map model
// with environment objects, spline paths from path nodes and the volumes of zone nodes.
#include "WorldRun.h"

#include "core2/ch/splinepath.h"
#include "core2/map/mapmodel.h"
#include "core2/model/modelrender.h"
#include "core2/world/cubezone.h"
#include "core2/world/envobj.h"
#include "support/PathNodes.h"

#include <gtest/gtest.h>

namespace kit_map_test {

namespace {

constexpr int32_t kMoverMesh = 401;
constexpr int32_t kPlainMesh = 1200;

TEST(KitMapTest, MeshFloorsAreTheMapModelsMeshesAndMoversAmongThem) {
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    kit->MeshFloor(kMoverMesh, 500, 500, 900, 900, 40).MeshFloor(kPlainMesh, -900, -900, -500, -500, 40);
    worldtest::WorldRun world(kit, 13);
    ASSERT_TRUE(world.Boot());

    auto* meshes = static_cast<ModelMeshInstance*>(mapmodel_effects_get(0));
    ASSERT_NE(meshes, nullptr);
    const Vec3f aboveMover = { 700.0f, 40.0f, 700.0f };
    const Vec3f abovePlain = { -700.0f, 40.0f, -700.0f };
    const Vec3f aboveNone = { 0.0f, 0.0f, 0.0f };
    EXPECT_EQ(model_mesh_find_at_point(meshes, &aboveMover), kMoverMesh);
    EXPECT_EQ(model_mesh_find_at_point(meshes, &abovePlain), kPlainMesh);
    EXPECT_EQ(model_mesh_find_at_point(meshes, &aboveNone), 0);

    EXPECT_NE(envobj_find_mover(kMoverMesh), nullptr);
    EXPECT_EQ(envobj_find_mover(kPlainMesh), nullptr);
    EXPECT_TRUE(world.Step(3));
}

TEST(KitMapTest, PathNodesBecomeTheMapsSplinePathsUnderAnyMapId) {
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    kit->Node(qztest::KitPathNode(1, 2, { -1000, 0, 0 }))
        .Node(qztest::KitPathNode(2, 3, { 0, 0, 0 }))
        .Node(qztest::KitPathNode(3, 0, { 1000, 0, 0 }));
    worldtest::WorldRun world(kit, 39);
    ASSERT_TRUE(world.Boot());
    ASSERT_EQ(splinepaths_count(), 1);
    EXPECT_EQ(splinepath_get(0)->pointCount, 3);
}

// A pause node between two path nodes, filed in a cube of its own choosing, becomes the
// path's event at its place and holds an actor for its quarters of a second.
TEST(KitMapTest, APauseNodeBecomesItsPathsEvent) {
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    kit->Node(qztest::KitPathNode(1, 10, { -1000, 0, 0 }))
        .NodeIn({ -1000, 0, 0 }, qztest::KitPathPause(10, 2, 0.25f, 6))
        .Node(qztest::KitPathNode(2, 3, { 0, 0, 0 }))
        .Node(qztest::KitPathNode(3, 0, { 1000, 0, 0 }));
    worldtest::WorldRun world(kit, 39);
    ASSERT_TRUE(world.Boot());
    ASSERT_EQ(splinepaths_count(), 1);
    EXPECT_EQ(splinepath_get(0)->pointCount, 3);
    const PathEventTable* events = splinepath_events_get(0);
    ASSERT_EQ(events->count, 1);
    EXPECT_EQ(events->events[0].t, 0.25f);
    EXPECT_EQ((events->events[0].motionWord >> 1) & 0x7FFu, 6u);
    EXPECT_NE(events->events[0].paramWord & (1u << 8), 0u) << "an ordinary event that pauses";
}

// The level set-up makes the zone lists anew: two overlapping circles of one volume are
// one entry, a circle far from them another, and the points each holds are found.
TEST(KitMapTest, ZoneNodesBecomeTheMapsVolumes) {
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    kit->Volume(5, { 0, 0, 0 }, 300).Volume(5, { 400, 0, 0 }, 300).Volume(5, { -1500, 0, -1500 }, 200);
    worldtest::WorldRun world(kit, 13);
    ASSERT_TRUE(world.Boot());
    ASSERT_EQ(cubezone_entry_count(ZONE_LIST_A), 2);
    const Vec3f inSecond = { 550.0f, 100.0f, 0.0f };
    const Vec3f farOne = { -1500.0f, 0.0f, -1400.0f };
    const Vec3f outside = { 1000.0f, 0.0f, 1000.0f };
    const Vec3f above = { 0.0f, 200.0f, 0.0f };
    const int32_t entry = cubezone_a_find(&inSecond);
    ASSERT_GE(entry, 0);
    EXPECT_EQ(cubezone_circle_count(ZONE_LIST_A, entry), 2);
    EXPECT_EQ(cubezone_zone_id(ZONE_LIST_A, entry), 5);
    EXPECT_NE(cubezone_a_find(&farOne), entry);
    EXPECT_GE(cubezone_a_find(&farOne), 0);
    EXPECT_EQ(cubezone_a_find(&outside), -1);
    EXPECT_EQ(cubezone_a_find(&above), -1); // more than 150 above its circles
    EXPECT_TRUE(world.Step(3));
}

} // namespace

}  // namespace kit_map_test

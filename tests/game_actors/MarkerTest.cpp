// Markers: the pool, props in cubes as markers move, the draw dispatch and the
// collision callbacks.
#include "ActorFixture.h"

#include "core2/actor/actors.h"
#include "core2/world/cubegrid.h"
#include "core2/world/cubeprop.h"
#include "core2/actor/markers.h"
#include "core2/model/modelrender.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace qztest {
namespace marker_test {

namespace {

class MarkerTest : public ActorTest {
  protected:
    // The markers a test made itself go back before the pool does.
    void TearDown() override {
        std::vector<Cube*> cubes = { cubegrid_outside_get(), cubegrid_global_get() };
        for (int32_t i = 0; i < cubegrid_cube_count(); i++) {
            cubes.push_back(cubegrid_cube_at_index(i));
        }
        for (Cube* cube : cubes) {
            while (cube->propCount > 0) {
                marker_free(cube->props[0].ref.marker);
            }
        }
        ActorTest::TearDown();
        cubegrid_free();
    }
};

int sDraws;
void CountDraw(ActorMarker*, Gfx**, Mtx**, Vtx**) {
    sDraws++;
}

std::vector<int32_t> sCallbackFlags;
void RecordCallback(ActorMarker*, ActorMarker*, int32_t flag) {
    sCallbackFlags.push_back(flag);
}

TEST_F(MarkerTest, AFreedMarkerIsTheNextOneTaken) {
    const Vec3i at = { 0, 0, 0 };
    std::vector<ActorMarker*> markers;
    for (int i = 0; i < 8; i++) {
        markers.push_back(marker_new(&at, nullptr, true, 1, false));
        EXPECT_EQ(marker_pool_index(markers.back()), i);
    }
    marker_free(markers[5]);
    EXPECT_EQ(marker_pool_used_count(), 7);
    ActorMarker* again = marker_new(&at, nullptr, true, 1, false);
    EXPECT_EQ(again, markers[5]);
    EXPECT_EQ(marker_pool_index(marker_new(&at, nullptr, true, 1, false)), 8);
    EXPECT_GT(again->serial, markers[7]->serial);
}

TEST_F(MarkerTest, AMoveWithinACubeKeepsThePropAndAcrossCubesTakesItsFlags) {
    const Vec3i min = { 0, 0, 0 };
    const Vec3i max = { 2, 0, 0 };
    cubegrid_create_bounds(&min, &max, 1);
    const Vec3i at = { 100, 10, 100 };
    ActorMarker* marker = marker_new(&at, nullptr, false, 3, false);
    Cube* first = marker->cube;
    Prop* prop = marker->prop;
    EXPECT_EQ(first, cubegrid_at_position(&at));
    EXPECT_EQ(prop->flags & (PROP_FLAG_MARKER | PROP_FLAG_MODEL | PROP_FLAG_VISIBLE),
              PROP_FLAG_MARKER | PROP_FLAG_VISIBLE);
    prop->flags |= 0x2000;
    const uint16_t flags = prop->flags;

    const Vec3i inside = { 900, 20, 900 };
    marker_move_to(&inside, marker);
    EXPECT_EQ(marker->prop, prop);
    EXPECT_EQ(prop->x, 900);

    const Vec3i across = { 1500, 20, 100 };
    marker_move_to(&across, marker);
    EXPECT_NE(marker->cube, first);
    EXPECT_EQ(marker->cube, cubegrid_at_position(&across));
    EXPECT_EQ(first->propCount, 0);
    EXPECT_EQ(marker->prop->flags, flags);
    Vec3i position;
    marker_position_get(marker, &position);
    EXPECT_EQ(position.x, 1500);
    marker_free(marker);
    EXPECT_EQ(cubegrid_at_position(&across)->propCount, 0);
}

TEST_F(MarkerTest, PoseAnglesWrapIntoWholeDegrees) {
    const Vec3i at = { 0, 0, 0 };
    ActorMarker* marker = marker_new(&at, nullptr, true, 1, false);
    const Vec3i angles = { -1, 720, 365 };
    marker_pose_set(&at, marker, &angles);
    EXPECT_EQ(marker->kindWord & 0x1FF, 0u);
    EXPECT_EQ((marker->slotWord >> 11) & 0x1FF, 359u);
    EXPECT_EQ((marker->slotWord >> 20) & 0x1FF, 5u);
    EXPECT_EQ(marker_kind_get(marker), 1);
}

TEST_F(MarkerTest, AnActorDrawsOnlyAfterItsFirstUpdateAndNotWhileItsRemovalIsPending) {
    ActorDescriptor kind = *Kind(9);
    kind.draw = CountDraw;
    const Vec3i at = { 0, 0, 0 };
    ActorRecord* actor = actor_new(&at, 0, &kind, 0);
    sDraws = 0;
    marker_draw(actor->marker, nullptr, nullptr, nullptr);
    EXPECT_EQ(sDraws, 0);
    actor_array_update();
    marker_draw(actor->marker, nullptr, nullptr, nullptr);
    EXPECT_EQ(sDraws, 1);
    actor_removals_enable();
    actor_remove(actor->marker);
    marker_draw(actor->marker, nullptr, nullptr, nullptr);
    EXPECT_EQ(sDraws, 1);
    actor_removals_flush();
}

TEST_F(MarkerTest, DeferredListsDrawTheirMarkersUntilCleared) {
    const Vec3i at = { 0, 0, 0 };
    ActorMarker* marker = marker_new(&at, CountDraw, true, 1, false);
    sDraws = 0;
    marker_draw_defer_a(marker);
    marker_draw_defer_b(marker);
    marker_draw_defer_b(marker);
    marker_draw_list_a(nullptr, nullptr, nullptr);
    EXPECT_EQ(sDraws, 1);
    marker_draw_list_b(nullptr, nullptr, nullptr);
    EXPECT_EQ(sDraws, 3);
    marker_draw_lists_clear();
    marker_draw_list_a(nullptr, nullptr, nullptr);
    marker_draw_list_b(nullptr, nullptr, nullptr);
    EXPECT_EQ(sDraws, 3);
}

TEST_F(MarkerTest, ANodePositionComesFromTheMarkersTableWithItsSeenBit) {
    ActorRecord* own = Spawn(1, { 0, 0, 0 }, ACTOR_SPAWN_OWN_NODES);
    ActorRecord* shared = Spawn(2, { 0, 0, 0 }, ACTOR_SPAWN_OWN_NODES | ACTOR_SPAWN_SHARED_NODES);
    ActorRecord* none = Spawn(3);
    const Vec3f ownAt = { 1.0f, 2.0f, 3.0f };
    const Vec3f sharedAt = { -4.0f, 5.0f, 6.0f };
    model_node_position_set(static_cast<ModelNodeTable*>(own->marker->nodeTable), 7, &ownAt);
    model_node_position_set(actor_shared_node_table_get(), 7, &sharedAt);
    own->marker->kindWord &= ~MARKER_SEEN;
    shared->marker->kindWord |= MARKER_SEEN;
    Vec3f out = {};
    EXPECT_FALSE(marker_node_position(own->marker, 7, &out));
    EXPECT_FLOAT_EQ(out.z, 3.0f);
    EXPECT_TRUE(marker_node_position(shared->marker, 7, &out));
    EXPECT_FLOAT_EQ(out.x, -4.0f);
    // Without a table, or past its 33 positions, out stays as it was.
    none->marker->kindWord |= MARKER_SEEN;
    EXPECT_TRUE(marker_node_position(none->marker, 7, &out));
    EXPECT_FLOAT_EQ(out.x, -4.0f);
    marker_node_position(own->marker, 33, &out);
    EXPECT_FLOAT_EQ(out.x, -4.0f);
}

TEST_F(MarkerTest, CollisionCallbacksByNumber) {
    const Vec3i at = { 0, 0, 0 };
    ActorMarker* marker = marker_new(&at, nullptr, true, 1, false);
    marker_collision_callbacks_set(marker, RecordCallback, RecordCallback, RecordCallback);
    sCallbackFlags.clear();
    for (int32_t which : { 0, 1, 2, 3, -1 }) {
        marker_collision_callback_call(marker, nullptr, which);
    }
    EXPECT_THAT(sCallbackFlags, testing::ElementsAre(0, 0, 1));
}

TEST_F(MarkerTest, RemovingAPropThatIsNotInTheCubeIsLoggedAndChangesNothing) {
    LogCapture log;
    const Vec3i at = { 0, 0, 0 };
    ActorMarker* marker = marker_new(&at, nullptr, true, 1, false);
    Prop stray = {};
    Cube* cube = marker->cube;
    EXPECT_FALSE(cube_prop_remove(cube, &stray));
    EXPECT_EQ(cube->propCount, 1);
    EXPECT_TRUE(log.Contains("cube_removeProp: prop not in cube"));
}

TEST_F(MarkerTest, PropAssetClassesOfTheMap) {
    EXPECT_EQ(prop_asset_class_get(845), 3);
    EXPECT_EQ(prop_asset_class_get(1393), 3);
    EXPECT_EQ(prop_asset_class_get(1394), 0);
    EXPECT_EQ(prop_asset_class_get(722), 1);
    EXPECT_EQ(prop_asset_class_get(721), 0);
    prop_asset_flags_clear(847);
    EXPECT_EQ(prop_asset_class_get(844), 0);
    EXPECT_EQ(prop_asset_class_get(845), 0);
    EXPECT_EQ(prop_asset_class_get(848), 3);
}

} // namespace

}  // namespace marker_test
} // namespace qztest

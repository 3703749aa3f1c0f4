// Movement kinds 17 and 18 over a cube's props: the prop-contact callback takes the
// first touched prop of the actor's own marker kind (17) or any touched prop (18),
// puts the actor back where the step began and remembers the prop's position.
#include "PropGridFixture.h"

#include "core2/actors.h"
#include "core2/ch/movekinds.h"
#include "core2/markers.h"
#include "core2/propmodelcache.h"
#include "core2/shared_actors.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A model id of prop asset class 3, which the pushes' class mask 2 meets.
constexpr int32_t kClass3Id = 900;
constexpr uint32_t kRadiusShift = 21;
constexpr int32_t kOwnKind = 1;
constexpr int32_t kOtherKind = 2;

class MovePropPushTest : public qztest::PropGridTest {
  protected:
    void SetUp() override {
        PropGridTest::SetUp();
        Grid({ 0, 0, 0 }, { 0, 0, 0 });
        marker_pool_init();
        prop_asset_flags_init();
        propmodel_cache_init();
        collision_providers_reset();
        // The mover: a marker of radius 80 (pushes search 40 around it), not collidable
        // between steps.
        mActor.marker = Marker({ 500, 100, 500 }, kOwnKind, 80);
        mActor.marker->slotWord &= ~MARKER_COLLIDABLE;
        mActor.position = { 500, 100, 500 };
        mActor.yaw = 90;
        mActor.speed = 10;
        mActor.fallSpeed = -10;
        mActor.moveCollisionMask = 0x5E0000;
    }
    void TearDown() override {
        for (ActorMarker* marker : mMarkers) {
            marker_free(marker);
        }
        propmodel_cache_free();
        prop_system_free();
        marker_pool_free();
        PropGridTest::TearDown();
    }

    ActorMarker* Marker(Vec3i at, int32_t kind, uint32_t cachedRadius) {
        ActorMarker* marker = marker_new(&at, nullptr, false, kind, false);
        marker_model_id_set(marker, kClass3Id);
        marker->slotWord |= MARKER_COLLIDABLE;
        marker->kindWord |= cachedRadius << kRadiusShift;
        mMarkers.push_back(marker);
        return marker;
    }

    ActorRecord mActor {};
    std::vector<ActorMarker*> mMarkers;
};

TEST_F(MovePropPushTest, KindSeventeenTakesOnlyAPropOfItsOwnMarkerKind) {
    Marker({ 520, 100, 500 }, kOtherKind, 10);
    EXPECT_EQ(actor_movement_step(&mActor, 17) & MOVE_RESULT_PROP, 0u);
    EXPECT_FLOAT_EQ(mActor.position.x, 510.0f); // moved on
    EXPECT_EQ(mActor.marker->slotWord & MARKER_COLLIDABLE, 0u);

    Marker({ 480, 100, 510 }, kOwnKind, 10);
    mActor.position = { 500, 100, 500 };
    EXPECT_EQ(actor_movement_step(&mActor, 17) & MOVE_RESULT_PROP, MOVE_RESULT_PROP);
    EXPECT_FLOAT_EQ(mActor.position.x, 500.0f); // back at the start
    Vec3f target = {};
    critter_target_get(&target);
    EXPECT_FLOAT_EQ(target.x, 480.0f);
    EXPECT_FLOAT_EQ(target.z, 510.0f);
    EXPECT_EQ(mActor.marker->slotWord & MARKER_COLLIDABLE, 0u);
}

TEST_F(MovePropPushTest, KindEighteenTakesAnyTouchedProp) {
    Marker({ 520, 100, 500 }, kOtherKind, 10);
    EXPECT_EQ(actor_movement_step(&mActor, 18) & MOVE_RESULT_PROP, MOVE_RESULT_PROP);
    EXPECT_FLOAT_EQ(mActor.position.x, 500.0f);
    Vec3f target = {};
    critter_target_get(&target);
    EXPECT_FLOAT_EQ(target.x, 520.0f);

    // Nothing within reach: the target is cleared and left untouched on reading.
    mActor.position = { 500, 100, 500 };
    mMarkers.back()->slotWord &= ~MARKER_COLLIDABLE;
    EXPECT_EQ(actor_movement_step(&mActor, 18) & MOVE_RESULT_PROP, 0u);
    Vec3f untouched = { 1, 2, 3 };
    critter_target_get(&untouched);
    EXPECT_FLOAT_EQ(untouched.x, 1.0f);
}

} // namespace

// Movement kinds 17 and 18 over a cube's props: the prop-contact callback takes the
// first touched prop of the actor's own marker kind (17) or any touched prop (18),
// puts the actor back where the step began and remembers the prop's position.
#include "PropGridFixture.h"

#include "core2/actor/actors.h"
#include "core2/ch/movekinds.h"
#include "core2/actor/markers.h"
#include "core2/ch/shared_actors.h"

#include <gtest/gtest.h>

namespace move_prop_push_test {

namespace {

// A model id of prop asset class 3, which the pushes' class mask 2 meets.
constexpr int32_t kClass3Id = 900;
constexpr int32_t kOwnKind = 1;
constexpr int32_t kOtherKind = 2;

class MovePropPushTest : public qztest::PropMarkerTest {
  protected:
    void SetUp() override {
        PropMarkerTest::SetUp();
        collision_providers_reset();
        // The mover: a marker of radius 80 (pushes search 40 around it), not collidable
        // between steps.
        mActor.marker = Marker({ 500, 100, 500 }, kClass3Id, false, 80, kOwnKind);
        mActor.marker->slotWord &= ~MARKER_COLLIDABLE;
        mActor.position = { 500, 100, 500 };
        mActor.yaw = 90;
        mActor.speed = 10;
        mActor.fallSpeed = -10;
        mActor.moveCollisionMask = 0x5E0000;
    }

    ActorMarker* Neighbour(Vec3i at, int32_t kind) { return Marker(at, kClass3Id, false, 10, kind); }

    ActorRecord mActor {};
};

TEST_F(MovePropPushTest, KindSeventeenTakesOnlyAPropOfItsOwnMarkerKind) {
    Neighbour({ 520, 100, 500 }, kOtherKind);
    EXPECT_EQ(actor_movement_step(&mActor, 17) & MOVE_RESULT_PROP, 0u);
    EXPECT_FLOAT_EQ(mActor.position.x, 510.0f); // moved on
    EXPECT_EQ(mActor.marker->slotWord & MARKER_COLLIDABLE, 0u);

    Neighbour({ 480, 100, 510 }, kOwnKind);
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
    Neighbour({ 520, 100, 500 }, kOtherKind);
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

}  // namespace move_prop_push_test

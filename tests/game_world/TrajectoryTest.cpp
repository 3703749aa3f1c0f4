// Trajectory slots over a floor at y 0 registered as the only collision provider.
#include "CollisionMeshBuilder.h"
#include "core2/ch/trajectory.h"
#include "core2/state/frametime.h"
#include "core2/ch/shared_actors.h"

#include <gtest/gtest.h>

namespace trajectory_test {

namespace {

// Runs trajectory slots with a fixed 0.05 s step over one flat mesh floor and checks how the modes
// treat that floor. The fixture publishes its mesh through this pointer and registers FloorLine as
// provider; the tests then claim slots and pass their own position to trajectory_update, which
// moves it. Providers, slots and frame time are global state, so SetUp and TearDown bracket each
// test.
qztest::CollisionMeshBuilder* sFloor = nullptr;

const QZCollisionTri* FloorLine(const Vec3f* start, Vec3f* end, Vec3f* normal, uint32_t mask) {
    return collision_mesh_line(sFloor->Header(), sFloor->VertexList(), start, end, normal, mask);
}

class TrajectoryTest : public testing::Test {
  protected:
    void SetUp() override {
        mFloor.Floor(-1000, -1000, 1000, 1000, 0);
        mFloor.Build();
        sFloor = &mFloor;
        collision_providers_reset();
        collision_provider_add(FloorLine, nullptr, nullptr);
        trajectory_reset_all();
        frametime_set_step(0.05f);
    }
    void TearDown() override {
        // The provider has to go before mFloor is destroyed with the fixture, since FloorLine
        // reads the mesh through sFloor.
        collision_providers_reset();
        trajectory_clear_all();
        frametime_reset();
    }

    // Does not check for slot 0, so it relies on SetUp having freed the slots. The slot stays
    // claimed until TearDown.
    uint8_t Falling(uint8_t mode, Vec3f from, Vec3f velocity) {
        const uint8_t slot = trajectory_alloc();
        trajectory_set_position(slot, &from);
        trajectory_set_velocity(slot, &velocity);
        trajectory_set_gravity(slot, -1000.0f, -22000.0f);
        trajectory_set_mode(slot, mode);
        return slot;
    }

    qztest::CollisionMeshBuilder mFloor { 500 };
};

TEST_F(TrajectoryTest, The41stClaimFailsAndAFreedSlotIsTakenFirst) {
    for (int i = 1; i <= TRAJECTORY_SLOTS; i++) {
        EXPECT_EQ(trajectory_alloc(), i);
    }
    // Slot numbers start at 1, which leaves 0 to mean that none is free.
    EXPECT_EQ(trajectory_alloc(), 0);
    trajectory_free(17);
    trajectory_free(30);
    EXPECT_EQ(trajectory_alloc(), 17);
}

TEST_F(TrajectoryTest, ABouncingSlotLeavesTheFloorUpwardsAndReportsTheHitOnce) {
    const uint8_t slot = Falling(TRAJECTORY_BOUNCING, { 0, 30, 0 }, { 0, -400, 0 });
    Vec3f p = { 0, 30, 0 };
    int frame = 0;
    // The limit of 20 steps, one second, ends the loop if no hit is ever flagged. At -400 a step
    // covers 20 units, so the drop of 30 needs about two.
    while (trajectory_get_flag(slot) == 0 && frame++ < 20) {
        trajectory_update(slot, &p);
    }
    ASSERT_EQ(trajectory_get_flag(slot), 1);
    Vec3f v;
    trajectory_get_velocity(slot, &v);
    EXPECT_GE(v.y, 250.0f);
    EXPECT_GT(p.y, 0.0f);
    trajectory_update(slot, &p);
    EXPECT_EQ(trajectory_get_flag(slot), 0);
}

TEST_F(TrajectoryTest, ABallisticSlotStopsAtItsHit) {
    const uint8_t slot = Falling(TRAJECTORY_BALLISTIC, { 0, 30, 0 }, { 100, -400, 0 });
    Vec3f p = { 0, 30, 0 };
    for (int frame = 0; frame < 5; frame++) {
        trajectory_update(slot, &p);
    }
    Vec3f v;
    trajectory_get_velocity(slot, &v);
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_GE(p.y, 0.0f);
    const Vec3f stopped = p;
    // Without gravity, a further move could only come from velocity left over after the hit.
    trajectory_set_gravity(slot, 0.0f, -22000.0f);
    trajectory_update(slot, &p);
    EXPECT_EQ(p.x, stopped.x);
    EXPECT_EQ(p.y, stopped.y);
}

TEST_F(TrajectoryTest, StraightAndFreeFallMoveTheCallerOnly) {
    for (uint8_t mode : { TRAJECTORY_STRAIGHT, TRAJECTORY_FREE_FALL }) {
        const uint8_t slot = Falling(mode, { 0, 30, 0 }, { 100, -400, 0 });
        Vec3f p = { 0, 30, 0 };
        for (int frame = 0; frame < 5; frame++) {
            trajectory_update(slot, &p);
        }
        // Five steps of 0.05 s at 100 give 25. The mode is cast to int because a uint8_t would
        // print as a character.
        EXPECT_FLOAT_EQ(p.x, 25.0f) << int(mode);
        EXPECT_LT(p.y, 0.0f) << int(mode);
    }
}

TEST_F(TrajectoryTest, TheFallSpeedIsBoundedByTheScaledTerminal) {
    const uint8_t slot = Falling(TRAJECTORY_FREE_FALL, { 0, 30, 0 }, { 0, -2000, 0 });
    Vec3f p = { 0, 5000, 0 };
    trajectory_update(slot, &p);
    Vec3f v;
    trajectory_get_velocity(slot, &v);
    // The bound is -22000 x 0.05 = -1100, so the starting -2000 must have been cut back.
    EXPECT_FLOAT_EQ(v.y, -22000.0f * 0.05f);
}

} // namespace

}  // namespace trajectory_test

// The floating prop object: bob, rock, dip under the player and spring back. The object
// has no model, so its moves are not tested against the map.
#include "EffectSeams.h"

#include "core2/ch/playerprobe.h"
#include "core2/fx/floating_bob.h"
#include "core2/map/gsworld.h"
#include "core2/zv/playerpredicates.h"

#include <gtest/gtest.h>

#include <cmath>

namespace floating_bob_test {

namespace {

// Stands in for the answer of the player's sinking test. It lives outside the fixture because the
// wrapped function at the end, which is no member, returns it, so SetUp has to clear it between
// tests.
bool sSinking = false;

class FloatingBobTest : public testing::Test {
  protected:
    void SetUp() override {
        effects_test::StartPlay();
        effects_test::Recorded().floorFlags = 0;
        sSinking = false;
        effects_test::Recorded().currentMap = 0;
        object = PropObject {};
        object.position = { 100.0f, 50.0f, -200.0f };
        object.rotation = { 0.0f, 30.0f, 0.0f };
    }
    void TearDown() override { effects_test::EndPlay(); }
    // Sets the inputs of the standing check together: floor flags of 256, the sinking answer and
    // the player's position. StandOn(false) clears the first two but still puts the player at the
    // default point 10 above the object, so stepping off is told by the flags and not by distance.
    void StandOn(bool on, Vec3f at = { 100.0f, 60.0f, -200.0f }) {
        effects_test::Recorded().floorFlags = on ? 256u : 0u;
        sSinking = on;
        effects_test::Recorded().playerPosition = at;
    }
    PropObject object {};
    FloatingBob bob;
};

TEST_F(FloatingBobTest, StartsAtRestWithABobSpeedOf80To100) {
    ring_bob_init(&bob, &object);
    EXPECT_GE(bob.bobSpeed, 80.0f);
    EXPECT_LT(bob.bobSpeed, 100.0f);
    EXPECT_FLOAT_EQ(bob.restPosition.x, 100.0f);
    EXPECT_FLOAT_EQ(bob.restPosition.y, 50.0f);
    EXPECT_FLOAT_EQ(bob.restRotation.y, 30.0f);
    EXPECT_FLOAT_EQ(bob.sink, 0.0f);
    EXPECT_FLOAT_EQ(bob.groundGap, 0.0f);
    EXPECT_EQ(bob.standing, 0);
    // Elsewhere than map 34 the ground is not asked.
    EXPECT_EQ(effects_test::Recorded().collisionTests, 0);
}

TEST_F(FloatingBobTest, BobsByTheClockAndRocksAroundItsRest) {
    ring_bob_init(&bob, &object);
    // Replaces the random speed from init so that the phases are exact. The two one-second steps
    // add up: 90 degrees gives the full lift of 10, and 180 degrees gives a lift of 0 with the
    // rock about x at -4.5.
    bob.bobSpeed = 90.0f;
    // One second: 90 degrees of phase.
    ring_bob_update(&bob, &object, 1.0f);
    EXPECT_NEAR(object.position.y, 50.0f + 10.0f, 1e-3f);
    EXPECT_NEAR(object.rotation.y, 30.0f + 2.0f, 1e-4f);
    EXPECT_NEAR(object.rotation.x, 0.0f, 1e-4f);
    ring_bob_update(&bob, &object, 1.0f);
    EXPECT_NEAR(object.position.y, 50.0f, 1e-3f);
    EXPECT_NEAR(object.rotation.x, -4.5f, 1e-4f);
    EXPECT_FLOAT_EQ(object.position.x, 100.0f);
    EXPECT_FLOAT_EQ(object.position.z, -200.0f);
}

TEST_F(FloatingBobTest, SteppingOnDipsTo32ThenSettlesAt7AndSteppingOffSpringsBack) {
    ring_bob_init(&bob, &object);
    StandOn(true);
    ring_bob_update(&bob, &object, 0.0f);
    EXPECT_FLOAT_EQ(bob.targetSink, -32.0f);
    EXPECT_EQ(bob.standing, 1);
    float deepest = 0.0f;
    // The time step is 0, so the bob phase stands still while the sink still moves on each call.
    // The target changes from -32 to -7 before the sink gets to -32, which is why the deepest
    // point is only bounded between -32 and -20.
    for (int frame = 0; frame < 100; frame++) {
        ring_bob_update(&bob, &object, 0.0f);
        deepest = std::min(deepest, bob.sink);
    }
    EXPECT_LT(deepest, -20.0f);
    EXPECT_GT(deepest, -32.0f);
    EXPECT_FLOAT_EQ(bob.targetSink, -7.0f);
    EXPECT_NEAR(bob.sink, -7.0f, 1e-3f);
    // The object sits at its rest height plus the sink (no bob phase at time 0).
    EXPECT_NEAR(object.position.y, 50.0f - 7.0f, 1e-3f);

    // Leaving aims above the rest height first, at 10, and later at 0. The highest sink seen must
    // therefore pass 5 before the object settles at its rest height again.
    StandOn(false);
    ring_bob_update(&bob, &object, 0.0f);
    EXPECT_FLOAT_EQ(bob.targetSink, 10.0f);
    float highest = -100.0f;
    for (int frame = 0; frame < 100; frame++) {
        ring_bob_update(&bob, &object, 0.0f);
        highest = std::max(highest, bob.sink);
    }
    EXPECT_GT(highest, 5.0f);
    EXPECT_FLOAT_EQ(bob.targetSink, 0.0f);
    EXPECT_NEAR(bob.sink, 0.0f, 1e-3f);
}

// Each failing row changes one condition of a passing one. Flags of 257 fail although they contain
// 256, and the reach ends between 223 and 224 units, whose squares are 49,729 and 50,176.
TEST_F(FloatingBobTest, StandingNeedsTheFloatFlagsTheSinkingTestAndNearness) {
    const struct {
        uint32_t flags;
        bool sinking;
        Vec3f at;
        bool standing;
    } cases[] = {
        { 256, true, { 100, 60, -200 }, true },
        { 257, true, { 100, 60, -200 }, false },
        { 256, false, { 100, 60, -200 }, false },
        // 223 units away: 49,729 squared.
        { 256, true, { 100 + 223, 50, -200 }, true },
        { 256, true, { 100 + 224, 50, -200 }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at.x);
        // Init clears the standing mark and the sink left by the row before, so each row is judged
        // on its first update.
        ring_bob_init(&bob, &object);
        effects_test::Recorded().floorFlags = c.flags;
        sSinking = c.sinking;
        effects_test::Recorded().playerPosition = c.at;
        ring_bob_update(&bob, &object, 0.0f);
        EXPECT_EQ(bob.standing, c.standing ? 1 : 0);
        EXPECT_FLOAT_EQ(bob.targetSink, c.standing ? -32.0f : 0.0f);
    }
}

TEST_F(FloatingBobTest, TiltsTowardThePlayersSideInItsOwnFrame) {
    // Yaw 90: the player 40 units along +x stands in front of the object (its own +z).
    object.rotation = { 0.0f, 90.0f, 0.0f };
    ring_bob_init(&bob, &object);
    StandOn(true, { 140.0f, 60.0f, -200.0f });
    ring_bob_update(&bob, &object, 0.0f);
    EXPECT_NEAR(bob.targetTilt.x, 10.0f, 1e-4f);
    EXPECT_NEAR(bob.targetTilt.z, 0.0f, 1e-4f);
    // The tilt follows by 0.075 a frame.
    EXPECT_NEAR(bob.tilt.x, 0.75f, 1e-4f);

    // The rotation is set back before init because the update wrote its tilt into the object and
    // init takes the current rotation as the rest. The player is still at +x, now the object's own
    // +x side, so the tilt goes to z: 0.075 of -10 is -0.75.
    object.rotation = { 0.0f, 0.0f, 0.0f };
    ring_bob_init(&bob, &object);
    ring_bob_update(&bob, &object, 0.0f);
    EXPECT_NEAR(bob.targetTilt.x, 0.0f, 1e-4f);
    EXPECT_NEAR(bob.targetTilt.z, -10.0f, 1e-4f);
    EXPECT_NEAR(object.rotation.z, -0.75f, 1e-4f);
}

// Init stores the gap between object and ground, here 50 - 20 = 30. Each update that finds ground
// puts the rest height at ground plus gap, so ground at 5 gives 35.
TEST_F(FloatingBobTest, OnMap34ItKeepsItsHeightAboveTheGround) {
    effects_test::Recorded().currentMap = 34;
    effects_test::Recorded().mapFloor = true;
    effects_test::Recorded().mapFloorHeight = 20.0f;
    ring_bob_init(&bob, &object);
    EXPECT_FLOAT_EQ(bob.groundGap, 30.0f);
    // The ground sinks by 15 below the object: it follows.
    effects_test::Recorded().mapFloorHeight = 5.0f;
    ring_bob_update(&bob, &object, 0.0f);
    EXPECT_FLOAT_EQ(bob.restPosition.y, 35.0f);
    EXPECT_FLOAT_EQ(object.position.y, 35.0f);
    // No ground: the rest height stays.
    effects_test::Recorded().mapFloor = false;
    ring_bob_update(&bob, &object, 0.0f);
    EXPECT_FLOAT_EQ(bob.restPosition.y, 35.0f);
}

} // namespace

// With the linker's wrap option for this symbol, calls to player_in_water_sinking() arrive here.
// The name is the mangled one behind the __wrap_ prefix, and extern "C" keeps it from being
// mangled again. A change of the function's name or parameters changes its symbol, and this name
// and the linker option must follow.
extern "C" bool __wrap__Z23player_in_water_sinkingv(void) {
    return sSinking;
}

}  // namespace floating_bob_test

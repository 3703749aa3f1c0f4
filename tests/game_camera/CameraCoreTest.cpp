/*
 * Checks when an update lets the camera mode write the view, and how map entrances, shakes and
 * mode changes alter it. The tests set a known view, call the camera and read the viewport back,
 * so the viewport is the state they share with it. A map start that finds a start point also
 * queues an actor, so the tests that expect one allocate the spawn queue beforehand and free it
 * afterwards.
 */
#include "CameraFixture.h"

#include "core1/viewport.h"
#include "core2/ch/spawnqueue.h"
#include "core2/state/flags_bitfield.h"
#include "core2/nc/camera.h"
#include "core2/ch/shared_actors.h"
#include "support/WorldKit.h"

#include <gtest/gtest.h>

#include <utility>

namespace qztest {
namespace camera_core_test {

namespace {

// The parts differ from each other and from zero, so a cleared view or swapped axes would show.
const Vec3f kStart = { 1, 2, 3 };
const Vec3f kTurned = { 10, 20, 0 };

class CameraCoreTest : public CameraTest {
  protected:
    void SetUp() override {
        CameraTest::SetUp();
        // The wide x and z bounds give the near distance of 156.25 checked below, and the smaller
        // height gives the random view a y range of its own to keep to.
        Seams().mapBounds = std::make_pair(Vec3i { -30000, -1000, -30000 }, Vec3i { 30000, 1000, 30000 });
    }

    static float Near() {
        float nearDistance = 0.0f;
        float farDistance = 0.0f;
        camera_get_clip_planes(&nearDistance, &farDistance);
        return nearDistance;
    }
};

TEST_F(CameraCoreTest, ModeOneWritesNothingButRefreshesTheRest) {
    camera_set_mode(CAMERA_MODE_NONE);
    viewport_position_set(&kStart);
    viewport_rotation_set(&kTurned);
    // The first update adds the full 30 to the height, which takes y from 2 to 32.
    camera_shake_start(3, 30.0f, 0.65f);
    camera_update_late();
    EXPECT_EQ(ViewportPosition(), (Vec3f { 1, 32, 3 })) << "only the shake moved it";
    EXPECT_EQ(ViewportRotation(), kTurned);
    EXPECT_FLOAT_EQ(Near(), 156.25f);
}

TEST_F(CameraCoreTest, TheLateUpdateRunsTheModeOnlyWhileTheWorldIsActive) {
    // This only stores the view; the viewport stays at zero until an update runs the static mode.
    camera_static_set(&kStart, &kTurned);
    camera_update_late();
    EXPECT_EQ(ViewportPosition(), (Vec3f {})) << "world inactive";
    camera_update();
    EXPECT_EQ(ViewportPosition(), kStart) << "an immediate update runs it";
    // Cleared so that the next check can't pass on the position the immediate update left behind.
    viewport_position_set_xyz(0, 0, 0);
    // A first argument of 3 makes the world active for late updates; the later call with 2 ends
    // that.
    camera_set_world_state(3, 2);
    camera_update_late();
    EXPECT_EQ(ViewportPosition(), kStart);
    camera_set_world_state(2, 3);
    viewport_position_set_xyz(0, 0, 0);
    camera_update_late();
    EXPECT_EQ(ViewportPosition(), (Vec3f {}));
    EXPECT_FALSE(camera_is_updating());
}

TEST_F(CameraCoreTest, TheRandomViewStaysInTheMapAndGivesTheViewBack) {
    // Set before the random mode takes over, because this is the view it has to give back.
    viewport_position_set(&kStart);
    viewport_rotation_set(&kTurned);
    camera_set_mode(CAMERA_MODE_RANDOM);
    for (int frame = 0; frame < 20; frame++) {
        camera_random_view_update();
        const Vec3f p = ViewportPosition();
        const Vec3f r = ViewportRotation();
        // The lower bounds are included and the upper ones are not, and the view is never rolled.
        EXPECT_TRUE(p.x >= -30000 && p.x < 30000 && p.y >= -1000 && p.y < 1000 && p.z >= -30000 && p.z < 30000);
        EXPECT_TRUE(r.x >= -90 && r.x < 90 && r.y >= 0 && r.y < 360 && r.z == 0);
    }
    // Leaving the random mode restores the view at once, without an update.
    camera_set_mode_dynamic();
    EXPECT_EQ(ViewportPosition(), kStart);
    EXPECT_EQ(ViewportRotation(), kTurned);
}

TEST_F(CameraCoreTest, AFixedEntranceStartsAtItsPointFacingAwayFromItsAngle) {
    // Outside the dynamic mode the entrance's own angle stands.
    camera_set_mode(CAMERA_MODE_STATIC);
    // The queue has to exist before the map start, which puts the start actor in it.
    spawnqueue_alloc();
    camera_map_start(128);
    EXPECT_EQ(ViewportPosition(), (Vec3f { 5357, 930, 6481 }));
    // The entrance's angle is 3, turned by 180.
    EXPECT_EQ(ViewportRotation(), (Vec3f { 0, 183, 0 }));
    EXPECT_EQ(spawnqueue_count(), 1) << "the start actor is queued";
    spawnqueue_free();
}

TEST_F(CameraCoreTest, EntrancesWithoutAStartPointLeaveTheView) {
    // The dynamic mode would place the camera behind the player instead.
    camera_set_mode(CAMERA_MODE_NONE);
    // Entrance 101 does start at a node when the grid holds node 888, as a later test shows; this
    // test places no such node, so the view stays.
    for (int32_t entrance : { 99, 0, 40, 101 }) {
        viewport_position_set(&kStart);
        camera_map_start(entrance);
        EXPECT_EQ(ViewportPosition(), kStart) << entrance;
    }
    // Entrance 128 has a start point, so only the flag can hold the view here. The flag works
    // once: the map start clears it.
    flags_global_set(14, 1);
    camera_map_start(128);
    EXPECT_EQ(ViewportPosition(), kStart) << "global flag 14 skips the start point";
    EXPECT_FALSE(flags_global_get(14));
}

// A map whose prop grid holds the start node of entrances 26 to 34 (node id 888).
class CameraStartNodeTest : public CameraCoreTest {
  protected:
    // The grid must hold the node before camera_map_start looks for it. The angle and parameter
    // are the node's own, and the parameter decides whether immediate updates follow.
    void Place(int32_t angle, int32_t param) {
        WorldKitMap map = WorldKitMap::Flat();
        map.Node(KitSpawn(888, { 400, 100, -600 }, angle, param));
        ASSERT_TRUE(ReadPropGrid(map));
        spawnqueue_alloc();
    }

    void TearDown() override {
        spawnqueue_free();
        FreePropGrid();
        CameraCoreTest::TearDown();
    }
};

TEST_F(CameraStartNodeTest, AnEntranceStartsAtItsNodeFacingAwayFromItsAngle) {
    Place(30, 0);
    camera_set_mode(CAMERA_MODE_STATIC);
    // 101, 91 and 98 lie outside 26 to 34 but lead to the same node.
    for (int32_t entrance : { 26, 101, 91, 98 }) {
        viewport_position_set(&kStart);
        camera_map_start(entrance);
        EXPECT_EQ(ViewportPosition(), (Vec3f { 400, 100, -600 })) << entrance;
        // The node's angle of 30 turned by 180.
        EXPECT_EQ(ViewportRotation(), (Vec3f { 0, 210, 0 })) << entrance;
    }
}

TEST_F(CameraStartNodeTest, ANodeWithParameter99GetsNoImmediateUpdate) {
    Place(0, 99);
    // The shake serves as a tell: one update would move it from START to RUNNING and lift the
    // view.
    camera_shake_start(3, 30.0f, 0.65f);
    camera_map_start(26);
    EXPECT_EQ(camera_shake_state(3), CAMERA_SHAKE_START) << "no update ran";
    EXPECT_EQ(ViewportPosition(), (Vec3f { 400, 100, -600 }));
}

TEST_F(CameraStartNodeTest, OtherNodesGetTwoImmediateUpdates) {
    Place(0, 5);
    // The dynamic camera held still, so that only the shakes move the view.
    camera_dynamic_set_active(false);
    camera_shake_start(3, 30.0f, 0.65f);
    camera_map_start(26);
    EXPECT_EQ(camera_shake_state(3), CAMERA_SHAKE_RUNNING);
    // The first update adds 30 and the second 30 x 0.65 = 19.5 on top of it, which gives 149.5; a
    // single update would leave 130.
    EXPECT_FLOAT_EQ(ViewportPosition().y, 100.0f + 30.0f + 19.5f) << "both updates shook it";
}

TEST_F(CameraCoreTest, UnloadingTheMapLeavesModeNone) {
    viewport_position_set(&kStart);
    camera_set_mode(CAMERA_MODE_RANDOM);
    // Moves the view away from kStart, so that the check below sees a real restore.
    camera_random_view_update();
    camera_reset_mode_none();
    EXPECT_EQ(camera_get_mode(), CAMERA_MODE_NONE);
    EXPECT_EQ(ViewportPosition(), kStart) << "the random view gave the view back";
}

TEST_F(CameraCoreTest, MapLoadResetsToTheDynamicMode) {
    // A started shake and the static mode are both in place, so the idle state and the dynamic
    // mode can only come from camera_init.
    camera_shake_start(0, 10.0f, 1.0f);
    camera_static_set(&kStart, &kTurned);
    camera_init();
    EXPECT_EQ(camera_get_mode(), CAMERA_MODE_DYNAMIC);
    EXPECT_EQ(camera_shake_state(0), CAMERA_SHAKE_IDLE);
}

} // namespace

}  // namespace camera_core_test
} // namespace qztest

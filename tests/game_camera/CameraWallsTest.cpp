// The dynamic camera against walls: the push-out on its way and the relocation after
// five frames without a view of the player.
#include "DynamicCameraFixture.h"

#include "core2/nc/camera.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qztest {
namespace camera_walls_test {

namespace {

// The player at the origin, the follow camera on its target 550 behind it (-z) unless
// a wall stands in the way.
class CameraWallTest : public DynamicCameraTest {
  protected:
    // Places the camera before selecting the controller, so the follow starts from this spot. Yaw
    // 180 is the view from behind a player facing +z.
    static void FollowFrom(const Vec3f& position) {
        PlaceCamera(position, { 0, 180, 0 });
        camera_controller_select(11);
    }
};

struct WallMapCase {
    int32_t map;
    bool stopsAtTheWall;
};

// Runs the same scene on two map numbers, since the map decides whether walls hold the camera.
class CameraWallMapTest : public CameraWallTest, public testing::WithParamInterface<WallMapCase> {};

TEST_P(CameraWallMapTest, TheFollowCameraSlidesAlongAWallInsteadOfPassingIt) {
    Load(WallAcross(-250), GetParam().map);
    // The start lies between the player and the wall at -250, while the follow target lies beyond
    // the wall, so the camera is pulled against it.
    FollowFrom({ 0, 150, -150 });
    for (int frame = 0; frame < 120; frame++) {
        Frames(1);
        if (GetParam().stopsAtTheWall) {
            // Checked in each frame, because a camera that went through and came back would pass a
            // check at the end.
            ASSERT_GT(CameraPosition().z, -250.0f) << "frame " << frame;
        }
    }
    if (GetParam().stopsAtTheWall) {
        EXPECT_GT(CameraPosition().z, -250.0f);
        EXPECT_LT(CameraPosition().z, -150.0f) << "it went as far as the wall let it";
    } else {
        EXPECT_LT(CameraPosition().z, -400.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, CameraWallMapTest,
                         testing::Values(WallMapCase { 31, true }, WallMapCase { 145, false }));

TEST_F(CameraWallTest, AnImmediateUpdateIgnoresWalls) {
    Load(WallAcross(-250));
    FollowFrom({ 0, 150, -150 });
    // Unlike Frames, this puts the camera on its target in one go: it ends beyond -400 although
    // the wall stands at -250.
    Update();
    EXPECT_LT(CameraPosition().z, -400.0f);
}

TEST_F(CameraWallTest, TheFifthBlockedFrameSearchesAndTheSearchAcceptsMoreThan150Free) {
    Load(WallAcross(-200));
    PlaceCamera({ 0, 100, -500 });
    for (int frame = 1; frame <= 4; frame++) {
        EXPECT_FALSE(camera_controller_follow(0)) << "frame " << frame;
        EXPECT_EQ(CameraPosition(), (Vec3f { 0, 100, -500 }));
    }
    // The return value tells whether the camera was moved. The wall is 200 behind the player, and
    // less the margin of 40 about 160 stay free, just above the 150 needed.
    ASSERT_TRUE(camera_controller_follow(0));
    // Straight back from the player's aim point (80 above it) until 40 before the wall.
    const Vec3f moved = CameraPosition();
    EXPECT_NEAR(moved.x, 0.0f, 0.01f);
    EXPECT_GT(moved.z, -200.0f);
    EXPECT_LT(moved.z, -150.0f);
    EXPECT_FALSE(camera_controller_follow(0)) << "the view is free again";
}

TEST_F(CameraWallTest, ASearchWithLessThan150FreeLeavesTheCamera) {
    Load(WallAcross(-100));
    PlaceCamera({ 0, 100, -500 });
    for (int frame = 1; frame <= 5; frame++) {
        // Only about 60 are free here, 100 less the margin of 40, so even the fifth frame, which
        // searches, returns false and moves nothing.
        EXPECT_FALSE(camera_controller_follow(0)) << "frame " << frame;
    }
    EXPECT_EQ(CameraPosition(), (Vec3f { 0, 100, -500 }));
    for (int frame = 1; frame <= 4; frame++) {
        EXPECT_FALSE(camera_controller_follow(0)) << "the count starts again, frame " << frame;
    }
}

TEST_F(CameraWallTest, ASideSearchTurnsAroundTheWallsEnd) {
    // A short wall behind the player: straight back is closed, 50 degrees aside is free.
    WorldKitMap map = WorldKitMap::Flat();
    map.Wall(-150, -200, 150, -200, -100, 1000);
    Load(std::move(map));
    PlaceCamera({ 0, 100, -500 });
    for (int frame = 1; frame <= 4; frame++) {
        ASSERT_FALSE(camera_controller_follow(1));
    }
    // The argument 1 lets the search turn aside. At 50 degrees the line crosses z = -200 at x =
    // 200 * tan(50), about 238, well past the wall's end at 150.
    ASSERT_TRUE(camera_controller_follow(1));
    const Vec3f moved = CameraPosition();
    // The absolute value accepts either side of the wall.
    EXPECT_GT(std::abs(moved.x), 150.0f) << "beside the wall";
    EXPECT_LT(moved.z, -200.0f) << "still behind the player";
}

TEST_F(DynamicCameraTest, TheSnapshotCheckPutsBackACameraPushedPastItsStart) {
    const Vec3f start = { 0, 100, -300 };
    const Vec3f target = { 0, 100, -600 };
    PlaceCamera(start);
    // Records where the camera is now, so it has to follow the placement at the start.
    camera_snapshot_position();
    camera_snapshot_target_set(&target);
    PlaceCamera({ 0, 100, -400 });
    camera_snapshot_check_passed();
    EXPECT_EQ(CameraPosition(), (Vec3f { 0, 100, -400 })) << "on its way to the target";
    PlaceCamera({ 0, 100, -250 });
    camera_snapshot_check_passed();
    EXPECT_EQ(CameraPosition(), start) << "pushed back past its start";
    // This spot was accepted above. It is refused now because the check remembers that it pushed
    // the camera back in the frame before.
    PlaceCamera({ 0, 100, -400 });
    camera_snapshot_check_passed();
    EXPECT_EQ(CameraPosition(), start) << "the frame after a push back returns as well";
}

TEST_F(CameraWallTest, APathIsClearOnlyWithoutAWallInIt) {
    Load(WallAcross(-200));
    const Vec3f from = { 0, 100, -100 };
    // Runs parallel to the wall at a distance of 100, outside the margin.
    const Vec3f free = { 500, 100, -100 };
    const Vec3f behind = { 0, 100, -300 };
    const Vec3f close = { 0, 100, -170 };
    EXPECT_TRUE(camera_path_is_clear(&from, &free));
    EXPECT_FALSE(camera_path_is_clear(&from, &behind));
    // The end point is still in front of the wall, but 170 + 40 = 210 reaches past 200.
    EXPECT_FALSE(camera_path_is_clear(&from, &close)) << "the margin of 40 reaches the wall";
}

} // namespace

}  // namespace camera_walls_test
} // namespace qztest

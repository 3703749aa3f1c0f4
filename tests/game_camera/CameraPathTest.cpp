// The dynamic camera's path controller: a map trigger puts the camera on a spline path
// of the map, where it keeps 500 to 550 units along the path from the player.
#include "DynamicCameraFixture.h"

#include "core2/ch/splinepath.h"
#include "core2/world/cube.h"
#include "core2/nc/camera.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/player.h"
#include "support/GameLoopHarness.h"
#include "support/PathNodes.h"

#include <gtest/gtest.h>

namespace qztest {
namespace camera_path_test {

namespace {

constexpr int32_t kPathKind = 18;
// Trigger 22 starts the path at node 204.
constexpr int32_t kTrigger = 22;
constexpr int32_t kStartNode = 204;
constexpr float kPathY = 100.0f;
constexpr float kPathZ = 300.0f;
constexpr float kFrameAtFullSpeed = 1500.0f / 30.0f;

// A straight path along x from -1500 to 1500 (at y 100, z 300) whose start carries
// the path camera's node, the player facing +z so that the look-ahead stays off the
// path's line.
class CameraPathTest : public DynamicCameraTest {
  protected:
    void Build(int32_t holds) {
        WorldKitMap map = WorldKitMap::Flat();
        map.Node(KitPathNode(1, 2, { -1500, 100, 300 }))
            .Node(KitPathNode(2, 3, { -500, 100, 300 }))
            .Node(KitPathNode(3, 4, { 500, 100, 300 }))
            .Node(KitPathNode(4, 0, { 1500, 100, 300 }))
            .Node(KitSpawn(kStartNode, { -1500, 100, 300 }, 0, holds));
        ASSERT_TRUE(ReadPropGrid(map));
        splinepaths_build();
        ASSERT_EQ(splinepaths_count(), 1);
    }

    void TearDown() override {
        splinepaths_free();
        FreePropGrid();
        DynamicCameraTest::TearDown();
    }

    // The camera at the path's start, the player ahead along it; the trigger touched.
    static void Start(float playerX) {
        PlaceCamera({ -1500, kPathY, kPathZ });
        PlacePlayer({ playerX, 0, kPathZ });
        NodeProp trigger = {};
        trigger.actorId = kTrigger;
        camera_path_trigger(&trigger, nullptr, 0);
    }
};

TEST_F(CameraPathTest, ATriggerStartsThePathCameraWhenThePlayerIsOutOfItsRestRange) {
    Build(0);
    Start(-1500 + 800);
    EXPECT_EQ(camera_controller_kind(), kPathKind);
    EXPECT_FALSE(camera_controller_timer_done());
}

TEST_F(CameraPathTest, APlayerAlreadyAtRestDistanceStartsNothing) {
    Build(0);
    Start(-1500 + 525);
    EXPECT_NE(camera_controller_kind(), kPathKind);
    EXPECT_TRUE(camera_controller_timer_done());
}

TEST_F(CameraPathTest, FarBehindThePlayerItRunsAt1500UnitsASecondAndAtRestItHolds) {
    Build(0);
    Start(-1500 + 800);
    ASSERT_EQ(camera_controller_kind(), kPathKind);
    PlacePlayer({ 2500, 0, kPathZ });
    Frames(60);
    const float before = CameraPosition().x;
    Frames(1);
    EXPECT_NEAR(CameraPosition().x - before, kFrameAtFullSpeed, 1.0f);
    EXPECT_NEAR(CameraPosition().y, kPathY, 0.01f);
    EXPECT_NEAR(CameraPosition().z, kPathZ, 0.01f);

    PlacePlayer({ CameraPosition().x + 525, 0, kPathZ });
    Frames(1);
    const Vec3f resting = CameraPosition();
    Frames(10);
    EXPECT_EQ(CameraPosition(), resting);
    EXPECT_EQ(camera_controller_kind(), kPathKind);
}

struct PathEndCase {
    int32_t holds;
    bool handsBack;
};

class CameraPathEndTest : public CameraPathTest, public testing::WithParamInterface<PathEndCase> {};

TEST_P(CameraPathEndTest, AtTheEndItHandsBackUnlessTheEndIsHeld) {
    Build(GetParam().holds);
    Start(-1500 + 800);
    ASSERT_EQ(camera_controller_kind(), kPathKind);
    PlacePlayer({ 4000, 0, kPathZ });
    Frames(150);
    EXPECT_EQ(camera_controller_timer_done(), GetParam().handsBack);
    if (!GetParam().handsBack) {
        EXPECT_NEAR(CameraPosition().x, 1500.0f, 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Holds, CameraPathEndTest,
                         testing::Values(PathEndCase { 0, true }, PathEndCase { 1, true }, PathEndCase { 2, false },
                                         PathEndCase { 3, false }));

TEST_F(CameraPathTest, ABlockedPathCameraIgnoresTriggersUntilItsStateIsReset) {
    Build(0);
    Start(-1500 + 800);
    ASSERT_EQ(camera_controller_kind(), kPathKind);
    camera_path_block(nullptr, nullptr, 0);
    EXPECT_TRUE(camera_controller_timer_done());
    Start(-1500 + 800);
    EXPECT_TRUE(camera_controller_timer_done()) << "the trigger was ignored";
    camera_controller_select(11);
    Start(-1500 + 800);
    EXPECT_EQ(camera_controller_kind(), kPathKind) << "leaving the path kind reset its state";
}

TEST_F(CameraPathTest, NoPathStartsWhileThePlayerIsOfMovementClass4) {
    Build(0);
    // The first-person look (player flag 23) is movement class 4.
    player_flag_set(23);
    Start(-1500 + 800);
    EXPECT_NE(camera_controller_kind(), kPathKind);
}

} // namespace

}  // namespace camera_path_test
} // namespace qztest

// The dynamic camera's core: controller selection, the look-ahead, the focus point,
// the target height and the view blend.
#include "DynamicCameraFixture.h"

#include "core1/viewport.h"
#include "core2/state/frametime.h"
#include "core2/nc/camera.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

namespace qztest {
namespace dynamic_camera_test {

namespace {

// Controller kind for tests in which the camera has to stay where PlaceCamera put it.
constexpr int32_t kIdle = 2;

class CameraLookaheadTest : public DynamicCameraTest {
  protected:
    // The look-ahead as the focus point carries it: the focus minus the point above
    // the player's ground.
    static Vec3f Lookahead() {
        // Both points stand over the same player position, so subtracting them leaves the
        // look-ahead alone.
        Vec3f withLookahead;
        Vec3f without;
        camera_focus_point(&withLookahead);
        camera_focus_height_point(&without);
        return { withLookahead.x - without.x, withLookahead.y - without.y, withLookahead.z - without.z };
    }
};

struct LookaheadCase {
    float distance;
    // The camera's view yaw: 180 from behind the player (facing +z), 0 from its front.
    float viewYaw;
    float expected;
};

class CameraLookaheadLengthTest : public CameraLookaheadTest, public testing::WithParamInterface<LookaheadCase> {};

// The length is the full value times (distance - 300) / 150, held between 0 and 1: at 375 from
// behind, 110 * 0.5 = 55. The full value goes from 110 behind the player to 180 in front, so yaw
// 90 gives 145. Distance is horizontal; counting the camera's height of 100 would turn 375 into
// 388.
TEST_P(CameraLookaheadLengthTest, GrowsFrom300To450UnitsAwayUpToTheNearOrFarValue) {
    const LookaheadCase c = GetParam();
    camera_controller_select(kIdle);
    PlaceCamera({ 0, 100, -c.distance }, { 0, c.viewYaw, 0 });
    Update();
    const Vec3f lookahead = Lookahead();
    EXPECT_NEAR(lookahead.z, c.expected, 0.01f) << "ahead of the player's facing";
    EXPECT_EQ(lookahead.x, 0.0f);
    EXPECT_EQ(lookahead.y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Lengths, CameraLookaheadLengthTest,
                         testing::Values(LookaheadCase { 200, 180, 0 }, LookaheadCase { 300, 180, 0 },
                                         LookaheadCase { 375, 180, 55 }, LookaheadCase { 450, 180, 110 },
                                         LookaheadCase { 900, 180, 110 }, LookaheadCase { 450, 0, 180 },
                                         LookaheadCase { 450, 90, 145 }));

TEST_F(CameraLookaheadTest, EasesTowardItsTargetOutsideAnImmediateUpdate) {
    camera_controller_select(kIdle);
    PlaceCamera({ 0, 100, -450 }, { 0, 180, 0 });
    Frames(1);
    // Each frame covers 8 percent of what remains: first 8.8, then 8.8 + 101.2 * 0.08 = 16.896.
    EXPECT_NEAR(Lookahead().z, 110 * 0.08f, 0.001f);
    Frames(1);
    EXPECT_NEAR(Lookahead().z, 110 * 0.08f + (110 - 110 * 0.08f) * 0.08f, 0.001f);
}

TEST_F(DynamicCameraTest, SelectingTheCurrentKindAgainRunsNoEnterActionButAResetDoes) {
    camera_controller_select(11);
    ASSERT_EQ(camera_dynamic_get_kind(), 2) << "kind 11 follows focus kind 2";
    // Kind 4 serves as a marker: it survives as long as the enter action, which sets 2, does not
    // run again.
    camera_dynamic_set_kind(4);
    camera_controller_select(11);
    EXPECT_EQ(camera_dynamic_get_kind(), 4);
    camera_reset_to_player();
    EXPECT_EQ(camera_controller_kind(), 11);
    EXPECT_EQ(camera_dynamic_get_kind(), 2);
}

TEST_F(DynamicCameraTest, AnInactiveCameraLeavesTheViewportAlone) {
    camera_controller_select(11);
    PlaceCamera({ 0, 100, -600 });
    camera_dynamic_set_active(false);
    // A position the camera would not produce itself, so any write to the viewport shows.
    viewport_position_set_xyz(5, 6, 7);
    Update();
    EXPECT_EQ(ViewportPosition(), (Vec3f { 5, 6, 7 }));
    camera_dynamic_set_active(true);
    Update();
    EXPECT_EQ(ViewportPosition(), CameraPosition());
}

struct FocusCase {
    float playerHeight;
    float expectedFocus;
};

class CameraFocusHeightTest : public DynamicCameraTest, public testing::WithParamInterface<FocusCase> {};

// Up to the limit of 130 the focus stays 80 above the ground; beyond it the focus is the player's
// height less 50. At 130 both give 80, so the focus does not jump when the player crosses the
// limit.
TEST_P(CameraFocusHeightTest, FollowsTheGroundUntilThePlayerIsHighAboveIt) {
    PlacePlayer({ 10, GetParam().playerHeight, 20 });
    Vec3f focus;
    camera_focus_height_point(&focus);
    EXPECT_EQ(focus, (Vec3f { 10, GetParam().expectedFocus, 20 }));
}

// Ground at 0, focus height limit 130.
INSTANTIATE_TEST_SUITE_P(Heights, CameraFocusHeightTest,
                         testing::Values(FocusCase { 100, 80 }, FocusCase { 130, 80 }, FocusCase { 200, 150 },
                                         FocusCase { 1000, 950 }));

TEST_F(DynamicCameraTest, FocusKindsFourAndFiveAimSixtyAboveThePlayer) {
    PlacePlayer({ 10, 40, 20 });
    Vec3f focus;
    camera_dynamic_set_kind(4);
    camera_focus_get(&focus);
    EXPECT_EQ(focus, (Vec3f { 10, 100, 20 }));
    camera_dynamic_set_kind(9);
    // Filled beforehand because the call leaves its output as it was. A caller that passes an
    // uninitialised vector would read garbage for such a kind.
    Vec3f untouched = { 1, 2, 3 };
    camera_focus_get(&untouched);
    EXPECT_EQ(untouched, (Vec3f { 1, 2, 3 })) << "an unknown focus kind writes nothing";
}

TEST_F(DynamicCameraTest, TheTargetHeightKeeps55AboveTheCamerasFloor) {
    WorldKitMap map = WorldKitMap::Flat();
    // A raised floor of height 300 that covers the camera at z = -1000 but neither the player at
    // the origin nor the second spot at z = 1000.
    map.Floor(-500, -1500, 500, -500, 300);
    Load(std::move(map));
    camera_controller_select(kIdle);
    PlaceCamera({ 0, 400, -1000 });
    Update();
    // The higher of two candidates wins: 300 + 55 = 355 over the player's 150. Over the plain
    // floor the camera's side gives only 55, so 150 stays.
    EXPECT_FLOAT_EQ(camera_target_height(), 355.0f) << "the ground under the player alone gives 150";
    PlaceCamera({ 0, 400, 1000 });
    Update();
    EXPECT_FLOAT_EQ(camera_target_height(), 150.0f);
}

TEST_F(DynamicCameraTest, ABlendOfHalfASecondShowsHalfItsOffsetAfterAQuarter) {
    frametime_set_step(0.05f);
    camera_controller_select(kIdle);
    PlaceCamera({ 0, 100, -500 }, { 0, 90, 0 });
    // Has to come before the view changes: the blend starts from yaw 90, and the placement after
    // it jumps to 0, which leaves an offset of 90 to fade out.
    camera_blend_start(0.5f);
    PlaceCamera({ 0, 100, -500 }, { 0, 0, 0 });
    // Five steps of 0.05 s are 0.25 s, half of the blend, so 45 of the 90 degrees are left.
    Frames(5);
    EXPECT_NEAR(ViewportRotation().y, 45.0f, 0.01f);
    EXPECT_EQ(CameraRotation().y, 0.0f) << "the camera's own view is not blended";
    Frames(5);
    EXPECT_NEAR(ViewportRotation().y, 0.0f, 0.01f);
    Frames(1);
    // Exact, unlike the check one frame earlier, which allows for rounding in the summed time.
    EXPECT_EQ(ViewportRotation().y, 0.0f) << "the blend is over";
}

TEST_F(DynamicCameraTest, AnImmediateUpdatePutsTheFollowCameraOnItsTarget) {
    PlaceCamera({ 0, 300, -800 }, { 0, 180, 0 });
    camera_controller_select(11);
    Update();
    // Focus 80 above the ground with the look-ahead of 110 along the player's facing;
    // the camera 550 behind it at the target height.
    const Vec3f position = CameraPosition();
    EXPECT_NEAR(position.x, 0.0f, 0.1f) << "the table-driven yaw is within 0.01 degrees";
    EXPECT_FLOAT_EQ(position.y, 150.0f);
    // 110 - 550 = -440. The look-ahead is the full 110 because it was taken from the starting
    // distance of 800, although the camera ends closer than 450.
    EXPECT_FLOAT_EQ(position.z, -440.0f);
    Vec3f focus;
    camera_focus_point(&focus);
    Vec3f expected;
    camera_angles_from_points(&expected, &focus, &position);
    // The rotation has to be computed from the final position, not from where the camera stood
    // before the update.
    EXPECT_EQ(CameraRotation(), expected);
    EXPECT_EQ(ViewportPosition(), position);
}

TEST_F(DynamicCameraTest, OutsideAnImmediateUpdateTheFollowCameraEases) {
    PlaceCamera({ 0, 300, -800 }, { 0, 180, 0 });
    camera_controller_select(11);
    Frames(1);
    const Vec3f position = CameraPosition();
    EXPECT_LT(position.z, -440.0f);
    EXPECT_GT(position.z, -800.0f);
    Frames(300);
    // Settled 550 behind the focus, whose look-ahead shrinks as the camera comes
    // within 450 of the player.
    Vec3f focus;
    camera_focus_point(&focus);
    // Focus and camera settle together: with look-ahead L the camera is 550 - L away, and L = 110
    // * (250 - L) / 150 gives about 105.8, with the camera near z = -444.
    EXPECT_LT(focus.z, 110.0f);
    EXPECT_NEAR(CameraPosition().z, focus.z - 550.0f, 0.5f);
    EXPECT_NEAR(CameraPosition().y, 150.0f, 0.5f);
}

TEST_F(DynamicCameraTest, AnImmediateUpdateStillEasesTheRotationApproach) {
    // Kind 1 sets its position directly and turns by the rotation approach, which
    // takes its ten sub-steps even in an immediate update.
    PlaceCamera({ 0, 150, -550 }, { 0, 0, 0 });
    camera_controller_select(1);
    Update();
    const float yaw = CameraRotation().y;
    // Seen from behind the player the goal is a yaw of 180. A value of 0 would mean no turn at
    // all, and one near 180 a snap.
    EXPECT_GT(yaw, 0.0f);
    EXPECT_LT(yaw, 170.0f);
}

TEST_F(DynamicCameraTest, APositionSpringSnapsRatherThanOvershoot) {
    camera_spring_set_params(1000, 100);
    PlaceCamera({ 0, 0, 0 });
    const Vec3f target = { 1, 0, 0 };
    // Replaces the two retraces the fixture sets, so the spring is tested with a shorter frame.
    frametime_set_retraces(1);
    camera_spring_update(&target);
    // Compared exactly, so even a small overshoot or remainder fails.
    EXPECT_EQ(CameraPosition(), target);
}

} // namespace

}  // namespace dynamic_camera_test
} // namespace qztest

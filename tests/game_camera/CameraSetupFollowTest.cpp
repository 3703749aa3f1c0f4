// The dynamic camera's pivot, dolly, turn and hold controllers.
#include "DynamicCameraFixture.h"

#include "core1/math_trig.h"
#include "core1/viewport.h"
#include "core2/nc/camera.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qztest {
namespace camera_setup_follow_test {

namespace {

constexpr int32_t kSetup = 5;

class CameraSetupFollowTest : public DynamicCameraTest {
  protected:
    static CameraSetupPivot* Pivot(const Vec3f& position, int32_t flags) {
        // The kind must be set first, because it decides which struct the pointer from
        // camera_setup_get refers to and so whether the cast holds. The setup is then edited in
        // place, and the tests load it again after each edit.
        camera_setup_set_kind(kSetup, CAMERA_SETUP_PIVOT);
        auto* pivot = static_cast<CameraSetupPivot*>(camera_setup_get(kSetup));
        *pivot = { position, 2, 8, 5, 10, { 0, 0, 100 }, flags };
        return pivot;
    }

    static CameraSetupDolly* Dolly(const Vec3f& position, float closeDistance, float farDistance) {
        camera_setup_set_kind(kSetup, CAMERA_SETUP_DOLLY);
        auto* dolly = static_cast<CameraSetupDolly*>(camera_setup_get(kSetup));
        *dolly = { position, 2, 8, 5, 10, closeDistance, farDistance, { 0, 0, 100 }, 0 };
        return dolly;
    }
};

TEST_F(CameraSetupFollowTest, APivotKeepsTheFollowHeightUnlessItsFlagSaysOtherwise) {
    Pivot({ 300, 700, -800 }, 0);
    camera_controller_select(8);
    Update();
    EXPECT_EQ(CameraPosition(), (Vec3f {})) << "not loaded yet: nothing moves";
    camera_controller_load_setup_b(kSetup);
    Update();
    // Without the flag only x and z come from the pivot; y is the follow height of 150, not the
    // pivot's 700.
    EXPECT_EQ(CameraPosition(), (Vec3f { 300, 150, -800 }));
    Pivot({ 300, 700, -800 }, CAMERA_SETUP_FLAG_USES_HEIGHT);
    camera_controller_load_setup_b(kSetup);
    Update();
    EXPECT_EQ(CameraPosition(), (Vec3f { 300, 700, -800 }));
}

TEST_F(CameraSetupFollowTest, ADollyStaysOnTheLineTowardItsPointButNeverBeyondIt) {
    camera_controller_select(17);
    Dolly({ 0, 400, -3000 }, 1000, 1000);
    camera_controller_load_setup_a(kSetup);
    Update();
    // The point is 3000 out and both distances are 1000, so the camera stops at z = -1000 and
    // keeps the point's height of 400.
    EXPECT_EQ(CameraPosition(), (Vec3f { 0, 400, -1000 }));
    Dolly({ 0, 400, -600 }, 1000, 1000);
    camera_controller_load_setup_a(kSetup);
    Update();
    // Here the point is only 600 out, short of the 1000 wanted, so the camera stops at the point
    // itself.
    EXPECT_EQ(CameraPosition(), (Vec3f { 0, 400, -600 }));
}

TEST_F(CameraSetupFollowTest, ASetupOfAnotherKindLoadsNothing) {
    camera_setup_set_kind(kSetup, CAMERA_SETUP_STATIC);
    camera_controller_select(8);
    camera_controller_load_setup_b(kSetup);
    // Index 70 is given no kind in this test; loading it must leave the controller without a setup
    // as well.
    camera_controller_load_setup_b(69 + 1);
    Update();
    EXPECT_EQ(CameraPosition(), (Vec3f {}));
}

TEST_F(CameraSetupFollowTest, ATurnStartsOnlyWhenItsFirstFifthIsFree) {
    // The camera 550 behind the player; a wall 9 degrees round on its -x side.
    WorldKitMap map = WorldKitMap::Flat();
    // A fifth of 45 degrees is 9, which at radius 550 swings the camera to about x = -86, z =
    // -543. That is beyond the wall at x = -60 and within its z range of -700 to -300, so the turn
    // by +45 is refused.
    map.Wall(-60, -700, -60, -300, -100, 1000);
    Load(std::move(map));
    PlaceCamera({ 0, 80, -550 }, { 0, 180, 0 });
    camera_controller_select(11);
    EXPECT_FALSE(camera_controller_pivot_update(45.0f));
    EXPECT_EQ(camera_controller_kind(), 11);
    // The first fifth this way ends near x = +86, clear of the wall. An accepted turn switches to
    // kind 10, and the flag stays down until the turn is over.
    ASSERT_TRUE(camera_controller_pivot_update(-45.0f));
    EXPECT_EQ(camera_controller_kind(), 10);
    EXPECT_FALSE(camera_controller_flag());
    int frames = 0;
    // The cap makes a turn that never finishes fail the test instead of hanging it.
    while (!camera_controller_flag() && frames < 200) {
        Frames(1);
        frames++;
    }
    EXPECT_LT(frames, 200);
    Vec3f focus;
    camera_focus_get(&focus);
    const Vec3f p = CameraPosition();
    float yaw = 0.0f;
    const Vec3f away = { p.x - focus.x, 0, p.z - focus.z };
    vec3f_yaw_of(&away, &yaw);
    // The camera began at yaw 180, and turning by -45 leaves it at 135.
    EXPECT_NEAR(math_angle_diff(yaw, 135.0f), 0.0f, 1.0f);
}

TEST_F(CameraSetupFollowTest, HoldWaitsUntilThePlayerMovesTwoUnits) {
    // The viewport must be set before the select, since kind 15 takes over its view at that
    // moment.
    viewport_position_set_xyz(10, 200, -300);
    camera_controller_select(15);
    EXPECT_EQ(CameraPosition(), (Vec3f { 10, 200, -300 })) << "it takes the viewport's view";
    PlacePlayer({ 1.9f, 0, 0 });
    Frames(3);
    EXPECT_EQ(camera_controller_kind(), 15);
    EXPECT_EQ(CameraPosition(), (Vec3f { 10, 200, -300 }));
    // This step adds just 0.1, so the two units count from where the hold began, not per frame,
    // and exactly 2.0 is enough to hand over to kind 11.
    PlacePlayer({ 2.0f, 0, 0 });
    Frames(1);
    EXPECT_EQ(camera_controller_kind(), 11);
}

} // namespace

}  // namespace camera_setup_follow_test
} // namespace qztest

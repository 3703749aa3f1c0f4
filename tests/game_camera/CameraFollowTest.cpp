// The dynamic camera's follow controllers and the high follow camera.
#include "DynamicCameraFixture.h"

#include "core1/math_trig.h"
#include "core2/nc/camera_follow_high.h"
#include "core2/state/frametime.h"
#include "core2/nc/camera.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qztest {
namespace camera_follow_test {

namespace {

constexpr float kDt = 1.0f / 30.0f;

float YawAwayFrom(const Vec3f& from, const Vec3f& to) {
    float yaw = 0.0f;
    const Vec3f d = { from.x - to.x, 0.0f, from.z - to.z };
    vec3f_yaw_of(&d, &yaw);
    return yaw;
}

float Horizontal(const Vec3f& a, const Vec3f& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

TEST_F(DynamicCameraTest, BehindTurnsAtMost50DegreesAndMovesAtMost120UnitsASecond) {
    // The camera beside the player (+x), within the look-ahead's dead range; the player
    // faces +z, so behind it is yaw 180, and the camera wants to go out to 550.
    PlaceCamera({ 280, 150, 0 }, { 0, 90, 0 });
    camera_controller_select(1);
    Vec3f focus;
    camera_focus_point(&focus);
    const float yawBefore = YawAwayFrom(CameraPosition(), focus);
    const float distanceBefore = Horizontal(CameraPosition(), focus);
    Frames(1);
    camera_focus_point(&focus);
    EXPECT_NEAR(math_angle_diff(YawAwayFrom(CameraPosition(), focus), yawBefore), 50.0f * kDt, 0.05f);
    EXPECT_NEAR(Horizontal(CameraPosition(), focus), distanceBefore + 120.0f * kDt, 0.01f);
}

struct FlightCase {
    float playerPitch;
    float distance;
    // The focus point's height over the look-ahead point: 40, plus 70 level or -140
    // pitched fully down.
    float focusRaise;
};

class CameraFlightTest : public DynamicCameraTest, public testing::WithParamInterface<FlightCase> {};

TEST_P(CameraFlightTest, ThePlayersPitchSetsTheDistanceAndTheFocusHeight) {
    PlacePlayer({ 0, 500, 0 }, 0.0f, GetParam().playerPitch);
    PlaceCamera({ 0, 600, -400 }, { 0, 180, 0 });
    camera_controller_select(4);
    Frames(600);
    Vec3f focus;
    camera_focus_point(&focus);
    focus.y += GetParam().focusRaise;
    const Vec3f p = CameraPosition();
    EXPECT_NEAR(std::hypot(p.x - focus.x, p.y - focus.y, p.z - focus.z), GetParam().distance, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Pitches, CameraFlightTest,
                         testing::Values(FlightCase { 300, 900, 40 - 140 }, FlightCase { 0, 350, 40 + 70 },
                                         FlightCase { 180, 350, 40 + 70 }, FlightCase { 330, 625, 40 - 35 }));

TEST_F(DynamicCameraTest, SwimKeepsWithin200OfTheFocusHeight) {
    PlacePlayer({ 0, 0, 0 });
    PlaceCamera({ 0, 900, -600 }, { 0, 180, 0 });
    camera_controller_select(3);
    // Focus kind 4: 60 above the player; the camera is 840 above it.
    Frames(1);
    EXPECT_NEAR(CameraPosition().y, 900.0f - (840.0f - 200.0f) * kDt * 2.0f, 0.01f);
    Frames(300);
    EXPECT_NEAR(CameraPosition().y, 260.0f, 1.0f);
}

TEST_F(DynamicCameraTest, SwingSettlesBehindThePlayer) {
    PlaceCamera({ 600, 150, 0 }, { 0, 90, 0 });
    camera_controller_select(19);
    EXPECT_FALSE(camera_controller_yaw_settled());
    int frames = 0;
    while (!camera_controller_yaw_settled() && frames < 300) {
        Frames(1);
        frames++;
    }
    EXPECT_LT(frames, 300);
    Vec3f focus;
    camera_focus_get(&focus);
    EXPECT_NEAR(math_angle_diff(YawAwayFrom(CameraPosition(), focus), 180.0f), 0.0f, 4.0f);
}

TEST_F(DynamicCameraTest, HighOrbitTiltsEightDegreesPerBlockedFrameDownTo75OnMap20) {
    WorldKitMap map = WorldKitMap::Flat();
    map.Wall(-2000, -50, 2000, -50, -100, 1000);
    Load(std::move(map), 20);
    PlaceCamera({ 0, 160, -290 }, { 0, 180, 0 });
    camera_controller_select(12);
    // The view from 60 above the player stays blocked: the orbit climbs as its pitch
    // goes down 8 a frame, then holds at -75.
    for (int frame = 0; frame < 20; frame++) {
        Update();
        if (frame < 10) {
            EXPECT_NEAR(CameraPosition().y, 160.0f + 290.0f * std::sin(8.0f * frame * 3.14159265f / 180.0f), 0.5f)
                << "frame " << frame;
        }
    }
    EXPECT_NEAR(CameraPosition().y, 160.0f + 290.0f * std::sin(75.0f * 3.14159265f / 180.0f), 1.0f);
}

TEST_F(DynamicCameraTest, TheStickCameraPlacesTheGamesCameraAtItsYawAndDistance) {
    // Kind 11 takes its yaw (the stick camera's too) from the camera's view: 180.
    PlaceCamera({ 0, 300, -800 }, { 0, 180, 0 });
    camera_controller_select(11);
    camera_controller_select(21);
    Update();
    // The stick at rest: 550 behind the focus at the target height, as kind 11 would.
    Vec3f focus;
    camera_target_get(&focus);
    const Vec3f position = CameraPosition();
    EXPECT_NEAR(position.x, focus.x, 0.1f);
    EXPECT_FLOAT_EQ(position.y, 150.0f);
    EXPECT_NEAR(position.z, focus.z - 550.0f, 0.01f);
    Vec3f expected;
    camera_angles_from_points(&expected, &focus, &position);
    EXPECT_EQ(CameraRotation(), expected);
    camera_stick_yaw_set(90);
    Update();
    EXPECT_NEAR(CameraPosition().x, focus.x + 550.0f, 0.01f) << "turned to the player's side";
}

TEST_F(DynamicCameraTest, HighFollowStays200AwayAnd120AboveThePlayer) {
    PlacePlayer({ 100, 50, 100 });
    PlaceCamera({ 100 - 600, 400, 100 });
    camera_controller_select(13);
    Update();
    EXPECT_NEAR(CameraPosition().x, -100.0f, 0.1f);
    EXPECT_FLOAT_EQ(CameraPosition().y, 170.0f);
    EXPECT_NEAR(CameraPosition().z, 100.0f, 0.1f);
}

TEST_F(DynamicCameraTest, HighFollowStraightAboveThePlayerGoesToYawZero) {
    PlacePlayer({ 0, 0, 0 });
    PlaceCamera({ 0, 120.005f, 0 });
    camera_controller_select(13);
    Update();
    EXPECT_EQ(CameraPosition(), (Vec3f { 0, 120, 200 }));
}

TEST_F(DynamicCameraTest, TheHighFollowsAimHeightTiltsTheViewAndOutlivesTheMap) {
    PlacePlayer({ 0, 0, 0 });
    PlaceCamera({ 0, 120, 200 });
    camera_controller_select(13);
    player_camera_height_set(30);
    Update();
    const Vec3f position = CameraPosition();
    const float lowPitch = CameraRotation().x;
    player_camera_height_set(80);
    Update();
    EXPECT_EQ(CameraPosition(), position) << "the aim moves the view only";
    EXPECT_NE(CameraRotation().x, lowPitch);
    const Vec3f aimed = CameraRotation();
    camera_init();
    PlaceCamera({ 0, 120, 200 });
    camera_controller_select(13);
    Update();
    EXPECT_EQ(CameraRotation(), aimed) << "the aim height survives a map load";
}

} // namespace

}  // namespace camera_follow_test
} // namespace qztest

// Camera cuts as frame interpolation sees them: the tick in which the camera relocates
// past a wall, changes mode or moves farther than a cut's distance is recorded as a cut,
// so the frames in between are drawn as recorded instead of sweeping the camera.
#include "DynamicCameraFixture.h"

#include "core2/nc/camera.h"
#include "port/Interpolation/FrameInterpolation.h"
#include "port/Interpolation/FrameInterpolationRecorder.h"

#include <gtest/gtest.h>

#include <functional>

namespace qztest {
namespace camera_cut_test {

namespace {

// Records one tick around body; whether the tick was marked as a cut.
bool CutIn(const std::function<void()>& body) {
    FrameInterpolation_StartRecord();
    body();
    int32_t last = -1;
    int32_t current = -1;
    bool recording = false;
    FrameInterpolation_GetRecordState(&last, &current, &recording);
    EXPECT_TRUE(recording);
    const bool cut = FrameInterpolationRecorder::GetInstance().Slot(current).cameraCut;
    FrameInterpolation_StopRecord();
    return cut;
}

TEST_F(DynamicCameraTest, TheFrameOfARelocationPastAWallIsACut) {
    Load(WallAcross(-200));
    PlaceCamera({ 0, 100, -500 });
    for (int frame = 1; frame <= 4; frame++) {
        bool moved = true;
        EXPECT_FALSE(CutIn([&] { moved = camera_controller_follow(0); })) << "frame " << frame;
        EXPECT_FALSE(moved);
    }
    bool moved = false;
    const Vec3f before = CameraPosition();
    EXPECT_TRUE(CutIn([&] { moved = camera_controller_follow(0); })) << "the relocation frame";
    ASSERT_TRUE(moved);
    EXPECT_GT(CameraPosition().z - before.z, 250.0f) << "a jump of more than 250 units";
    EXPECT_FALSE(CutIn([&] { camera_controller_follow(0); })) << "the frame after it";
}

TEST_F(CameraTest, AStaticViewMovedFartherThan300InOneUpdateIsACut) {
    camera_set_world_state(3, 2);
    const Vec3f turned = { 0, 90, 0 };
    const Vec3f start = { 0, 0, 0 };
    camera_static_set(&start, &turned);
    CutIn([] { camera_update_late(); });
    const struct {
        float step;
        bool cut;
    } cases[] = { { 299.0f, false }, { 301.0f, true }, { 10.0f, false }, { 684.0f, true } };
    float x = 0.0f;
    for (const auto& c : cases) {
        x += c.step;
        const Vec3f at = { x, 0, 0 };
        EXPECT_EQ(CutIn([&] {
                      camera_static_set(&at, &turned);
                      camera_update_late();
                  }),
                  c.cut)
            << c.step;
    }
    EXPECT_TRUE(CutIn([] { camera_set_mode(CAMERA_MODE_NONE); })) << "a change of mode";
    camera_set_world_state(2, 3);
}

} // namespace

}  // namespace camera_cut_test
} // namespace qztest

/*
 * Checks the camera shakes by the offset they add to the viewport in each update, and the rumble
 * calls that go with them. The fixture switches the camera mode to none so that no camera writes
 * the viewport, and Offsets puts it back at the origin before each update, so a reading is one
 * frame's offset and not a sum. Shake state carries over between calls of Offsets, which lets a
 * test advance in stages.
 */
#include "CameraFixture.h"

#include "core1/viewport.h"
#include "core2/nc/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace qztest {
namespace camera_shake_test {

namespace {

constexpr int32_t kVertical = 3;

class CameraShakeTest : public CameraTest {
  protected:
    void SetUp() override {
        CameraTest::SetUp();
        // Mode 1 leaves the viewport to the shakes alone.
        camera_set_mode(CAMERA_MODE_NONE);
    }

    // The vertical offset each update gives a viewport put back at the origin.
    static std::vector<float> Offsets(int frames) {
        std::vector<float> offsets;
        for (int i = 0; i < frames; i++) {
            viewport_position_set_xyz(0.0f, 0.0f, 0.0f);
            Update();
            offsets.push_back(ViewportPosition().y);
        }
        return offsets;
    }
};

TEST_F(CameraShakeTest, DecaysWithAlternatingSignAndStopsInTheTwentyFourthRunningFrame) {
    camera_shake_start(kVertical, 30.0f, 0.65f);
    const std::vector<float> offsets = Offsets(4);
    EXPECT_FLOAT_EQ(offsets[0], 30.0f);
    EXPECT_FLOAT_EQ(offsets[1], 19.5f);
    EXPECT_NEAR(offsets[2], -12.675f, 1e-4f);
    EXPECT_NEAR(offsets[3], 8.239f, 1e-3f);
    // With the four frames above this makes 24 updates. The first one only applies the start
    // value, so 23 of them were running frames.
    Offsets(20);
    EXPECT_EQ(camera_shake_state(kVertical), CAMERA_SHAKE_RUNNING) << "after 23 running frames";
    Offsets(1);
    // By now the amplitude has fallen to 30 * 0.65^24, about 0.00097.
    EXPECT_EQ(camera_shake_state(kVertical), CAMERA_SHAKE_IDLE) << "in the 24th running frame";
    EXPECT_FLOAT_EQ(Offsets(1)[0], 0.0f);
}

// The start frame keeps the sign it was given. From then on only the size matters: 30 * 0.65 comes
// out as +19.5, the same as after a positive start.
TEST_F(CameraShakeTest, ANegativeStartOffsetsByItselfThenAlternatesAsAPositiveOne) {
    camera_shake_start(kVertical, -30.0f, 0.65f);
    const std::vector<float> offsets = Offsets(3);
    EXPECT_FLOAT_EQ(offsets[0], -30.0f);
    EXPECT_FLOAT_EQ(offsets[1], 19.5f);
    EXPECT_NEAR(offsets[2], -12.675f, 1e-4f);
}

TEST_F(CameraShakeTest, DecayOneShakesUntilStopped) {
    camera_shake_start(kVertical, 30.0f, 1.0f);
    const std::vector<float> offsets = Offsets(200);
    // With decay 1 the size stays at 30 and just the sign flips, so neighbouring frames cancel
    // out.
    EXPECT_FLOAT_EQ(offsets[198], -offsets[199]);
    EXPECT_FLOAT_EQ(std::abs(offsets[199]), 30.0f);
    camera_shake_stop(kVertical);
    EXPECT_FLOAT_EQ(Offsets(1)[0], 0.0f);
}

TEST_F(CameraShakeTest, ARampTakesTheAmplitudeFromItsValueByTheDeltaThenDecays) {
    camera_shake_start(kVertical, 10.0f, 0.5f);
    // Uses up the start frame, so the ramp begins on a running shake of amplitude 10. It then adds
    // 20 over 0.1 s, which is 2 in each frame.
    Offsets(1);
    camera_shake_ramp(kVertical, 20.0f, 0.1f);
    const std::vector<float> offsets = Offsets(12);
    // Frame time 0.01 s: a fifth of the ramp after two frames, all of it after ten,
    // then the decay halves it.
    EXPECT_NEAR(std::abs(offsets[1]), 14.0f, 1e-3f);
    EXPECT_NEAR(std::abs(offsets[9]), 30.0f, 1e-3f);
    EXPECT_LE(std::abs(offsets[11]), 15.0f + 1e-3f);
}

TEST_F(CameraShakeTest, TheScreenShakeOptionKeepsThePictureStillButTheRumbleRuns) {
    AnswerBehaviour(6, false);
    camera_shake_start(kVertical, 30.0f, 0.65f);
    // Drops the calls logged so far, so that only those made during the three updates count.
    SeamLog::Clear();
    EXPECT_EQ(Offsets(3), (std::vector<float> { 0.0f, 0.0f, 0.0f }));
    // The start frame does not rumble. The running frames ask for a quarter of their amplitude:
    // 19.5 / 4 = 4.875 and 12.675 / 4, about 3.169.
    EXPECT_EQ(SeamLog::Calls({ "rumble_start_const" }),
              (std::vector<std::string> { "rumble_start_const(4.875)", "rumble_start_const(3.169)" }));
}

TEST_F(CameraShakeTest, LevelThirteenShakesWithoutRumble) {
    Seams().currentLevel = 13;
    camera_shake_start(kVertical, 30.0f, 0.65f);
    SeamLog::Clear();
    // The second update is a running frame, one that would rumble elsewhere, so the empty list
    // below has meaning.
    EXPECT_FLOAT_EQ(Offsets(2)[1], 19.5f);
    EXPECT_TRUE(SeamLog::Calls({ "rumble_start_const" }).empty());
}

TEST_F(CameraShakeTest, AxesMoveAlongTheViewsUpRightAndForwardVectors) {
    struct Case {
        int32_t axis;
        Vec3f offset;
    };
    // Looking along yaw 90 without pitch or roll.
    for (const Case& c : { Case { 0, { 0, 10, 0 } }, Case { 1, { 0, 0, -10 } }, Case { 2, { 10, 0, 0 } } }) {
        camera_shake_start(c.axis, 10.0f, 0.65f);
        // The view is set just before the update because the offset follows the rotation of that
        // moment. One update shows the start value, so the full 10 is expected without decay.
        viewport_position_set_xyz(0.0f, 0.0f, 0.0f);
        viewport_rotation_set_xyz(0.0f, 90.0f, 0.0f);
        Update();
        // Shakes on different axes run side by side, so this one has to end before the next case.
        camera_shake_stop(c.axis);
        const Vec3f p = ViewportPosition();
        EXPECT_NEAR(p.x, c.offset.x, 1e-3f) << "axis " << c.axis;
        EXPECT_NEAR(p.y, c.offset.y, 1e-3f) << "axis " << c.axis;
        EXPECT_NEAR(p.z, c.offset.z, 1e-3f) << "axis " << c.axis;
    }
}

TEST_F(CameraShakeTest, AxesOutsideTheTableAreIgnored) {
    for (int32_t axis : { -1, 4, 1000 }) {
        camera_shake_start(axis, 30.0f, 0.65f);
        camera_shake_ramp(axis, 5.0f, 1.0f);
        camera_shake_trigger(axis);
        EXPECT_EQ(camera_shake_state(axis), CAMERA_SHAKE_IDLE);
    }
    EXPECT_FLOAT_EQ(Offsets(1)[0], 0.0f);
}

} // namespace

}  // namespace camera_shake_test
} // namespace qztest

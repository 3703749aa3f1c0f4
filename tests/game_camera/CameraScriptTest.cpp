#include "CameraFixture.h"

#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"
#include "core2/nc/camera.h"
#include "support/LogCapture.h"
#include "support/WorldKit.h"

#include <gtest/gtest.h>

namespace qztest {
namespace camera_script_test {

namespace {

class CameraScriptTest : public CameraTest {
  protected:
    void SetUp() override {
        CameraTest::SetUp();
        frametime_set_step(0.05f);
        // Setups 0, 1, 6, 7 and 13 are static views at x = their index.
        SetupBytes section;
        for (int16_t n : { 0, 1, 6, 7, 13 }) {
            const float x = n;
            section.Tag(1).Short(n).Tag(2).Byte(CAMERA_SETUP_STATIC).Tag(1).Floats({ x, 0, 0 }).Tag(0);
        }
        section.Tag(0);
        SetupStream* stream = section.Open();
        camera_setups_load(stream);
        setupstream_free(stream);
    }

    // Runs the game's frames for seconds of game time: the script check at the start of
    // each, then the delayed calls.
    static void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 0.001f; t += frametime_delta()) {
            camera_script_end_check();
            delaycall_update();
        }
    }

    // Runs frames until a delayed call leaves the queue empty or done() holds; answers
    // the game time that took.
    template <typename Done> static float RunUntil(Done done) {
        float elapsed = 0.0f;
        for (int frame = 0; frame < 1000 && !done(); frame++) {
            camera_script_end_check();
            delaycall_update();
            elapsed += frametime_delta();
        }
        return elapsed;
    }

    static float StaticX() {
        Vec3f position;
        camera_static_position_get(&position);
        return position.x;
    }
};

TEST_F(CameraScriptTest, ScriptZeroCutsBetweenSetupsAndGoesBackToTheDynamicCamera) {
    camera_script_start(0);
    EXPECT_FALSE(camera_script_is_idle());
    EXPECT_EQ(camera_script_current(), 0);
    Run(0.05f);
    EXPECT_EQ(camera_get_mode(), CAMERA_MODE_STATIC);
    EXPECT_FLOAT_EQ(StaticX(), 1.0f);
    Run(1.9f);
    EXPECT_FLOAT_EQ(StaticX(), 0.0f);
    EXPECT_EQ(camera_get_mode(), CAMERA_MODE_STATIC);
    EXPECT_NEAR(RunUntil([] { return camera_get_mode() == CAMERA_MODE_DYNAMIC; }), 3.05f, 0.06f);
    EXPECT_TRUE(delaycall_queue_empty());
    EXPECT_FALSE(camera_script_is_idle()) << "ends on the frame after its last step";
    camera_script_end_check();
    EXPECT_TRUE(camera_script_is_idle());
    EXPECT_EQ(camera_script_current(), -1);
}

TEST_F(CameraScriptTest, EveryLockIsReleasedAtTheEndTime) {
    camera_script_start(3);
    // Setup 6 and one lock at 0.9 s, setup 7 at 2 s, the end at 4.6 s with the lock's
    // release after the return to the dynamic camera.
    Run(1.0f);
    EXPECT_FLOAT_EQ(StaticX(), 6.0f);
    Run(1.1f);
    EXPECT_FLOAT_EQ(StaticX(), 7.0f);
    Run(2.45f);
    EXPECT_FALSE(delaycall_queue_empty());
    Run(0.1f);
    EXPECT_TRUE(delaycall_queue_empty());
    EXPECT_EQ(camera_get_mode(), CAMERA_MODE_DYNAMIC);
}

TEST_F(CameraScriptTest, AnEndAtTimeZeroReturnsToTheDynamicCameraAtOnce) {
    camera_static_use_setup(1);
    camera_script_start(138);
    Run(0.05f);
    EXPECT_EQ(camera_get_mode(), CAMERA_MODE_DYNAMIC);
}

TEST_F(CameraScriptTest, StartingTheCurrentScriptAgainDoesNothing) {
    camera_script_start(122);
    EXPECT_NEAR(RunUntil(delaycall_queue_empty), 1.3f, 0.06f);
    camera_script_start(122);
    EXPECT_TRUE(delaycall_queue_empty()) << "nothing queued again before the end check";
    camera_script_end_check();
    EXPECT_TRUE(camera_script_is_idle());
}

TEST_F(CameraScriptTest, AnotherScriptRunsTheRestOfTheFirstAtOnce) {
    camera_script_start(3);
    camera_script_start(0);
    // Script 3's cuts ran at once, the last leaving setup 7; then script 0 runs with no
    // current number.
    EXPECT_EQ(camera_script_current(), -1);
    EXPECT_FALSE(camera_script_is_idle());
    EXPECT_EQ(camera_get_mode(), CAMERA_MODE_DYNAMIC);
    Run(0.05f);
    EXPECT_FLOAT_EQ(StaticX(), 1.0f);
}

TEST_F(CameraScriptTest, ScriptsOutsideTheTableAreRefused) {
    LogCapture log;
    for (int32_t n : { 1, 179, 180, -7 }) {
        camera_script_start(n);
        EXPECT_TRUE(camera_script_is_idle()) << n;
    }
    EXPECT_TRUE(delaycall_queue_empty());
    EXPECT_TRUE(log.Contains("camera script 180 does not exist"));
}

TEST_F(CameraScriptTest, UnloadingTheMapEndsTheScript) {
    camera_script_start(0);
    camera_script_clear();
    EXPECT_TRUE(camera_script_is_idle());
    EXPECT_EQ(camera_script_current(), -1);
}

} // namespace

}  // namespace camera_script_test
} // namespace qztest

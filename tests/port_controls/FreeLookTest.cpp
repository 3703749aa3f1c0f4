// Free look: the second stick's dead zone, entering and leaving the orbit camera, and
// the orbit's turn rates, bounds and inversions, against a recording game camera.
#include "ControlSchemesFixture.h"

#include "libquillon/bridge/consolevariablebridge.h"
#include "port/Enhancements/Camera/FreeLook.h"

#include <gtest/gtest.h>

namespace free_look_test {

namespace {

// Drives the free look code against a fake game camera, mGame, which supplies the stick, buttons
// and camera kind and logs the calls made to it. FreeLook_CheckActive decides from those inputs
// whether free look is on and makes the calls that enter or leave it; FreeLook_Update then turns
// the orbit by one frame. The active state lives outside the fixture, so a test that enters more
// than once must first leave, by a button, a camera change or the switch followed by
// FreeLook_CheckActive.
class FreeLookTest : public qztest::ControlSchemesTest {
  protected:
    FreeLookTest() { CVarSetInteger("gEnhancements.Camera.FreeLook.Enabled", 1); }
    // Clearing the setting alone ends nothing: free look stops when FreeLook_CheckActive next sees
    // it off, and without that call an active orbit would carry over into the next test. mGame is
    // inherited, so it is still alive while this body runs.
    ~FreeLookTest() override {
        CVarSetInteger("gEnhancements.Camera.FreeLook.Enabled", 0);
        FreeLook_CheckActive();
    }
    void Push(float x, float y) {
        mGame.rightStick[0] = x;
        mGame.rightStick[1] = y;
    }
    // Enters free look with a full push right, then lets the stick go.
    void Enter() {
        Push(1.0f, 0.0f);
        // A failed ASSERT returns from this helper and not from the test, which then runs on with
        // free look off.
        ASSERT_EQ(FreeLook_CheckActive(), 1);
        Push(0.0f, 0.0f);
        // Drops the calls logged on entry, so that a test sees just those made afterwards.
        mGame.calls.clear();
    }
};

// The strength is (length - 0.15) / 0.85, held between 0 and 1: 0.2 gives 0.05 / 0.85 = 0.0588 and
// 0.575 gives 0.5. The zone goes by length and not by axis, so (0.1, 0.1), of length 0.141, gives
// nothing. A corner push of (1, 1) is longer than 1 but keeps both axes at 1.
TEST_F(FreeLookTest, TheStickHasARadialDeadZone) {
    struct Case {
        float x, y;
        float strength;
        float outX, outY;
    };
    const Case cases[] = {
        { 0.2f, 0.0f, 0.0588235f, 0.0588235f, 0.0f },
        { 0.1f, 0.1f, 0.0f, 0.0f, 0.0f },
        { 0.6f, 0.8f, 1.0f, 0.6f, 0.8f },
        { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f },
        { 0.0f, -0.575f, 0.5f, 0.0f, -0.5f },
    };
    for (const Case& c : cases) {
        const float stick[2] = { c.x, c.y };
        float out[2];
        EXPECT_NEAR(FreeLook_StickStrength(stick, out), c.strength, 1e-4f) << c.x << ", " << c.y;
        EXPECT_NEAR(out[0], c.outX, 1e-4f);
        EXPECT_NEAR(out[1], c.outY, 1e-4f);
    }
}

TEST_F(FreeLookTest, AFirmPushWhileTheCameraFollowsEntersFreeLook) {
    struct Case {
        const char* name;
        float push;
        int32_t kind;
        bool cameraButton;
        int32_t entered;
    };
    const Case cases[] = {
        { "stick of 0.2", 0.2f, 11, false, 0 }, { "firm push", 0.5f, 11, false, 1 },
        { "behind camera", 0.5f, 1, false, 1 }, { "other controller", 0.5f, 5, false, 0 },
        { "C-button used", 0.5f, 10, true, 0 },
    };
    for (const Case& c : cases) {
        // Leaves what the previous case entered before this one is set up. Leaving itself selects
        // a camera, so the log is cleared and the camera kind set after it.
        CVarSetInteger("gEnhancements.Camera.FreeLook.Enabled", 0);
        FreeLook_CheckActive();
        CVarSetInteger("gEnhancements.Camera.FreeLook.Enabled", 1);
        mGame.calls.clear();
        mGame.cameraKind = c.kind;
        mGame.heldButtons = c.cameraButton;
        Push(c.push, 0.0f);
        EXPECT_EQ(FreeLook_CheckActive(), c.entered) << c.name;
        if (c.entered != 0) {
            // The comparison covers the order too: the orbit is set up in full before select(20)
            // switches to it.
            EXPECT_EQ(mGame.calls, (std::vector<std::string> { "dynamic_kind(2)", "spring(20, 80)", "target_distance",
                                                               "rotation_spring_clear", "select(20)" }))
                << c.name;
        } else {
            EXPECT_TRUE(mGame.calls.empty()) << c.name;
        }
    }
}

// The pitch is the angle of the line between camera and target: 50 up and 86.6025 along gives
// atan(50 / 86.6025) = 30. Straight up would be 90 and is held to 40, straight down is held to
// -85, and at a distance of 0.5 the pitch is 0 whatever the direction.
TEST_F(FreeLookTest, EnteringTakesThePitchOfTheCameraAboveItsTarget) {
    struct Case {
        Vec3f target;
        float pitch;
    };
    const Case cases[] = { { { 0.0f, 0.0f, 100.0f }, 0.0f },
                           { { 0.0f, 50.0f, 86.6025f }, 30.0f },
                           { { 0.0f, 100.0f, 0.0f }, 40.0f },
                           { { 0.0f, -100.0f, 0.0f }, -85.0f },
                           { { 0.0f, 0.5f, 0.0f }, 0.0f } };
    for (const Case& c : cases) {
        CVarSetInteger("gEnhancements.Camera.FreeLook.Enabled", 0);
        FreeLook_CheckActive();
        CVarSetInteger("gEnhancements.Camera.FreeLook.Enabled", 1);
        mGame.cameraKind = 11;
        mGame.target = c.target;
        Push(1.0f, 0.0f);
        ASSERT_EQ(FreeLook_CheckActive(), 1);
        EXPECT_NEAR(FreeLook_Pitch(), c.pitch, 1e-3f) << c.target.y;
    }
}

TEST_F(FreeLookTest, ItLeavesOnACameraButtonAControllerChangeOrTheSwitch) {
    Enter();
    EXPECT_EQ(FreeLook_CheckActive(), 1) << "held without a push";
    mGame.heldButtons = true;
    EXPECT_EQ(FreeLook_CheckActive(), 0);
    EXPECT_EQ(mGame.calls, (std::vector<std::string> { "select(11)" }));
    mGame.heldButtons = false;

    Enter();
    mGame.cameraKind = 3;
    EXPECT_EQ(FreeLook_CheckActive(), 0) << "the game changed controller";
    // The game has already picked its own camera, so leaving must not select another over it.
    EXPECT_TRUE(mGame.calls.empty());

    mGame.cameraKind = 11;
    Enter();
    CVarSetInteger("gEnhancements.Camera.FreeLook.Enabled", 0);
    EXPECT_EQ(FreeLook_CheckActive(), 0);
    EXPECT_EQ(mGame.calls, (std::vector<std::string> { "select(11)" }));
    Push(1.0f, 0.0f);
    EXPECT_EQ(FreeLook_CheckActive(), 0) << "no free look while switched off";
}

TEST_F(FreeLookTest, TheStickTurnsTheOrbitWithinItsBounds) {
    struct Case {
        const char* name;
        float x, y;
        bool invertX, invertY;
        float yawAfterOneFrame;
        float pitchBound;
    };
    const Case cases[] = {
        { "right and down", 1.0f, 1.0f, false, false, 16.0f, -85.0f },
        { "right inverted", 1.0f, 1.0f, true, false, 344.0f, -85.0f },
        { "up", 0.0f, -1.0f, false, false, 0.0f, 40.0f },
        { "up inverted", 0.0f, -1.0f, false, true, 0.0f, -85.0f },
    };
    // Full push turns the yaw by 160 per unit of frame time, so 0.1 gives 16, and inverted -16,
    // which wraps to 344. The target lies level at entry, so the pitch starts from 0, and the 40
    // further frames are enough to run into either bound.
    for (const Case& c : cases) {
        mGame.cameraKind = 11;
        mGame.target = { 0.0f, 0.0f, 100.0f };
        Enter();
        CVarSetInteger("gEnhancements.Camera.FreeLook.InvertX", c.invertX ? 1 : 0);
        CVarSetInteger("gEnhancements.Camera.FreeLook.InvertY", c.invertY ? 1 : 0);
        mGame.stickYaw = 0.0f;
        mGame.frameDelta = 0.1f;
        Push(c.x, c.y);
        FreeLook_Update();
        EXPECT_NEAR(mGame.stickYaw, c.yawAfterOneFrame, 1e-3f) << c.name;
        for (int frame = 0; frame < 40; frame++) {
            FreeLook_Update();
        }
        EXPECT_FLOAT_EQ(FreeLook_Pitch(), c.pitchBound) << c.name;
        CVarSetInteger("gEnhancements.Camera.FreeLook.Enabled", 0);
        FreeLook_CheckActive();
        CVarSetInteger("gEnhancements.Camera.FreeLook.Enabled", 1);
    }
}

// The camera looks at the target's height, smoothed from the first frame on.
TEST_F(FreeLookTest, TheAimedHeightFollowsTheTargetSmoothly) {
    mGame.target = { 0.0f, 100.0f, 0.0f };
    Enter();
    mGame.frameDelta = 0.05f;
    FreeLook_Update();
    mGame.target.y = 200.0f;
    FreeLook_Update();
    ASSERT_EQ(mGame.lookedAt.size(), 2u);
    EXPECT_FLOAT_EQ(mGame.lookedAt[0].y, 100.0f);
    // The first frame starts at the target's own height. After the jump from 100 to 200, a frame
    // of 0.05 covers two fifths of the gap: 100 + 0.4 * 100 = 140.
    EXPECT_FLOAT_EQ(mGame.lookedAt[1].y, 140.0f);
    EXPECT_EQ(mGame.snapshotTargets.size(), 2u);
}

} // namespace

}  // namespace free_look_test

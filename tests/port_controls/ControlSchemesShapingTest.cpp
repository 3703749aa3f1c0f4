// Port 0's record shaped frame by frame in each scheme, and the camera stick hooks,
// against a recording stand-in for the game.
#include "ControlSchemesFixture.h"

#include "Controller/PadScript.h"
#include "libquillon/bridge/consolevariablebridge.h"

#include <gtest/gtest.h>

namespace control_schemes_shaping_test {

namespace {

using qztest::ControlSchemesTest;

constexpr uint16_t kZ = 0x2000;
constexpr uint16_t kR = 0x0010;
constexpr uint16_t kCUp = 0x0008;
constexpr uint16_t kCDown = 0x0004;
constexpr uint16_t kCLeft = 0x0002;
constexpr uint16_t kCRight = 0x0001;
constexpr int32_t kCrouch = 7;

class PocketScheme : public ControlSchemesTest {
  protected:
    // The base constructor has already reset the module's state, so counters start from zero in
    // each test.
    PocketScheme() { SetScheme(2); }
};

// Frames 1 to 11 give nothing, since the press may still turn out to be a tap, and 12 to 20 give
// R. The release afterwards stays empty: a press that became R must not also count as a tap.
TEST_F(PocketScheme, ALongCDownGivesRFromItsTwelfthFrameAndNoCDown) {
    for (int frame = 1; frame <= 20; frame++) {
        const uint16_t out = Shape(kCDown);
        EXPECT_EQ((out & kR) != 0, frame >= 12) << "frame " << frame;
        EXPECT_EQ(out & kCDown, 0) << "frame " << frame;
    }
    EXPECT_EQ(Shape(0), 0);
}

// Five frames stay below the limit of twelve, so it is the release that decides for C-down, and
// the button then lasts a single frame.
TEST_F(PocketScheme, ATapOfCDownGivesCDownOnItsReleaseOnly) {
    for (int frame = 1; frame <= 5; frame++) {
        EXPECT_EQ(Shape(kCDown), 0) << "frame " << frame;
    }
    EXPECT_EQ(Shape(0), kCDown);
    EXPECT_EQ(Shape(0), 0);
}

TEST_F(PocketScheme, ThePhysicalRNeverReachesTheGameAndTogglesTipToe) {
    // Fills the pad itself instead of calling Shape, which would leave the first stick centred.
    auto stickX = [this](uint16_t buttons) {
        mPad = {};
        mPad.button = buttons;
        mPad.stick_x = 85;
        mPad.stick_y = -85;
        port_shapeControllerInput(&mPad);
        EXPECT_EQ(mPad.button & kR, 0);
        return std::make_pair(mPad.stick_x, mPad.stick_y);
    };
    // Tip-toe cuts the stick to about a quarter, 85 to 21, with the sign kept. The first press
    // turns it on and its release changes nothing; the second press turns it off.
    EXPECT_EQ(stickX(kR), std::make_pair(int8_t { 21 }, int8_t { -21 }));
    EXPECT_EQ(stickX(0).first, 21);
    EXPECT_EQ(stickX(kR).first, 85);
    EXPECT_EQ(stickX(0).first, 85);

    // With the hold setting, tip-toe lasts as long as R is down: two held frames both give 21, and
    // the release restores 85.
    CVarSetInteger("gSettings.Controls.PocketTipToeHold", 1);
    EXPECT_EQ(stickX(kR).first, 21);
    EXPECT_EQ(stickX(kR).first, 21);
    EXPECT_EQ(stickX(0).first, 85);
    CVarSetInteger("gSettings.Controls.PocketTipToeHold", 0);
}

TEST_F(PocketScheme, OutsideNormalPlayNothingChangesAndNoCounterMoves) {
    // Stops one frame short of the twelfth, so the next counted frame is the one that gives R.
    for (int frame = 1; frame <= 11; frame++) {
        Shape(kCDown);
    }
    mGame.inPlay = false;
    for (int frame = 0; frame < 5; frame++) {
        EXPECT_EQ(Shape(kCDown | kR, 90, 0), kCDown | kR);
        EXPECT_EQ(mPad.stick2_x, 90);
    }
    mGame.inPlay = true;
    // The count resumes at twelve. Had the pause cleared it, this frame would give nothing.
    EXPECT_EQ(Shape(kCDown), kR);
}

struct StickFrame {
    int8_t rx;
    int8_t ry;
    uint16_t out;
};

// The larger axis picks the button: (60, 40) gives right and (40, 60) gives up. After the turn,
// right is kept for frames 2 to 7, and up shows from frame 8. In frame 11 left appears at once,
// because the centred frame before it has ended the latch.
TEST_F(ControlSchemesTest, RetroStickGivesOneCButtonAndKeepsItSixFramesAfterTurning) {
    std::vector<StickFrame> frames = { { 60, 40, kCRight }, { 60, 40, kCRight } };
    for (int i = 0; i < 6; i++) {
        frames.push_back({ 40, 60, kCRight });
    }
    frames.push_back({ 40, 60, kCUp });
    frames.push_back({ 40, 60, kCUp });
    // Inside the radius: nothing, and the latch is gone.
    frames.push_back({ 10, 20, 0 });
    frames.push_back({ -70, 0, kCLeft });
    for (size_t i = 0; i < frames.size(); i++) {
        EXPECT_EQ(Shape(0, frames[i].rx, frames[i].ry), frames[i].out) << "frame " << i;
    }
}

TEST_F(ControlSchemesTest, RetroStickWithFreeLookLosesItsCButtonAndLatchesNothing) {
    mGame.freeLook = true;
    // The stick points right, so C-right is taken out, while C-up, which does not come from that
    // direction, passes.
    EXPECT_EQ(Shape(kCRight | kCUp, 80, 10), kCUp);
    mGame.freeLook = false;
    // No latch was kept: the new direction shows at once.
    EXPECT_EQ(Shape(0, 10, 80), kCUp);
}

// A pad script is the game's pad as written: its C buttons stand though the controller
// gives them from its right stick, which the script does not move.
TEST_F(ControlSchemesTest, AScriptsPadIsLeftAsWritten) {
    // Shows the normal case first: C-up without a push of the second stick is dropped. The same
    // input must pass unchanged while the script plays.
    EXPECT_EQ(Shape(kCUp, 0, 0), 0);
    std::string error;
    std::optional<PadScript> script = PadScript::Parse("1 Z CU\n", error);
    // The script is dereferenced and moved from below, so a parse error has to stop the test here.
    ASSERT_TRUE(script.has_value()) << error;
    PadScript_Play(std::move(*script), "shaping.pad");
    EXPECT_EQ(Shape(kCUp, 0, 0), kCUp);
    // The script's one frame, then its end: the controller is shaped again.
    OSContPad pads[4] = {};
    PadScript_FeedPads(pads);
    PadScript_FeedPads(pads);
    EXPECT_FALSE(PadScript_IsPlaying());
    EXPECT_EQ(Shape(kCUp, 0, 0), 0);
}

class ModernScheme : public ControlSchemesTest {
  protected:
    ModernScheme() { SetScheme(1); }
};

// Crouching lets one frame through for each push: the first held frame gives C-right and the
// second gives nothing. The stick has to return to the centre before another push counts.
TEST_F(ModernScheme, TheRightStickGivesCRightOnlyAsOnePulseWhileCrouching) {
    EXPECT_EQ(Shape(kCRight, 80, 0), 0);
    mGame.moveState = kCrouch;
    EXPECT_EQ(Shape(kCRight, 80, 0), kCRight);
    EXPECT_EQ(Shape(kCRight, 80, 0), 0);
    EXPECT_EQ(Shape(0, 0, 0), 0);
    EXPECT_EQ(Shape(kCRight, 80, 0), kCRight);
}

TEST_F(ModernScheme, CDownOutsideCrouchingIsDroppedExceptJustAfterThePodium) {
    EXPECT_EQ(Shape(kCDown), 0);
    // Opens a window of four frames in which C-down passes; the fifth frame is dropped again.
    ControlSchemes_OnJigsawPodiumInput(nullptr);
    for (int frame = 1; frame <= 4; frame++) {
        EXPECT_EQ(Shape(kCDown), kCDown) << "frame " << frame;
    }
    EXPECT_EQ(Shape(kCDown), 0);
    // Move state 10 lets C-down through as well, without the podium's window.
    mGame.moveState = 10;
    EXPECT_EQ(Shape(kCDown), kCDown);
}

TEST_F(ControlSchemesTest, TrotToggleKeepsZUntilAFreshPress) {
    CVarSetInteger("gSettings.Controls.TalonTrotToggle", 1);
    mGame.trotting = true;
    // Pairs of Z as pressed and Z as the game sees it. The first press latches, so frames 1 and 2
    // keep Z after the release. The press in frame 3 ends the latch but is itself still Z, so Z
    // goes away only with the release in frame 4.
    const std::vector<std::pair<uint16_t, uint16_t>> frames = {
        { kZ, kZ }, { 0, kZ }, { 0, kZ }, { kZ, kZ }, { 0, 0 }, { 0, 0 },
    };
    for (size_t i = 0; i < frames.size(); i++) {
        EXPECT_EQ(Shape(frames[i].first) & kZ, frames[i].second) << "frame " << i;
    }
    // No latch again until a state that is no trot has been seen.
    mGame.trotting = false;
    // This frame outside the trot is what allows a new latch; the press after it then holds Z
    // beyond its release.
    Shape(0);
    mGame.trotting = true;
    Shape(kZ);
    EXPECT_EQ(Shape(0) & kZ, kZ);
    CVarSetInteger("gSettings.Controls.TalonTrotToggle", 0);
}

TEST_F(ModernScheme, TheStickStepsTheZoomWithItsSounds) {
    // A push to -1 steps from level 2 to 3. The second update with the same push adds no step,
    // since the stick has not been back at the centre.
    mGame.rightStick[1] = -1.0f;
    ControlSchemes_UpdateZoomSteps();
    ControlSchemes_UpdateZoomSteps();
    mGame.rightStick[1] = 0.0f;
    ControlSchemes_UpdateZoomSteps();
    // Clears the 0.4 seconds that the first step set, since the recording game does not count
    // time.
    mGame.timers[7] = 0.0f;
    mGame.rightStick[1] = 0.6f;
    ControlSchemes_UpdateZoomSteps();
    // The order within a step counts too: sound, then level, then timer. Stepping up plays sound
    // 302, stepping down 301.
    EXPECT_EQ(mGame.calls, (std::vector<std::string> { "sound(302, 1.2, 12000)", "zoom(3)", "timer(7, 0.4)",
                                                       "sound(301, 1, 12000)", "zoom(2)", "timer(7, 0.4)" }));
}

TEST_F(ModernScheme, AZoneWithoutLevelThreeKeepsLevelTwoSilently) {
    mGame.zoneAllowsLevel3 = false;
    mGame.rightStick[1] = -1.0f;
    ControlSchemes_UpdateZoomSteps();
    EXPECT_EQ(mGame.zoomLevel, 2);
    mGame.zoneAllowsLevel3 = true;
    // The push has been spent: no step until the stick comes back below 0.21.
    ControlSchemes_UpdateZoomSteps();
    // Still outside 0.21 in size, so the spent push is not yet released. The 0.2 further down
    // releases it, and the next full push reaches level 3.
    mGame.rightStick[1] = -0.25f;
    ControlSchemes_UpdateZoomSteps();
    EXPECT_TRUE(mGame.calls.empty());
    mGame.rightStick[1] = 0.2f;
    ControlSchemes_UpdateZoomSteps();
    mGame.rightStick[1] = -1.0f;
    ControlSchemes_UpdateZoomSteps();
    EXPECT_EQ(mGame.zoomLevel, 3);
}

TEST_F(ModernScheme, ASidewaysPushPastPointThreeEntersTheStickCamera) {
    // Exactly 0.3 is not enough; the 0.31 to the other side is, so the limit applies to the size
    // of the push and not to its sign.
    mGame.rightStick[0] = 0.3f;
    EXPECT_EQ(ControlSchemes_CheckStickCamera(), 0);
    EXPECT_TRUE(mGame.calls.empty());
    mGame.cameraKind = 16;
    mGame.rightStick[0] = -0.31f;
    EXPECT_EQ(ControlSchemes_CheckStickCamera(), 1);
    EXPECT_EQ(mGame.calls, (std::vector<std::string> { "dynamic_kind(2)", "spring(20, 80)", "target_distance",
                                                       "rotation_spring_clear", "select(21)", "camera_state(8)" }));
    mGame.calls.clear();
    // Once entered, the stick camera stays with a centred stick, and only the player's camera
    // state changes from 8 to 2.
    mGame.rightStick[0] = 0.0f;
    EXPECT_EQ(ControlSchemes_CheckStickCamera(), 1);
    EXPECT_EQ(mGame.calls, std::vector<std::string> { "camera_state(2)" });

    mGame.calls.clear();
    mGame.heldButtons = true;
    EXPECT_EQ(ControlSchemes_CheckStickCamera(), 0);
    // Leaving selects controller 11, not the 16 that was active on entry.
    EXPECT_EQ(mGame.calls, std::vector<std::string> { "select(11)" });
}

TEST_F(ModernScheme, CrouchingOrFreeLookLeavesTheStickCamera) {
    mGame.rightStick[0] = 1.0f;
    ASSERT_EQ(ControlSchemes_CheckStickCamera(), 1);
    mGame.moveState = kCrouch;
    EXPECT_EQ(ControlSchemes_CheckStickCamera(), 0);
    EXPECT_EQ(mGame.cameraKind, 11);
    mGame.moveState = 0;
    // The stick is still fully pushed and crouching is over, so free look alone keeps the stick
    // camera from starting again.
    mGame.freeLook = true;
    EXPECT_EQ(ControlSchemes_CheckStickCamera(), 0);
    EXPECT_EQ(ControlSchemes_ShouldBlockCameraInput(), 0);
    mGame.freeLook = false;
    EXPECT_EQ(ControlSchemes_ShouldBlockCameraInput(), 1);
}

TEST_F(PocketScheme, TheZoomButtonIsBlockedOnlyWhileCrouching) {
    EXPECT_EQ(ControlSchemes_ShouldBlockCameraInput(), 0);
    mGame.moveState = kCrouch;
    EXPECT_EQ(ControlSchemes_ShouldBlockCameraInput(), 1);
    // The player is still crouching here, which shows that normal play is checked as well.
    mGame.inPlay = false;
    EXPECT_EQ(ControlSchemes_ShouldBlockCameraInput(), 0);
}

// One push of the stick with the yaw before and after it, in degrees; the result is wrapped into
// one turn.
struct YawCase {
    float push;
    bool invert;
    float yawBefore;
    float yawAfter;
};

class StickCameraYaw : public ControlSchemesTest, public testing::WithParamInterface<YawCase> {};

// Half a second a frame: a full push turns 80 degrees.
TEST_P(StickCameraYaw, TurnsAtUpTo160DegreesASecondOutsideTheDeadZone) {
    mGame.frameDelta = 0.5f;
    mGame.rightStick[0] = GetParam().push;
    mGame.stickYaw = GetParam().yawBefore;
    CVarSetInteger("gEnhancements.Camera.InvertX", GetParam().invert ? 1 : 0);
    ControlSchemes_UpdateStickCamera();
    EXPECT_NEAR(mGame.stickYaw, GetParam().yawAfter, 1e-3);
    CVarSetInteger("gEnhancements.Camera.InvertX", 0);
}

// A push of 0.2 is still inside the dead zone. Inverted, a full push takes 100 down to 20;
// otherwise 300 + 80 = 380 wraps to 20. The push of -0.6 lies halfway between 0.2 and 1, so it
// turns half of 80 degrees: 10 - 40 = -30, which wraps to 330.
INSTANTIATE_TEST_SUITE_P(Pushes, StickCameraYaw,
                         testing::Values(YawCase { 0.2f, false, 100.0f, 100.0f }, YawCase { 1.0f, true, 100.0f, 20.0f },
                                         YawCase { 1.0f, false, 300.0f, 20.0f },
                                         YawCase { -0.6f, false, 10.0f, 330.0f }));

// The first frame has nothing to smooth from and takes the heights as they are, 200 and 50. In the
// second, the camera's height covers 0.3 of its gap, from 200 towards 300, and gives 230; the
// point looked at covers 0.8 of its gap, from 50 towards 150, and gives 130.
TEST_F(ControlSchemesTest, TheStickCameraSmoothsItsHeightsFromTheSecondFrame) {
    mGame.frameDelta = 0.1f;
    mGame.distance = 100.0f;
    mGame.target = { 0.0f, 50.0f, 0.0f };
    mGame.targetHeight = 200.0f;
    ControlSchemes_UpdateStickCamera();
    mGame.target.y = 150.0f;
    mGame.targetHeight = 300.0f;
    ControlSchemes_UpdateStickCamera();
    // The entries are indexed below, so both frames must have recorded one each.
    ASSERT_EQ(mGame.snapshotTargets.size(), 2u);
    EXPECT_NEAR(mGame.snapshotTargets[0].y, 200.0f, 1e-3);
    // With a yaw of 0 the camera stands off along z by the full distance of 100.
    EXPECT_NEAR(mGame.snapshotTargets[0].z, 100.0f, 1e-3);
    EXPECT_NEAR(mGame.snapshotTargets[1].y, 230.0f, 1e-3);
    ASSERT_EQ(mGame.lookedAt.size(), 2u);
    EXPECT_NEAR(mGame.lookedAt[0].y, 50.0f, 1e-3);
    EXPECT_NEAR(mGame.lookedAt[1].y, 130.0f, 1e-3);
}

// Pairs a setting with the function that reads it, so one test body serves all three signs.
struct SignCase {
    const char* cvar;
    float (*sign)();
};

class CameraSigns : public ControlSchemesTest, public testing::WithParamInterface<SignCase> {};

// Asks before, during and after the setting is on, so a sign that was read once and kept would
// fail the second or third check.
TEST_P(CameraSigns, AreMinusOneOnlyWhileTheirSettingIsOn) {
    EXPECT_EQ(GetParam().sign(), 1.0f);
    CVarSetInteger(GetParam().cvar, 1);
    EXPECT_EQ(GetParam().sign(), -1.0f);
    CVarSetInteger(GetParam().cvar, 0);
    EXPECT_EQ(GetParam().sign(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Settings, CameraSigns,
                         testing::Values(SignCase { "gEnhancements.Camera.InvertX", CameraSettings_InvertXSign },
                                         SignCase { "gEnhancements.Camera.InvertY", CameraSettings_InvertYSign },
                                         SignCase { "gEnhancements.Camera.FirstPerson.InvertX",
                                                    CameraSettings_FirstPersonInvertXSign }));

} // namespace

}  // namespace control_schemes_shaping_test

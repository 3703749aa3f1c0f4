/*
 * Gives the control scheme tests a game they can steer and listen to. A test sets the plain fields
 * of the recording game, calls a hook, and then reads back the fields, the list of calls or the
 * recorded vectors. The fixture owns the context, the game and one pad, and registers the game
 * with the control schemes for as long as the test lives. Its helpers choose a scheme and shape
 * single frames; counters and latches carry over from one frame to the next within a test.
 */
#pragma once
// A console control deck on port 0 in a test context, and a recording stand-in for the
// game that the control schemes and camera hooks ask and tell.
#include "corran/controller/controldevice/controller/Controller.h"
#include "port/Controller/ControlScheme.h"
#include "port/Controller/ControlSchemesGame.h"
#include "support/ConsoleDeck.h"
#include "support/ContextFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace qztest {

class RecordingSchemesGame final : public ControlSchemesGame {
  public:
    // These fields are the answers to the getters below, and a test may change them between two
    // calls. The defaults describe a player in normal play with the right stick centred.
    bool inPlay = true;
    int32_t gameMode = 3;
    int32_t moveState = 0;
    bool trotting = false;
    bool freeLook = false;
    float rightStick[2] = { 0.0f, 0.0f };
    int32_t lockKind = 0;
    int32_t movementClass = 0;
    bool heldButtons = false;
    int32_t cameraState = 0;
    int32_t zoomLevel = 2;
    bool zoneAllowsLevel3 = true;
    std::map<int32_t, float> timers;
    int32_t cameraKind = 11;
    float frameDelta = 0.1f;
    float stickYaw = 0.0f;
    Vec3f target = { 0.0f, 0.0f, 0.0f };
    float targetHeight = 0.0f;
    float distance = 0.0f;
    // The camera's wanted positions and its rotations as the hooks set them.
    std::vector<Vec3f> snapshotTargets;
    // Filled by SetCameraRotation with the points that CameraAnglesTo passed through.
    std::vector<Vec3f> lookedAt;
    // What the hooks told the game, in order ("name(args)").
    std::vector<std::string> calls;

    bool InNormalPlay() override { return inPlay; }
    int32_t GameMode() override { return gameMode; }
    int32_t MoveState() override { return moveState; }
    bool MoveStateIsTrot(int32_t) override { return trotting; }
    bool FreeLookEnabled() override { return freeLook; }
    void RightStick(float out[2]) override {
        out[0] = rightStick[0];
        out[1] = rightStick[1];
    }
    int32_t PlayerLockKind() override { return lockKind; }
    int32_t MovementClass() override { return movementClass; }
    bool PlayerButtonHeld10() override { return heldButtons; }
    bool PlayerButtonHeld13() override { return false; }
    bool PlayerButtonAbility12() override { return false; }
    int32_t PlayerCameraState() override { return cameraState; }
    // Stores the value as well as recording the call, so the next getter call sees what the hook
    // has set. The setters for zoom, timers and the camera controller work in the same way.
    void SetPlayerCameraState(int32_t state) override {
        cameraState = state;
        calls.push_back("camera_state(" + std::to_string(state) + ")");
    }
    // Only recorded: there is no getter that could return it.
    void SetPlayerSpecialCamera(int32_t mode) override {
        calls.push_back("special_camera(" + std::to_string(mode) + ")");
    }
    int32_t ZoomLevel() override { return zoomLevel; }
    bool ZoneAllowsZoomLevel3() override { return zoneAllowsLevel3; }
    void SetZoomLevel(int32_t level) override {
        zoomLevel = level;
        calls.push_back("zoom(" + std::to_string(level) + ")");
    }
    // A timer that was never set reads as 0. Nothing counts the timers down, so a test that needs
    // one to run out has to clear it itself.
    float PlayerTimer(int32_t timer) override { return timers[timer]; }
    void SetPlayerTimer(int32_t timer, float seconds) override {
        timers[timer] = seconds;
        calls.push_back("timer(" + std::to_string(timer) + ", " + Format(seconds) + ")");
    }
    void PlayPlayerSound(int32_t sound, float volume, int32_t param) override {
        calls.push_back("sound(" + std::to_string(sound) + ", " + Format(volume) + ", " + std::to_string(param) + ")");
    }
    int32_t CameraControllerKind() override { return cameraKind; }
    void SelectCameraController(int32_t kind) override {
        cameraKind = kind;
        calls.push_back("select(" + std::to_string(kind) + ")");
    }
    void SetDynamicCameraKind(int32_t kind) override { calls.push_back("dynamic_kind(" + std::to_string(kind) + ")"); }
    void SetCameraSpringParams(float a, float b) override {
        calls.push_back("spring(" + Format(a) + ", " + Format(b) + ")");
    }
    void UpdateCameraTargetDistance() override { calls.push_back("target_distance"); }
    void ClearRotationSpringVelocity() override { calls.push_back("rotation_spring_clear"); }
    float FrameDelta() override { return frameDelta; }
    float StickCameraYaw() override { return stickYaw; }
    // Not recorded in calls; tests read the stickYaw field instead.
    void SetStickCameraYaw(float degrees) override { stickYaw = degrees; }
    // The camera stays at the origin, so the recorded positions depend on the target, height,
    // distance and yaw alone.
    void CameraPosition(Vec3f* out) override { *out = { 0.0f, 0.0f, 0.0f }; }
    void SnapshotCameraPosition() override {}
    void CameraTarget(Vec3f* out) override { *out = target; }
    float CameraDistanceParam() override { return distance; }
    float CameraTargetHeight() override { return targetHeight; }
    // Keeps a copy, so the caller's vector need not outlive the call.
    void SetSnapshotTarget(const Vec3f* position) override { snapshotTargets.push_back(*position); }
    void UpdateCameraSpring() override {}
    bool AdjustCameraForCollision() override { return false; }
    int32_t FollowCamera(int32_t) override { return 1; }
    void CheckSnapshotPassed() override {}
    // The "angles" recorded are the point looked at, so the test sees the smoothed target.
    void CameraAnglesTo(const Vec3f*, const Vec3f* to, Vec3f* out) override { *out = *to; }
    void SetCameraRotation(const Vec3f* rotation) override { lookedAt.push_back(*rotation); }

  private:
    static std::string Format(float value);
};

class ControlSchemesTest : public testing::Test {
  protected:
    ControlSchemesTest();
    ~ControlSchemesTest() override;

    // Sets the scheme both as a setting and as the built mappings, so that the two agree.
    static void SetScheme(int32_t scheme);
    // One shaped frame of a pad with buttons and the second stick at (rx, ry).
    uint16_t Shape(uint16_t buttons, int8_t rx = 0, int8_t ry = 0);

    // Declared before mGame because members are built in this order. Both exist before the
    // constructor's body registers the game, and both outlive the destructor's body that takes it
    // away.
    ContextScope mContext;
    RecordingSchemesGame mGame;
    OSContPad mPad {};
};

} // namespace qztest

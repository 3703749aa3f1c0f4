// The camera hooks of the control schemes: the Modern scheme's stick camera and stick
// zoom, and the signs of the user's camera inversion settings.
#include "Controller/ControlScheme.h"
#include "Controller/ControlSchemesGame.h"
#include "Controller/ControlSchemesState.h"

#include "core1/math_trig.h"
#include "core1/vec3.h"
#include "libquillon/bridge/consolevariablebridge.h"

#include <algorithm>
#include <cmath>

namespace {

// Lets the second stick turn and zoom the game's camera by answering the hooks of its camera code.
// One hook decides each frame whether the stick camera takes, keeps or gives up control; while it
// has control, the update hook turns it, springs it toward its place around the player and aims
// it. Zoom steps are separate and share only the test of whether the stick may act. What lasts
// between frames is in the common control scheme state, and the game is reached through
// ControlSchemes_Game.
constexpr int32_t kSchemeModern = 1;
constexpr int32_t kSchemePocket = 2;
constexpr int32_t kMoveCrouch = 7;
constexpr int32_t kStickCameraKind = 21;
constexpr int32_t kDefaultCameraKind = 11;
constexpr int32_t kRotationCameraKind = 16;
constexpr int32_t kPlayerCameraNormal = 2;
constexpr int32_t kPlayerCameraStick = 8;
constexpr int32_t kSpecialCameraMode = 16;
constexpr int32_t kSwimmingClass = 5;
constexpr int32_t kNoZoomClass = 4;
constexpr float kEnterPush = 0.3f;
constexpr float kZoomPush = 0.49f;
constexpr float kZoomRelease = 0.21f;
constexpr int32_t kZoomTimer = 7;
constexpr float kZoomCooldown = 0.4f;
constexpr int32_t kZoomInSound = 301;
constexpr int32_t kZoomOutSound = 302;
constexpr int32_t kZoomSoundParam = 12000;
constexpr float kStickDeadZone = 0.2f;
constexpr float kStickTurnRate = 160.0f;
constexpr float kHeightSmoothing = 3.0f;
constexpr float kTargetSmoothing = 8.0f;

// An unset setting counts as 0 and so gives 1.0, no inversion.
float Sign(const char* cvar) {
    return CVarGetInteger(cvar, 0) != 0 ? -1.0f : 1.0f;
}

int32_t Scheme() {
    return CVarGetInteger("gSettings.Controls.Scheme", 0);
}

// Free look comes first: when it is on, the stick camera and its zoom both stand down, whatever
// the scheme.
bool StickCameraAllowed(ControlSchemesGame& game) {
    return Scheme() == kSchemeModern && !game.FreeLookEnabled() && ControlSchemes_IsRightStickMapped() &&
           game.MoveState() != kMoveCrouch && game.InNormalPlay();
}

// Acts only if the stick camera's own state is still set, so a state the game has chosen since is
// not overwritten.
void RestorePlayerCameraState(ControlSchemesGame& game) {
    if (game.PlayerCameraState() != kPlayerCameraStick) {
        return;
    }
    if (game.MovementClass() == kSwimmingClass) {
        game.SetPlayerSpecialCamera(kSpecialCameraMode);
    } else {
        game.SetPlayerCameraState(kPlayerCameraNormal);
    }
}

void LeaveStickCamera(ControlSchemesGame& game) {
    ControlSchemes_State().stickCameraActive = false;
    // If another controller has already taken the camera, that choice stands.
    if (game.CameraControllerKind() == kStickCameraKind) {
        game.SelectCameraController(kDefaultCameraKind);
    }
    RestorePlayerCameraState(game);
}

// Axis 0 is the sideways push and axis 1 the vertical one; other values would read past the array.
float RightStickAxis(ControlSchemesGame& game, int axis) {
    float stick[2] = { 0.0f, 0.0f };
    game.RightStick(stick);
    return std::clamp(stick[axis], -1.0f, 1.0f);
}

// The push beyond the dead zone, rescaled to the full -1..1.
float OutsideDeadZone(float x) {
    // Taking the dead zone off first makes the result grow from 0 without a jump at the edge: 0.6
    // gives 0.4 / 0.8 = 0.5, and 1.0 still gives 1.0.
    if (x > kStickDeadZone) {
        return (x - kStickDeadZone) / (1.0f - kStickDeadZone);
    }
    if (x < -kStickDeadZone) {
        return (x + kStickDeadZone) / (1.0f - kStickDeadZone);
    }
    return 0.0f;
}

// value moved toward wanted by rate * dt of the way, once smoothing has started.
float Smooth(bool& started, float& last, float wanted, float rate, float dt) {
    // The first call returns the wanted value itself, as there is no earlier one to start from.
    // The clamp keeps a long frame from overshooting. With rate 3 and a frame of 1/30 s, a tenth
    // of the gap is closed: from 100 toward 200 gives 110.
    if (started) {
        wanted = last + (wanted - last) * std::clamp(dt * rate, 0.0f, 1.0f);
    }
    started = true;
    last = wanted;
    return wanted;
}

} // namespace

float CameraSettings_InvertXSign(void) {
    return Sign("gEnhancements.Camera.InvertX");
}

float CameraSettings_InvertYSign(void) {
    return Sign("gEnhancements.Camera.InvertY");
}

float CameraSettings_FirstPersonInvertXSign(void) {
    return Sign("gEnhancements.Camera.FirstPerson.InvertX");
}

int32_t ControlSchemes_ShouldBlockCameraInput(void) {
    ControlSchemesGame& game = ControlSchemes_Game();
    // With free look on, the button zoom is left alone even in a scheme that would otherwise block
    // it.
    if (!game.InNormalPlay() || game.FreeLookEnabled()) {
        return 0;
    }
    switch (Scheme()) {
        case kSchemeModern:
            return ControlSchemes_IsRightStickMapped() ? 1 : 0;
        case kSchemePocket:
            return game.MoveState() == kMoveCrouch ? 1 : 0;
        default:
            return 0;
    }
}

int32_t ControlSchemes_CheckStickCamera(void) {
    ControlSchemesGame& game = ControlSchemes_Game();
    ControlSchemesState& state = ControlSchemes_State();
    if (!StickCameraAllowed(game)) {
        if (state.stickCameraActive) {
            LeaveStickCamera(game);
        }
        return 0;
    }
    // Read before any switch, since the entry below needs to know which controller had the camera.
    const int32_t kind = game.CameraControllerKind();
    if (!state.stickCameraActive) {
        // A sideways push beyond 0.3 starts the camera; once it is active, letting go of the stick
        // does not end it.
        if (std::fabs(RightStickAxis(game, 0)) <= kEnterPush) {
            return 0;
        }
        game.SetDynamicCameraKind(2);
        game.SetCameraSpringParams(20.0f, 80.0f);
        game.UpdateCameraTargetDistance();
        game.ClearRotationSpringVelocity();
        // Makes the first frame take the present heights instead of gliding from those of the last
        // time.
        state.heightSmoothingStarted = false;
        state.targetSmoothingStarted = false;
        state.stickCameraActive = true;
        game.SelectCameraController(kStickCameraKind);
        if (kind == kRotationCameraKind) {
            game.SetPlayerCameraState(kPlayerCameraStick);
        }
        return 1;
    }
    // Something else has selected a controller: drop the claim and leave that selection untouched.
    if (kind != kStickCameraKind) {
        state.stickCameraActive = false;
        return 0;
    }
    // Any one of the three player buttons ends the stick camera. Otherwise it stays, and outside
    // swimming the player camera state set on entry goes back to normal at the next check.
    if (!game.PlayerButtonHeld10() && !game.PlayerButtonHeld13() && !game.PlayerButtonAbility12()) {
        if (game.MovementClass() != kSwimmingClass) {
            RestorePlayerCameraState(game);
        }
        return 1;
    }
    LeaveStickCamera(game);
    return 0;
}

void ControlSchemes_UpdateStickCamera(void) {
    ControlSchemesGame& game = ControlSchemes_Game();
    ControlSchemesState& state = ControlSchemes_State();
    const float dt = game.FrameDelta();
    // A locked player stops the turning only; the camera still follows.
    if (game.PlayerLockKind() == 0) {
        // A full push turns 160 degrees a second. A push of 0.6 counts as 0.5, so a frame of 1/30
        // s turns about 2.7 degrees.
        const float turn =
            OutsideDeadZone(RightStickAxis(game, 0)) * kStickTurnRate * dt * Sign("gEnhancements.Camera.InvertX");
        game.SetStickCameraYaw(math_angle_wrap_360(game.StickCameraYaw() + turn));
    }
    game.SnapshotCameraPosition();
    Vec3f target;
    game.CameraTarget(&target);
    Vec3f offset;
    vec3f_rotate_pitch_yaw_deg(&offset, 0.0f, game.StickCameraYaw(), 0.0f, 0.0f, game.CameraDistanceParam());
    Vec3f wanted;
    vec3f_add(&wanted, &target, &offset);
    // Replaces the height from the sum above, so target and offset count only for the horizontal
    // position.
    wanted.y =
        Smooth(state.heightSmoothingStarted, state.lastCameraHeight, game.CameraTargetHeight(), kHeightSmoothing, dt);
    game.SetSnapshotTarget(&wanted);
    game.UpdateCameraSpring();
    if (game.AdjustCameraForCollision()) {
        if (game.FollowCamera(1) == 0) {
            game.CheckSnapshotPassed();
        }
        game.UpdateCameraTargetDistance();
    }
    game.CameraTarget(&target);
    // Rate 8 against 3 for the camera's own height: the aim catches up with a jump or a fall
    // sooner than the camera does.
    target.y = Smooth(state.targetSmoothingStarted, state.lastTargetHeight, target.y, kTargetSmoothing, dt);
    Vec3f position;
    // Read after the spring and collision steps, so that the angles fit where the camera ended up.
    game.CameraPosition(&position);
    Vec3f rotation;
    game.CameraAnglesTo(&position, &target, &rotation);
    game.SetCameraRotation(&rotation);
}

void ControlSchemes_UpdateZoomSteps(void) {
    ControlSchemesGame& game = ControlSchemes_Game();
    ControlSchemesState& state = ControlSchemes_State();
    if (!StickCameraAllowed(game) || game.PlayerLockKind() != 0 || game.MovementClass() == kNoZoomClass) {
        return;
    }
    const float y = RightStickAxis(game, 1);
    // One push gives one step. A push made during the cooldown stays armed and acts when the timer
    // runs out, if it is still held.
    if (state.zoomArmed && std::fabs(y) > kZoomPush && game.PlayerTimer(kZoomTimer) <= 0.0f) {
        const int32_t level = game.ZoomLevel();
        int32_t next;
        // Pulling down zooms out toward level 3, pushing up zooms in toward 1. Where the zone
        // refuses level 3, a pull at level 2 changes nothing and plays no sound.
        if (y < 0.0f) {
            next = std::min(level + 1, 3);
            if (next == 3 && !game.ZoneAllowsZoomLevel3()) {
                next = 2;
            }
        } else {
            next = std::max(level - 1, 1);
        }
        if (next != level) {
            const float volume = next == 3 && next > level ? 1.2f : 1.0f;
            game.PlayPlayerSound(next > level ? kZoomOutSound : kZoomInSound, volume, kZoomSoundParam);
            game.SetZoomLevel(next);
            game.SetPlayerTimer(kZoomTimer, kZoomCooldown);
        }
        // Disarms even when the level did not change, so holding the stick against a limit does
        // not try again every frame.
        state.zoomArmed = false;
    }
    // The gap between 0.21 and 0.49 keeps a stick wavering near one threshold from stepping
    // repeatedly.
    if (std::fabs(y) < kZoomRelease) {
        state.zoomArmed = true;
    }
}

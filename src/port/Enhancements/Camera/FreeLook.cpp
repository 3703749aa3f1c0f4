// Free look: the second stick turns the camera around the player in yaw and pitch;
// the camera springs toward the orbit point and looks at the player's smoothed height.
#include "port/Enhancements/Camera/FreeLook.h"

#include "port/Controller/ControlSchemesGame.h"

#include "core1/math_trig.h"
#include "core1/vec3.h"

#include "libquillon/bridge/consolevariablebridge.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Lets the second stick move the camera on an orbit around its target. FreeLook_CheckActive
// decides each frame whether free look holds the camera, entering through Enter and handing back
// to the follow controller; FreeLook_Update then turns the stick into yaw and pitch, springs the
// camera toward the orbit point and aims it. The pitch and the smoothed height live in sLook,
// while the yaw is kept by the game and read back every frame.
constexpr float kDeadZone = 0.15f;
// Measured after the dead zone: 0.3 takes a raw push of about 0.405. Once free look is active, any
// push beyond the dead zone turns the camera.
constexpr float kEnterStrength = 0.3f;
constexpr float kYawRate = 160.0f;
constexpr float kPitchRate = 100.0f;
constexpr float kPitchMin = -85.0f;
constexpr float kPitchMax = 40.0f;
constexpr float kHeightSmoothing = 8.0f;
constexpr float kNearDistance = 1.0f;
constexpr float kRadiansToDegrees = 57.29577951308232f;

constexpr int32_t kFreeLookKind = 20;
constexpr int32_t kFollowKind = 11;
constexpr int32_t kBehindKinds[] = { 10, 11, 1 };
constexpr int32_t kOrbitSubKind = 2;

// heightValid is false after entering, which makes the first update take the target's height as it
// is instead of gliding from an old one.
struct FreeLookState {
    bool active = false;
    float pitch = 0.0f;
    float height = 0.0f;
    bool heightValid = false;
};

FreeLookState sLook;

float Setting(const char* key, float fallback) {
    return CVarGetFloat(key, fallback);
}

bool On(const char* key) {
    return CVarGetInteger(key, 0) != 0;
}

bool CameraButtonUsed(ControlSchemesGame& game) {
    return game.PlayerButtonHeld10() || game.PlayerButtonHeld13() || game.PlayerButtonAbility12();
}

float Stick(ControlSchemesGame& game, float out[2]) {
    float raw[2] = { 0.0f, 0.0f };
    game.RightStick(raw);
    return FreeLook_StickStrength(raw, out);
}

bool FollowsPlayer(int32_t kind) {
    return std::find(std::begin(kBehindKinds), std::end(kBehindKinds), kind) != std::end(kBehindKinds);
}

// Negative when the camera is above its target: 50 higher at a distance of 100 gives -30 degrees.
// The inner clamp keeps rounding from pushing asin out of its domain; the outer one keeps a camera
// straight overhead at -85.
float PitchOf(const Vec3f& position, const Vec3f& target) {
    const float d = vec3f_distance(&position, &target);
    // Too close for a meaningful direction, and the division below needs a distance above 0.
    if (d < kNearDistance) {
        return 0.0f;
    }
    const float pitch = std::asin(std::clamp(-(position.y - target.y) / d, -1.0f, 1.0f)) * kRadiansToDegrees;
    return std::clamp(pitch, kPitchMin, kPitchMax);
}

int32_t Enter(ControlSchemesGame& game) {
    float stick[2];
    if (CameraButtonUsed(game) || !FollowsPlayer(game.CameraControllerKind()) || Stick(game, stick) < kEnterStrength) {
        return 0;
    }
    const float rate = Setting("gEnhancements.Camera.FreeLook.SmoothRate", 40.0f);
    game.SetDynamicCameraKind(kOrbitSubKind);
    // The default rate of 40 gives 20 and 80.
    game.SetCameraSpringParams(rate * 0.5f, rate * 2.0f);
    game.UpdateCameraTargetDistance();
    Vec3f position;
    Vec3f target;
    game.CameraPosition(&position);
    game.CameraTarget(&target);
    // Starting from the pitch the camera already has keeps the view from jumping on entry.
    sLook.pitch = PitchOf(position, target);
    game.ClearRotationSpringVelocity();
    sLook.heightValid = false;
    sLook.active = true;
    game.SelectCameraController(kFreeLookKind);
    return 1;
}

} // namespace

bool FreeLook_IsEnabled() {
    return On("gEnhancements.Camera.FreeLook.Enabled");
}

float FreeLook_StickStrength(const float stick[2], float out[2]) {
    const float length = std::sqrt(stick[0] * stick[0] + stick[1] * stick[1]);
    // Written as a negated comparison so that a NaN length also counts as lying in the dead zone.
    if (!(length >= kDeadZone)) {
        out[0] = 0.0f;
        out[1] = 0.0f;
        return 0.0f;
    }
    // A diagonal push can be longer than 1, so the strength is capped. The rescaling starts from 0
    // at the edge of the dead zone: a push of 0.5 gives about 0.41, with no jump at 0.15.
    const float e = std::min(length, 1.0f);
    const float strength = (e - kDeadZone) / (1.0f - kDeadZone);
    out[0] = stick[0] * strength / e;
    out[1] = stick[1] * strength / e;
    return strength;
}

int32_t FreeLook_CheckActive() {
    ControlSchemesGame& game = ControlSchemes_Game();
    if (!FreeLook_IsEnabled()) {
        if (sLook.active) {
            sLook.active = false;
            // Handed back only if free look's controller is still selected; otherwise a controller
            // the game has chosen since would be overridden.
            if (game.CameraControllerKind() == kFreeLookKind) {
                game.SelectCameraController(kFollowKind);
            }
        }
        return 0;
    }
    if (!sLook.active) {
        return Enter(game);
    }
    // The game has picked another controller, so only the flag is dropped and its choice is kept.
    if (game.CameraControllerKind() != kFreeLookKind) {
        sLook.active = false;
        return 0;
    }
    if (CameraButtonUsed(game)) {
        sLook.active = false;
        game.SelectCameraController(kFollowKind);
        return 0;
    }
    return 1;
}

void FreeLook_Update() {
    ControlSchemesGame& game = ControlSchemes_Game();
    const float t = game.FrameDelta();
    float stick[2];
    Stick(game, stick);
    const float x = On("gEnhancements.Camera.FreeLook.InvertX") ? -stick[0] : stick[0];
    const float y = On("gEnhancements.Camera.FreeLook.InvertY") ? stick[1] : -stick[1];
    const float yawSensitivity = Setting("gEnhancements.Camera.FreeLook.YawSensitivity", 1.0f);
    const float pitchSensitivity = Setting("gEnhancements.Camera.FreeLook.PitchSensitivity", 1.0f);
    // Rates are in degrees per second: a full push in a frame of 1/30 second turns the camera by
    // about 5.3 degrees at sensitivity 1.
    const float yaw = math_angle_wrap_360(game.StickCameraYaw() + x * kYawRate * yawSensitivity * t);
    game.SetStickCameraYaw(yaw);
    sLook.pitch = std::clamp(sLook.pitch + y * kPitchRate * pitchSensitivity * t, kPitchMin, kPitchMax);

    game.SnapshotCameraPosition();
    Vec3f target;
    game.CameraTarget(&target);
    Vec3f offset;
    // The orbit point is the target plus an offset of the camera distance, turned by pitch and
    // yaw. It is handed over as the spring's goal, so the camera glides there and is not placed
    // directly.
    vec3f_rotate_pitch_yaw_deg(&offset, sLook.pitch, yaw, 0.0f, 0.0f, game.CameraDistanceParam());
    Vec3f wanted;
    vec3f_add(&wanted, &target, &offset);
    game.SetSnapshotTarget(&wanted);
    game.UpdateCameraSpring();
    if (game.AdjustCameraForCollision()) {
        if (game.FollowCamera(1) == 0) {
            game.CheckSnapshotPassed();
        }
        game.UpdateCameraTargetDistance();
    }

    // Read again after the spring and collision steps, so that the aim uses the target as it
    // stands now.
    game.CameraTarget(&target);
    if (sLook.heightValid) {
        // Closes about 27 percent of the gap in a frame of 1/30 second. The clamp makes a frame
        // longer than 1/8 second land on the target instead of overshooting it.
        sLook.height += (target.y - sLook.height) * std::clamp(kHeightSmoothing * t, 0.0f, 1.0f);
    } else {
        sLook.height = target.y;
        sLook.heightValid = true;
    }
    // Only the aim uses the smoothed height; the orbit point above was built from the unsmoothed
    // target.
    target.y = sLook.height;
    Vec3f position;
    game.CameraPosition(&position);
    Vec3f rotation;
    game.CameraAnglesTo(&position, &target, &rotation);
    game.SetCameraRotation(&rotation);
}

float FreeLook_Pitch() {
    return sLook.pitch;
}

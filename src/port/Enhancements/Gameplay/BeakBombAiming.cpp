// Aiming the beak bomb: while B stays held through the wind-up, the wind-up holds and
// the stick turns an aim that the camera sits on; releasing B launches the bomb along
// the camera's look.
#include "port/Enhancements/Gameplay/BeakBombAiming.h"

#include "port/CrosshairFade.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/GameServices.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"

#include "core1/math_trig.h"
#include "core1/vec3.h"
#include "core1/viewport.h"
#include "core2/anim/animctrl.h"
#include "core2/nc/camera_dynamic.h"
#include "core2/state/frametime.h"
#include "core2/util/heading.h"
#include "core2/util/pitchctl.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playerinput.h"

#include "libquillon/bridge/consolevariablebridge.h"

#include <algorithm>

namespace {

constexpr const char* kCVar = "gEnhancements.Gameplay.BeakBombAiming";
constexpr int32_t kBehaviourDiveRush = 28;
constexpr int32_t kNormalPlay = 3;
constexpr int32_t kButtonB = 9;
constexpr int32_t kDiveState = 42;
constexpr int32_t kAimCamera = 22;
constexpr int32_t kFlightCamera = 4;
// OnWindUp leaves earlier phases alone and resets the animation to this value on each held call,
// so the wind-up plays normally up to 0.6 and then stays there.
constexpr float kHoldPhase = 0.6f;
constexpr float kDiveSpeed = 4200.0f;
constexpr float kYawRate = 120.0f;
constexpr float kPitchRate = 90.0f;
constexpr float kPitchLimit = 80.0f;
constexpr float kCameraDistance = 120.0f;
constexpr float kCameraRaise = 60.0f;

ListenerID sWindUp = LISTENER_ID_NONE;
// Degrees: yaw in [0, 360), pitch in [-80, 80].
float sAimYaw = 0.0f;
float sAimPitch = 0.0f;

// The aim starts along the bomb's velocity.
void AimAlong(const Vec3f& velocity) {
    float pitch = 0.0f;
    float yaw = 0.0f;
    vec3f_angles_between(0.0f, 0.0f, 0.0f, velocity.x, velocity.y, velocity.z, &pitch, &yaw);
    // The clamp below needs a signed pitch. An angle of 350 becomes -10 here; left as 350 it would
    // be clamped to 80, the opposite extreme.
    if (pitch > 180.0f) {
        pitch -= 360.0f;
    }
    sAimYaw = yaw;
    sAimPitch = std::clamp(pitch, -kPitchLimit, kPitchLimit);
}

void OnWindUp(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    // These returns leave the result and velocity untouched, so once B is up the dive carries on
    // with whatever velocity the last held call stored.
    if (args->behaviourId != kBehaviourDiveRush || GameServices_Get()->gameMode() != kNormalPlay ||
        player_button_state(kButtonB) == 0) {
        return;
    }
    auto* animation = static_cast<AnimController*>(PortEnhancements_ExtraPointer(args, 0));
    auto* velocity = static_cast<Vec3f*>(PortEnhancements_ExtraPointer(args, 1));
    if (animation == nullptr || velocity == nullptr || anim_controller_phase_get(animation) < kHoldPhase) {
        return;
    }
    // The camera kind doubles as the mark that aiming has begun. Only the first held call takes
    // the aim from the velocity; doing it again on later calls would overwrite what the stick has
    // turned since.
    if (camera_controller_kind() != kAimCamera) {
        AimAlong(*velocity);
        player_camera_special_set(kAimCamera);
    }
    BeakBombAiming_Turn(player_stick_x_get(), player_stick_y_get(), frametime_delta());

    Vec3f look;
    // Speed and direction come from the viewport's look rather than from the aim angles, so the
    // bomb flies where the picture points, at 4200 whatever its speed was before.
    viewport_look_dir_get(&look);
    *velocity = { look.x * kDiveSpeed, look.y * kDiveSpeed, look.z * kDiveSpeed };
    Vec3f camera;
    viewport_rotation_get(&camera);
    // The camera's yaw is half a turn from the aim, as BeakBombAiming_Apply sets it, so another
    // half turn gives the heading: aim 90 puts the camera at 270, and 270 + 180 = 450 wraps to 90.
    heading_set_target(math_angle_wrap_360(camera.y + 180.0f));
    heading_snap_to_target();
    pitchctl_set_target(camera.x);
    pitchctl_snap_to_target();
    player_velocity_set(velocity);

    Crosshair_ShowThisFrame();
    // Winding the phase back and answering false go together: the animation can't run on past the
    // hold, and the behaviour is declined for this call.
    anim_controller_phase_set(animation, kHoldPhase);
    *args->result = false;
}

} // namespace

void BeakBombAiming_Turn(float stickX, float stickY, float seconds) {
    // The stick is subtracted on both axes. At full deflection over 1/30 second yaw moves 4
    // degrees, so 2 goes to -2 and wraps to 358; pitch moves 3 degrees and stops at 80 rather than
    // wrapping.
    sAimYaw = math_angle_wrap_360(sAimYaw - stickX * kYawRate * seconds);
    sAimPitch = std::clamp(sAimPitch - stickY * kPitchRate * seconds, -kPitchLimit, kPitchLimit);
}

void BeakBombAiming_Angles(float* yaw, float* pitch) {
    *yaw = sAimYaw;
    *pitch = sAimPitch;
}

void BeakBombAiming_Apply() {
    // Giving up the aiming camera here also prepares the next dive, since OnWindUp takes a fresh
    // aim only when it finds another camera kind.
    if (movestate_current() != kDiveState) {
        player_camera_special_set(kFlightCamera);
        return;
    }
    Vec3f offset;
    // The offset takes the pitch negated while the rotation below takes it as it is; change one
    // sign and the camera no longer lines up with the aim. The raise is added after rotating, so
    // it stays vertical at any pitch.
    vec3f_rotate_pitch_yaw_deg(&offset, -sAimPitch, sAimYaw, 0.0f, 0.0f, kCameraDistance);
    Vec3f position;
    player_pos_get(&position);
    vec3f_add(&position, &position, &offset);
    position.y += kCameraRaise;
    camera_position_set(&position);
    const Vec3f rotation = { sAimPitch, math_angle_wrap_360(sAimYaw + 180.0f), 0.0f };
    camera_rotation_set(&rotation);
}

void BeakBombAiming_Init(void) {
    PortFeature_Switch(&sWindUp, PortEventIds::VanillaBehavior, OnWindUp, EVENT_PRIORITY_NORMAL,
                       CVarGetInteger(kCVar, 0) != 0, __FILE__, __LINE__);
}

namespace {

RegisterInitFunc sInit(BeakBombAiming_Init, { kCVar });

} // namespace

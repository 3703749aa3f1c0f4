// The player's camera choice: a small state machine over the camera states and the
// zoom level.
#include "core2/zv/playercamera.h"

#include "core2/world/camzoneparams.h"
#include "core2/world/cubezone.h"
#include "core2/map/gsworld.h"
#include "core2/nc/camera_dynamic.h"
#include "core2/nc/camera_setups.h"
#include "core2/zv/playerpredicates.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playerquery.h"
#include "port/Controller/ControlScheme.h"
#include "port/Enhancements/Camera/FreeLook.h"
#include "port/Enhancements/Events/PortEnhancements.h"

namespace {

// Decides which camera controller kind runs for the player and which height values it gets. Each
// player_camera_update steps the zoom cooldown, looks up the camera zone for the tracked position
// and hands over to the current state's routine. Those routines generally try the zone first and
// then swimming, centring or turning, falling back to the follow camera. The choice, the zoom
// level and a pending special kind live in one static record, which player_camera_init prepares
// before the first update.
constexpr int32_t kZoomTimer = 7;
constexpr float kZoomCooldown = 0.4f;
constexpr float kInitialCooldown = 0.5f;
constexpr float kTurnAngle = 45.0f;
constexpr float kZoneHeight = 300.0f;
constexpr uint32_t kRadiusModeLand = 1;
constexpr uint32_t kRadiusModeWater = 6;
constexpr int32_t kFormPumpkin = 3;
constexpr int32_t kHookCentre = 5;
constexpr int32_t kStateSlam = 140;

// Dynamic-camera controller kinds.
constexpr int32_t kKindSwim = 3;
constexpr int32_t kKindPivot = 8;
constexpr int32_t kKindFollow = 11;
constexpr int32_t kKindSpecialTurn = 16;
constexpr int32_t kKindDolly = 17;
constexpr int32_t kKindCentre = 19;

constexpr int32_t kSoundZoomIn = 302;
constexpr int32_t kSoundZoomOut = 301;
constexpr int32_t kSoundZoomVolume = 12000;

struct PlayerCameraChoice {
    uint8_t state;
    uint8_t zoom;
    // A controller kind asked for through player_camera_special_set, 0 for none. It is kept while
    // a zone or path has the camera and taken up afterwards.
    uint8_t pending;
    float zone[CAMZONE_PARAM_COUNT];
    int32_t entry;
    int32_t circle;
    int32_t currentZone;
    // The last position accepted for the zone lookup, which can lag behind the player in the air.
    Vec3f tracking;
    bool refresh;
};

PlayerCameraChoice sChoice = { PLAYER_CAMERA_NONE, 2, 0, {}, -1, -1, -1, {}, true };

void SetState(int32_t state) {
    // Leaving a path forces a fresh tracking position, even if the player is airborne at that
    // moment.
    if (sChoice.state == PLAYER_CAMERA_PATH && state != PLAYER_CAMERA_PATH) {
        sChoice.refresh = true;
    }
    sChoice.state = static_cast<uint8_t>(state);
}

void SelectKind(int32_t kind) {
    if (camera_controller_kind() != kind) {
        camera_controller_select(kind);
    }
}

// A zone without a third height triple has 0 as its first value.
bool HasThirdTriple() {
    return sChoice.zone[6] != 0.0f;
}

// The zone's three height triples, one per zoom level.
void TargetUpdate(int32_t zone) {
    camzone_params_get(zone, sChoice.zone);
    // Zoom 3 needs a third triple. The drop to 2 is stored, so entering a zone that has one does
    // not bring level 3 back.
    if (sChoice.zoom == 3 && !HasThirdTriple()) {
        sChoice.zoom = 2;
    }
    // Level 1 reads values 0 to 2, level 2 reads 3 to 5 and level 3 reads 6 to 8.
    const float* triple = &sChoice.zone[(sChoice.zoom - 1) * 3];
    camera_height_params_set(triple[0], triple[1], triple[2]);
}

void ZoneTracking() {
    const bool inWater = player_water_flag_fwd() && player_transform_get() != kFormPumpkin;
    const int32_t movementClass = player_movement_class();
    // In a jump the old point is kept, so passing over another zone in the air does not switch the
    // camera. Water, climbing and a refresh update it without a landing.
    if (sChoice.refresh || player_landed() || inWater || movementClass == MOVEMENT_CLASS_CLIMB) {
        player_pos_get_raw(&sChoice.tracking);
    }
    // Cleared first, so that flying or a failed lookup leaves no zone in force.
    sChoice.currentZone = -1;
    if (movementClass != MOVEMENT_CLASS_FLYING &&
        camzone_track(&sChoice.tracking, &sChoice.entry, &sChoice.circle, kZoneHeight,
                      inWater ? kRadiusModeWater : kRadiusModeLand)) {
        sChoice.currentZone = camzone_id(sChoice.entry);
    }
    sChoice.refresh = false;
}

bool SwimCheck() {
    if (player_water_mode() != 2) {
        return false;
    }
    SelectKind(kKindSwim);
    SetState(PLAYER_CAMERA_SWIM);
    if (map_current_id() == 11 && player_pos_y() < 1201.0f) {
        // The parameter goes to the controller selected above, so the selection has to come first.
        camera_controller_set_param(1100.0f);
    }
    return true;
}

bool TurnCheck(int32_t target) {
    if (player_locked()) {
        return false;
    }
    if (FreeLook_CheckActive() != 0 || ControlSchemes_CheckStickCamera() != 0) {
        // Reports a turn without changing the state, so that callers do not select the follow
        // controller over the free look or stick camera.
        return true;
    }
    const float sign = CameraSettings_InvertXSign();
    // With a sign of 1, C-left turns by -45 and C-right by 45 degrees; a sign of -1 swaps them.
    // C-right is tried only if C-left produced no turn.
    bool turned = player_button_held10() && camera_controller_pivot_update(-kTurnAngle * sign);
    if (!turned && player_button_held13()) {
        turned = camera_controller_pivot_update(kTurnAngle * sign);
    }
    if (turned) {
        SetState(target);
    }
    return turned;
}

void ZoomCheck() {
    // Runs ahead of the guards, so the control scheme gets its step even while zooming is locked
    // or cooling down.
    ControlSchemes_UpdateZoomSteps();
    if (player_locked() || player_movement_class() == MOVEMENT_CLASS_LOOK || player_timer_get(kZoomTimer) != 0.0f ||
        !player_button_zoom() || ControlSchemes_ShouldBlockCameraInput() != 0) {
        return;
    }
    // With a third triple the levels run 2, 3, 1, 2; without one they alternate between 2 and 1.
    switch (sChoice.zoom) {
        case 1:
            player_sound_param_set(kSoundZoomIn, 1.0f, kSoundZoomVolume);
            sChoice.zoom = 2;
            break;
        case 2:
            if (HasThirdTriple()) {
                player_sound_param_set(kSoundZoomIn, 1.2f, kSoundZoomVolume);
                sChoice.zoom = 3;
            } else {
                player_sound_param_set(kSoundZoomOut, 1.0f, kSoundZoomVolume);
                sChoice.zoom = 1;
            }
            break;
        default:
            player_sound_param_set(kSoundZoomOut, 1.0f, kSoundZoomVolume);
            sChoice.zoom = 1;
            break;
    }
    // Set only after an actual change; further presses are ignored until the timer has run out.
    player_timer_set(kZoomTimer, kZoomCooldown);
}

bool CentreHeld() {
    return PortEnhancements_VanillaBehavior(kHookCentre, player_button_state(PLAYER_BUTTON_R) != 0 ? 1 : 0);
}

void TakePendingOrFollow() {
    if (sChoice.pending != 0) {
        SetState(PLAYER_CAMERA_SPECIAL);
        SelectKind(sChoice.pending);
    } else {
        SetState(PLAYER_CAMERA_FOLLOW);
    }
}

void UpdateFollow() {
    // A pending special kind goes ahead of zones here, but the special state checks zones itself
    // on the next update.
    if (sChoice.pending != 0) {
        SetState(PLAYER_CAMERA_SPECIAL);
        SelectKind(sChoice.pending);
        return;
    }
    if (player_camera_zone_update() || SwimCheck()) {
        return;
    }
    if (CentreHeld()) {
        SelectKind(kKindCentre);
        SetState(PLAYER_CAMERA_CENTRING);
        ZoomCheck();
        return;
    }
    const bool turned = TurnCheck(PLAYER_CAMERA_TURNING);
    // Called whether or not a turn began, so both buttons can act in one update.
    ZoomCheck();
    if (!turned) {
        SelectKind(kKindFollow);
    }
}

void UpdateCentring() {
    if (player_camera_zone_update() || SwimCheck() || TurnCheck(PLAYER_CAMERA_TURNING)) {
        return;
    }
    ZoomCheck();
    if (CentreHeld()) {
        camera_controller_face_player_back();
    } else if (camera_controller_yaw_settled()) {
        SetState(PLAYER_CAMERA_FOLLOW);
    }
}

void UpdateTurning() {
    if (player_camera_zone_update() || SwimCheck()) {
        return;
    }
    ZoomCheck();
    if (TurnCheck(PLAYER_CAMERA_TURNING)) {
        return;
    }
    if (camera_controller_flag()) {
        SetState(PLAYER_CAMERA_FOLLOW);
    }
}

// Has no swim check, unlike the ordinary turn, and when the turn is done it returns to kind 16
// instead of to the follow camera.
void UpdateTurningSpecial() {
    if (player_camera_zone_update()) {
        return;
    }
    ZoomCheck();
    if (TurnCheck(PLAYER_CAMERA_TURNING_SPECIAL)) {
        return;
    }
    if (camera_controller_flag()) {
        player_camera_special_set(kKindSpecialTurn);
    }
}

} // namespace

bool camerazone_allows_zoom3(void) {
    return HasThirdTriple();
}

void player_camera_init(void) {
    camzone_params_select();
    player_region_reset();
    sChoice.pending = 0;
    // Written directly instead of through SetState; player_region_reset has already asked for the
    // refresh.
    sChoice.state = PLAYER_CAMERA_FOLLOW;
    sChoice.zoom = 2;
    player_timer_set(kZoomTimer, kInitialCooldown);
}

void player_camera_update(void) {
    player_timer_step(kZoomTimer);
    // Must precede the switch, because player_camera_zone_update reads the zone found here.
    ZoneTracking();
    switch (sChoice.state) {
        case PLAYER_CAMERA_SPECIAL:
            if (player_camera_zone_update()) {
                return;
            }
            // Other special kinds take neither zoom nor turn input.
            if (camera_controller_kind() == kKindSpecialTurn) {
                ZoomCheck();
                TurnCheck(PLAYER_CAMERA_TURNING_SPECIAL);
            }
            return;
        case PLAYER_CAMERA_FOLLOW:
        case PLAYER_CAMERA_SWIM:
            UpdateFollow();
            return;
        case PLAYER_CAMERA_CENTRING:
            UpdateCentring();
            return;
        case PLAYER_CAMERA_TURNING:
            UpdateTurning();
            return;
        case PLAYER_CAMERA_TURNING_SPECIAL:
            UpdateTurningSpecial();
            return;
        case PLAYER_CAMERA_ZONE:
            if (!player_camera_zone_update()) {
                TakePendingOrFollow();
            }
            return;
        case PLAYER_CAMERA_PATH:
            if (camera_controller_timer_done()) {
                SetState(PLAYER_CAMERA_FOLLOW);
            }
            return;
        // The fixed state ends here too: nothing moves it on until a setter or
        // player_camera_release changes the state.
        default:
            return;
    }
}

// True means that a zone took the camera and the caller must stop. False can still have effects,
// since the height values may have been set on the way.
bool player_camera_zone_update(void) {
    const int32_t zone = sChoice.currentZone;
    if (zone < 0 || camera_setup_flag(zone) == 0) {
        TargetUpdate(0);
        return false;
    }
    void* setup = camera_setup_get(zone);
    switch (camera_setup_kind(zone)) {
        case CAMERA_SETUP_PIVOT:
            // In movement state 140 a setup without its flag 2 does not take the camera; the same
            // rule holds for the dolly case.
            if (movestate_current() == kStateSlam &&
                !camera_setup_is_flag2_a(static_cast<const CameraSetupPivot*>(setup))) {
                return false;
            }
            SelectKind(kKindPivot);
            camera_controller_load_setup_b(zone);
            break;
        case CAMERA_SETUP_DOLLY:
            if (movestate_current() == kStateSlam &&
                !camera_setup_is_flag2_b(static_cast<const CameraSetupDolly*>(setup))) {
                return false;
            }
            SelectKind(kKindDolly);
            camera_controller_load_setup_a(zone);
            break;
        case CAMERA_SETUP_ZOOM_PRESET:
            // Such a zone only changes the heights; answering false lets the current state go on
            // choosing the controller.
            TargetUpdate(static_cast<const CameraSetupZoomPreset*>(setup)->preset);
            return false;
        default:
            return false;
    }
    SetState(PLAYER_CAMERA_ZONE);
    return true;
}

void player_camera_special_set(int32_t kind) {
    // Stored as a byte, so kinds must fit 0 to 255. While a zone or path is active only this note
    // is made, and the switch follows when that state ends.
    sChoice.pending = static_cast<uint8_t>(kind);
    if (sChoice.state != PLAYER_CAMERA_ZONE && sChoice.state != PLAYER_CAMERA_PATH) {
        SetState(PLAYER_CAMERA_SPECIAL);
        SelectKind(kind);
    }
}

void player_camera_fixed_set(int32_t kind) {
    // Takes over from any state at once and leaves the pending kind alone, so a later follow
    // update can still pick that up.
    SetState(PLAYER_CAMERA_FIXED);
    SelectKind(kind);
}

void player_camera_release(void) {
    sChoice.pending = 0;
    if (sChoice.state != PLAYER_CAMERA_ZONE && sChoice.state != PLAYER_CAMERA_PATH) {
        SetState(PLAYER_CAMERA_FOLLOW);
    }
}

int32_t player_camera_state_get(void) {
    return sChoice.state;
}

void player_camera_state_set(int32_t state) {
    SetState(state);
}

int32_t player_camera_request_get(void) {
    return sChoice.zoom;
}

void player_camera_request_set(int32_t level) {
    // Level 3 is accepted even where the zone has no third triple; TargetUpdate lowers it when it
    // next applies the heights.
    if (level >= 1 && level <= 3) {
        sChoice.zoom = static_cast<uint8_t>(level);
    }
}

void player_region_reset(void) {
    sChoice.entry = -1;
    sChoice.circle = -1;
    sChoice.currentZone = -1;
    // Makes the next update take the player's real position even in mid-air, as the old tracking
    // point no longer counts.
    sChoice.refresh = true;
}

int32_t player_camera_zone_get(void) {
    return sChoice.currentZone;
}

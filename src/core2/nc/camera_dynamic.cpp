/*
 * Runs the player-following camera as a state machine: one controller kind at a time moves the
 * shared camera state, and the result goes to the viewport. An active update probes the floor,
 * refreshes the look-ahead, runs the current kind's update and, for kinds that ask for it, the
 * wall check, then applies the blend and first-person view to a copy. The focus and target-height
 * functions read the floor, look-ahead and focus kind kept in gDynamicCamera, so those must be
 * fresh before a controller runs. Init comes first, since it fills the defaults and enters kind 1.
 */
#include "core2/nc/camera_dynamic.h"

#include "core1/math_scalar.h"
#include "core1/math_trig.h"
#include "core1/viewport.h"
#include "core2/nc/camera_follow_high.h"
#include "core2/world/groundprobe.h"
#include "core2/nc/camera.h"
#include "core2/nc/camera_dynamic_internal.h"
#include "core2/zv/playerpredicates.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/player.h"
#include "port/Controller/ControlScheme.h"
#include "port/Enhancements/Camera/FreeLook.h"
#include "port/Enhancements/Gameplay/BeakBombAiming.h"

DynamicCamera gDynamicCamera;

namespace {

DynamicCamera& sCam = gDynamicCamera;

constexpr int32_t kFocusDefault = 2;
constexpr float kFocusHeightLimit = 130.0f;
constexpr float kLookaheadNear = 110.0f;
constexpr float kLookaheadFar = 180.0f;
constexpr float kFollowDistance = 550.0f;
constexpr float kFollowSecond = 620.0f;
constexpr float kHeightAbove = 150.0f;
constexpr float kLastTargetHeight = 100.0f;
// A player higher than this above its ground takes the target height along.
constexpr float kTargetHeightBand = 130.0f;

// The camera's floor: probed from 10 above to 600 below it.
constexpr uint32_t kFloorMask = 0x800000;
constexpr float kFloorProbeUp = 10.0f;
constexpr float kFloorProbeDown = -600.0f;
// The camera stays this far above its floor (35 + 20).
constexpr float kFloorClearance = 55.0f;

// The look-ahead grows from nothing at 300 units from the player to full at 450 and
// eases toward its target by this share per frame.
constexpr float kLookaheadStart = 300.0f;
constexpr float kLookaheadFull = 450.0f;
constexpr float kLookaheadEase = 0.08f;

// The focus point's water handling: the player's ground follows it from 80 below the
// water surface to 500 below.
constexpr int32_t kUnderWater = 2;
constexpr int32_t kNormalForm = 1;
constexpr float kWaterFollowTop = 80.0f;
constexpr float kWaterFollowBottom = 500.0f;
constexpr float kFocusRaise = 80.0f;
constexpr float kCarryFocusRaise = 90.0f;
constexpr float kPlayerFocusRaise = 60.0f;

// Where camera_place_behind_player puts the view.
constexpr float kBehindRaise = 100.0f;
constexpr float kBehindDistance = 300.0f;

// Either pointer may be null, which means the kind has nothing to do at that moment; both are
// tested before being called.
struct ControllerKind {
    void (*enter)(void);
    void (*update)(void);
    // The wall push-out with relocation runs after the update.
    bool check;
};

void StickCameraUpdate() {
    ControlSchemes_UpdateStickCamera();
}

void FreeLookUpdate() {
    FreeLook_Update();
}

void AimingUpdate() {
    BeakBombAiming_Apply();
}

// Indexed directly by kind number, so the position of a row is its meaning and an idle kind must
// keep its empty row. Kind 6 has no update but sets check, so the wall check still runs for it.
constexpr ControllerKind kKinds[] = {
    /* 0 */ { nullptr, nullptr, false },
    /* 1 */ { camera_behind_enter, camera_behind_update, true },
    /* 2 */ { nullptr, nullptr, false },
    /* 3 */ { camera_swim_enter, camera_swim_update, false },
    /* 4 */ { camera_flight_enter, camera_flight_update, true },
    /* 5 */ { camera_launch_enter, camera_launch_update, true },
    /* 6 */ { nullptr, nullptr, true },
    /* 7 */ { nullptr, nullptr, false },
    /* 8 */ { camera_pivot_enter, camera_pivot_update, false },
    // Kind 9, an orbit about a centre that nothing sets, does nothing.
    /* 9 */ { nullptr, nullptr, false },
    /* 10 */ { nullptr, camera_turn_update, false },
    /* 11 */ { camera_follow_enter, camera_follow_update, false },
    /* 12 */ { camera_orbit_high_enter, camera_orbit_high_update, true },
    /* 13 */ { camera_controller_default_springs, camera_controller_follow_high, true },
    /* 14 */ { nullptr, nullptr, false },
    /* 15 */ { camera_hold_enter, camera_hold_update, false },
    /* 16 */ { camera_fixed_yaw_enter, camera_fixed_yaw_update, false },
    /* 17 */ { camera_dolly_enter, camera_dolly_update, false },
    /* 18 */ { camera_path_enter, camera_path_update, false },
    /* 19 */ { camera_swing_enter, camera_swing_update, false },
    /* 20 */ { nullptr, FreeLookUpdate, false },
    /* 21 */ { nullptr, StickCameraUpdate, false },
    /* 22 */ { nullptr, AimingUpdate, false },
};
constexpr int32_t kKindCount = sizeof(kKinds) / sizeof(kKinds[0]);
// Must stay equal to the index of the row that holds camera_path_enter, because LeaveKind compares
// against it.
constexpr uint8_t kPathKind = 18;

// A number outside 0 to 22 gives null, which the callers treat like a row with no actions and no
// wall check.
const ControllerKind* KindOf(int32_t kind) {
    return kind >= 0 && kind < kKindCount ? &kKinds[kind] : nullptr;
}

void LeaveKind(int32_t kind) {
    if (kind == kPathKind) {
        camera_path_leave();
    }
}

void EnterKind(int32_t kind) {
    const ControllerKind* entry = KindOf(kind);
    if (entry != nullptr && entry->enter != nullptr) {
        entry->enter();
    }
}

// The probe works on a copy, so the camera itself does not move. With no floor found, the height
// is set 600 below the camera: at y 1000 it becomes 400, and the clearance of 55 then asks for no
// more than 455, well under the camera.
void ProbeFloor() {
    Vec3f probe = sCam.position;
    Vec3f normal;
    if (collision_probe_height(&probe, &normal, kFloorProbeUp, kFloorProbeDown, kFloorMask) != nullptr) {
        sCam.floorHeight = probe.y;
    } else {
        sCam.floorHeight = sCam.position.y + kFloorProbeDown;
    }
}

// The look-ahead: a point ahead of the player, longer the farther the camera is and
// the more it faces the player's front.
void UpdateLookahead() {
    Vec3f player;
    player_pos_get(&player);
    const float facing = player_facing_get();
    const float horizontal = vec3f_distance_xz(&player, &sCam.position);
    // Gives 0 when the camera's yaw is opposite to the player's facing, as when it stands behind,
    // and 180 when the two yaws are equal. With the default lengths, a yaw difference of 90 gives
    // 90 and so a full length of 145; at 375 units from the player half of that remains, 72.5.
    const float facingFront = math_fabsf(math_angle_wrap_360(sCam.rotation.y - facing) - 180.0f);
    const float full = math_remap_clamped(facingFront, 0.0f, 180.0f, sCam.lookaheadNear, sCam.lookaheadFar);
    const float length = math_remap_clamped(horizontal, kLookaheadStart, kLookaheadFull, 0.0f, full);
    vec3f_rotate_pitch_yaw_deg(&sCam.lookaheadTarget, 0.0f, facing, 0.0f, 0.0f, length);
    // Here the look-ahead jumps to its target instead of easing, so no remainder of the old offset
    // is left to drift out over later frames.
    if (camera_is_updating()) {
        sCam.lookahead = sCam.lookaheadTarget;
        return;
    }
    // Each update covers 8 percent of what remains, whatever the frame time: toward 100 from 0 it
    // goes 8, then 15.36.
    sCam.lookahead.x += (sCam.lookaheadTarget.x - sCam.lookahead.x) * kLookaheadEase;
    sCam.lookahead.y += (sCam.lookaheadTarget.y - sCam.lookahead.y) * kLookaheadEase;
    sCam.lookahead.z += (sCam.lookaheadTarget.z - sCam.lookahead.z) * kLookaheadEase;
}

// The water surface under the player when the ground probe is in water, else the
// player's height.
float WaterSurfaceOr(float playerY) {
    return groundprobe_water_fresh() ? groundprobe_water_height() : playerY;
}

void ClearSprings() {
    vec3f_clear(&sCam.positionSpring.velocity);
    vec3f_clear(&sCam.rotationSpring.velocity);
}

} // namespace

void camera_dynamic_init(void) {
    sCam.active = true;
    sCam.focusHeightLimit = kFocusHeightLimit;
    camera_rotation_approach_set_params(10.0f, 10.0f, 120.0f, 120.0f);
    camera_spring_set_params(1.4f, 14.0f);
    camera_lookahead_reset();
    camera_height_params_set(kFollowDistance, kFollowSecond, kHeightAbove);
    sCam.floorHeight = 0.0f;
    sCam.lastTargetHeight = kLastTargetHeight;
    sCam.relocations = 0;
    sCam.firstPerson = false;
    firstperson_reset();
    sCam.focusKind = kFocusDefault;
    camera_blend_reset();
    camera_path_reset();
    viewport_rotation_get(&sCam.rotation);
    viewport_position_get(&sCam.position);
    sCam.previousPosition = sCam.position;
    ClearSprings();
    vec3f_clear(&sCam.lookahead);
    vec3f_clear(&sCam.lookaheadTarget);
    // Kind 0 is written directly so that no leave action runs and the select below is not skipped
    // as a repeat of kind 1. It comes last because the enter action should find the position,
    // rotation and parameters already set.
    sCam.kind = 0;
    camera_controller_select(1);
}

void camera_dynamic_update(void) {
    if (!sCam.active) {
        return;
    }
    ProbeFloor();
    // Saved before the controller runs, so that during the update it still holds where the camera
    // stood at the end of the last one.
    sCam.previousPosition = sCam.position;
    UpdateLookahead();
    // The row is looked up once. If the update selects another kind, the check flag of the kind
    // that started the frame still decides about the wall check.
    if (const ControllerKind* entry = KindOf(sCam.kind)) {
        if (entry->update != nullptr) {
            entry->update();
        }
        if (entry->check) {
            camera_collision_check_relocate();
        }
    }
    // Blend and first-person view get copies, so what they write through these pointers reaches
    // the viewport without becoming the controller's starting point next frame.
    Vec3f position = sCam.position;
    Vec3f rotation = sCam.rotation;
    camera_blend_apply(&position, &rotation);
    if (sCam.firstPerson) {
        firstperson_camera_update(&position, &rotation);
    }
    viewport_position_set(&position);
    viewport_rotation_set(&rotation);
}

void camera_dynamic_set_active(bool on) {
    sCam.active = on;
}

void camera_controller_select(int32_t kind) {
    if (kind == sCam.kind) {
        return;
    }
    // The stored kind changes after both actions, so a leave or enter action that asks for the
    // kind still sees the old one. A kind selected from inside an enter action would be
    // overwritten by the last line.
    LeaveKind(sCam.kind);
    EnterKind(kind);
    sCam.kind = static_cast<uint8_t>(kind);
}

int32_t camera_controller_kind(void) {
    return sCam.kind;
}

void camera_controller_leave(void) {
    if (sCam.kind == 0) {
        return;
    }
    LeaveKind(sCam.kind);
    sCam.kind = 0;
}

void camera_reset_to_player(void) {
    viewport_position_get(&sCam.position);
    viewport_rotation_get(&sCam.rotation);
    if (sCam.kind != 0) {
        // Leaving sets kind 0, so the number is kept here; without the leave, selecting the same
        // kind would return at once and its enter action would not run. The view is copied first
        // so that the enter action starts from it.
        const int32_t kind = sCam.kind;
        camera_controller_leave();
        camera_controller_select(kind);
    }
    ClearSprings();
    firstperson_reset();
}

void camera_place_behind_player(void) {
    if (sCam.kind != 1 && sCam.kind != 3 && sCam.kind != 11) {
        return;
    }
    Vec3f position;
    player_pos_get(&position);
    position.y += kBehindRaise;
    Vec3f rotation;
    player_rotation_get(&rotation);
    rotation.y = math_angle_wrap_360(rotation.y + 180.0f);
    viewport_position_set(&position);
    viewport_rotation_set(&rotation);
    viewport_move_forward(kBehindDistance);
    // The new view was written to the viewport alone; this call copies it into the camera state,
    // so it must follow the move.
    camera_reset_to_player();
}

void camera_position_get(Vec3f* out) {
    *out = sCam.position;
}

void camera_position_set(const Vec3f* position) {
    sCam.position = *position;
}

void camera_rotation_get(Vec3f* out) {
    *out = sCam.rotation;
}

void camera_rotation_set(const Vec3f* rotation) {
    sCam.rotation = *rotation;
}

// The controller kind stays selected, so its next update may move the camera again. The viewport
// is not touched here; it follows at the next active update.
void camera_hold_at(const Vec3f* position, const Vec3f* rotation) {
    sCam.position = *position;
    sCam.previousPosition = *position;
    sCam.rotation = *rotation;
    sCam.positionSpring.velocity = {};
    sCam.rotationSpring.velocity = {};
    sCam.turn.velocity = 0.0f;
    sCam.turn.distanceVelocity = 0.0f;
    sCam.swing.speed = 0.0f;
    sCam.blend.state = 0;
}

// Despite the name, this sets the focus kind, not the controller kind that
// camera_controller_select changes.
void camera_dynamic_set_kind(int32_t kind) {
    sCam.focusKind = static_cast<uint8_t>(kind);
}

int32_t camera_dynamic_get_kind(void) {
    return sCam.focusKind;
}

void camera_dynamic_kind_reset(void) {
    sCam.focusKind = kFocusDefault;
}

void camera_focus_height_point(Vec3f* out) {
    Vec3f player;
    player_pos_get(&player);
    *out = player;
    float ground = groundprobe_floor_height();
    if (player_water_flag_get() && player_water_mode() != kUnderWater && player_transform_get_fwd() == kNormalForm) {
        const float surface = WaterSurfaceOr(player.y);
        // Slides the ground from the surface down to 500 below it as the player dives. With the
        // surface at 1000, a player at 710 is halfway between 920 and 500, so the ground becomes
        // 750.
        ground = math_remap_clamped(player.y, surface - kWaterFollowTop, surface - kWaterFollowBottom, surface,
                                    surface - kWaterFollowBottom);
    }
    const float limit = sCam.focusHeightLimit;
    // Both branches meet at the limit, so the focus does not jump when the player crosses it. With
    // ground 0 and limit 130, a player at 100 gives 80, one at 130 still gives 80, and one at 200
    // gives 150.
    out->y = player.y > ground + limit ? player.y + kFocusRaise - limit : ground + kFocusRaise;
}

void camera_focus_point(Vec3f* out) {
    camera_focus_height_point(out);
    out->x += sCam.lookahead.x;
    out->y += sCam.lookahead.y;
    out->z += sCam.lookahead.z;
}

void camera_focus_get(Vec3f* out) {
    Vec3f player;
    switch (sCam.focusKind) {
        case 1:
            camera_focus_height_point(out);
            break;
        case 2:
        case 6:
            camera_focus_point(out);
            break;
        case 3:
            player_pos_get(&player);
            // Supplies x and z; the height it writes is replaced by the player's own height plus
            // 90.
            player_node_pos(out);
            out->y = player.y + kCarryFocusRaise;
            break;
        case 4:
            player_pos_get(out);
            out->y += kPlayerFocusRaise;
            break;
        case 5:
            player_pos_get(&player);
            camera_focus_point(out);
            out->y = player.y + kPlayerFocusRaise;
            break;
        default:
            break;
    }
}

void camera_target_get(Vec3f* out) {
    camera_focus_get(out);
}

void camera_look_at_focus(Vec3f* rotation, const Vec3f* eye) {
    Vec3f focus;
    camera_focus_get(&focus);
    camera_angles_from_points(rotation, &focus, eye);
}

float camera_target_height(void) {
    Vec3f player;
    player_pos_get(&player);
    float ground = groundprobe_floor_height();
    const float floor = sCam.floorHeight + kFloorClearance;
    if (player_water_flag_get()) {
        ground = WaterSurfaceOr(player.y);
    }
    // The same joined shape as the focus height: with ground 0 and heightAbove 150, a player at
    // 100 gives 150 and one at 200 gives 220. In water the ground is the surface, so a diving
    // player does not pull the camera down with him.
    float target = player.y - ground > kTargetHeightBand ? player.y + sCam.heightAbove - kTargetHeightBand
                                                         : ground + sCam.heightAbove;
    sCam.lastTargetHeight = target;
    // The camera's own floor wins over the player's ground: a floor at 300 lifts a target of 220
    // to 355. The stored height is kept equal to the returned one.
    if (floor > target) {
        target = floor;
        sCam.lastTargetHeight = target;
    }
    return target;
}

void camera_height_params_set(float distance, float second, float height) {
    sCam.followDistance = distance;
    sCam.followSecond = second;
    sCam.heightAbove = height;
}

float camera_height_param_get(void) {
    return sCam.followDistance;
}

// Takes effect through the next UpdateLookahead, which normally eases toward the new length.
void camera_lookahead_set(float nearValue, float farValue) {
    sCam.lookaheadNear = nearValue;
    sCam.lookaheadFar = farValue;
}

void camera_lookahead_reset(void) {
    camera_lookahead_set(kLookaheadNear, kLookaheadFar);
}

void camera_first_person_enter(void) {
    sCam.firstPerson = true;
    firstperson_set_state(1);
}

// The firstPerson flag is not cleared here, so firstperson_camera_update goes on shaping the view
// in state 3 for as long as the flag stays set.
void camera_first_person_leave(void) {
    firstperson_set_state(3);
}

// The normal form on a pole: clinging (79), climbing up or down (80) and clinging under
// a player lock (158). The climb target's interrupt 12 must arrive every frame to stay
// on; the probe's climbing mode keeps the player between the pole's base and top.
#include "core1/math_scalar.h"
#include "core1/math_trig.h"
#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_motioncurve.h"
#include "core2/ch/climbtarget.h"
#include "core2/ch/playerprobe.h"
#include "core2/state/frametime.h"
#include "core2/util/heading.h"
#include "core2/map/gsworld.h"
#include "core2/util/rand.h"
#include "core2/zk/holdstates.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/facing.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playercamera.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playerparts.h"

#include <cmath>

namespace {

// Moves the player along a pole at a speed taken from the stick. Clinging changes to climbing as
// soon as there is speed or a turn to make, and climbing changes back when both have ended. The
// interrupt sets sHold and the next update uses it up in HoldChoice, so a frame without it leads
// to state 1. Each enter applies Setup, and climb_exit gives the camera, stick and ground settings
// back only when the next state is not a climbing one.
constexpr int32_t kClingAnim = 178;
constexpr int32_t kLookAnim = 177;
constexpr int32_t kClimbAnim = 10;
constexpr float kClingSeconds = 2.64f;
constexpr float kStickDeadZone = 0.03f;
constexpr uint8_t kLeaveAtTop = 2;

bool sHold;
bool sLooking;
float sLookTimer;

void Setup() {
    player_move_mode_set(FACING_MODE_STICK_X_TURN);
    heading_mode_set(HEADING_MODE_EASED_OWN_RATES);
    heading_rates_set(500.0f, 15.0f);
    player_stick_threshold_set(0, kStickDeadZone);
    player_stick_threshold_set(1, 1.0f);
    player_ground_mode_set(GROUND_MODE_POLE);
    groundprobe_set_mode(GROUND_PROBE_CLIMB);
    groundprobe_set_size(10.0f, 80.0f);
    player_camera_special_set(16);
}

// Besides returning the speed it sets the target velocity, with no sideways part, so the player
// moves only up or down.
float ClimbSpeed() {
    const float speed = climb_speed_for_stick(player_stick_y_get());
    const Vec3f velocity = { 0.0f, speed, 0.0f };
    player_target_velocity_set(&velocity);
    return speed;
}

bool Turning() {
    return heading_current() != heading_target();
}

void LookAround() {
    if (!sLooking) {
        sLookTimer -= frametime_delta();
        if (sLookTimer <= 0.0f) {
            player_anim_play_once(kLookAnim, 2.96f);
            sLooking = true;
        }
    } else if (player_anim_stopped()) {
        player_anim_play_loop(kClingAnim, kClingSeconds);
        sLooking = false;
        // A rand_unit of 0.5 gives 3 + 4 * 0.5 = 5 seconds until the next look. The timer stands
        // still while a look plays.
        sLookTimer = 3.0f + 4.0f * rand_unit();
    }
}

// Letting go wins over a jump, which wins over the state's own choice; the hold is
// taken for this frame.
MoveStateId HoldChoice(MoveStateId own) {
    MoveStateId next = own;
    if (!sHold) {
        next = 1;
    } else if (player_button_pressed(PLAYER_BUTTON_A)) {
        next = 5;
    }
    // Cleared only after the test above has read it; the next interrupt has to set it again before
    // the next update.
    sHold = false;
    return next;
}

void ClimbSounds() {
    const int32_t map = map_current_id();
    const bool wooden = map == 11 || map == 23 || map == 49;
    if (player_anim_crossed(0.25f)) {
        wooden ? player_sound_param_set(210, 1.1f, 32000) : player_sound_param_set(211, 0.77f, 22000);
    }
    if (player_anim_crossed(0.75f)) {
        wooden ? player_sound_param_set(210, 1.2f, 32000) : player_sound_param_set(211, 0.87f, 22000);
    }
}

} // namespace

// The result is exactly 0 inside the dead zone and starts at 100 just outside it, which is why
// callers can compare it with 0. Half-way, at 0.515, a linear mapping gives 200; a stick pulled
// down gives a negative speed.
float climb_speed_for_stick(float stickY) {
    if (std::fabs(stickY) < kStickDeadZone) {
        return 0.0f;
    }
    return math_remap_signed(stickY, kStickDeadZone, 1.0f, 100.0f, 300.0f);
}

void climb_cling_enter(void) {
    // Only an arrival from outside turns the player to the pole at once; coming back from climbing
    // keeps the heading reached there.
    if (!movestate_is_climb(movestate_previous())) {
        Vec3f base;
        Vec3f at;
        climb_target_base_get(&base);
        player_pos_get(&at);
        heading_set_target(vec3f_yaw_to(&at, &base));
        heading_snap_to_target();
    }
    ability_first_use_hint(4);
    player_anim_play_loop(kClingAnim, kClingSeconds);
    player_anim_duration_mode_set(PLAYER_ANIM_DURATION_FIXED);
    Setup();
    // Counts as held for the first update, which may run before an interrupt has arrived.
    sHold = true;
    sLooking = false;
    sLookTimer = 1.0f + 0.5f * rand_unit();
}

void climb_cling_update(void) {
    player_save_takeoff_pos();
    LookAround();
    const float speed = ClimbSpeed();
    // A turn alone also starts the climbing state, so going round the pole is not done in the
    // clinging pose.
    const bool moving = speed != 0.0f || Turning();
    movestate_set(HoldChoice(moving ? 80 : 0));
}

void climb_enter(void) {
    player_anim_play_loop(kClimbAnim, 0.9f);
    player_anim_duration_mode_set(PLAYER_ANIM_DURATION_VERTICAL);
    player_anim_speed_range_set(0.3f, 1.5f);
    player_anim_speed_map_set(100.0f, 300.0f, 0.6f, 0.4f);
    Setup();
}

void climb_update(void) {
    player_save_takeoff_pos();
    const float speed = ClimbSpeed();
    ClimbSounds();
    MoveStateId own = 0;
    const float y = player_pos_y();
    if (speed == 0.0f && !Turning()) {
        own = player_velocity_y_get() < 30.0f ? 79 : 0;
    }
    // The exact comparison relies on the climbing probe mode stopping the player right at the base
    // height.
    if (speed < 0.0f && y == climb_target_base_height()) {
        own = 1;
    }
    // Only a target with option 2 lets the player leave at the top; with others the climb just
    // stays there.
    if (climb_target_option() == kLeaveAtTop && speed > 0.0f && y == climb_target_top_height()) {
        own = 81;
    }
    movestate_set(HoldChoice(own));
}

void climb_locked_enter(void) {
    player_anim_play_loop(kClingAnim, kClingSeconds);
    player_anim_duration_mode_set(PLAYER_ANIM_DURATION_FIXED);
    Setup();
    // Has to follow Setup, which sets the pole mode.
    player_ground_mode_set(GROUND_MODE_FROZEN);
}

// HoldChoice is not used here, so missing interrupts do not end the lock. The return to 79 sets
// sHold afresh.
void climb_locked_update(void) {
    movestate_set(player_lock_top_kind() == 0 ? 79 : 0);
}

void climb_exit(void) {
    if (movestate_is_climb(movestate_next())) {
        return;
    }
    player_camera_release();
    player_stick_thresholds_reset();
    player_anim_duration_mode_set(PLAYER_ANIM_DURATION_FIXED);
    player_ground_mode_set(GROUND_MODE_STEER_HEADING);
    groundprobe_set_mode(GROUND_PROBE_NORMAL);
    groundprobe_reset_size();
}

void climb_interrupt(void) {
    if (movestate_interrupt_id() == CLIMB_TARGET_INTERRUPT) {
        sHold = true;
        movestate_interrupt_result_set(MOVESTATE_REFUSED);
        return;
    }
    motioncurve_player_interrupt();
}

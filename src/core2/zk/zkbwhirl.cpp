// "zkbwhirl": the Shimmerguard. It lasts while button 1 is held and item counter 16
// has items: one is used every two seconds the stand, walk or jump have run. The
// group's own music plays from the start until the player leaves the group.
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/anim/animctrl.h"
#include "core2/state/frametime.h"
#include "core2/fx/projectile.h"
#include "core2/state/gamestate.h"
#include "core2/util/heading.h"
#include "core2/zv/playerpredicates.h"
#include "core2/ch/shared_actors.h"
#include "core2/level/world_actors.h"
#include "core2/zk/drone.h"
#include "core2/zk/movestates.h"
#include "core2/zk/shimmer.h"
#include "core2/zk/statechoice.h"
#include "core2/zk/trot.h"
#include "core2/zv/appearance.h"
#include "core2/zv/facing.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playersound.h"

namespace {

// Runs the player's movement while the shimmer group is active, with the states sharing one set of
// settings. Stand, walk and jump build a candidate state from stick, buttons and water, where 0
// means staying put, and pass it through ItemUpkeep, which can replace it with the end state. They
// share sItemTimer, so moving between them does not restart the count. The exits here go through
// shimmer_leave_settings, which takes back the start's music and stick settings only when the next
// state lies outside the group.
constexpr MoveStateId kSlopeSlide = 50;
constexpr MoveStateId kStand = 27;
constexpr MoveStateId kWalk = 28;
constexpr MoveStateId kJump = 29;
constexpr MoveStateId kEnd = 30;
constexpr MoveStateId kSurfaceSwim = 45;
constexpr MoveStateId kDive = 76;

constexpr int32_t kItem = 16;
constexpr float kItemSeconds = 2.0f;
constexpr int32_t kTrack = 37;
constexpr int32_t kEmptyTrack = 44;
constexpr int32_t kMainFadeSlot = 13;
constexpr int32_t kFadeStep = 4000;
constexpr int32_t kSparkleKind = 2;
constexpr int32_t kMaskBit = 1;
constexpr float kSpeedLow = 80.0f;
constexpr float kSpeedHigh = 425.0f;
// Sound 1001 at volume 28000 (875 x 32) and pitch 818/1023, packed.
constexpr uint32_t kItemSound = 1001u | (875u << 11) | (818u << 21);

float sItemTimer;
// 0 from take-off until the ground is within 130 units, 1 until the landing, 2 afterwards.
uint8_t sJumpPhase;

// A state added to the group has to be listed here too, or entering it would stop the music and
// reset the stick thresholds.
bool InGroup(MoveStateId state) {
    switch (state) {
        case 27:
        case 28:
        case 29:
        case 30:
        case 164:
        case 165:
            return true;
        default:
            return false;
    }
}

void Sparkle() {
    fx_projectile_spawn(kSparkleKind, 1);
}

void SpeedRule() {
    if (player_stick_zone_get() == 0) {
        player_target_speed_set(0.0f);
        return;
    }
    // Half the zone fraction gives 80 + 345 * 0.5 = 252.5. Outside zone 0 the speed starts at 80,
    // not at 0.
    player_target_speed_set(kSpeedLow + (kSpeedHigh - kSpeedLow) * player_stick_zone_fraction_get());
}

bool ZReleased() {
    return player_button_released(PLAYER_BUTTON_Z) != 0;
}

bool JumpPressedOnGround() {
    return player_button_pressed(PLAYER_BUTTON_A) && player_landed();
}

// Every two seconds one item is used; answers 30 when there was none left.
MoveStateId ItemUpkeep(MoveStateId candidate) {
    sItemTimer += frametime_delta();
    if (sItemTimer <= kItemSeconds) {
        return candidate;
    }
    // The overshoot is dropped: a count that reaches 2.02 restarts at 0, not at 0.02.
    sItemTimer = 0.0f;
    int32_t used = 0;
    // The result comes back in used: 1 means an item was spent, 2 that none was left. With the
    // initial 0 the candidate passes through unchanged.
    gamestate_item_require(&used, 2, 1, kItem, 1);
    if (used == 2) {
        music_track_play(kEmptyTrack, 22000);
        return kEnd;
    }
    if (used == 1) {
        sfx_play_packed(kItemSound);
        fxactor_spawn_near_player(true);
    }
    return candidate;
}

// Later tests overwrite earlier ones, so water beats a jump, a jump beats letting go of Z, and
// letting go beats walking. With none of them the caller's s comes back.
MoveStateId shimmer_choice(MoveStateId s) {
    MoveStateId next = s;
    if (ZReleased()) {
        next = kEnd;
    } else if (player_stick_zone_get() > 0) {
        next = kWalk;
    }
    if (JumpPressedOnGround()) {
        next = kJump;
    }
    if (player_is_underwater()) {
        next = kSurfaceSwim;
    }
    return next;
}

} // namespace

void shimmer_leave_settings(void) {
    // The test reads the state about to be entered, so this belongs in an exit, once the next
    // state is known.
    if (!InGroup(movestate_next())) {
        player_stick_thresholds_reset();
        player_ripsy_upper_set(0);
        music_main_fade_request(-1, kFadeStep, kMainFadeSlot);
        music_track_stop(kTrack);
    }
    // Set on every exit, inside the group as well, so that the walk's speed-driven duration does
    // not carry over into the next state.
    player_anim_duration_mode_set(PLAYER_ANIM_DURATION_FIXED);
}

void shimmer_start_enter(void) {
    player_anim_play_once_noblend(34, 0.5f);
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_STICK, GROUND_MODE_STEER_HEADING);
    player_target_speed_set(0.0f);
    player_stick_threshold_set(0, 0.03f);
    player_stick_threshold_set(1, 1.0f);
    player_ripsy_upper_set(1);
    sItemTimer = 0.0f;
    music_main_fade_request(0, kFadeStep, kMainFadeSlot);
    music_track_play(kTrack, 28000);
    player_sfx68_play();
    // Switched off only until the first update switches it on again. The exit does the same, which
    // covers a start that is left before any update ran.
    player_button_mask_set(kMaskBit, false);
}

void shimmer_start_update(void) {
    player_button_mask_set(kMaskBit, true);
    movestate_set(player_anim_stopped() ? kStand : 0);
}

void shimmer_start_exit(void) {
    player_button_mask_set(kMaskBit, true);
    shimmer_leave_settings();
}

void shimmer_stand_enter(void) {
    player_anim_play_loop(35, 1.0f);
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_STICK, GROUND_MODE_STEER_HEADING);
    player_target_speed_set(0.0f);
}

void shimmer_stand_update(void) {
    Sparkle();
    MoveStateId next = ItemUpkeep(shimmer_choice(0));
    // The slope slide replaces both the button choice and the end state from an empty counter; the
    // water test below replaces even the slide.
    if (player_timer5_active()) {
        next = kSlopeSlide;
    }
    movestate_set(player_is_underwater() ? kDive : next);
}

void shimmer_walk_enter(void) {
    player_anim_play_loop(17, 0.53f);
    // The same two constants bound SpeedRule, so the animation's speed range matches the speeds
    // the walk can ask for.
    player_anim_speed_map_set(kSpeedLow, kSpeedHigh, 0.56f, 0.4f);
    player_modes_set(PLAYER_ANIM_DURATION_HORIZONTAL, HEADING_MODE_EASED, FACING_MODE_STICK, GROUND_MODE_STEER_HEADING);
}

void shimmer_walk_update(void) {
    Sparkle();
    transform_fx_trigger_at(0.47f, 4);
    transform_fx_trigger_at(0.97f, 3);
    SpeedRule();
    MoveStateId next = 0;
    // With the stick released the walk goes on until the speed has dropped to 1, so the player
    // slows down before standing.
    if (player_stick_zone_get() == 0 && player_speed_at_most(1.0f)) {
        next = kStand;
    }
    if (ZReleased()) {
        next = kEnd;
    }
    if (JumpPressedOnGround()) {
        next = kJump;
    }
    if (player_is_underwater()) {
        next = kDive;
    }
    next = ItemUpkeep(next);
    if (player_timer5_active()) {
        next = kSlopeSlide;
    }
    movestate_set(next);
}

void shimmer_jump_enter(void) {
    player_anim_restart_within(27, 0.8f, 0.14f, 0.4495f, 0.134f, ANIM_MODE_ONCE);
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_STEER_STICK);
    // With the stick at rest the old heading target stays, and the jump goes that way.
    if (player_stick_magnitude_get() != 0.0f) {
        heading_set_target(player_stick_world_yaw());
    }
    player_move_yaw_set(heading_target());
    // Has to run before the launch, because the next line reads the target speed it sets.
    SpeedRule();
    player_velocity_set_yaw_speed(heading_target(), player_target_speed_get());
    // With the gravity below held throughout, the rise lasts 693.5 / 1200 = 0.58 seconds and
    // reaches about 200 units.
    player_velocity_y_set(693.5f);
    player_gravity_set(-1200.0f);
    player_voice_play();
    sJumpPhase = 0;
}

void shimmer_jump_update(void) {
    Sparkle();
    SpeedRule();
    // Letting go of A during the rise ends the jump's own gravity early; once the player is
    // falling, the release changes nothing.
    if (player_button_released(PLAYER_BUTTON_A) != 0 && player_velocity_y_get() > 0.0f) {
        player_gravity_reset();
    }
    MoveStateId candidate = 0;
    if (sJumpPhase == 0) {
        if (player_landing_within(130.0f)) {
            player_anim_subrange_duration_set(1.0f, 0.8f);
            sJumpPhase = 1;
        }
    } else if (sJumpPhase == 1) {
        if (player_is_underwater()) {
            candidate = kSurfaceSwim;
        }
        if (player_landed()) {
            transform_fx_stop();
            sJumpPhase = 2;
        }
    } else {
        // Buttons and stick count only from the frame after the landing. They can cut the landing
        // animation short; otherwise its end leads to standing.
        candidate = shimmer_choice(player_anim_stopped() ? kStand : candidate);
    }
    candidate = ItemUpkeep(candidate);
    movestate_set(player_is_underwater() ? kDive : candidate);
}

void shimmer_jump_exit(void) {
    // A jump can end with its own gravity still set, for instance when A was held down to the
    // ground.
    player_gravity_reset();
    shimmer_leave_settings();
}

void shimmer_end_enter(void) {
    AnimController* ctl = player_anim_controller_get();
    if (ctl != nullptr) {
        anim_controller_reset(ctl);
        anim_controller_blend_set(ctl, 0);
        anim_controller_anim_id_set(ctl, 34);
        anim_controller_direction_set(ctl, 0);
        anim_controller_duration_set(ctl, 0.5f);
        anim_controller_mode_set(ctl, ANIM_MODE_ONCE);
        anim_controller_start(ctl);
    }
    player_anim_duration_mode_set(PLAYER_ANIM_DURATION_FIXED);
    player_move_mode_set(FACING_MODE_HELD);
    player_target_speed_set(0.0f);
    // Fades the track while the end animation plays, ahead of the stop in shimmer_leave_settings.
    music_track_fade_to(kTrack, 0, kFadeStep);
}

void shimmer_rest_enter(void) {
    player_anim_play_loop(35, 1.0f);
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_STEER_HEADING);
    player_target_speed_set(0.0f);
    firstperson_lock_enter();
}

// No ItemUpkeep here, so resting costs no items and sItemTimer keeps its value. The state lasts
// until the lock's kind is 0.
void shimmer_rest_update(void) {
    Sparkle();
    firstperson_lock_update();
    movestate_set(player_lock_top_kind() == 0 ? kStand : 0);
}

void shimmer_rest_exit(void) {
    firstperson_lock_leave();
    shimmer_leave_settings();
}

void shimmer_drone_update(void) {
    Sparkle();
    drone_dispatch_update();
}

void shimmer_drone_exit(void) {
    drone_dispatch_exit();
    shimmer_leave_settings();
}

// "zkswim": the normal form at the water surface: treading water (45), swimming forward
// (46) and holding still while a player lock is on (119). The surface states share the
// water physics, which the exit gives back only when the player leaves the group.
#include "core1/init.h"
#include "core1/math_scalar.h"
#include "core1/moverequest.h"
#include "core1/sfxplayer.h"
#include "core2/actor/abilityprogress.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/playerprobe.h"
#include "core2/fx/particle.h"
#include "core2/fx/pooled_effects.h"
#include "core2/state/gamestate.h"
#include "core2/gc/dialoghint.h"
#include "core2/util/heading.h"
#include "core2/map/gsworld.h"
#include "core2/map/world_reset.h"
#include "core2/zv/playerpredicates.h"
#include "core2/util/rand.h"
#include "core2/zk/holdstates.h"
#include "core2/zk/movestates.h"
#include "core2/zk/player_effects.h"
#include "core2/zk/statechoice.h"
#include "core2/zk/waterstates.h"
#include "core2/zv/facing.h"
#include "core2/zv/movestate.h"
#include "core2/zv/movestate_queries.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playermodel.h"
#include "core2/zv/playersound.h"
#include "core2/zv/playerstate.h"

#include <array>

namespace {

constexpr int32_t kTreadAnim = 87;
constexpr int32_t kSwimAnim = 57;
constexpr float kTreadSeconds = 1.2f;
constexpr MoveStateId kSink = 76;
constexpr MoveStateId kDrown = 84;

// The strokes treading water plays in turn.
constexpr std::array<int32_t, 10> kStrokes = { 87, 87, 87, 88, 87, 88, 87, 87, 88, 88 };

// Forward swimming's speeds and stroke durations.
constexpr float kSwimSpeedMin = 30.0f;
constexpr float kSwimSpeedMax = 300.0f;
constexpr float kStrokeLongest = 1.2f;
constexpr float kStrokeShortest = 0.7f;

constexpr float kSwimGravity = 100.0f;
constexpr float kSwimTerminal = 133.33f;
constexpr float kDiveLockout = 0.7f;
constexpr int32_t kDiveAbility = 15;
constexpr int32_t kLeftHandNode = 8;
constexpr int32_t kRightHandNode = 7;

int32_t sStroke;

bool UnderSurface() {
    return player_is_underwater();
}

// The jump out of the water: the probe held the player below the surface this update
// and A was pressed.
bool JumpOut() {
    return groundprobe_water_clamped() && player_button_pressed(PLAYER_BUTTON_A);
}

bool TimedOut() {
    return player_flag_test(6) || player_flag_test(20);
}

// The gasp of surfacing is louder the less air was left.
int32_t GaspVolume() {
    if (movestate_previous() == kDrown) {
        return 30000;
    }
    // 3600 air or more gives 8000 and none gives 30000, so 1800 gives 19000. Coming from the
    // drowning state skips this and uses the full 30000 without looking at the air count.
    return static_cast<int32_t>(
        math_remap_clamped(static_cast<float>(gamestate_item_get(ITEM_AIR)), 3600.0f, 0.0f, 8000.0f, 30000.0f));
}

void TreadBubble() {
    // Lets a bubble through on average once in 16 frames, and only in fresh water: the frame count
    // must be a multiple of 8, then a one in two chance must come up.
    if ((game_frame_count() & 7) != 0 || rand_unit() >= 0.5f || !groundprobe_water_fresh()) {
        return;
    }
    Vec3f at;
    player_model_node_point_get(rand_unit() < 0.5f ? kLeftHandNode : kRightHandNode, &at);
    const float surface = groundprobe_water_height();
    at.y = surface;
    if (ParticleEmitter* bubble = fx_bubbles_new(&at, 0.0f, surface); bubble != nullptr) {
        particle_emitter_set_velocity_range(bubble, -60.0f, -100.0f, -60.0f, 60.0f, 0.0f, 60.0f);
        particle_emitter_spawn(bubble, 1);
    }
}

} // namespace

// Decides whether swim_exit keeps the water physics. A surface state missing from this list would
// have gravity, thresholds and probe mode reset on the way in from the others.
bool movestate_is_swimming(int32_t state) {
    return state == 45 || state == 46 || state == kSink || state == 119 || state == 150;
}

void swim_physics_enter(void) {
    if (player_in_level_9()) {
        dialog_hint_progress(171);
    } else if (map_current_id() == 70) {
        dialog_hint_progress(221);
    }
    player_gravity_set(kSwimGravity);
    player_terminal_speed_set(kSwimTerminal);
    // These thresholds make zone 1 cover nearly the whole tilt range, which is why the surface
    // states ask just for zone 0 or 1 and forward swimming takes its speed from the fraction
    // within the zone.
    player_stick_threshold_set(0, 0.03f);
    player_stick_threshold_set(1, 1.0f);
    groundprobe_set_mode(GROUND_PROBE_SWIM);
}

// Reads movestate_next, so it must run after the next state is chosen. Going from 45 to 46 returns
// early; going from 45 to 5 resets all four settings, among them the stick thresholds that
// movestate_stand_choice needs for its zones 1 to 4.
void swim_exit(void) {
    if (movestate_is_swimming(movestate_next())) {
        return;
    }
    player_terminal_speed_reset();
    player_gravity_reset();
    player_stick_thresholds_reset();
    groundprobe_set_mode(GROUND_PROBE_NORMAL);
}

void swim_tread_enter(void) {
    const MoveStateId previous = movestate_previous();
    if (movestate_is_underwater(previous)) {
        player_sound_slot_a_play(175, 1.0f, GaspVolume());
        player_button_lockout_set(kDiveLockout);
    }
    // State 119 also plays animation 87, so arriving from it takes the second branch, which sets
    // looping and duration without restarting the stroke. From 46, animation 57 is playing and the
    // first branch starts 87.
    if (!player_anim_is(kTreadAnim) || previous == kSink) {
        player_anim_restart_within(kTreadAnim, kTreadSeconds, 0.3f, 1.0f, previous == kSink ? 0.8f : 0.5f,
                                   ANIM_MODE_LOOP);
    } else if (AnimController* ctl = player_anim_controller_get(); ctl != nullptr) {
        anim_controller_blend_set(ctl, 0);
        anim_controller_mode_set(ctl, ANIM_MODE_LOOP);
        anim_controller_duration_set(ctl, kTreadSeconds);
    }
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED_OWN_RATES, FACING_MODE_TURN_ONLY,
                     GROUND_MODE_STEER_HEADING);
    heading_rates_set(500.0f, 5.0f);
    player_target_speed_set(0.0f);
    swim_physics_enter();
    sStroke = 0;
}

void swim_tread_update(void) {
    if ((game_frame_count() & 7) == 0 && rand_unit() < 0.5f) {
        player_water_ripple(1);
    }
    TreadBubble();
    if (player_anim_crossed(0.01f)) {
        sfx_play_id_random_pitch_volume_no_water(220, 0.85f, 1.15f, 16000, 16000);
    }
    if (player_anim_crossed(0.4348f)) {
        // Index 0 names the 87 already playing, so the first change comes at the fourth crossing,
        // where index 3 gives 88; the fifth goes back to 87. Both the controller and its state get
        // the new id, because the controller is not restarted here.
        const int32_t anim = kStrokes[static_cast<size_t>(sStroke)];
        if (!player_anim_is(anim)) {
            // The next stroke takes over at the same phase.
            if (AnimController* ctl = player_anim_controller_get(); ctl != nullptr) {
                anim_controller_anim_id_set(ctl, anim);
                anim_state_anim_id_set(anim_controller_state_get(ctl), anim);
            }
        }
        sStroke = (sStroke + 1) % static_cast<int32_t>(kStrokes.size());
    }
    // Later tests overwrite earlier ones, so a time-out beats a jump, a jump beats a dive, and a
    // dive beats leaving the water or swimming forward. 0 keeps treading.
    MoveStateId next = player_stick_zone_get() == 1 ? 46 : 0;
    if (!UnderSurface()) {
        next = 1;
    }
    if (player_first_person_requested()) {
        next = player_interrupt_2();
    }
    if (player_button_dive()) {
        next = 48;
    }
    if (JumpOut()) {
        next = 5;
    }
    if (TimedOut()) {
        next = 13;
    }
    movestate_set(next);
}

// Does not set the water physics itself: it relies on the state before, such as 45, having set it
// and on swim_exit leaving it in place.
void swim_forward_enter(void) {
    if (!player_anim_is(kSwimAnim)) {
        player_anim_restart_within(kSwimAnim, kTreadSeconds, 0.8f, 1.0f, movestate_previous() == kSink ? 0.8f : 0.4f,
                                   ANIM_MODE_LOOP);
    }
    player_anim_speed_range_set(0.3f, 1.5f);
    player_anim_speed_map_set(kSwimSpeedMin, kSwimSpeedMax, kStrokeLongest, kStrokeShortest);
    player_modes_set(PLAYER_ANIM_DURATION_HORIZONTAL, HEADING_MODE_EASED_OWN_RATES, FACING_MODE_STICK,
                     GROUND_MODE_STEER_HEADING);
    heading_rates_set(500.0f, 5.0f);
}

void swim_forward_update(void) {
    if (player_anim_crossed(0.38f)) {
        player_stroke_splash(1);
    }
    if (player_anim_crossed(0.88f)) {
        player_stroke_splash(0);
    }
    if (player_anim_crossed(0.2f) || player_anim_crossed(0.7f)) {
        sfx_play_id_random_pitch_no_water(18, 0.9f, 1.1f);
    }
    const int32_t zone = player_stick_zone_get();
    // The fraction scales the range above the minimum, so 0.5 gives 30 + 270 * 0.5 = 165. In zone
    // 0 the target is 0, not 30, so the player slows down as the state goes back to 45.
    player_target_speed_set(
        zone != 0 ? kSwimSpeedMin + (kSwimSpeedMax - kSwimSpeedMin) * player_stick_zone_fraction_get() : 0.0f);
    MoveStateId next = zone == 0 ? 45 : 0;
    if (!UnderSurface()) {
        next = 1;
    }
    if (groundprobe_hit_count() != 0 && ability_test_bit(kDiveAbility) != 0) {
        Vec3f normal;
        groundprobe_hit_normal_get(&normal);
        // Sends the player under a downward-facing surface without a button press: the normal must
        // point within about 45 degrees of straight down and the player must be more than 90 below
        // the water height. With water at 500, a player at 400 dives and one at 420 does not.
        if (normal.y < -0.7f && groundprobe_water_height() - player_pos_y() > 90.0f) {
            next = 48;
        }
    }
    if (player_button_dive()) {
        next = 48;
    }
    if (JumpOut()) {
        next = 5;
    }
    if (TimedOut()) {
        next = 13;
    }
    movestate_set(next);
}

void swim_hold_enter(void) {
    player_anim_play_loop(kTreadAnim, kTreadSeconds);
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED_OWN_RATES, FACING_MODE_TURN_ONLY,
                     GROUND_MODE_STEER_HEADING);
    heading_rates_set(500.0f, 5.0f);
    player_target_speed_set(0.0f);
    swim_physics_enter();
    player_face_lock_point();
}

void swim_hold_update(void) {
    // Repeated each update so the heading keeps up if the lock point moves. When no lock is left,
    // 45 takes over; diving, jumping and swimming forward are tested there and not here.
    player_face_lock_point();
    movestate_set(player_lock_top_kind() != 0 ? 0 : 45);
}

// "zkbswim": the normal form under water: gliding (43), paddle strokes (44), kicks (57),
// the dive from the surface (48), sinking after a fall into deep water (76), drowning
// (84), held by a lock (120), hurt (127) and the scripted state (151). The set-up they
// share is undone only when a state outside the underwater set follows.
#include "core1/init.h"
#include "core1/math_scalar.h"
#include "core1/math_trig.h"
#include "core1/moverequest.h"
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core1/vec3.h"
#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_motioncurve.h"
#include "core2/anim/animctrl.h"
#include "core2/nc/camera_follow_high.h"
#include "core2/ch/floortracker.h"
#include "core2/ch/playerprobe.h"
#include "core2/fx/particle.h"
#include "core2/fx/pooled_effects.h"
#include "core2/state/gamestate.h"
#include "core2/gc/dialog.h"
#include "core2/gc/dialoghint.h"
#include "core2/util/heading.h"
#include "core2/zv/jumpparams.h"
#include "core2/map/gsworld.h"
#include "core2/util/pitchctl.h"
#include "core2/zv/playerpredicates.h"
#include "core2/util/rollctl.h"
#include "core2/zk/dance.h"
#include "core2/zk/drone.h"
#include "core2/zk/statechoice.h"
#include "core2/zk/waterstates.h"
#include "core2/zv/appearance.h"
#include "core2/zv/eyelids.h"
#include "core2/zv/facing.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/marker.h"
#include "core2/zv/movestate.h"
#include "core2/zv/movestate_queries.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playercamera.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playermodel.h"
#include "core2/zv/playersound.h"
#include "core2/zv/playerstate.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <algorithm>
#include <cmath>

// Runs the underwater states as enter, update and exit functions over one shared set-up. Apart
// from the scripted state, an enter function starts its animation, picks the modes and calls
// swim_setup; an update moves the player and ends in one movestate_set, where 0 asks for no
// change. Glide, stroke and kick pass their own wish through SurfaceChoice, so leaving the water
// or nearing the surface beats the buttons, while dive, sink, drown, held and hurt decide for
// themselves. The file's variables carry a state's progress between updates and are written afresh
// by the enter function of the state that uses them.
#define BSWIM_SOURCE "src/core2/zk/bSwim.c"

namespace {

constexpr MoveStateId kSurface = 45;
constexpr MoveStateId kSink = 76;
constexpr MoveStateId kDrown = 84;
constexpr MoveStateId kGroundPound = 15;
constexpr int32_t kGlideAnim = 112;
constexpr float kFallSpeedLimit = -399.99f;
constexpr float kStrokePush = 600.0f;
constexpr float kKickSpeed = 120.0f;

// Shared by the stroke, where it decays from update to update, and the kick, where it stays at
// kKickSpeed; both enter functions set it, so no value is carried from one into the other.
float sStrokeSpeed;
bool sDivePushed;
float sSinkSpeed;
bool sDrownFrom65;
bool sDrownMayRise;

// 45 and 76 are not in the set, so an exit toward either of them undoes the set-up, and 76 has to
// build it again when it is entered. A new underwater state must be added here, or each change
// into it resets gravity, probe mode and model height.
bool IsUnderwaterSet(MoveStateId state) {
    switch (state) {
        case 43:
        case 44:
        case 48:
        case 57:
        case kDrown:
        case 120:
        case 127:
        case 151:
            return true;
        default:
            return false;
    }
}

void Modes() {
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED_OWN_RATES, FACING_MODE_TURN_ONLY,
                     GROUND_MODE_APPROACH);
}

// The vector (0, 0, speed) turned by the current pitch and heading.
Vec3f Ahead(float speed) {
    Vec3f v;
    // Takes the current angles, not the targets, so a push goes where the eased turn has got to
    // and bends gradually while the stick is moved.
    vec3f_rotate_pitch_yaw_deg(&v, pitchctl_current(), heading_current(), 0.0f, 0.0f, speed);
    return v;
}

// Leaving the water, or the surface near: before the state's own choice.
MoveStateId SurfaceChoice(MoveStateId own) {
    // The order matters: out of the water the answer is 1 whatever the buttons say, and only a
    // player still under water is tested for the surface. The caller's own choice, 0 included,
    // survives only when both tests fail.
    if (!player_is_underwater()) {
        return 1;
    }
    return swim_near_surface() ? kSurface : own;
}

// Bubbles from 60 above the player's feet, their start velocity within +-across on x
// and z and yLow..yHigh upward.
void Bubbles(int32_t count, float across, float yLow, float yHigh) {
    Vec3f at;
    player_pos_get(&at);
    at.y += 60.0f;
    // No emitter may come back, in which case this burst is simply left out.
    if (ParticleEmitter* bubbles = fx_bubbles_new(&at, 0.0f, groundprobe_water_height()); bubbles != nullptr) {
        particle_emitter_set_velocity_range(bubbles, -across, yLow, -across, across, yHigh, across);
        particle_emitter_spawn(bubbles, count);
    }
}

} // namespace

// Called by each underwater enter function, even when coming from another underwater state,
// because it also resets the approach rate to 2. A state that wants a different rate must set it
// after this call, as the glide (0.4) and the stroke (1) do.
void swim_setup(void) {
    if (player_in_level_9() && movestate_current() != kSink) {
        dialog_hint_progress(172);
    }
    rollctl_rates_set(30.0f, 0.9f);
    // Without gravity the player hangs at the depth where the strokes leave him; vertical movement
    // comes from the velocities the states set.
    player_gravity_set(0.0f);
    player_terminal_speed_set(kFallSpeedLimit);
    player_stick_threshold_set(0, 0.03f);
    player_stick_threshold_set(1, 1.0f);
    player_ripsy_upper_set(1);
    groundprobe_set_mode(GROUND_PROBE_SWIM);
    player_model_height_offset_set(60.0f);
    player_approach_rate_set(2.0f);
}

void swim_exit_common(void) {
    // Reads the state that follows, so it belongs in exit functions, where that state is already
    // known. Between two underwater states nothing is touched and the pitch, roll and model height
    // carry on without a jump.
    if (IsUnderwaterSet(movestate_next())) {
        return;
    }
    pitchctl_set_target(0.0f);
    rollctl_set_target(0.0f);
    player_gravity_terminal_reset();
    player_stick_thresholds_reset();
    player_ripsy_upper_set(0);
    groundprobe_set_mode(GROUND_PROBE_NORMAL);
    player_model_height_offset_set(0.0f);
}

// The 3D speed mapped from 50..200 onto 0..1.
float swim_speed_factor(void) {
    Vec3f velocity;
    player_velocity_get(&velocity);
    // The vertical part counts too, so a steep dive is as fast as a level swim. A speed of 125
    // gives 0.5, the kick's 120 about 0.47, and anything from 200 up gives 1.
    return math_remap_clamped(std::sqrt(vec3f_dot(&velocity, &velocity)), 50.0f, 200.0f, 0.0f, 1.0f);
}

// Moves the heading target by a step on each call, so holding the stick keeps turning, while the
// roll target depends only on where the stick is now and returns to 0 with it.
void swim_steer(void) {
    const float s = player_stick_x_get();
    const float f = swim_speed_factor();
    float step = 0.0f;
    float limit = 0.0f;
    if (player_button_state(PLAYER_BUTTON_R) != 0) {
        heading_rates_set(250.0f, 20.0f);
        step = 4.3f;
        limit = 45.0f;
    } else {
        // Both blends run from the slow value at factor 0 to the fast one at factor 1, so speed
        // widens the turn: the full-stick step shrinks from 3.1 to 2.4 degrees. With R held the
        // speed plays no part and the step is 4.3.
        heading_rates_set(90.0f, 3.8f + (2.2f - 3.8f) * f);
        step = 3.1f + (2.4f - 3.1f) * f;
        limit = 35.0f;
    }
    // The wrap turns negative rolls into 0..360: a stick of -1 gives -35, stored as 325. The
    // heading step has the opposite sign, so the same stick adds up to 3.1 to the heading.
    rollctl_set_target(math_angle_wrap_360(math_remap(s, -1.0f, 1.0f, -limit, limit)));
    heading_set_target(math_angle_wrap_360(heading_target() + math_remap(s, -1.0f, 1.0f, step, -step)));
}

void swim_pitch_steer(void) {
    const float y = player_stick_y_get();
    pitchctl_rates_set(70.0f + (30.0f - 70.0f) * swim_speed_factor(), 0.9f);
    // The two halves are mapped apart so that the target stays within 85 degrees of level on
    // either side of the 0/360 seam: -1 gives 275, -0.5 gives 317.5, and 0.5 gives 42.5. A single
    // map from 275 to 85 would sweep through the wrong half of the circle.
    pitchctl_set_target(y < 0.0f ? math_remap(y, -1.0f, 0.0f, 275.0f, 360.0f) : math_remap(y, 0.0f, 1.0f, 0.0f, 85.0f));
}

// Writes the actual velocity along with the target, so the push takes effect at once instead of
// being eased in by the approach rate.
void swim_stroke_apply(void) {
    const Vec3f v = Ahead(sStrokeSpeed);
    player_target_velocity_set(&v);
    player_velocity_set(&v);
}

bool swim_near_surface(void) {
    const float surface = groundprobe_water_height();
    // Without a water height there is no surface to be near, and the comparison below would work
    // on the marker value.
    if (surface == WATER_HEIGHT_NONE) {
        return false;
    }
    // The margin is measured down from the water: with the surface at 1000 the player is near it
    // above 870, or above 910 on map 70.
    return player_pos_y() > surface - (map_current_id() == 70 ? 90.0f : 130.0f);
}

void swim_face_lock_point(void) {
    Vec3f point;
    // With no lock, or a lock that yields no point, the function returns before touching the
    // targets, so the last heading and pitch stay.
    if (player_lock_top_kind() == 0 || player_lock_point_get(&point) == 0) {
        return;
    }
    Vec3f at;
    player_pos_get(&at);
    float pitch = 0.0f;
    float yaw = 0.0f;
    vec3f_angles_between(at.x, at.y, at.z, point.x, point.y, point.z, &pitch, &yaw);
    pitchctl_set_target(math_angle_wrap_360(pitch));
    heading_set_target(yaw);
    rollctl_set_target(0.0f);
}

bool movestate_is_underwater(int32_t state) {
    return IsUnderwaterSet(state);
}

float swim_stroke_speed_get(void) {
    return sStrokeSpeed;
}

void underwater_swim_exit(void) {
    swim_exit_common();
}

void swim_idle_enter(void) {
    player_anim_play_loop(kGlideAnim, 2.0f);
    Modes();
    player_target_velocity_set(nullptr);
    swim_setup();
    // Has to follow swim_setup, which sets the rate to 2; the lower rate gives the glide its long
    // drift.
    player_approach_rate_set(0.4f);
}

void swim_idle_update(void) {
    swim_steer();
    swim_pitch_steer();
    MoveStateId own = 0;
    // B wins over A, and both win over the first-person request, which is looked at only with
    // neither button down.
    if (player_button_state(PLAYER_BUTTON_B) != 0) {
        own = 44;
    } else if (player_button_state(PLAYER_BUTTON_A) != 0) {
        own = 57;
    } else if (player_first_person_requested()) {
        own = player_interrupt_2();
    }
    movestate_set(SurfaceChoice(own));
}

void swim_stroke_enter(void) {
    if (AnimController* ctl = player_anim_controller_get(); ctl != nullptr) {
        anim_controller_reset(ctl);
        anim_controller_anim_id_set(ctl, 63);
        // Starts just past 0.4625, the phase that ends a stroke, so nearly a whole loop, including
        // the push at 0.1, plays before the stroke can count as ended.
        anim_controller_start_phase_set(ctl, 0.4626f);
        anim_controller_duration_set(ctl, 1.0f);
        anim_controller_mode_set(ctl, ANIM_MODE_LOOP);
        anim_controller_start(ctl);
    }
    Modes();
    swim_setup();
    sStrokeSpeed = 0.0f;
    player_approach_rate_set(1.0f);
    player_bubble_mode_set(2);
}

// One loop is one stroke: the push is made at 0.1, the animation slows at 0.2766 for the drift,
// and at 0.4625 the stroke ends or, with B held, runs on into the next without the state being
// entered again.
void swim_stroke_update(void) {
    swim_steer();
    swim_pitch_steer();
    // The speed is used first and lowered afterwards, so a push of 600 is felt in full once and
    // lasts 60 updates at 10 less each time. The lower bound keeps an uneven value from going
    // negative, which would push the player backwards.
    if (sStrokeSpeed > 0.0f) {
        swim_stroke_apply();
        sStrokeSpeed = std::max(sStrokeSpeed - 10.0f, 0.0f);
    }
    if (player_anim_crossed(0.1f)) {
        sfx_play_id_random_pitch_no_water(0, 1.2f, 1.4f);
        sStrokeSpeed = kStrokePush;
        // The event gets a pointer to the variable itself, so a listener can replace the 600 just
        // set. This runs after the push above, so the changed value is first used on the next
        // update.
        SpeedArgs args = {};
        args.speed = &sStrokeSpeed;
        EventSystemCallEvent(PortEventIds::OnBeakSwimVelocitySet, &args, BSWIM_SOURCE, 199, BSWIM_SOURCE ":199");
    }
    AnimController* ctl = player_anim_controller_get();
    if (ctl != nullptr && player_anim_crossed(0.4626f)) {
        anim_controller_duration_set(ctl, 1.0f);
    }
    if (ctl != nullptr && player_anim_crossed(0.2766f)) {
        anim_controller_duration_set(ctl, 3.0f);
    }
    const float phase = player_anim_phase_get();
    const bool paddle = player_button_state(PLAYER_BUTTON_B) != 0;
    const bool kick = player_button_state(PLAYER_BUTTON_A) != 0;
    const bool ended = player_anim_crossed(0.4625f);
    MoveStateId own = 0;
    if (paddle) {
        own = 0;
    } else if (kick) {
        // A kick may cut the stroke short only after the push at 0.1; before that the button is
        // ignored, so the stroke is not lost.
        own = phase > 0.1f && phase <= 0.4625f ? 57 : 0;
    } else if (ended) {
        own = 43;
    }
    // On the update that crosses 0.4625 the phase can already lie beyond it, which fails the
    // window test above and would leave a held A without effect. This test sends A to 57 on that
    // update as well.
    if (ended && !paddle) {
        own = kick ? 57 : 43;
    }
    movestate_set(SurfaceChoice(own));
}

void swim_stroke_exit(void) {
    player_bubble_mode_set(1);
    swim_exit_common();
}

void swim_kick_enter(void) {
    player_anim_play_loop(113, 0.75f);
    Modes();
    swim_setup();
    sStrokeSpeed = kKickSpeed;
    player_approach_rate_set(2.0f);
    player_bubble_mode_set(2);
}

void swim_kick_update(void) {
    swim_steer();
    swim_pitch_steer();
    // The speed is not lowered here, so the kick swims at a steady 120 in the direction the player
    // points, for as long as A is held.
    swim_stroke_apply();
    if (player_anim_crossed(0.17f)) {
        sfx_play_id_pitch_volume_no_water(0, 1.9f, 10000);
    }
    if (player_anim_crossed(0.67f)) {
        sfx_play_id_pitch_volume_no_water(0, 1.7f, 10000);
    }
    MoveStateId own = 0;
    // The buttons count only at the end of each loop, so a kick is always finished unless the
    // surface or the air ends it. With A still held the choice stays 0 and the loop repeats.
    if (player_anim_crossed(0.99f)) {
        if (player_button_state(PLAYER_BUTTON_B) != 0) {
            own = 44;
        } else if (player_button_state(PLAYER_BUTTON_A) == 0) {
            own = 43;
        }
    }
    movestate_set(SurfaceChoice(own));
}

void swim_dive_enter(void) {
    ability_first_use_hint(3);
    player_anim_play_once(60, 1.0f);
    Modes();
    heading_rates_set(500.0f, 5.0f);
    player_target_velocity_set(nullptr);
    swim_setup();
    pitchctl_rates_set(200.0f, 2.5f);
    sfx_play_id_pitch(68, 1.117f);
    // Must be cleared on each entry: a value left from the last dive would skip the push and wait
    // on a timer that this dive has not set.
    sDivePushed = false;
}

// Tips the nose down first, pushes once at 0.7247, then drifts until timer 1 runs out and the
// glide takes over. The surface is not tested, since a dive that begins there would be ended at
// once; only leaving the water cuts it short.
void swim_dive_update(void) {
    MoveStateId next = 0;
    if (!sDivePushed) {
        pitchctl_set_target(50.0f);
        if (player_anim_crossed(0.7247f)) {
            const Vec3f push = Ahead(800.0f);
            player_velocity_set(&push);
            player_timer_set(1, 0.8f);
            sDivePushed = true;
        }
    } else if (player_timer_step(1)) {
        next = 43;
    }
    if (player_anim_crossed(0.6f)) {
        sfx_play_id_no_water(0);
    }
    if (!player_is_underwater()) {
        next = 1;
    }
    movestate_set(next);
}

void swim_sink_enter(void) {
    plinket_award_undanced();
    // The depth of the plunge follows from the fall's height above the water. After a ground pound
    // it counts as at least 600, so even a low one sinks deep.
    float h = player_takeoff_height_get() - groundprobe_water_height();
    if (movestate_previous() == kGroundPound) {
        h = std::max(h, 600.0f);
    }
    if (AnimController* ctl = player_anim_controller_get(); ctl != nullptr) {
        anim_controller_reset(ctl);
        if (h > 80.0f) {
            anim_controller_anim_id_set(ctl, 79);
            anim_controller_mode_set(ctl, ANIM_MODE_ONCE);
            anim_controller_start_phase_set(ctl, 0.8204f);
        } else {
            anim_controller_anim_id_set(ctl, 87);
            anim_controller_mode_set(ctl, ANIM_MODE_LOOP);
            anim_controller_start_phase_set(ctl, 0.6412f);
        }
        anim_controller_duration_set(ctl, 1.2f);
        anim_controller_start(ctl);
    }
    // The mapping is held at both ends: 40 or less gives -300, 1000 or more gives -1200, and the
    // ground pound's minimum of 600 gives -825.
    sSinkSpeed = math_remap_clamped(h, 40.0f, 1000.0f, -300.0f, -1200.0f);
    player_velocity_y_set(sSinkSpeed);
    Modes();
    swim_setup();
    // Replaces the ground mode that Modes has just set, so it must stay after that call.
    player_ground_mode_set(GROUND_MODE_STEER_STICK);
}

void swim_sink_update(void) {
    Bubbles(20, 30.0f, -30.0f, 30.0f);
    if (sSinkSpeed < 0.0f) {
        // Takes off a tenth of the speed but at least 50: -825 becomes -742.5, while -300 goes to
        // -250 and reaches 0 after six updates. The last step can end slightly above 0, which the
        // test for 0 or more below accepts.
        sSinkSpeed += std::max(std::fabs(sSinkSpeed) * 0.1f, 50.0f);
        player_velocity_y_set(sSinkSpeed);
    }
    MoveStateId next = 0;
    if (player_velocity_y_get() >= 0.0f) {
        next = kSurface;
    } else if (!player_is_underwater()) {
        next = 1;
    } else if (player_landed()) {
        next = kSurface;
    }
    movestate_set(next);
}

void swim_drown_enter(void) {
    sDrownFrom65 = movestate_previous() == 65;
    // Decides once, on entry, whether the body may come up into the surface state; state 65 before
    // it, level 9 and map 70 rule that out.
    sDrownMayRise = !(sDrownFrom65 || player_in_level_9() || map_current_id() == 70);
    dialog_close();
    player_anim_play_loop(185, 0.7f);
    Modes();
    swim_setup();
    player_approach_rate_set(1.0f);
    player_target_velocity_set(nullptr);
    player_velocity_set(nullptr);
    pitchctl_set_target(275.0f);
    rollctl_set_target(0.0f);
    player_collidable_clear();
    // Timer 0 is stepped on each update but only gets its real time at 1.9, so what an earlier
    // state left in it must be cleared here. Timer 1 counts up from 0 and orders the whole
    // sequence.
    player_timer_set(0, 0.0f);
    player_timer_set(1, 0.0f);
    player_bubble_mode_set(3);
    player_sound_slot_a_play(202, 1.0f, 24000);
}

void swim_drown_update(void) {
    Vec3f up;
    // A pitch of -90 points the 100 straight up whatever the heading, so the body rises without
    // drifting sideways.
    vec3f_rotate_pitch_yaw_deg(&up, -90.0f, 0.0f, 0.0f, 0.0f, 100.0f);
    player_target_velocity_set(&up);
    player_velocity_set(&up);
    player_timer_count_up(1);
    if (player_timer_crossed(1, 0.2f) || player_timer_crossed(1, 0.8f) || player_timer_crossed(1, 1.4f)) {
        player_sound_slot_a_play(203, 1.0f, 24000);
    }
    if ((game_frame_count() & 1) == 0) {
        Bubbles(25, 60.0f, -50.0f, 100.0f);
    }
    MoveStateId next = player_timer_above(1, 1.8f) && swim_near_surface() && sDrownMayRise ? kSurface : 0;
    if (player_timer_crossed(1, 1.55f)) {
        player_velocity_y_set(-50.0f);
    }
    if (player_timer_crossed(1, 1.9f)) {
        player_camera_special_set(13);
        player_camera_height_set(80.0f);
        // The respawn follows half a second after this point when state 65 came before, about 2.4
        // in all, and otherwise after 2.75, about 4.65 in all, with the jingle reset in between.
        if (sDrownFrom65) {
            player_timer_set(0, 0.5f);
        } else {
            player_jingle_reset();
            player_timer_set(0, 2.75f);
        }
    }
    if (player_timer_step(0)) {
        player_death_respawn();
    }
    movestate_set(next);
}

void swim_drown_exit(void) {
    player_bubble_mode_set(1);
    player_camera_release();
    music_location_lock_adjust(0);
    player_collidable_set();
    // The refill is called off for any following state except MOVESTATE_INERT, so it stays pending
    // when that one comes next.
    if (movestate_next() != MOVESTATE_INERT) {
        gamestate_refill_cancel();
    }
    swim_exit_common();
}

void swim_held_enter(void) {
    player_anim_play_loop(kGlideAnim, 2.0f);
    Modes();
    player_target_velocity_set(nullptr);
    player_approach_rate_set(0.4f);
    swim_setup();
    swim_face_lock_point();
}

void swim_held_update(void) {
    // Aimed again on each update, so the player keeps facing a lock point that moves; the state
    // ends as soon as no lock is on top.
    swim_face_lock_point();
    movestate_set(player_lock_top_kind() == 0 ? 43 : 0);
}

void swim_hurt_enter(void) {
    // Must come first, since the speed limit read below belongs to the selected parameters.
    jump_params_select(motioncurve_hit_arg());
    player_anim_play_once_noblend(416, 1.4f);
    player_step_sound_play(1.0f);
    Vec3f origin;
    Vec3f at;
    player_hurt_origin_get(&origin);
    player_pos_get(&at);
    float away = 0.0f;
    // The yaw runs from the hit's origin to the player, so he is both turned and thrown away from
    // it. The snap skips the eased turn.
    vec3f_yaw_between(&origin, &at, &away);
    heading_set_target(away);
    heading_snap_to_target();
    player_target_speed_set(jump_params_limit_get());
    player_move_yaw_set(away);
    player_velocity_set_yaw_speed(away, player_target_speed_get());
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_HELD, GROUND_MODE_STEER);
    player_collidable_clear();
    player_eyes_close();
    swim_setup();
}

void swim_hurt_update(void) {
    Bubbles(25, 60.0f, -50.0f, 100.0f);
    if (player_anim_crossed(0.3f)) {
        player_eyes_open();
    }
    // Neither surface nor air is tested here; the glide makes that choice on its first update
    // after the animation has stopped.
    movestate_set(player_anim_stopped() ? 43 : 0);
}

void swim_hurt_exit(void) {
    player_hurt_immunity_start();
    player_collidable_set();
    // Opened again here because the state can be left before the 0.3 mark, which would leave the
    // eyes shut.
    player_eyes_open();
    swim_exit_common();
}

void underwater_swim_drone_enter(void) {
    swim_setup();
    drone_dispatch_enter();
}

void underwater_swim_drone_exit(void) {
    // Undoes the entry in reverse order: the drone's part first, then the shared set-up if the
    // next state is not under water.
    drone_dispatch_exit();
    swim_exit_common();
}

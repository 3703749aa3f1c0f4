// "zkbfly": flight. The companion flies with the player: the stick steers and pitches,
// each flap (one of item counter 15) queues a climb on the spaced timer slots, and a
// dive rushes along the camera's look until it hits something, goes too far or ends in
// the water. Between flying states the set-up stays; leaving them puts it back.
#include "core1/init.h"
#include "core1/math_scalar.h"
#include "core1/math_trig.h"
#include "core1/sfxplayer.h"
#include "core1/viewport.h"
#include "core1/zvmotor.h"
#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_motioncurve.h"
#include "core2/anim/animctrl.h"
#include "core2/nc/camera_follow_high.h"
#include "core2/ch/playerprobe.h"
#include "core2/world/collision_mesh.h"
#include "core2/state/frametime.h"
#include "core2/fx/small_effects.h"
#include "core2/state/gamestate.h"
#include "core2/gc/dialog.h"
#include "core2/util/heading.h"
#include "core2/map/gsworld.h"
#include "core2/nc/camera_dynamic.h"
#include "core2/nc/camera_shake.h"
#include "core2/util/pitchctl.h"
#include "core2/zv/playerpredicates.h"
#include "core2/util/rand.h"
#include "core2/util/rollctl.h"
#include "core2/ch/shared_actors.h"
#include "core2/fx/trailsparkle.h"
#include "core2/level/world_actors.h"
#include "core2/zk/dance.h"
#include "core2/zk/drone.h"
#include "core2/zk/flight.h"
#include "core2/zk/movestates.h"
#include "core2/zk/statechoice.h"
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
#include "core2/zv/playerparts.h"
#include "core2/zv/playersound.h"
#include "core2/zv/playerstate.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr MoveStateId kStand = 1;
constexpr MoveStateId kWalk = 2;
constexpr MoveStateId kGroundPound = 15;
constexpr MoveStateId kAirAttack = 17;
constexpr MoveStateId kBounce = 24;
constexpr MoveStateId kStandAfterAnim = 32;
constexpr MoveStateId kFlight = 36;
constexpr MoveStateId kDive = 42;
constexpr MoveStateId kSurfaceSwim = 45;
constexpr MoveStateId kFall = 47;
constexpr MoveStateId kDeath = 65;
constexpr MoveStateId kWaterDive = 76;
constexpr MoveStateId kDiveEnd = 87;
constexpr MoveStateId kCrash = 88;
constexpr MoveStateId kHurt = 89;

constexpr int32_t kFeathers = ITEM_RED_FEATHERS;
constexpr int32_t kFlightAbilityHint = 8;
constexpr int32_t kStoppedFlag = 9;
constexpr int32_t kHazardFlag = 8;
constexpr int32_t kPlinketInFlightFlag = 7;
constexpr int32_t kPlinketInterrupt = 9;
constexpr int32_t kFlightCamera = 4;
constexpr int32_t kDiveCamera = 5;
constexpr int32_t kSoftHurtMap = 144;
// A floor whose extra value has this bit set doesn't end the flight when the player touches it.
constexpr uint32_t kNoLandingExtra = 8;
constexpr uint32_t kBounceTriFlag = 0x80;
constexpr float kDiveSpeed = 4200.0f;
// 4000 squared, compared with a squared distance so no square root is needed.
constexpr float kDiveReachSquared = 16000000.0f;
constexpr float kWingBeatPhase = 0.1358f;
constexpr int32_t kFlapWings = 511;
// "VanillaBehavior" 28: the dive's rushing phase starts; 29: a long dive ends in the
// recovery.
constexpr int32_t kBehaviourDiveRush = 28;
constexpr int32_t kBehaviourDiveReach = 29;

// Shared by the take-off, flight, dive, dive end and crash. The numbers mean something different
// in each, so each of their enter functions starts it at 0.
uint8_t sSubStep;
uint8_t sFlapRequest;
// Set when the dive end or a bounce returns to flight and used up by Flaps. fly_enter must not
// clear it, or that short climb would be lost.
uint8_t sBoost;
// 1 during the rush alone, 0 in the wind-up and after the dive.
int32_t sDiveFlag;
float sDiveTimer;
// The dive's velocity, the look direction times 4200; it also gives the direction for the contact
// test and the offset of the bounce point.
Vec3f sDiveVector;
Vec3f sDiveStart;
// Two countdowns in one: in flight the time until B may dive (1 s from entry), in the dive end the
// time until flight resumes (0.35 s).
float sBoostLock;

bool Flying(MoveStateId state) {
    return movestate_is_flying(state);
}

float Wrap(float angle) {
    // fmod keeps the sign, so negative results need the extra turn: -30 gives 330, and 750 gives
    // 30.
    angle = std::fmod(angle, 360.0f);
    return angle < 0.0f ? angle + 360.0f : angle;
}

void SetDuration(float seconds) {
    if (AnimController* ctl = player_anim_controller_get(); ctl != nullptr) {
        anim_controller_duration_set(ctl, seconds);
    }
}

float HeightAboveFloor() {
    return player_pos_y() - groundprobe_floor_height();
}

// Takes one feather when there is one (the empty jingle otherwise).
bool TakeFeather() {
    int32_t taken = 0;
    gamestate_item_require(&taken, 0, 1, kFeathers, 1);
    return taken == 1;
}

void WingBeat() {
    if (player_anim_crossed(kWingBeatPhase)) {
        sfx_play_id_random_pitch_volume(2, 0.6f, 0.7f, 10000, 12000);
    }
}

void fly_sparkle() {
    Vec3f at;
    player_pos_get(&at);
    at.x += rand_range(-30.0f, 30.0f);
    at.y += rand_range(50.0f, 80.0f);
    at.z += rand_range(-30.0f, 30.0f);
    fx_projectile11_set_variant(5);
    fx_projectile11_set_size(80);
    fx_projectile_spawn_kind11(&at, 0.5f);
}

// The point the bounce throws the player back from: ahead along the dive.
void fly_dive_bounce_point() {
    Vec3f at;
    player_pos_get(&at);
    // The offset is the whole dive vector, so the origin lies well ahead; the yaw from there to
    // the player, which AwayFromHit takes, then points back against the dive.
    const Vec3f point = { at.x + sDiveVector.x, at.y + sDiveVector.y, at.z + sDiveVector.z };
    player_hurt_origin_set(&point);
    sfx_play_id(19);
}

// The yaw from the hurt origin to the player.
float AwayFromHit() {
    Vec3f origin;
    Vec3f at;
    player_hurt_origin_get(&origin);
    player_pos_get_raw(&at);
    float away = 0.0f;
    vec3f_yaw_between(&origin, &at, &away);
    return away;
}

// Thrown back from the hit point along a at speed; on the soft map the player keeps
// facing along the throw.
void ThrowBack(float speed, bool faceAlong) {
    // Expects the hurt origin to be set already. With away at 270 the player moves along 270 and
    // faces Wrap(450) = 90, toward the hit, or faces 270 with faceAlong.
    const float away = AwayFromHit();
    heading_set_target(faceAlong ? away : Wrap(away + 180.0f));
    heading_snap_to_target();
    player_target_speed_set(speed);
    player_move_yaw_set(away);
    player_velocity_set_yaw_speed(away, speed);
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_HELD, GROUND_MODE_STEER);
}

// Used both by the normal crash and by the one that ends in death, so the switch to sub-step 2 at
// phase 0.2 doesn't cut off the later cues.
void fly_crash_cues() {
    if (player_anim_crossed(0.3659f)) {
        sfx_play_packed(0x7FEDA81Fu);
        player_sound_slot_a_play(139, 1.0f, 28000);
    }
    if (player_anim_crossed(0.6862f)) {
        sfx_play_packed(0x6651901Fu);
        player_sound_slot_a_play(56, 1.0f, 22000);
    }
    if (player_anim_crossed(0.92f)) {
        player_target_speed_set(0.0f);
    }
    if (player_anim_phase_get() < 0.8f) {
        fx_puff_alternate();
    }
}

// Both kinds start upward at 800, but the soft one is thrown at 400 instead of 800 and under
// gravity -1200 instead of -2200, so it hangs longer in the air.
void fly_hurt_start(bool soft) {
    camera_shake_start(2, 100.0f, 0.85f);
    player_anim_play_once_noblend(211, 1.2f);
    player_step_sound_play(1.0f);
    rumble_start(1.0f, 0.5f, 0.5f);
    ThrowBack(soft ? 400.0f : 800.0f, soft && map_current_id() == kSoftHurtMap);
    player_velocity_y_set(800.0f);
    player_gravity_set(soft ? -1200.0f : -2200.0f);
    player_terminal_speed_set(PLAYER_TERMINAL_SPEED_DEFAULT);
    player_ripsy_upper_set(1);
    player_camera_special_set(kFlightCamera);
    camera_dynamic_set_distance_params(12.0f, 10000.0f, 800.0f);
    player_collidable_clear();
    fly_setup();
}

// Steering from the stick's x, with button R held for the sharp turn.
void Steer() {
    const float s = player_stick_x_get();
    const bool sharp = player_button_state(PLAYER_BUTTON_R) != 0;
    heading_rates_set(500.0f, sharp ? 30.0f : 2.0f);
    const float roll = sharp ? 85.0f : 75.0f;
    rollctl_set_target(Wrap(math_remap_clamped(s, -1.0f, 1.0f, -roll, roll)));
    const float turn = sharp ? 6.0f : 3.0f;
    // Moves the heading target by a fixed step per visit: s = 1 gives -3 and a roll target of 75,
    // s = -1 gives +3 and Wrap(-75) = 285. With R held the step is 6 and the roll 85.
    heading_set_target(Wrap(heading_target() + math_remap_clamped(s, -1.0f, 1.0f, turn, -turn)));
}

// The pitch target from the stick's y: pulled back the nose goes up (300 to 360),
// pushed forward down (0 to 80).
void PitchFromStick() {
    const float y = player_stick_y_get();
    // -0.5 gives 330 and 0.5 gives 40. The two halves meet at level flight, since Wrap turns 360
    // into 0.
    const float pitch = y < 0.0f ? math_remap_clamped(y, -1.0f, 0.0f, 300.0f, 360.0f)
                                 : math_remap_clamped(y, 0.0f, 1.0f, 0.0f, 80.0f);
    pitchctl_set_target(Wrap(pitch));
}

// A pending flap request is taken on every third frame: a feather buys a climb of
// 1.0 s (0.35 s after a boost); without one a pending boost still climbs 0.35 s.
void Flaps() {
    if (player_button_pressed(PLAYER_BUTTON_A)) {
        sFlapRequest = 1;
    }
    if (game_frame_count() % 3 != 0) {
        return;
    }
    bool taken = false;
    if (sFlapRequest != 0) {
        sFlapRequest = 0;
        taken = TakeFeather();
    }
    if (taken) {
        SetDuration(0.3f);
        fxactor_spawn_near_player(false);
        spaced_slot_add(sBoost != 0 ? 0.35f : 1.0f);
        sBoost = 0;
    } else if (sBoost != 0) {
        // Needs no press: after a dive end or a bounce the climb comes by itself on the first
        // third frame in flight.
        spaced_slot_add(0.35f);
        sBoost = 0;
    }
}

// While flaps run the nose goes up by 30 (never between 80 and 300) and the player
// climbs at 400 per running flap.
void Climb() {
    const int32_t flaps = spaced_slots_count();
    if (sSubStep == 0 && flaps > 0) {
        sSubStep = 1;
    }
    if (sSubStep != 1) {
        return;
    }
    // PitchFromStick writes the target afresh before this runs, so the 30 doesn't add up from
    // visit to visit. A target of 0 becomes 330; 310 would become 280 and is held at 300.
    float pitch = Wrap(pitchctl_target() - 30.0f);
    if (pitch > 80.0f) {
        pitch = std::max(pitch, 300.0f);
    }
    pitchctl_set_target(pitch);
    pitchctl_rates_set(1000.0f, 2.2f);
    if (flaps > 0) {
        // Two running flaps give 800. The speed is set anew each visit, so gravity can't wear it
        // down while a flap runs.
        player_velocity_y_set(400.0f * static_cast<float>(flaps));
    } else {
        SetDuration(0.62f);
        pitchctl_rates_set(500.0f, 1.2f);
        sSubStep = 0;
    }
}

// Gravity, fall-speed limit and forward speed by the pitch t: level or nose down
// glides faster and sinks more, nose up slows down.
float GlideSpeed(float t) {
    player_gravity_set(-300.0f);
    if (player_flag_test(kStoppedFlag)) {
        player_terminal_speed_set(0.0f);
        player_velocity_set(nullptr);
        return 0.0f;
    }
    // Up to a pitch of 60 the speed is 600 and the fall limit -99.9; at 70 they are 330 and about
    // -550, with gravity at -500. On the nose-up side 320 gives a speed of 300, while 300 gives 0
    // with the limit at -399.99, so pulling up fully without a flap loses the glide.
    if (t <= 80.0f) {
        player_terminal_speed_set(math_remap_clamped(t, 60.0f, 80.0f, -99.9f, -1000.33f));
        player_gravity_set(math_remap_clamped(t, 60.0f, 80.0f, -300.0f, -700.0f));
        return math_remap_clamped(t, 60.0f, 80.0f, 600.0f, 60.0f);
    }
    player_terminal_speed_set(math_remap_clamped(t, 300.0f, 310.0f, -399.99f, -99.9f));
    return math_remap_clamped(t, 300.0f, 340.0f, 0.0f, 600.0f);
}

// What the dive ran into this frame: 0 nothing, else the state it ends in.
MoveStateId DiveContact() {
    const bool landed = player_landed();
    const int32_t hits = groundprobe_hit_count();
    if (hits <= 0 && !landed) {
        return 0;
    }
    Vec3f normal;
    const QZCollisionTri* tri;
    if (landed) {
        groundprobe_floor_normal_get(&normal);
        tri = groundprobe_floor_record();
    } else {
        groundprobe_hit_normal_get(&normal);
        tri = groundprobe_hit_record();
    }
    Vec3f dir = sDiveVector;
    const float length = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
    if (length > 0.0f) {
        dir = { dir.x / length, dir.y / length, dir.z / length };
    }
    // 1 is head on, 0 is along the surface. Diving at 45 degrees onto flat ground gives 0.71 and a
    // crash; meeting a wall at 10 degrees gives 0.17, under the 0.4 limit.
    const float d = std::fabs(normal.x * dir.x + normal.y * dir.y + normal.z * dir.z);
    // Hazards and bounce triangles come first, whatever the angle. After them, a steep surface met
    // head on hurts, a flatter one crashes, and a glancing touch lets the dive go on unless it is
    // a landing.
    if (player_flag_test(kHazardFlag) || (tri != nullptr && (tri->flags & kBounceTriFlag) != 0)) {
        fly_dive_bounce_point();
        return kBounce;
    }
    if (d > 0.4f) {
        if (normal.y < 0.65f) {
            fly_dive_bounce_point();
            // The health is taken here because the hurt state doesn't take it, while the crash
            // takes its own in fly_crash_enter. The count is read after the loss, so the last
            // point leads to kDeath.
            gamestate_item_add(ITEM_HEALTH, -1);
            return gamestate_item_get(ITEM_HEALTH) > 0 ? kHurt : kDeath;
        }
        return kCrash;
    }
    return landed ? kCrash : 0;
}

} // namespace

bool movestate_is_flying(int32_t state) {
    // 88, the crash, is absent although its neighbours are here, so fly_dive_exit takes the flight
    // set-up down when a dive crashes.
    switch (state) {
        case 24:
        case 36:
        case 42:
        case 87:
        case 89:
        case 118:
        case 145:
        case 153:
            return true;
        default:
            return false;
    }
}

int32_t player_fly_value_get(void) {
    return sDiveFlag;
}

void player_fly_dive_velocity_get(Vec3f* out) {
    *out = sDiveVector;
}

void player_fly_view_get(Vec3f* position, Vec3f* rotation, float scale) {
    Vec3f look;
    viewport_look_dir_get(&look);
    *position = { look.x * scale, look.y * scale, look.z * scale };
    viewport_rotation_get(rotation);
}

void movestate_interrupt_flying(void) {
    if (movestate_interrupt_id() != kPlinketInterrupt) {
        motioncurve_player_interrupt();
        return;
    }
    player_flag_set(kPlinketInFlightFlag);
    plinket_award_undanced();
    movestate_interrupt_result_set(MOVESTATE_HANDLED);
}

// Where a state also calls player_modes_set, this must come after it, since it replaces the
// heading mode chosen there. Running it again gives flight its probe, rates and empty timer slots
// back after a dive end or a hurt.
void fly_setup(void) {
    player_model_height_offset_set(60.0f);
    heading_mode_set(HEADING_MODE_EASED_OWN_RATES);
    heading_rates_set(500.0f, 2.0f);
    rollctl_rates_set(500.0f, 2.0f);
    pitchctl_rates_set(500.0f, 1.2f);
    groundprobe_set_size(60.0f, 45.0f);
    groundprobe_set_mode(4);
    spaced_slots_clear();
    spaced_slots_enable(1);
}

void fly_exit_common(void) {
    // Relies on movestate_next already naming the state to come: from the dive to flight (36) the
    // function returns at once, from the dive to the crash (88) it runs through.
    if (Flying(movestate_next())) {
        return;
    }
    player_gravity_terminal_reset();
    player_ripsy_upper_set(0);
    player_model_height_offset_set(0.0f);
    player_tilt_snap_level();
    heading_mode_set(HEADING_MODE_EASED);
    player_camera_release();
    groundprobe_reset_size();
    groundprobe_set_mode(1);
    spaced_slots_enable(0);
}

void fly_takeoff_enter(void) {
    player_anim_play_once_noblend(69, 1.4f);
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_STEER_STICK);
    if (player_stick_magnitude_get() != 0.0f) {
        heading_set_target(player_stick_world_yaw());
    }
    player_move_yaw_set(heading_target());
    player_velocity_set(nullptr);
    player_target_speed_set(0.0f);
    player_gravity_set(-1200.0f);
    player_ripsy_upper_set(1);
    player_sfx68_play();
    sSubStep = 0;
    // Drops a boost left from an earlier flight, for example when a dive end landed on the visit
    // its countdown ran out.
    sBoost = 0;
}

void fly_takeoff_update(void) {
    MoveStateId next = 0;
    if (sSubStep == 0) {
        // The lift waits until the wind-up has played to this phase. The test for falling waits
        // for the next visit, so it comes after the new upward speed is set.
        if (player_anim_crossed(0.2416f)) {
            SetDuration(2.4f);
            player_velocity_y_set(1600.0f);
            sfx_play_id_pitch(12, 0.7f);
            sSubStep = 1;
        }
    } else {
        fly_sparkle();
        if (player_velocity_y_get() < 0.0f) {
            next = kFlight;
        }
    }
    movestate_set(next);
}

void fly_takeoff_exit(void) {
    ability_first_use_hint(kFlightAbilityHint);
    player_ripsy_upper_set(0);
}

void fly_enter(void) {
    player_anim_play_loop(56, 0.62f);
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_STEER);
    player_target_speed_set(player_flag_test(kStoppedFlag) ? 0.0f : 600.0f);
    player_velocity_set_yaw_speed(heading_target(), player_target_speed_get());
    player_move_yaw_set(heading_target());
    player_ripsy_upper_set(1);
    player_gravity_set(-300.0f);
    player_terminal_speed_set(-99.9f);
    player_camera_special_set(kFlightCamera);
    fly_setup();
    sBoostLock = 1.0f;
    sSubStep = 0;
    sFlapRequest = 0;
}

void fly_update(void) {
    Steer();
    // The stick sets the pitch target first and Climb changes it afterwards; swapped, the stick
    // would overwrite the climb.
    PitchFromStick();
    const float t = pitchctl_current();
    Flaps();
    Climb();
    WingBeat();
    float speed = GlideSpeed(t);
    // Against a surface the forward speed is cut, unless the probe's displacement is downward by 1
    // or more.
    if (groundprobe_hit_record() != nullptr) {
        Vec3f moved;
        groundprobe_displacement_get(&moved);
        if (moved.y > -1.0f) {
            speed = 0.0f;
        }
    }
    player_move_yaw_set(heading_current());
    player_target_speed_set(speed);
    MoveStateId next = player_button_ground_pound() ? kGroundPound : 0;
    sBoostLock = std::max(sBoostLock - frametime_delta(), 0.0f);
    // TakeFeather spends as it tests, so it must stand last: the lock, the button and the ability
    // are settled before a feather goes.
    if (sBoostLock == 0.0f && player_button_pressed(PLAYER_BUTTON_B) && ability_can_flying_dive() && TakeFeather()) {
        next = kDive;
    }
    if (player_is_underwater()) {
        next = kSurfaceSwim;
    }
    if (player_landed() && (static_cast<uint32_t>(groundprobe_floor_extra()) & kNoLandingExtra) == 0) {
        next = kStand;
    }
    spaced_slots_update();
    movestate_set(next);
}

void fly_exit(void) {
    fly_exit_common();
}

void fly_dive_enter(void) {
    player_anim_play_once(67, 1.0f);
    // The ground mode stays frozen until the rush in fly_dive_update switches it to ballistic; the
    // feather was already paid in fly_update.
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_FROZEN);
    Vec3f look;
    viewport_look_dir_get(&look);
    sDiveVector = { look.x * kDiveSpeed, look.y * kDiveSpeed, look.z * kDiveSpeed };
    Vec3f rotation;
    viewport_rotation_get(&rotation);
    heading_set_target(Wrap(rotation.y + 180.0f));
    pitchctl_set_target(Wrap(rotation.x));
    rollctl_set_target(0.0f);
    player_velocity_set(&sDiveVector);
    player_ripsy_upper_set(1);
    player_camera_special_set(kFlightCamera);
    camera_dynamic_set_flight_mode(1);
    fly_setup();
    sfx_play_packed(0x7FFB5852u);
    sDiveFlag = 0;
    player_pos_get(&sDiveStart);
    sSubStep = 0;
    fxactor_spawn_near_player(false);
}

void fly_dive_update(void) {
    MoveStateId next = 0;
    if (sSubStep == 0) {
        AnimController* ctl = player_anim_controller_get();
        // Asked first, so listeners hear it on each visit of the wind-up and not just at phase
        // 0.6905. They get a pointer to sDiveVector, and while they refuse, the dive stays in
        // sub-step 0.
        if (PortEnhancements_VanillaBehavior(kBehaviourDiveRush, 1, ctl, &sDiveVector) &&
            player_anim_crossed(0.6905f)) {
            player_ground_mode_set(GROUND_MODE_BALLISTIC);
            player_camera_special_set(kDiveCamera);
            // Runs the rest of the opening animation off almost at once, so that the loop started
            // further down takes over for the rush.
            SetDuration(0.05f);
            player_sound_slot_a_play(80, 1.3f, 32767);
            sDiveFlag = 1;
            sDiveTimer = 0.0f;
            sSubStep = 1;
        }
    } else {
        fly_sparkle();
        sDiveTimer += frametime_delta();
        next = player_is_underwater() ? kWaterDive : 0;
        if (const MoveStateId contact = DiveContact(); contact != 0) {
            next = contact;
        }
    }
    Vec3f at;
    player_pos_get(&at);
    const float dx = at.x - sDiveStart.x;
    const float dy = at.y - sDiveStart.y;
    const float dz = at.z - sDiveStart.z;
    // Measured from the start of the wind-up: 2400 along x and 3200 along z make exactly
    // 16,000,000, which isn't over yet. A listener that refuses lets the dive go on past the
    // reach.
    if (dx * dx + dy * dy + dz * dz > kDiveReachSquared && PortEnhancements_VanillaBehavior(kBehaviourDiveReach, 1)) {
        next = kDiveEnd;
    }
    if (player_anim_stopped()) {
        player_anim_play_loop(71, 0.3f);
    }
    movestate_set(next);
}

void fly_dive_exit(void) {
    player_voice_stop();
    sDiveFlag = 0;
    fly_exit_common();
}

void fly_dive_end_enter(void) {
    if (AnimController* ctl = player_anim_controller_get(); ctl != nullptr) {
        anim_controller_reset(ctl);
        anim_controller_blend_time_set(ctl, 0.3f);
        anim_controller_anim_id_set(ctl, 204);
        anim_controller_duration_set(ctl, 0.38f);
        anim_controller_mode_set(ctl, ANIM_MODE_LOOP);
        anim_controller_start(ctl);
    }
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_STEER);
    player_ripsy_upper_set(1);
    fly_setup();
    // Takes back part of fly_setup: the normal probe and, below, gravity and model height return,
    // while the heading mode, the rates and the timer slots stay for the flight that may follow.
    groundprobe_reset_size();
    groundprobe_set_mode(1);
    rollctl_set_target(0.0f);
    pitchctl_set_target(0.0f);
    player_gravity_terminal_reset();
    player_model_height_offset_set(0.0f);
    player_sound_slot_a_play(49, 1.0f, 32767);
    player_sound_param_set(97, 1.0f, 32767);
    sBoostLock = 0.35f;
    sSubStep = 0;
}

void fly_dive_end_update(void) {
    if (sSubStep == 0 && player_falling_near_floor(90.0f)) {
        player_anim_play_once_from(8, 2.0f, 0.6667f);
        sSubStep = 1;
    }
    MoveStateId next = 0;
    sBoostLock -= frametime_delta();
    if (sBoostLock < 0.0f) {
        sBoost = 1;
        next = kFlight;
    }
    if (player_landed()) {
        transform_fx_stop();
        next = kStandAfterAnim;
    } else if (player_button_ground_pound()) {
        next = kGroundPound;
    } else if (player_button_air_attack()) {
        next = kAirAttack;
    }
    if (player_is_underwater()) {
        next = kSurfaceSwim;
    }
    movestate_set(next);
}

void fly_dive_end_exit(void) {
    player_voice_stop();
    player_effort_stop();
    const MoveStateId next = movestate_next();
    if (next == kStandAfterAnim || next == kFlight || next == kSurfaceSwim) {
        sfx_play_id_default(1002);
    }
    fly_exit_common();
    // fly_exit_common does this too, but it returns early when flight follows, so it is repeated
    // here.
    player_ripsy_upper_set(0);
}

void fly_crash_enter(void) {
    player_anim_play_once(62, 1.4f);
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_STEER);
    player_ripsy_upper_set(1);
    sfx_play_packed(0x665FF81Fu);
    player_sound_slot_a_play(54, 1.0f, 28000);
    rumble_start(1.0f, 0.5f, 0.5f);
    gamestate_item_add(ITEM_HEALTH, -1);
    for (int i = 0; i < 8; i++) {
        fx_puff_side_high(45.0f * static_cast<float>(i), 230.0f);
    }
    player_collidable_clear();
    sSubStep = 0;
}

void fly_crash_update(void) {
    player_tilt_to_floor_full(false);
    MoveStateId next = 0;
    if (sSubStep == 0) {
        // The cues come before the switch to animation 210, so their phase tests still read the
        // crash animation.
        fly_crash_cues();
        // Crossed on one visit, so death is decided once, on the health left after fly_crash_enter
        // took one. Sub-step 2 then waits 2.5 s and calls for the respawn without choosing a next
        // state.
        if (player_anim_crossed(0.2f) && gamestate_item_get(ITEM_HEALTH) == 0) {
            player_jingle_reset();
            player_camera_fixed_set(13);
            player_camera_height_set(30.0f);
            dialog_close();
            player_timer_set(0, 2.5f);
            sSubStep = 2;
        } else if (player_anim_crossed(0.92f)) {
            player_anim_play_once(210, 2.25f);
            sSubStep = 1;
        }
    } else if (sSubStep == 1) {
        if (player_anim_crossed(0.219f)) {
            player_sound_slot_a_play(54, 1.0f, 16000);
        }
        if (HeightAboveFloor() > 60.0f) {
            next = kFall;
        } else if (player_anim_stopped()) {
            next = kStand;
        } else if (player_anim_phase_get() > 0.63f) {
            next = kStandAfterAnim;
        }
    } else {
        fly_crash_cues();
        if (player_timer_step(0)) {
            player_death_respawn();
        }
    }
    movestate_set(next);
}

void fly_crash_exit(void) {
    player_camera_release();
    player_tilt_snap_level();
    player_ripsy_upper_set(0);
    player_collidable_set();
}

void fly_bounce_enter(void) {
    camera_shake_start(2, 100.0f, 0.85f);
    player_anim_play_once_noblend(269, 1.0f);
    sfx_play_id_pitch(86, 1.0f);
    // On the way from a dive the hurt origin comes from fly_dive_bounce_point. fly_setup isn't
    // called here: the bounce counts as flying, so the dive's set-up is still in place.
    ThrowBack(1300.0f, map_current_id() == kSoftHurtMap);
    player_velocity_y_set(400.0f);
    player_gravity_set(-1800.0f);
    player_collidable_clear();
    player_camera_special_set(kFlightCamera);
    camera_dynamic_set_distance_params(12.0f, 10000.0f, 800.0f);
}

void fly_bounce_update(void) {
    MoveStateId next = 0;
    // After the animation the player flies on if there is room below or something is touched;
    // close above a floor the bounce waits for the landing.
    if (player_anim_stopped() && (HeightAboveFloor() > 60.0f || groundprobe_hit_count() > 0)) {
        sBoost = 1;
        next = kFlight;
    } else if (player_landed()) {
        next = kStandAfterAnim;
    }
    movestate_set(next);
}

void fly_bounce_exit(void) {
    player_gravity_reset();
    player_collidable_set();
    fly_exit_common();
}

void fly_hurt_enter(void) {
    fly_hurt_start(false);
}

void fly_hurt_soft_enter(void) {
    fly_hurt_start(true);
}

void fly_hurt_update(void) {
    MoveStateId next = 0;
    if (player_landed()) {
        next = kWalk;
    } else if (player_anim_stopped()) {
        next = kFlight;
    }
    movestate_set(next);
}

void fly_hurt_exit(void) {
    // Gravity and camera are reset here as well as in fly_exit_common, which skips them on the way
    // back to flight; fly_enter then sets its own values.
    player_gravity_terminal_reset();
    player_collidable_set();
    player_hurt_immunity_start();
    player_ripsy_upper_set(0);
    player_camera_release();
    fly_exit_common();
}

void fly_held_enter(void) {
    player_anim_play_loop(56, 0.62f);
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_FROZEN);
    player_ripsy_upper_set(1);
    player_camera_special_set(kFlightCamera);
    fly_setup();
}

void fly_held_update(void) {
    WingBeat();
    movestate_set(player_lock_top_kind() == 0 ? kFlight : 0);
}

void fly_launch_enter(void) {
    player_anim_play_loop_noblend(104, 0.35f);
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_STEER_STICK);
    player_target_speed_set(0.0f);
    player_velocity_set(nullptr);
    player_velocity_y_set(2000.0f);
    player_sound_slot_a_play(99, 1.0f, 32000);
}

void fly_launch_update(void) {
    // Rewritten each visit, so gravity can't slow the rise. No next state is asked for here, so
    // the launch lasts until something else changes the state.
    player_velocity_y_set(2000.0f);
}

void fly_drone_enter(void) {
    fly_setup();
    drone_dispatch_enter();
}

void fly_drone_exit(void) {
    // Reverse order of the entry: the drone's part ends before the set-up beneath it is taken
    // down.
    drone_dispatch_exit();
    fly_exit_common();
}

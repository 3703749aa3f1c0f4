// "zkwalk": the normal form's walking ladder (states 31 creep, 2 slow walk, 3 walk, 4
// run) chosen by how far the stick is pushed, the walk on harmful ground (122), and the
// walk speeds every ground state of the form takes its target speed from.
#include "core1/moverequest.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/playerprobe.h"
#include "core2/state/frametime.h"
#include "core2/fx/small_effects.h"
#include "core2/util/heading.h"
#include "core2/util/pitchctl.h"
#include "core2/zv/playerpredicates.h"
#include "core2/util/rollctl.h"
#include "core2/level/world_actors.h"
#include "core2/zk/drone.h"
#include "core2/zk/groundstates.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/facing.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playerinput.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr MoveStateId kStand = 1;
constexpr MoveStateId kSlowWalk = 2;
constexpr MoveStateId kWalk = 3;
constexpr MoveStateId kRun = 4;
constexpr MoveStateId kCreep = 31;
constexpr MoveStateId kHazardWalk = 122;

// The walk speeds: the bottom of each stick zone and the top of the last.
constexpr float kCreepMin = 30.0f;
constexpr float kSlowMin = 80.0f;
constexpr float kWalkMin = 150.0f;
constexpr float kRunMin = 225.0f;
constexpr float kRunMax = 500.0f;
constexpr float kHazardMin = 30.0f;
constexpr float kHazardMax = 150.0f;
constexpr float kTurnSkidSpeed = 125.0f;
// Zone z runs from entry z to entry z + 1, so the table holds one entry more than there are zones
// to give the last zone a top.
constexpr float kZoneBottom[PLAYER_STICK_ZONE_COUNT + 1] = { 0.0f, kCreepMin, kSlowMin, kWalkMin, kRunMin, kRunMax };

constexpr float kHoldSeconds = 0.3f;
constexpr int32_t kHarmfulGroundFlag = 19;
constexpr int32_t kSlipperyContact = 4;

// One walking state: its animation, the state its phase carries over from, its
// speed-to-duration map and the feet's phases.
struct Gait {
    int32_t anim;
    float duration;
    // A slot holding 0 is unused; StartGait rejects a previous state of 0, so an unused slot can't
    // match.
    MoveStateId carryFrom[2];
    float blendTime; // 0: the controller's own
    float speeds[2];
    // Paired with speeds by index: the creep takes 1.8 at speed 30 and 1.2 at speed 80, so the
    // cycle shortens as the player speeds up.
    float durations[2];
};

constexpr Gait kCreepGait = { 2, 0.43f, { kSlowWalk, 0 }, 0.0f, { kCreepMin, kSlowMin }, { 1.8f, 1.2f } };
constexpr Gait kSlowGait = { 3, 0.43f, { kWalk, 0 }, 0.0f, { kSlowMin, kWalkMin }, { 1.3f, 0.6f } };
// Walk and run share animation 12 and carry the phase over in both directions, so a change between
// them goes on from the same point of the stride.
constexpr Gait kWalkGait = { 12, 0.66f, { kSlowWalk, kRun }, 0.14f, { kWalkMin, kRunMin }, { 0.92f, 0.58f } };
constexpr Gait kRunGait = { 12, 0.66f, { kWalk, 0 }, 0.1f, { kRunMin, kRunMax }, { 0.54f, 0.44f } };
constexpr Gait kHazardGait = { 11, 0.43f, { 0, 0 }, 0.0f, { kHazardMin, kHazardMax }, { 1.2f, 0.9f } };

// Set to 0.3 on entering walk or run and counted down in those two states. While above 0 it blocks
// the steps from run to walk and from walk to slow walk, so a stick wavering at a zone edge
// doesn't flip the gait back at once.
float sWalkHoldTimer;

// Restarts the animation controller for a gait. The modes and the speed map are set even when
// there is no controller to start.
void StartGait(const Gait& gait, bool blend = true) {
    player_modes_set(PLAYER_ANIM_DURATION_HORIZONTAL, HEADING_MODE_EASED, FACING_MODE_STICK, GROUND_MODE_STEER_HEADING);
    player_anim_speed_range_set(0.3f, 1.5f);
    player_anim_speed_map_set(gait.speeds[0], gait.speeds[1], gait.durations[0], gait.durations[1]);
    AnimController* ctl = player_anim_controller_get();
    if (ctl == nullptr) {
        return;
    }
    const MoveStateId previous = movestate_previous();
    float phase = 0.0f;
    // The phase must be read before the reset below. Coming from a state outside carryFrom, the
    // new cycle starts at 0.
    if (previous != 0 && (previous == gait.carryFrom[0] || previous == gait.carryFrom[1])) {
        phase = anim_controller_phase_get(ctl);
    }
    anim_controller_reset(ctl);
    anim_controller_anim_id_set(ctl, gait.anim);
    anim_controller_duration_set(ctl, gait.duration);
    anim_controller_mode_set(ctl, 2);
    anim_controller_start_phase_set(ctl, phase);
    anim_controller_blend_set(ctl, blend ? 1 : 0);
    if (gait.blendTime > 0.0f) {
        anim_controller_blend_time_set(ctl, gait.blendTime);
    }
    anim_controller_start(ctl);
}

// Runs on each walk update, so the scale goes back to 1 on the first update after the slippery
// contact ends. On that contact it follows how much of the target speed is reached: at half of it,
// 0.5 + 0.4 * 0.5 gives 0.7.
void UpdateDurationScale() {
    float scale = 1.0f;
    if (player_contact_status() == kSlipperyContact) {
        const float target = player_target_speed_get();
        // A target of 0 counts as fully reached, which avoids the division and gives a scale of
        // 0.9.
        const float ratio = target > 0.0f ? std::min(player_horizontal_speed() / target, 1.0f) : 1.0f;
        scale = std::clamp(0.5f + 0.4f * ratio, 0.5f, 0.9f);
    }
    player_anim_duration_scale_set(scale);
}

// Pitch and roll lean with the floor under the run, half as steep as the floor.
void LeanWithFloor() {
    Vec3f normal;
    groundprobe_floor_normal_get(&normal);
    const float yaw = heading_current() * static_cast<float>(M_PI) / 180.0f;
    // Splits the normal's horizontal part into a share along the heading and a share across it. At
    // heading 0 these are simply normal.z and normal.x.
    const float along = normal.x * std::sin(yaw) + normal.z * std::cos(yaw);
    const float across = normal.x * std::cos(yaw) - normal.z * std::sin(yaw);
    const float toDegrees = 180.0f / static_cast<float>(M_PI);
    // Keeping this above 0 holds both angles within 90 degrees either way, so the halved lean
    // stays within 45.
    const float up = std::max(normal.y, 0.0001f);
    // Adding 360 before the fmod keeps the target in 0 to 360: a lean of -22.5 becomes 337.5.
    pitchctl_set_target(std::fmod(360.0f + 0.5f * std::atan2(along, up) * toDegrees, 360.0f));
    rollctl_set_target(std::fmod(360.0f - 0.5f * std::atan2(across, up) * toDegrees, 360.0f));
}

bool Speed(float atMost) {
    return player_horizontal_speed() <= atMost;
}

// Picks the next state from the stick and speed alone; 0 means no change. Steps up the ladder
// happen at once, while most steps down wait until the player has slowed enough.
MoveStateId ZoneStep(MoveStateId state, int32_t zone) {
    const bool held = sWalkHoldTimer > 0.0f;
    switch (state) {
        case kCreep:
            return zone == 0 ? (Speed(1.0f) ? kStand : 0) : zone == 1 ? 0 : zone == 2 ? kSlowWalk : zone == 3 ? kWalk : kRun;
        case kSlowWalk:
            return zone == 0 ? (Speed(3.0f) ? kStand : 0) : zone == 1 ? kCreep : zone == 2 ? 0 : zone == 3 ? kWalk : kRun;
        case kWalk:
            if (zone <= 2) {
                // A released stick also leads through slow walk, not straight to standing. From
                // speed 200 the walk lasts until the speed is down to 150 and the hold has run
                // out.
                return Speed(kWalkMin) && !held ? kSlowWalk : 0;
            }
            return zone == 3 ? 0 : kRun;
        case kRun:
            switch (zone) {
                case 0:
                    return Speed(18.0f) ? kStand : 0;
                case 1:
                case 2:
                    // Skips the walk state and ignores the hold timer, unlike the step to walk
                    // below.
                    return Speed(kWalkMin) ? kSlowWalk : 0;
                case 3:
                    return Speed(kRunMin) && !held ? kWalk : 0;
                default:
                    return 0;
            }
        default: // harmful ground
            // Letting go of the stick stands the player at once, with no wait for the speed to
            // drop.
            if (zone == 0) {
                return kStand;
            }
            return player_flag_test(kHarmfulGroundFlag) ? 0 : kSlowWalk;
    }
}

// Later tests overwrite earlier ones, so their order is the priority: being underwater beats
// everything, and jump beats attack, which beats Z. Moving a test changes which state wins when
// two apply in the same frame.
MoveStateId NextState(MoveStateId state) {
    const int32_t zone = player_stick_zone_get();
    const bool harmful = player_flag_test(kHarmfulGroundFlag);
    const bool turningFast = player_turning_around() && player_horizontal_speed() > kTurnSkidSpeed;
    MoveStateId next = ZoneStep(state, zone);
    switch (state) {
        case kCreep:
        case kSlowWalk:
            if (harmful) {
                next = kHazardWalk;
            }
            if (player_first_person_requested()) {
                next = player_interrupt_2();
            }
            break;
        case kWalk:
            if (harmful) {
                next = kHazardWalk;
            }
            if (turningFast) {
                next = 12;
            }
            if (player_first_person_requested()) {
                next = player_interrupt_2();
            }
            break;
        case kRun:
            // Placed before the harmful ground and turning tests, so here those two win over the
            // first-person request. In the slower gaits that request comes last and wins.
            if (zone <= 3 && player_first_person_requested()) {
                next = player_interrupt_2();
            }
            if (harmful) {
                next = kHazardWalk;
            }
            if (turningFast) {
                next = 12;
            }
            break;
        default:
            if (player_first_person_requested()) {
                next = player_interrupt_2();
            }
            break;
    }
    if (player_far_above_floor()) {
        next = 47;
    }
    if (player_button_state(PLAYER_BUTTON_Z) != 0) {
        next = 7;
    }
    if (player_button_pressed(PLAYER_BUTTON_B)) {
        // Compares the speed asked for, not the one reached. Above 225 without bit 12 the press
        // changes nothing; it doesn't fall back to state 6.
        if (player_target_speed_get() > kRunMin) {
            if (ability_has_bit12()) {
                next = 49;
            }
        } else if (ability_has_bit4()) {
            next = 6;
        }
    }
    if (player_button_pressed(PLAYER_BUTTON_A)) {
        next = movestate_jump_choice();
    }
    if (player_timer5_active()) {
        next = 50;
    }
    // Takes the choice made so far and may replace it; the underwater test still comes after it.
    next = movestate_forced_choice(next);
    if (player_is_underwater()) {
        next = 45;
    }
    return next;
}

} // namespace

void walk_target_speed_update(void) {
    const int32_t zone = player_stick_zone_get();
    // Harmful ground ignores the zones and uses the whole stick range: half a push gives 30 + 120
    // * 0.5 = 90.
    if (player_flag_test(kHarmfulGroundFlag)) {
        player_target_speed_set(zone == 0 ? 0.0f
                                          : kHazardMin + (kHazardMax - kHazardMin) * player_stick_magnitude_get());
        return;
    }
    // Guards the table reads below; an unexpected zone leaves the target speed as it was.
    if (zone < 0 || zone >= PLAYER_STICK_ZONE_COUNT) {
        return;
    }
    if (zone == 0) {
        player_target_speed_set(0.0f);
        return;
    }
    const float bottom = kZoneBottom[zone];
    // Interpolates inside the zone: halfway through zone 3 gives 150 + 75 * 0.5 = 187.5.
    player_target_speed_set(bottom + (kZoneBottom[zone + 1] - bottom) * player_stick_zone_fraction_get());
}

void walk_creep_enter(void) {
    StartGait(kCreepGait);
}

void walk_slow_enter(void) {
    StartGait(kSlowGait);
}

void walk_enter(void) {
    StartGait(kWalkGait);
    sWalkHoldTimer = kHoldSeconds;
}

void walk_run_enter(void) {
    const MoveStateId previous = movestate_previous();
    // Coming from state 12, the run starts without a blend.
    StartGait(kRunGait, previous != 12);
    sWalkHoldTimer = kHoldSeconds;
    pitchctl_rates_set(1000.0f, 12.0f);
    rollctl_rates_set(1000.0f, 12.0f);
    if ((previous == kStand || previous == kSlowWalk) && player_horizontal_speed() < 200.0f) {
        fx_puff_side_step(0.0f, 0.0f);
    }
}

void walk_hazard_enter(void) {
    StartGait(kHazardGait);
}

void walk_update(void) {
    const MoveStateId state = movestate_current();
    UpdateDurationScale();
    // With the stick at rest, the heading target is pinned to the current heading so that an
    // unfinished turn stops there.
    if ((state == kCreep || state == kSlowWalk) && player_stick_magnitude_get() == 0.0f) {
        heading_set_target(heading_current());
    }
    if (state == kCreep) {
        // The two triggers lie half a cycle apart, one for each foot.
        transform_fx_trigger_at(0.47f, 4);
        transform_fx_trigger_at(0.97f, 3);
    } else {
        transform_fx_trigger_at(0.4f, 4);
        transform_fx_trigger_at(0.9f, 3);
    }
    if (state == kWalk || state == kRun) {
        sWalkHoldTimer = std::max(sWalkHoldTimer - frametime_delta(), 0.0f);
    }
    if (state == kRun) {
        LeanWithFloor();
    }
    // Must come before NextState, whose B test reads the target speed set here.
    walk_target_speed_update();
    movestate_set(NextState(state));
}

void walk_drone_enter(void) {
    drone_dispatch_enter();
    // Tested after the dispatch, because that call may change the animation. If the slow walk's
    // animation is playing, it gets that gait's speed map.
    if (player_anim_is(kSlowGait.anim)) {
        player_anim_duration_mode_set(PLAYER_ANIM_DURATION_HORIZONTAL);
        player_anim_speed_range_set(0.3f, 1.5f);
        player_anim_speed_map_set(kSlowGait.speeds[0], kSlowGait.speeds[1], kSlowGait.durations[0],
                                  kSlowGait.durations[1]);
    }
}

// LeanWithFloor runs in the run state alone, so without this the last lean would stay as the
// target in the next state.
void walk_run_exit(void) {
    pitchctl_set_target(0.0f);
    rollctl_set_target(0.0f);
}

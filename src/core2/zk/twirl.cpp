// "zktwirl": the roll (49), the normal form's rolling attack at 600 units per second
// that ends in a slow stop. Port listeners hear its start and may change the state
// each frame of it chooses.
#include "core2/actor/abilityprogress.h"
#include "core2/anim/animctrl.h"
#include "core2/util/heading.h"
#include "core2/zv/playerpredicates.h"
#include "core2/zk/movestates.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/facing.h"
#include "core2/zv/movestate.h"
#include "core2/zv/movestate_queries.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playersound.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"

// Runs the roll as a small phase machine driven by the animation. roll_enter starts the animation,
// speed and sound and sets sRolling; roll_update waits two updates, rolls with repeated step
// sounds, then slows down until the animation stops. Each update gathers a next state that later
// checks may replace before movestate_set receives it. roll_exit clears sRolling however the state
// ends.
#define TWIRL_SOURCE "src/core2/zk/twirl.c"

namespace {

constexpr int32_t kRollAnim = 79;
constexpr int32_t kRollAbility = 12;
constexpr int32_t kSoundTimer = 0;
constexpr float kRollSpeed = 600.0f;
constexpr float kSlowingPhase = 0.8011f;

enum RollPhase : uint8_t { kWaitA = 0, kWaitB = 1, kRolling = 2, kSlowing = 3 };

bool sRolling;
float sEntrySpeed;
uint8_t sPhase;

} // namespace

// True from roll_enter until the slowing phase begins, so it is already false during the final
// slow stop.
bool roll_active(void) {
    return sRolling;
}

void roll_enter(void) {
    player_anim_restart(kRollAnim, 0.0f, 1.0f, 0.9f, false);
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_STEER);
    player_move_yaw_set(heading_target());
    // Uses the target speed from before the roll, so it must run before the target is raised to
    // 600.
    player_velocity_set_yaw_speed(heading_target(), player_target_speed_get());
    sEntrySpeed = player_target_speed_get();
    player_target_speed_set(kRollSpeed);
    player_sound_slot_a_play(50, 1.0f, 26000);
    sRolling = true;
    // Nearly zero, so the first step sound comes as soon as the rolling phase steps the timer;
    // after that they are 0.12 s apart.
    player_timer_set(kSoundTimer, 0.01f);
    sPhase = kWaitA;
    PortEventArgs args = {};
    EventSystemCallEvent(PortEventIds::OnRollInit, &args, TWIRL_SOURCE, 40, TWIRL_SOURCE ":40");
}

void roll_update(void) {
    int32_t next = 0;
    switch (sPhase) {
        case kWaitA:
            sPhase = kWaitB;
            break;
        case kWaitB:
            sPhase = kRolling;
            break;
        case kRolling:
            if (player_timer_step(kSoundTimer)) {
                player_step_sound_play(1.0f);
                player_timer_set(kSoundTimer, 0.12f);
            }
            // Past this phase the duration grows from 0.9 to 2.5, which stretches the rest of the
            // animation while the target speed is 0.
            if (player_anim_crossed(kSlowingPhase)) {
                if (AnimController* ctl = player_anim_controller_get(); ctl != nullptr) {
                    anim_controller_duration_set(ctl, 2.5f);
                }
                player_target_speed_set(0.0f);
                sRolling = false;
                sPhase = kSlowing;
            }
            if (player_anim_stopped()) {
                next = 1;
            }
            break;
        default:
            if (player_anim_stopped()) {
                next = 1;
            }
            break;
    }
    RollUpdateArgs args = {};
    // Listeners write straight into next, but the jump, fall, water and forced choices below can
    // still replace their value.
    args.nextState = &next;
    EventSystemCallEvent(PortEventIds::OnRollUpdate, &args, TWIRL_SOURCE, 71, TWIRL_SOURCE ":71");
    if (player_button_pressed(PLAYER_BUTTON_A)) {
        next = movestate_jump_choice();
    }
    // Running off an edge early does not break the roll: airborne at phase 0.5 it goes on, past
    // 0.6 it becomes the fall.
    if (player_anim_phase_get() > 0.6f && !player_landed()) {
        next = 47;
    }
    // Water replaces the choice with 76 first, so a state forced by a player flag still wins over
    // it.
    next = movestate_forced_choice(player_is_underwater() ? 76 : next);
    movestate_set(next);
}

void roll_exit(void) {
    ability_first_use_hint(kRollAbility);
    // Needed because a jump or a forced state can end the roll before the slowing phase has
    // cleared it.
    sRolling = false;
}

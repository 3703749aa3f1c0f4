// "zkcrouch": the crouch (7). The player skids to a stop, shuffles round on the spot
// while the stick turns it, and starts the crouch moves from here.
#include "core1/math_scalar.h"
#include "core1/math_trig.h"
#include "core2/anim/animctrl.h"
#include "core2/fx/small_effects.h"
#include "core2/state/gamestate.h"
#include "core2/util/heading.h"
#include "core2/zv/playerpredicates.h"
#include "core2/level/world_actors.h"
#include "core2/zk/movestates.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/facing.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playersound.h"
#include "core2/zv/playerstate.h"

#include <cmath>

namespace {

// Each update derives a skid speed from a timer, advances a small animation machine from how far
// the heading still has to turn, and then lets the buttons choose the next state. The speed goes
// through the player's target speed, which the animation step reads back to learn that the skid is
// over, so it has to be set first. Holding Z keeps the crouch and opens its special moves; with Z
// up, the choice is between state 1, state 6 and a jump. The player timers are plain indices that
// other states use too, so they are set here before they are stepped.
constexpr int32_t kCrouchAnim = 1;
constexpr int32_t kShuffleAnim = 268;
constexpr int32_t kWaitAnim = 278;
constexpr int32_t kSkidTimer = 0;
constexpr int32_t kHoldTimer = 1;
constexpr int32_t kIdleTimer = 2;
constexpr int32_t kEggs = 13;
constexpr int32_t kShieldItem = 16;

enum CrouchStep : uint8_t { kSkidding = 0, kWaiting = 1, kFidgeting = 2, kShuffleEnding = 3, kShuffling = 4 };

float sEntrySpeed;
uint8_t sStep;

void ShuffleLoop() {
    player_anim_play_loop(kShuffleAnim, 0.5f);
    sStep = kShuffling;
}

// Also starts a new wait of 2.0, after which Animate plays the fidget again.
void ShuffleSettle() {
    player_anim_restart(kShuffleAnim, 0.5f, 0.9999f, 0.5f, true);
    player_timer_set(kIdleTimer, 2.0f);
    sStep = kWaiting;
}

void SetRange(float end, int32_t mode) {
    if (AnimController* ctl = player_anim_controller_get(); ctl != nullptr) {
        anim_controller_range_set(ctl, 0.0f, end);
        anim_controller_mode_set(ctl, mode);
    }
}

void Shuffle(float turn) {
    if (AnimController* ctl = player_anim_controller_get(); ctl != nullptr) {
        // The further there is to turn, the faster the steps: 0 to 180 degrees map to a duration
        // of 0.5 down to 0.2, so 90 degrees gives 0.35.
        anim_controller_duration_set(ctl, math_remap_clamped(turn, 0.0f, 180.0f, 0.5f, 0.2f));
    }
    transform_fx_trigger_at(0.41f, 4);
    transform_fx_trigger_at(0.91f, 3);
    const bool turning = turn != 0.0f;
    if (sStep == kShuffling) {
        if (!turning) {
            // Plays on to the next half of the cycle instead of freezing in the middle of a step:
            // stopped at phase 0.3 it ends at 0.5, at 0.7 it ends at 1.0.
            SetRange(player_anim_phase_get() <= 0.5f ? 0.5f : 1.0f, ANIM_MODE_ONCE);
            sStep = kShuffleEnding;
        }
    } else if (turning) {
        // The turn started again before the step was finished, so the full range and the looping
        // are put back.
        SetRange(1.0f, ANIM_MODE_LOOP);
        sStep = kShuffling;
    } else if (player_anim_stopped()) {
        heading_set_target(heading_current());
        ShuffleSettle();
    }
}

void Animate(float turn) {
    const bool turning = turn != 0.0f;
    switch (sStep) {
        case kSkidding:
            // An exact zero can be tested because the clamped remap in crouch_update gives 0 once
            // the skid timer is down to 0. A crouch entered at a standstill passes on its first
            // update.
            if (player_target_speed_get() == 0.0f) {
                player_timer_set(kIdleTimer, 2.0f);
                sStep = kWaiting;
            }
            break;
        case kWaiting:
            if (turning) {
                ShuffleLoop();
            } else if (player_timer_step(kIdleTimer)) {
                player_anim_play_once(kWaitAnim, 2.0f);
                sStep = kFidgeting;
            }
            break;
        case kFidgeting:
            if (turning) {
                ShuffleLoop();
            } else if (player_anim_stopped()) {
                ShuffleSettle();
            }
            break;
        default:
            Shuffle(turn);
            break;
    }
}

// The egg moves need eggs; without any the refusal track plays and the state stays.
int32_t NeedsItem(int32_t next, int32_t item, int32_t state, bool consume) {
    // The call works on the local next through its address. The callers pass consume as false for
    // eggs and true for the shield item.
    gamestate_item_require(&next, -1, state, item, consume ? 1 : 0);
    return next;
}

// The button rules; taken is set for the choices that apply at once.
MoveStateId ButtonChoice(MoveStateId next, bool* taken) {
    *taken = false;
    // With Z up the candidate passed in is dropped in favour of 1. B can turn that into 6, and A
    // beats both and returns at once.
    if (player_button_state(PLAYER_BUTTON_Z) == 0) {
        next = 1;
        if (player_button_pressed(PLAYER_BUTTON_B) && ability_has_bit4()) {
            next = 6;
        }
        if (player_button_pressed(PLAYER_BUTTON_A)) {
            *taken = true;
            return movestate_jump_choice();
        }
        return next;
    }
    // Each match from here on overwrites next, so a later one wins: the trot over the shield, the
    // back flip over the eggs. The charge returns directly and beats them all.
    if (player_button_shield()) {
        next = NeedsItem(next, kShieldItem, 26, true);
    }
    if (player_button_trot()) {
        next = 20;
    }
    if (player_button_egg_back()) {
        next = NeedsItem(next, kEggs, 10, false);
    }
    if (player_button_egg_front()) {
        next = NeedsItem(next, kEggs, 9, false);
    }
    if (player_button_back_flip()) {
        next = 18;
    }
    if (player_button_charge()) {
        *taken = true;
        return 19;
    }
    return next;
}

} // namespace

// Offers the same button rules outside the crouch's own update. The state passed in comes back
// when Z is held and nothing matches; the taken mark is dropped.
int32_t movestate_crouch_choice(int32_t state) {
    bool taken = false;
    return ButtonChoice(state, &taken);
}

void crouch_enter(void) {
    const MoveStateId previous = movestate_previous();
    // 9, 10 and 26 are the egg and shield moves that ButtonChoice starts, so a return from one of
    // them picks the animation up past its middle instead of from the beginning.
    const float start = previous == 9 || previous == 10 || previous == 26 ? 0.5357f : 0.0f;
    if (AnimController* ctl = player_anim_controller_get(); ctl != nullptr) {
        anim_controller_reset(ctl);
        anim_controller_anim_id_set(ctl, kCrouchAnim);
        anim_controller_duration_set(ctl, 0.5f);
        anim_controller_mode_set(ctl, ANIM_MODE_ONCE);
        anim_controller_start_phase_set(ctl, start);
        anim_controller_start(ctl);
    }
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED_OWN_RATES, FACING_MODE_STICK_THRESHOLD,
                     GROUND_MODE_STEER);
    heading_rates_set(350.0f, 14.0f);
    player_facing_threshold_set(8.0f);
    player_timer_set(kSkidTimer, 0.7f);
    player_timer_set(kHoldTimer, 0.2f);
    sEntrySpeed = player_horizontal_speed();
    if (sEntrySpeed > 140.0f) {
        player_breath_play();
    }
    Vec3f velocity;
    player_velocity_get(&velocity);
    float yaw = 0.0f;
    // When no yaw can be taken from the velocity, the move yaw stays as it was.
    if (vec3f_yaw_of(&velocity, &yaw)) {
        player_move_yaw_set(yaw);
    }
    sStep = kSkidding;
}

void crouch_update(void) {
    player_timer_step(kSkidTimer);
    player_timer_step(kHoldTimer);
    // The timer starts at 0.7, but just its last 0.3 lowers the speed: entered at 300, the skid
    // holds 300 until 0.3 is left, has 150 with 0.15 left, and ends at 0.
    const float speed = math_remap_clamped(player_timer_get(kSkidTimer), 0.0f, 0.3f, 0.0f, sEntrySpeed);
    player_target_speed_set(speed);
    if (speed > 220.0f) {
        fx_puff_alternate();
    }
    if (speed > 160.0f) {
        player_breath_play();
    }
    Animate(std::fabs(math_angle_diff(heading_target(), heading_current())));
    MoveStateId next = 0;
    if (player_far_above_floor()) {
        next = 47;
    } else if (player_timer5_active()) {
        next = 50;
    }
    bool taken = false;
    next = ButtonChoice(next, &taken);
    // The immediate choices go through before the hold time and the water test below can change
    // them.
    if (taken) {
        movestate_set(next);
        return;
    }
    // Letting go of Z during the first 0.2 does not end the crouch yet, so a short tap still shows
    // it. State 6 is not held back.
    if (next == 1 && player_timer_running(kHoldTimer)) {
        next = 0;
    }
    if (player_is_underwater()) {
        next = 45;
    }
    movestate_set(next);
}

// "zkturn": the skid turn (12) when the stick is reversed at speed. The player keeps
// its speed for the first part of the turn animation, slows to a stop by its end with
// puffs of dust, and faces the other way once the turn is over.
#include "core1/math_scalar.h"
#include "core1/sfxplayer.h"
#include "core2/anim/animctrl.h"
#include "core2/fx/small_effects.h"
#include "core2/util/heading.h"
#include "core2/util/pitchctl.h"
#include "core2/util/rand.h"
#include "core2/util/rollctl.h"
#include "core2/zk/movestates.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/facing.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playerinput.h"

namespace {

constexpr int32_t kTurnAnim = 14;
constexpr float kHoldPhase = 0.18f;
constexpr float kSidePuffShare = 0.88f;

float sEntrySpeed;
int32_t sPuffCounter;

// Seven-frame cycle: a puff to each side and one straight along the movement.
void Puffs() {
    const float yaw = player_move_yaw_get();
    const float speed = player_horizontal_speed();
    sPuffCounter++;
    if (sPuffCounter == 1) {
        fx_puff_side_step(yaw + 10.0f, kSidePuffShare * speed);
    } else if (sPuffCounter == 6) {
        sPuffCounter = -1;
        fx_puff_side_step(yaw - 10.0f, kSidePuffShare * speed);
    } else if (sPuffCounter == 0) {
        fx_puff_side_step(yaw, speed);
    }
}

} // namespace

void skid_turn_enter(void) {
    if (AnimController* ctl = player_anim_controller_get(); ctl != nullptr) {
        anim_controller_reset(ctl);
        anim_controller_anim_id_set(ctl, kTurnAnim);
        anim_controller_duration_set(ctl, 0.3f);
        anim_controller_blend_time_set(ctl, 0.1f);
        anim_controller_mode_set(ctl, ANIM_MODE_ONCE);
        anim_controller_start(ctl);
    }
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_HELD, GROUND_MODE_STEER);
    sEntrySpeed = player_horizontal_speed();
    sfx_play_id_pitch_volume(25, rand_range(0.95f, 1.05f), rand_int_range(30000, 32000));
    sPuffCounter = 0;
}

void skid_turn_update(void) {
    player_target_speed_set(math_remap_clamped(player_anim_phase_get(), kHoldPhase, 1.0f, sEntrySpeed, 0.0f));
    Puffs();
    MoveStateId next = 0;
    if (player_anim_stopped()) {
        next = 4;
    }
    if (player_button_state(PLAYER_BUTTON_Z) != 0) {
        next = 7;
    }
    if (player_button_pressed(PLAYER_BUTTON_B)) {
        next = 6;
    }
    if (player_button_pressed(PLAYER_BUTTON_A)) {
        next = movestate_jump_choice();
    }
    movestate_set(next);
}

void skid_turn_exit(void) {
    heading_set_current(heading_current() + 180.0f);
    pitchctl_set_target(0.0f);
    rollctl_set_target(0.0f);
}

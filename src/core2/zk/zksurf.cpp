// "zksurf": the surf bounce (82), kept alive by repeated interrupts 13, and the
// surface form's drone state (150).
#include "core2/actor/actor_motioncurve.h"
#include "core2/anim/animctrl.h"
#include "core2/util/heading.h"
#include "core2/zk/drone.h"
#include "core2/zk/statechoice.h"
#include "core2/zk/waterstates.h"
#include "core2/zv/facing.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playerparts.h"

namespace {

constexpr int32_t kSurfAnim = 105;
constexpr PlayerInterruptId kKeepSurfing = 13;

bool sRearmed;

} // namespace

void surf_enter(void) {
    player_anim_play_loop(kSurfAnim, 1.8f);
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_STEER_HEADING);
    player_target_speed_set(0.0f);
    sRearmed = true;
}

// A frame without interrupt 13 ends the surf unless A was pressed while it was armed.
void surf_update(void) {
    const bool jump = player_button_pressed(PLAYER_BUTTON_A);
    const bool armed = sRearmed;
    sRearmed = false;
    MoveStateId next = armed ? (jump ? 5 : 0) : 1;
    if (player_flag_test(6)) {
        next = 83;
    }
    movestate_set(next);
}

void surf_interrupt(void) {
    if (movestate_interrupt_id() == kKeepSurfing) {
        sRearmed = true;
        movestate_interrupt_result_set(MOVESTATE_HANDLED);
        return;
    }
    motioncurve_player_interrupt();
}

void swim_drone_enter(void) {
    swim_physics_enter();
    drone_dispatch_enter();
}

void swim_drone_exit(void) {
    drone_dispatch_exit();
    swim_exit();
}

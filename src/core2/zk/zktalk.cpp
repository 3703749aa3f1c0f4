// "zktalk": the state held while a conversation runs (60). The dialog sends interrupt 8
// every frame; a frame without it ends the talk.
#include "core1/math_trig.h"
#include "core2/actor/actor_motioncurve.h"
#include "core2/anim/animctrl.h"
#include "core2/util/heading.h"
#include "core2/zk/movestates.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/facing.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playerparts.h"

namespace {

constexpr PlayerInterruptId kTalkInterrupt = 8;

// Lasts for one update: talk_enter and interrupt 8 set it, and talk_update uses it up.
bool sRefreshed;

} // namespace

void talk_enter(void) {
    if (AnimController* ctl = player_anim_controller_get(); ctl != nullptr) {
        anim_controller_reset(ctl);
        player_idle_anim_for_form(ctl);
        anim_controller_mode_set(ctl, ANIM_MODE_LOOP);
        anim_controller_start(ctl);
    }
    Vec3f partner;
    Vec3f at;
    player_cutscene_point_get(&partner);
    player_pos_get_raw(&at);
    float yaw = 0.0f;
    // If no yaw can be worked out between the two points, the heading target stays as it was.
    if (vec3f_yaw_between(&at, &partner, &yaw)) {
        heading_set_target(yaw);
    }
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_STEER_HEADING);
    player_target_speed_set(0.0f);
    // Counts as the first refresh, so the first update does not end the talk before the next
    // interrupt 8 arrives.
    sRefreshed = true;
}

void talk_update(void) {
    // Copied and then cleared, so a refresh is good for one update. With no new interrupt 8, the
    // following update picks 1, the idle stand.
    const bool refreshed = sRefreshed;
    sRefreshed = false;
    movestate_set(refreshed ? 0 : 1);
}

void talk_interrupt(void) {
    if (movestate_interrupt_id() == kTalkInterrupt) {
        sRefreshed = true;
        movestate_interrupt_result_set(MOVESTATE_HANDLED);
        return;
    }
    motioncurve_player_interrupt();
}

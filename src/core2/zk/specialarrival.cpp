// State 51: the arrival in the special form. The player drops to the floor, bounces
// twice with camera shakes and sounds, then stands up while global flag 157 still
// holds; otherwise it stays down, sighing now and then, until a change of
// transformation takes it out. Only that interrupt is passed on.
#include "core1/sfxplayer.h"
#include "core2/anim/animctrl.h"
#include "core2/nc/camera_shake.h"
#include "core2/zv/playerpredicates.h"
#include "core2/util/rand.h"
#include "core2/zk/movestates.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/eyelids.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playerparts.h"

#include <stdint.h>

namespace {

constexpr int32_t kArrivalAnim = 641;
constexpr PlayerInterruptId kChangeTransform = 10;
constexpr int32_t kTimer = 0;

uint8_t sPhase;

void EnterPhase(uint8_t phase) {
    sPhase = phase;
    switch (phase) {
    case 1:
        camera_shake_start(0, 30.0f, 0.6f);
        sfx_play_id_pitch_volume(130, 0.8f, 22000);
        player_velocity_y_set(400.0f);
        break;
    case 2:
        camera_shake_start(0, 10.0f, 0.6f);
        player_velocity_y_set(300.0f);
        break;
    case 3:
    case 6:
        player_timer_set(kTimer, 0.01f);
        break;
    case 4:
        sfx_play_id_pitch_volume(1003, 0.7f, 24992);
        player_timer_set(kTimer, 0.25f);
        break;
    case 5:
        sfx_play_id_pitch_volume(208, 0.9f, 22000);
        if (AnimController* ctl = player_anim_controller_get(); ctl != nullptr) {
            anim_controller_duration_set(ctl, 2.2f);
        }
        break;
    default:
        break;
    }
}

// One sigh, and the wait until the next.
void Sigh(void) {
    const int32_t source = sfx_source_new(299);
    sfx_source_set_pitch_range(source, 1.0f, 1.2f, 0.0f);
    sfx_source_set_envelope(source, 0.05f, 0.05f + 0.4f * rand_unit(), 0.1f);
    sfx_source_set_volumes(source, 28000, 32000, 0);
    player_timer_set(kTimer, 0.8f + 0.7f * rand_unit());
}

} // namespace

void special_arrival_enter(void) {
    player_anim_play_once(kArrivalAnim, 40.0f);
    player_modes_set(1, 1, 3, 2);
    player_sequence_start();
    sPhase = 0;
}

void special_arrival_update(void) {
    switch (sPhase) {
    case 0:
    case 1:
    case 2:
        if (player_landed()) {
            EnterPhase(sPhase + 1);
        }
        break;
    case 3:
    case 4:
        if (player_timer_step(kTimer)) {
            EnterPhase(sPhase + 1);
        }
        break;
    case 5:
        if (player_anim_stopped()) {
            if (player_global_flag157()) {
                movestate_set(1);
                return;
            }
            EnterPhase(6);
        }
        break;
    case 6:
        if (player_timer_step(kTimer)) {
            Sigh();
        }
        break;
    default:
        break;
    }
}

void special_arrival_exit(void) {
    player_sequence_stop();
}

void special_arrival_interrupt(void) {
    if (movestate_interrupt_id() == kChangeTransform) {
        motioncurve_player_interrupt();
    }
}

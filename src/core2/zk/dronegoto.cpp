// Drone command 1, "zkdronegoto": the player walks to a point over a set time and the
// command's callback runs once on arrival. A command raised in mid-air first waits,
// with no horizontal motion, until the player lands. The command never ends itself:
// the callback or another command moves the player on.
#include "core1/math_trig.h"
#include "core1/moverequest.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/playerprobe.h"
#include "core2/util/heading.h"
#include "core2/map/warp.h"
#include "core2/zv/playerpredicates.h"
#include "core2/zk/drone.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/hazard.h"
#include "core2/zv/physics.h"
#include "core2/zv/playeranim.h"

#include <stdint.h>

namespace {

enum GotoMode : uint8_t { kOff = 0, kWaitingToLand = 1, kWalking = 2 };

constexpr float kBriskSpeed = 250.0f;
constexpr int32_t kWalkAnim = 3;
constexpr int32_t kBriskAnim = 12;

GotoMode sMode;
bool sArrived;

void StartWalking(void) {
    const FormAnim anim = drone_anim_a_get();
    player_anim_play_loop(anim.id, anim.seconds);
    Vec3f target;
    float duration = 0.0f;
    player_interrupt_target_get(&target, &duration);
    player_moveto_target_set(&target);
    player_moveto_duration_set(duration);
    player_modes_set(1, 1, 3, 12);
    groundprobe_set_hold_position(true);
    sArrived = false;
    sMode = kWalking;
}

void Walk(void) {
    Vec3f velocity;
    player_velocity_get(&velocity);
    float yaw = 0.0f;
    if (vec3f_yaw_of(&velocity, &yaw)) {
        heading_set_target(yaw);
    }
    AnimController* ctl = player_anim_controller_get();
    if (ctl != nullptr && player_horizontal_speed() >= kBriskSpeed && anim_controller_anim_id_get(ctl) == kWalkAnim) {
        anim_controller_anim_id_set(ctl, kBriskAnim);
        anim_controller_start(ctl);
    }
    if (!sArrived && player_moveto_arrived()) {
        sArrived = true;
        player_interrupt_callback_run();
    }
}

} // namespace

void drone_goto_enter(void) {
    sMode = kOff;
    warps_block_set(1);
    if (player_landed() || drone_on_ground_get() == 0) {
        StartWalking();
    } else {
        sMode = kWaitingToLand;
    }
}

void drone_goto_update(void) {
    switch (sMode) {
    case kWaitingToLand:
        player_horizontal_stop();
        if (player_landed() || player_below_water_surface()) {
            StartWalking();
        }
        break;
    case kWalking:
        Walk();
        break;
    case kOff:
        break;
    }
}

void drone_goto_exit(void) {
    if (sMode == kWalking) {
        groundprobe_set_hold_position(false);
    }
    sMode = kOff;
    warps_block_set(0);
}

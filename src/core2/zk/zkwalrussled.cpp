// The walrus form's sled: riding (125), jump (126), under a look lock (129), falling
// (130) and drone (156). Holding A keeps pushing: uphill the top speed grows by up to
// 350 while A is held and for two frames after it is let go.
#include "core1/moverequest.h"
#include "core1/sfxplayer.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/playerprobe.h"
#include "core2/fx/pooled_effects.h"
#include "core2/util/heading.h"
#include "core2/zv/playerpredicates.h"
#include "core2/level/world_actors.h"
#include "core2/zk/drone.h"
#include "core2/zk/formcommon.h"
#include "core2/zk/formstates.h"
#include "core2/zk/holdstates.h"
#include "core2/zk/movestates.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/appearance.h"
#include "core2/zv/eyelids.h"
#include "core2/zv/facing.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playermodel.h"
#include "core2/zv/playerparts.h"
#include "core2/zv/playerstate.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Each of these is also in kWalrusStates. Getting off the sled to stand therefore puts the form 4
// selector back but keeps the walrus settings.
constexpr MoveStateId kSledStates[] = { 125, 126, 128, 129, 130, 156 };
constexpr MoveStateId kRide = 125;
constexpr MoveStateId kSledJump = 126;
constexpr MoveStateId kWalrusStand = 103;
constexpr int32_t kLeaveSled = 43;
constexpr int32_t kButtonA = 8;
constexpr int32_t kLookLock = 4;
constexpr int32_t kSledAnim = 415;
constexpr int32_t kPushFrames = 3;
constexpr int32_t kRunnerNodes[] = { 5, 6 };
constexpr float kSledTop = 700.0f;
constexpr float kUphillBonus = 350.0f;
constexpr float kNearFloor = 130.0f;

uint8_t sPhase;
float sPush;
// Index into kRunnerNodes. It flips between 0 and 1, so the array must keep two entries.
uint8_t sRunner;

bool IsSledState(MoveStateId state) {
    return std::find(std::begin(kSledStates), std::end(kSledStates), state) != std::end(kSledStates);
}

void Tilt() {
    player_tilt_to_floor_full(false);
}

// Moving up a slope: the horizontal velocity's direction points into the floor.
bool MovingUphill() {
    // At very low speed the direction of movement says little, so the slope isn't tested.
    if (player_horizontal_speed() <= 30.0f) {
        return false;
    }
    Vec3f velocity;
    Vec3f normal;
    player_velocity_get(&velocity);
    groundprobe_floor_normal_get(&normal);
    const float length = std::hypot(velocity.x, velocity.z);
    // Protects the division below when the velocity has no horizontal part.
    if (length <= 0.0f) {
        return false;
    }
    // Dividing by the length leaves the direction alone, so speed doesn't matter. Moving along +x
    // onto a floor with normal.x = -0.3 gives -0.3 and counts as uphill. Heading straight up, the
    // slope must be steeper than about 11.5 degrees; a slanting climb needs a steeper one.
    return (velocity.x * normal.x + velocity.z * normal.z) / length < -0.2f;
}

void SledSpeed() {
    player_target_speed_set(walrus_sled_speed());
}

// One spray particle a frame above speed 50, from the runners in turn.
void Spray() {
    if (player_horizontal_speed() <= 50.0f) {
        return;
    }
    Vec3f at;
    player_model_node_point_get(kRunnerNodes[sRunner], &at);
    fx_spray_new(&at);
    sRunner ^= 1;
}

} // namespace

// Reads the button anew on each call. With A held the top speed is 700 + 350 = 1050 uphill, but
// stays at 700 on the flat or downhill.
float walrus_sled_top_speed(void) {
    sPush = player_button_released(kButtonA) < kPushFrames ? 1.0f : 0.0f;
    sPush = std::clamp(sPush, 0.0f, 1.0f);
    return MovingUphill() ? kSledTop + kUphillBonus * sPush : kSledTop;
}

float walrus_sled_speed(void) {
    return form_stick_speed(walrus_sled_top_speed());
}

// Called on entering each sled state, but acts only when the state before was not a sled state.
// Riding into a jump therefore keeps the settings made when the sled was first entered.
void walrus_sled_setup(void) {
    if (IsSledState(movestate_previous())) {
        return;
    }
    sPush = 0.0f;
    player_form4_selector_set(1);
    surface_grip_override_set(4, true, 0.15f);
}

// The counterpart of walrus_sled_setup, deciding by the next state instead of the previous one.
// walrus_cleanup makes its own check, so going from 125 to 103 changes just the selector, while
// leaving the form undoes both.
void walrus_sled_exit(void) {
    if (IsSledState(movestate_next())) {
        return;
    }
    walrus_cleanup();
    player_form4_selector_set(0);
}

void walrus_sled_interrupt(void) {
    // This interrupt is answered here and marked as handled; the others go on to the common
    // handler.
    if (movestate_interrupt_id() == kLeaveSled) {
        movestate_interrupt_result_set(MOVESTATE_HANDLED);
        movestate_set(kWalrusStand);
        return;
    }
    motioncurve_player_interrupt();
}

void sled_ride_enter(void) {
    player_anim_play_loop(414, 0.8f);
    player_modes_set(2, 1, 1, 2);
    player_anim_speed_map_set(30.0f, 400.0f, 0.6f, 0.44f);
    player_sequence_start();
    walrus_sled_setup();
}

void sled_ride_update(void) {
    Spray();
    Tilt();
    SledSpeed();
    MoveStateId next = 0;
    if (player_button_pressed(kButtonA)) {
        next = kSledJump;
    } else if (player_first_person_requested()) {
        next = player_interrupt_2();
    }
    // The forced choice comes last, so it can override both the jump and the first-person request.
    movestate_set(movestate_forced_choice(next));
}

void sled_ride_exit(void) {
    player_sequence_stop();
    walrus_sled_exit();
}

void sled_jump_enter(void) {
    form_anim_restart(kSledAnim, 0.0f, 0.4285f, 1.0f, ANIM_MODE_ONCE, false);
    // The controller can be null, and the jump then goes on without the shorter blend.
    if (AnimController* ctl = player_anim_controller_get(); ctl != nullptr) {
        anim_controller_blend_time_set(ctl, 0.14f);
    }
    player_modes_set(1, 1, 3, 6);
    // Uses the sled's speed at this moment, so jumping uphill with A held starts from the raised
    // top speed.
    form_jump_launch(walrus_sled_speed());
    walrus_jump_sound_next();
    walrus_sled_setup();
    sPhase = 0;
}

void sled_jump_update(void) {
    SledSpeed();
    // Letting go of A while still rising brings back the normal gravity early, so the length of
    // the press shapes the jump.
    if (player_button_released(kButtonA) && player_velocity_y_get() > 0.0f) {
        player_gravity_reset();
    }
    MoveStateId next = 0;
    // Phase 0 plays the push-off to its end, phase 1 stretches the next part over the flight until
    // the floor is within 130, and phase 2 plays the landing and then returns to the ride.
    if (sPhase == 0) {
        if (player_anim_stopped()) {
            player_anim_subrange_duration_set(0.5058f, 7.0f);
            sPhase = 1;
        }
    } else if (sPhase == 1) {
        if (player_landing_within(kNearFloor)) {
            player_anim_subrange_duration_set(1.0f, 1.0f);
            sPhase = 2;
        }
    } else if (player_anim_stopped()) {
        next = kRide;
    }
    // Lets the player jump again on touching down, without waiting for the landing animation to
    // end.
    if (player_landed() && player_button_pressed(kButtonA)) {
        next = kSledJump;
    }
    movestate_set(movestate_forced_choice(next));
}

void sled_jump_exit(void) {
    player_gravity_reset();
    walrus_sled_exit();
}

void sled_fall_enter(void) {
    form_anim_restart(kSledAnim, 0.0f, 0.5058f, 1.0f, ANIM_MODE_STOPPED, true);
    player_modes_set(1, 1, 3, 6);
    walrus_sled_setup();
    sPhase = 0;
}

void sled_fall_update(void) {
    Tilt();
    // Falling steers at the walking speed, not at the faster sled speed.
    player_target_speed_set(walrus_walk_speed());
    if (sPhase == 0 && player_landing_within(kNearFloor)) {
        player_anim_subrange_duration_set(1.0f, 1.0f);
        // The fall starts with the animation in stopped mode; it is switched to play once here so
        // that the landing part runs to its end.
        form_anim_mode_set(ANIM_MODE_ONCE);
        sPhase = 1;
    } else if (sPhase == 1 && player_landed()) {
        transform_fx_stop();
        player_target_speed_set(0.0f);
        sPhase = 2;
    }
    MoveStateId next = 0;
    // Nothing is chosen in the air, not even a forced state. On the ground A jumps, a pushed stick
    // rides off at once, and otherwise the landing animation has to finish first.
    if (player_landed()) {
        if (player_button_pressed(kButtonA)) {
            next = kSledJump;
        } else if (player_stick_zone_get() > 0 || (sPhase == 2 && player_anim_stopped())) {
            next = kRide;
        }
        next = movestate_forced_choice(next);
    }
    movestate_set(next);
}

void sled_look_enter(void) {
    player_anim_play_loop(414, 0.8f);
    player_modes_set(1, 1, 3, 2);
    player_target_speed_set(0.0f);
    // The first-person lock starts for this one kind; other kinds just turn the player towards the
    // lock point.
    if (player_lock_top_kind() == kLookLock) {
        firstperson_lock_enter();
    }
    walrus_sled_setup();
    player_face_lock_point();
}

void sled_look_update(void) {
    player_face_lock_point();
    Tilt();
    firstperson_lock_update();
    // The state lasts as long as a lock of some kind is on top, then goes back to the ride.
    movestate_set(player_lock_top_kind() == 0 ? kRide : 0);
}

void sled_look_exit(void) {
    firstperson_lock_leave();
    walrus_sled_exit();
}

void sled_drone_enter(void) {
    // Comes before the dispatch, so the sled's settings are already in place when the drone's own
    // set-up runs.
    walrus_sled_setup();
    drone_dispatch_enter();
}

void sled_drone_exit(void) {
    drone_dispatch_exit();
    walrus_sled_exit();
}

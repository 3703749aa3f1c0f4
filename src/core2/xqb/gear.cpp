// The gear wheels and their button: the gears turn at full speed until the button is
// pressed (here, or by a team mate: co-op puzzle 14), then slow down and speed up by
// turns, each over its own period, clicking at every quarter turn.
#include "core2/xqb/bay.h"
#include "core2/xqb/bay_internal.h"

#include "core1/math_scalar.h"
#include "core1/math_trig.h"

#include "core1/sfxplayer.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/creaturekit.h"
#include "core2/map/mapspecificflags.h"
#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"
#include "port/Network/KelstoGame.h"

#include <cmath>
#include <initializer_list>

using namespace bay;

namespace {

// Runs gears and button apart from each other, joined by one map flag. A press raises the flag a
// second later; a gear at full speed that sees it starts to alternate between slowing and speeding
// up, and does not go back to steady running. While the flag stands, the button's update adds the
// step bit to the co-op puzzle; a bit found there while the button is still up lowers it and
// raises the flag at once, without the camera scene.
enum GearState {
    kNew = 0,
    kFull = 1,
    kSlowing = 2,
    kSpeedingUp = 3,
};

struct Gear {
    int32_t actorId;
    Vec3f position;
    Vec3f slow;
    Vec3f full;
    // In each row the rate equals full minus slow, so a change of speed takes one second and the
    // rest of the period is spent at the target. The first gear goes from 360 to 90 at 270 per
    // second, then holds 90 for 3 of its 4 seconds.
    Vec3f changeRate;
    float period;
};
constexpr Gear kGears[] = {
    { 443, { 0.0f, 641.45f, -1400.0f }, { 0.0f, 0.0f, 90.0f }, { 0.0f, 0.0f, 360.0f }, { 0.0f, 0.0f, 270.0f }, 4.0f },
    { 444, { -800.0f, 641.45f, -2400.0f }, { 95.0f, 0.0f, 0.0f }, { 380.0f, 0.0f, 0.0f }, { 285.0f, 0.0f, 0.0f },
      4.25f },
    { 445, { 800.0f, 641.45f, -2400.0f }, { 100.0f, 0.0f, 0.0f }, { 400.0f, 0.0f, 0.0f }, { 300.0f, 0.0f, 0.0f },
      4.5f },
};

// Gear local words: acceleration (3), table index, speeds (3), targets (3), period timer.
constexpr int32_t kAcceleration = 0;
constexpr int32_t kIndex = 3;
constexpr int32_t kSpeeds = 4;
constexpr int32_t kTargets = 7;
constexpr int32_t kTimer = 10;

// The map flag of the pressed button, and its co-op puzzle and step bit.
constexpr int32_t kPressedFlag = 0;
constexpr int32_t kPuzzle = 14;
constexpr int32_t kPressedBit = 1;

constexpr uint32_t kClick = creature::Packed(2, 22976 / 32, 409);
constexpr float kQuarter = 90.0f;

const Gear& GearOf(const ActorRecord* actor) {
    return kGears[LocalInt(actor, kIndex)];
}

// kFull sets the speeds outright, while the other two states set just the target and the rate,
// leaving Turn to move the speed from wherever it is. The gear's table index must be stored before
// the first call.
void Enter(ActorRecord* actor, int32_t state) {
    const Gear& gear = GearOf(actor);
    actor_state_set(actor, state);
    switch (state) {
        case kFull:
            LocalVecSet(actor, kSpeeds, gear.full);
            LocalVecSet(actor, kTargets, gear.full);
            LocalVecSet(actor, kAcceleration, { 0.0f, 0.0f, 0.0f });
            break;
        case kSlowing:
            LocalVecSet(actor, kAcceleration, gear.changeRate);
            LocalVecSet(actor, kTargets, gear.slow);
            LocalFloatSet(actor, kTimer, gear.period);
            break;
        case kSpeedingUp:
            LocalVecSet(actor, kAcceleration, gear.changeRate);
            LocalVecSet(actor, kTargets, gear.full);
            LocalFloatSet(actor, kTimer, gear.period);
            break;
        default:
            break;
    }
}

void Turn(ActorRecord* actor, float dt) {
    float* angles[3] = { &actor->pitch, &actor->yaw, &actor->roll };
    for (int32_t axis = 0; axis < 3; axis++) {
        const float speed = LocalFloat(actor, kSpeeds + axis);
        const float before = *angles[axis];
        const float after = before + dt * speed;
        // A click falls where the angle enters another quarter: from 85 to 97 the floor goes from
        // 0 to 1. The angle is compared before wrapping, so 355 to 367 counts as 3 to 4. Several
        // quarters passed in one frame give one click.
        if (std::floor(after / kQuarter) != std::floor(before / kQuarter)) {
            sfx_play_packed_at(kClick, &actor->position, 50u | (1000u << 16));
        }
        *angles[axis] = math_angle_wrap_360(after);
        const float step = dt * LocalFloat(actor, kAcceleration + axis);
        LocalFloatSet(actor, kSpeeds + axis, Approach(speed, LocalFloat(actor, kTargets + axis), step));
    }
}

void ButtonDone() {
    flags_map_set(kPressedFlag, 1);
}

// Sinks the button by 35 on each call, so callers first check that it is still in state 1.
void Lower(ActorRecord* button) {
    actor_state_set(button, 2);
    button->position.y -= 35.0f;
}

} // namespace

void overlay8_gear_update(ActorRecord* actor) {
    if (!actor_once_flag_take(actor)) {
        int32_t index = -1;
        for (size_t i = 0; i < sizeof(kGears) / sizeof(kGears[0]); i++) {
            if (kGears[i].actorId == actor_id_of(actor)) {
                index = static_cast<int32_t>(i);
            }
        }
        // An actor that is not in the table is left without an index or a state change.
        if (index < 0) {
            return;
        }
        KeepDrawing(actor);
        LocalIntSet(actor, kIndex, index);
        if (actor_state_get(actor) == kNew) {
            actor->position = kGears[index].position;
            actor->pitch = actor->yaw = actor->roll = 0.0f;
            for (int32_t word : { kAcceleration, kSpeeds, kTargets }) {
                LocalVecSet(actor, word, { 0.0f, 0.0f, 0.0f });
            }
            LocalFloatSet(actor, kTimer, 0.0f);
            Enter(actor, kFull);
        }
    }
    const float dt = frametime_delta();
    const int32_t state = actor_state_get(actor);
    float timer = LocalFloat(actor, kTimer);
    const bool expired = timer_countdown_step(&timer, dt);
    LocalFloatSet(actor, kTimer, timer);
    // At full speed the timer is at zero and its result is ignored; a period starts to count once
    // the button has set the gears going.
    if (expired && (state == kSlowing || state == kSpeedingUp)) {
        Enter(actor, state == kSlowing ? kSpeedingUp : kSlowing);
    }
    if (state >= kFull && state <= kSpeedingUp) {
        Turn(actor, dt);
    }
    // The state is read again because the period check above may have changed it. This comes after
    // the turn, so the first slowed step falls in the next update.
    if (actor_state_get(actor) == kFull && flags_map_get(kPressedFlag)) {
        Enter(actor, kSlowing);
    }
}

void overlay8_button_press(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* button = marker_get_actor(marker);
    if (button == nullptr || actor_state_get(button) != 1) {
        return;
    }
    // Lowering sets state 2 at once, which shuts out a second press and keeps the update from
    // lowering the button again when its own puzzle bit comes back.
    Lower(button);
    sfx_play_id(144);
    delay_player_control(1.0f, PLAYER_CONTROL_LOCK_2);
    delay_static_camera(1.0f, 0);
    // Falls at the same moment as the camera change, so the gears begin to slow in view; control
    // returns at 5 seconds.
    delay_call(1.0f, ButtonDone);
    delay_camera_reset(5.0f);
    delay_player_control(5.0f, PLAYER_CONTROL_POP_LOCK);
}

void overlay8_button_update(ActorRecord* actor) {
    if (!actor_once_flag_take(actor)) {
        KeepDrawing(actor);
        // The flag starts clear on each set-up, but the puzzle bit is not touched: if it is
        // already there, the check at the end of this same update lowers the button and raises the
        // flag again.
        flags_map_set(kPressedFlag, 0);
        marker_collision_callbacks_set(actor->marker, nullptr, overlay8_button_press, nullptr);
        if (actor_state_get(actor) == 0) {
            actor->position = { -3209.95f, 1164.5f, -2649.95f };
            actor->yaw = 270.0f;
            actor_state_set(actor, 1);
        }
    }
    if (flags_map_get(kPressedFlag)) {
        PuzzleStep_AddBits(kPuzzle, kPressedBit);
    }
    if (actor_state_get(actor) == 1 && (PuzzleStep_GetBits(kPuzzle) & kPressedBit) != 0) {
        Lower(actor);
        flags_map_set(kPressedFlag, 1);
    }
}

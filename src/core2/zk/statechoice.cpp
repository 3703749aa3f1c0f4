// The choices many movement states share: the form index with its per-form tables,
// the idle and falling state of each transformation, the jump the buttons ask for and
// the states the player flags force.
#include "core2/zk/statechoice.h"

#include "core1/math_trig.h"
#include "core1/moverequest.h"
#include "core2/anim/animctrl.h"
#include "core2/nc/camera_dynamic.h"
#include "core2/util/pitchctl.h"
#include "core2/util/rollctl.h"
#include "core2/zv/playerpredicates.h"
#include "core2/state/timerslot.h"
#include "core2/zv/movestate.h"
#include "core2/zv/movestate_queries.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playerparts.h"
#include "core2/zv/playerquery.h"
#include "port/Enhancements/Events/PortEnhancements.h"

namespace {

// Turns the player's transformation, current state, flags, timers, water and buttons into state
// ids and animations. movestate_form_index reduces the situation to one row number, and the small
// getters read that row from kForms or kFrozen. The idle and fall choices switch on the
// transformation directly instead. Player flag 15 ties three choices together:
// movestate_fall_choice sets it, movestate_action_choice stands aside while it is set, and
// movestate_forced_choice clears it.
enum Transform : int32_t { kNormal = 1, kAnt = 2, kPumpkin = 3, kWalrus = 4, kCroc = 5, kBee = 6 };

// Both tables are indexed by movestate_form_index, which returns 0 to 13, so its numbers, this
// count and the row order must change together. A missing row would still compile and read as
// zeros.
constexpr int32_t kFormCount = 14;

// One row of the per-form tables: the idle state, the on-ground byte, table A's drone
// state and the animations of A, P, Q and R.
struct FormRow {
    int16_t idleState;
    uint8_t onGround;
    int16_t droneState;
    FormAnim a, p, q, r;
};

// Row order: 0 ant, 1 pumpkin, 2 croc, 3 walrus, 4 and 5 water, 6 the fallback out of water, 7
// flying, 8 trot, 9 timer slot 2, 10 walrus in a sled state, 11 bee, 12 climbing, 13 Shimmerguard.
// A trotting player, for example, reads row 8: idle state 21, drone state 154.
constexpr FormRow kForms[kFormCount] = {
    { 53, 1, 146, { 95, 0.4f }, { 94, 1.2f }, { 94, 1.2f }, { 94, 1.2f } },
    { 72, 1, 147, { 160, 0.4f }, { 160, 0.8f }, { 160, 0.8f }, { 160, 0.8f } },
    { 94, 1, 148, { 224, 0.6f }, { 225, 1.0f }, { 225, 1.0f }, { 225, 1.0f } },
    { 103, 1, 149, { 288, 0.7f }, { 287, 4.0f }, { 287, 4.0f }, { 287, 4.0f } },
    { 45, 0, 150, { 57, 0.8f }, { 87, 1.2f }, { 87, 1.2f }, { 87, 1.2f } },
    { 43, 0, 151, { 113, 0.75f }, { 112, 2.0f }, { 112, 2.0f }, { 112, 2.0f } },
    { 1, 1, 152, { 3, 0.43f }, { 411, 4.5f }, { 411, 4.5f }, { 111, 5.5f } },
    { 36, 0, 153, { 56, 0.62f }, { 56, 0.62f }, { 56, 0.62f }, { 56, 0.62f } },
    { 21, 1, 154, { 21, 0.53f }, { 38, 1.2f }, { 38, 1.2f }, { 38, 1.2f } },
    { 38, 1, 155, { 66, 0.8f }, { 65, 1.0f }, { 65, 1.0f }, { 65, 1.0f } },
    { 125, 1, 156, { 414, 0.8f }, { 414, 0.8f }, { 414, 0.8f }, { 414, 0.8f } },
    { 133, 1, 157, { 476, 0.38f }, { 478, 3.0f }, { 478, 3.0f }, { 478, 3.0f } },
    { 79, 0, 152, { 3, 0.43f }, { 178, 2.64f }, { 178, 2.64f }, { 178, 2.64f } },
    { 27, 1, 164, { 17, 0.53f }, { 35, 1.0f }, { 35, 1.0f }, { 35, 1.0f } },
};

// The frozen states of tables B, C and D, with their animations (rows 3 and 6 only).
struct FrozenRow {
    int16_t b, c, d;
    FormAnim animB, animC, animD;
};

constexpr FormAnim kNone = { 0, 0.0f };
// Rows follow the order of kForms. Only rows 3 and 6 tell B, C and D apart (115, 116, 117); the
// others repeat one state, so there the three getters agree.
constexpr FrozenRow kFrozen[kFormCount] = {
    { 142, 142, 142, kNone, kNone, kNone },
    { 143, 143, 143, kNone, kNone, kNone },
    { 141, 141, 141, kNone, kNone, kNone },
    { 115, 116, 117, { 287, 4.0f }, { 287, 4.0f }, { 287, 4.0f } },
    { 119, 119, 119, kNone, kNone, kNone },
    { 120, 120, 120, kNone, kNone, kNone },
    { 115, 116, 117, { 330, 11.4f }, { 111, 5.5f }, { 330, 11.4f } },
    { 118, 118, 118, kNone, kNone, kNone },
    { 121, 121, 121, kNone, kNone, kNone },
    { 98, 98, 98, kNone, kNone, kNone },
    { 129, 129, 129, kNone, kNone, kNone },
    { 107, 107, 107, kNone, kNone, kNone },
    { 158, 158, 158, kNone, kNone, kNone },
    { 165, 165, 165, kNone, kNone, kNone },
};

// Separates the walrus's sled states from its ordinary ones: they give it form row 10 instead of 3
// and fall state 130 instead of 106.
bool IsSledState(int32_t state) {
    switch (state) {
        case 125:
        case 126:
        case 128:
        case 129:
        case 130:
        case 156:
            return true;
        default:
            return false;
    }
}

// "VanillaBehavior" 16: the ground attack may start while sliding.
constexpr int32_t kBehaviourGroundAttackWhileSliding = 16;
constexpr float kDeepBelowSurface = 80.0f;

} // namespace

// The first match wins, so the order of the tests is part of the result. The five transformations
// return before the situation tests, which means that a bee gets row 11 even in a flying state.
int32_t movestate_form_index(void) {
    const int32_t state = movestate_current();
    switch (player_transform_get()) {
        case kAnt:
            return 0;
        case kPumpkin:
            return 1;
        case kCroc:
            return 2;
        case kWalrus:
            return IsSledState(state) ? 10 : 3;
        case kBee:
            return 11;
        default:
            break;
    }
    if (movestate_is_climb(state)) {
        return 12;
    }
    if (movestate_is_flying(state)) {
        return 7;
    }
    if (movestate_is_trot(state)) {
        return 8;
    }
    // Tested before flag 24, the Shimmerguard and water, so while slot 2 runs the row is 9 even
    // under water, unless a climb, flying or trot state matched above.
    if (timer_slot_running(2) != 0) {
        return 9;
    }
    if (player_flag_test(24)) {
        return 5;
    }
    if (player_movement_class() == MOVEMENT_CLASS_SHIMMERGUARD) {
        return 13;
    }
    if (!player_is_underwater()) {
        return 6;
    }
    return player_water_mode() == 2 ? 5 : 4;
}

// Like the getters below, works out the form index afresh on each call. Two results belong to the
// same row only if the state, flags and timers did not change between the calls.
int32_t drone_state_for_form(void) {
    return kForms[movestate_form_index()].droneState;
}
int32_t movestate_by_form_a(void) {
    return drone_state_for_form();
}
int32_t movestate_by_form_b(void) {
    return kFrozen[movestate_form_index()].b;
}
int32_t movestate_by_form_c(void) {
    return kFrozen[movestate_form_index()].c;
}
int32_t movestate_by_form_d(void) {
    return kFrozen[movestate_form_index()].d;
}
FormAnim drone_anim_a_get(void) {
    return kForms[movestate_form_index()].a;
}
FormAnim drone_anim_p_get(void) {
    return kForms[movestate_form_index()].p;
}
FormAnim drone_anim_q_get(void) {
    return kForms[movestate_form_index()].q;
}
FormAnim drone_anim_r_get(void) {
    return kForms[movestate_form_index()].r;
}
FormAnim frozen_anim_b_get(void) {
    return kFrozen[movestate_form_index()].animB;
}
FormAnim frozen_anim_c_get(void) {
    return kFrozen[movestate_form_index()].animC;
}
FormAnim frozen_anim_d_get(void) {
    return kFrozen[movestate_form_index()].animD;
}
int32_t drone_idle_state_get(void) {
    return kForms[movestate_form_index()].idleState;
}
// 0 for the water rows 4 and 5, flying row 7 and climbing row 12; 1 for the rest.
int32_t drone_on_ground_get(void) {
    return kForms[movestate_form_index()].onGround;
}

// Looks at flags and timers rather than the current state, so it can name an idle state while the
// player is still in an unrelated one. Flags 22 and 24 come before the timers, and the timers
// before the water test.
int32_t movestate_idle_for_transform(void) {
    switch (player_transform_get()) {
        case kAnt:
            return 53;
        case kPumpkin:
            return 72;
        case kWalrus:
            return 103;
        case kCroc:
            return 94;
        case kBee:
            return 133;
        default:
            break;
    }
    if (player_flag_test(22)) {
        return 36;
    }
    if (player_flag_test(24)) {
        return 43;
    }
    if (timer_slot_running(3) != 0) {
        return 21;
    }
    if (timer_slot_running(2) != 0) {
        return 38;
    }
    if (!player_is_underwater()) {
        return player_saved_flag_get() != 0 ? 21 : 1;
    }
    // Within 80 below the surface the player treads water, deeper it glides. With the surface at
    // 1000, a height of 950 gives 45, while 920 gives 43 because the comparison is strict.
    return player_pos_y() > player_water_height_or_y() - kDeepBelowSurface ? 45 : 43;
}

// Unlike movestate_fall_choice, ignores the current state: a walrus on the sled still gets 106 and
// a trotting player 47.
int32_t movestate_fall_for_transform(void) {
    switch (player_transform_get()) {
        case kAnt:
            return 56;
        case kPumpkin:
            return 75;
        case kWalrus:
            return 106;
        case kCroc:
            return 97;
        case kBee:
            return 136;
        default:
            return 47;
    }
}

int32_t movestate_fall_choice(void) {
    if (player_flag_test(15)) {
        return 0;
    }
    // Set before the choice is made, so it stays set even when the result is 0. Further calls then
    // return 0 until movestate_forced_choice clears the flag.
    player_flag_set(15);
    const int32_t state = movestate_current();
    int32_t choice = 0;
    switch (player_transform_get()) {
        case kAnt:
            choice = 56;
            break;
        case kPumpkin:
            choice = 75;
            break;
        case kWalrus:
            choice = IsSledState(state) ? 130 : 106;
            break;
        case kCroc:
            choice = 97;
            break;
        case kBee:
            choice = 136;
            break;
        default:
            choice = movestate_is_trot(state) ? 113 : 47;
            break;
    }
    // Answering 0 for the state already running avoids entering it again: a trotting player in 113
    // gets 0, in 22 it gets 113.
    return choice == state ? 0 : choice;
}

int32_t movestate_jump_choice(void) {
    if (player_button_state(PLAYER_BUTTON_Z) != 0 && ability_can_back_flip()) {
        return 18;
    }
    // Flag 2 is tested first and so cancels flag 1: with both set the answer is the plain jump 5,
    // not 35.
    if (player_flag_test(2)) {
        return 5;
    }
    if (player_flag_test(1)) {
        return 35;
    }
    return 5;
}

// Independent tests rather than an else chain, so each one that matches overwrites the result so
// far. With flags 14 and 7 both set, state becomes 37 and then 68. When no flag matches, the
// caller's state comes back unchanged.
int32_t movestate_forced_choice(int32_t state) {
    if (player_flag_test(25)) {
        state = player_interrupt_4();
    }
    if (player_flag_test(26)) {
        state = player_transform_get() == kBee ? 70 : 52;
    }
    if (player_flag_test(14)) {
        state = 37;
    }
    if (player_flag_test(16)) {
        state = 20;
    }
    if (player_flag_test(6)) {
        state = 83;
    }
    if (player_flag_test(7)) {
        state = 68;
    }
    if (player_flag_test(20)) {
        state = player_transform_get() == kWalrus ? 128 : 83;
    }
    // Ends the hold that movestate_fall_choice put on new choices. This happens on every call,
    // whether or not a flag forced a state.
    player_flag_clear(15);
    return state;
}

// Later tests overwrite earlier ones. With Z held and A and B pressed in the same frame, the
// result can go from 18 to 6 to 19 if the abilities allow them. A first-person request replaces
// that, and an active timer 5 replaces everything with 50.
int32_t movestate_action_choice(int32_t state) {
    if (player_flag_test(15)) {
        return state;
    }
    if (player_button_pressed(PLAYER_BUTTON_A)) {
        state = movestate_jump_choice();
    }
    if (player_button_pressed(PLAYER_BUTTON_B) && ability_has_bit4() &&
        (PortEnhancements_VanillaBehavior(kBehaviourGroundAttackWhileSliding, 1) || !player_timer5_active())) {
        state = 6;
    }
    if (player_button_state(PLAYER_BUTTON_Z) != 0 && player_button_pressed(PLAYER_BUTTON_B) && ability_can_charge()) {
        state = 19;
    }
    if (player_first_person_requested()) {
        state = player_interrupt_2();
    }
    if (player_timer5_active()) {
        state = 50;
    }
    return state;
}

float player_yaw_to_camera(void) {
    Vec3f player;
    Vec3f camera;
    player_pos_get_raw(&player);
    camera_position_get(&camera);
    float yaw = 0.0f;
    vec3f_yaw_between(&player, &camera, &yaw);
    return yaw;
}

// Each target must be set before its snap, since the snap jumps to whatever target is then in
// force.
void player_tilt_snap_level(void) {
    pitchctl_set_target(0.0f);
    pitchctl_snap_to_target();
    rollctl_set_target(0.0f);
    rollctl_snap_to_target();
}

// Sets only the id and the duration; range, mode and starting are left to the caller, which must
// pass a valid controller. The choice goes by transformation, not by form row, so climbing or
// trotting makes no difference here.
void player_idle_anim_for_form(AnimController* controller) {
    FormAnim idle;
    switch (player_transform_get()) {
        case kAnt:
            idle = { 94, 2.0f };
            break;
        case kPumpkin:
            idle = { 160, 0.8f };
            break;
        case kWalrus:
            idle = { 287, 1.0f };
            break;
        case kCroc:
            idle = { 225, 1.0f };
            break;
        case kBee:
            idle = { 476, 0.38f };
            break;
        default:
            idle = player_is_underwater() ? FormAnim { 87, 1.2f } : FormAnim { 111, 5.5f };
            break;
    }
    anim_controller_anim_id_set(controller, idle.id);
    anim_controller_duration_set(controller, idle.seconds);
}

bool movestate_is_climb(int32_t state) {
    return state == 79 || state == 80 || state == 158;
}

// "zkcarry" and "zkthrow": the normal form carrying an actor above its head, standing
// (58) or walking (59), and the throw (91). The carried actor is the carry record's;
// these states keep it carried each frame and decide when it flies.
#include "core1/carry.h"
#include "core1/math_trig.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_motioncurve.h"
#include "core2/actor/actor_record.h"
#include "core2/util/heading.h"
#include "core2/util/pitchctl.h"
#include "core2/util/rollctl.h"
#include "core2/state/timerslot.h"
#include "core2/level/world_actors.h"
#include "core2/zk/holdstates.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/facing.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/marker.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playerparts.h"
#include "core2/zv/playerquery.h"

namespace {

// Takes an actor from pick-up to throw. The pick-up interrupt puts the pending marker into the
// carry record, and stand and walk then swap with the stick and fall back to state 1 once that
// record is empty. A drop request leads to the throw, which marks the actor as flying part-way
// through its animation. The throw's exit starts a timer that carry_interrupt checks before it
// accepts the next drop.
constexpr MoveStateId kCarryStand = 58;
constexpr MoveStateId kCarryWalk = 59;
constexpr MoveStateId kTalk = 60;
constexpr MoveStateId kThrow = 91;
constexpr PlayerInterruptId kPickUp = 7;
constexpr PlayerInterruptId kTalkRequest = 8;
constexpr PlayerInterruptId kCarryAgain = 18;
constexpr PlayerInterruptId kDrop = 22;
// The bit of the carried actor's flag word that starts its flight.
constexpr uint32_t kThrownFlag = 0x400u;
constexpr int32_t kDropGuardSlot = 1;

// True from the moment the carried actor is sent off until the throw ends. It stops the renewal in
// throw_update and makes throw_interrupt refuse a new pick-up.
bool sThrown;

bool Carrying() {
    return carry_actor_get() != nullptr;
}

void Answer(int32_t result, MoveStateId next) {
    movestate_interrupt_result_set(result);
    movestate_set(next);
}

} // namespace

bool movestate_is_carry(int32_t state) {
    return state == kCarryStand || state == kCarryWalk;
}

void carry_stand_enter(void) {
    player_anim_play_loop(114, 1.2f);
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_STICK, GROUND_MODE_STEER_HEADING);
    player_target_speed_set(0.0f);
    pitchctl_rates_set(1000.0f, 12.0f);
    rollctl_rates_set(1000.0f, 12.0f);
}

void carry_stand_update(void) {
    MoveStateId next = player_stick_zone_get() == 0 ? 0 : kCarryWalk;
    // Tested after the stick, so an empty carry record wins over starting to walk.
    if (!Carrying()) {
        next = 1;
    }
    movestate_set(next);
}

void carry_walk_enter(void) {
    player_anim_play_loop(115, 0.8f);
    player_modes_set(PLAYER_ANIM_DURATION_HORIZONTAL, HEADING_MODE_EASED, FACING_MODE_STICK, GROUND_MODE_STEER_HEADING);
    player_anim_speed_map_set(30.0f, 300.0f, 0.84f, 0.4f);
}

void carry_walk_update(void) {
    transform_fx_trigger_at(0.4f, 4);
    transform_fx_trigger_at(0.9f, 3);
    const int32_t zone = player_stick_zone_get();
    // Half the zone fraction gives 30 + 270 * 0.5 = 165. The range of 30 to 300 is the one given
    // to the speed map on entry, so the two should change together.
    player_target_speed_set(zone != 0 ? 30.0f + 270.0f * player_stick_zone_fraction_get() : 0.0f);
    MoveStateId next = 0;
    if (!Carrying()) {
        next = 1;
    } else if (zone == 0 && player_speed_at_most(1.0f)) {
        next = kCarryStand;
    }
    movestate_set(next);
}

void carry_exit(void) {
    // Going between standing and walking keeps the stick thresholds; any other next state resets
    // them.
    if (!movestate_is_carry(movestate_next())) {
        player_stick_thresholds_reset();
    }
    player_anim_duration_mode_set(PLAYER_ANIM_DURATION_FIXED);
}

void carry_interrupt(void) {
    switch (movestate_interrupt_id()) {
        case kPickUp:
            // Nothing is taken up when no actor is pending.
            if (ActorMarker* pending = player_pending_carry_marker_get(); pending != nullptr) {
                carry_actor_set(pending);
            }
            return;
        case kTalkRequest:
            Answer(MOVESTATE_HANDLED, kTalk);
            return;
        case kCarryAgain:
            player_item_pickup(player_carried_kind_get());
            return;
        case kDrop:
            // throw_exit sets this slot to 0.28 seconds, so a drop asked for 0.2 seconds after a
            // throw is refused.
            if (timer_slot_remaining(kDropGuardSlot) == 0.0f) {
                Answer(MOVESTATE_HANDLED, kThrow);
            } else {
                movestate_interrupt_result_set(MOVESTATE_REFUSED);
            }
            return;
        default:
            // Any other interrupt empties the record before it is passed on, so the next stand or
            // walk update finds nothing carried and chooses state 1.
            carry_clear();
            motioncurve_player_interrupt();
            return;
    }
}

void throw_enter(void) {
    player_anim_play_once(283, 1.0f);
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_STEER);
    player_target_speed_set(0.0f);
    player_velocity_set(nullptr);
    sThrown = false;
}

void throw_update(void) {
    ActorMarker* carried = carry_actor_get();
    // Renews the carry each frame until the release; from then on the record is left alone.
    if (!sThrown && carried != nullptr) {
        carry_actor_set(carried);
    }
    Vec3f at;
    Vec3f target;
    player_pos_get(&at);
    player_pos_alt_get(&target);
    // Worked out anew each frame, so the player keeps turning towards the second position during
    // the throw.
    heading_set_target(vec3f_yaw_to(&at, &target));
    if (player_anim_crossed(0.35f) && carried != nullptr) {
        // Set even when the marker yields no actor, so the renewal ends at this point either way.
        sThrown = true;
        if (ActorRecord* actor = marker_get_actor(carried); actor != nullptr) {
            // The bit is added to the word and the others stay: 0x3 becomes 0x403.
            actor_flag_word_set(actor, actor_flag_word_get(actor) | kThrownFlag);
        }
    }
    movestate_set(player_anim_stopped() ? 1 : 0);
}

void throw_exit(void) {
    sThrown = false;
    // Only a throw that ends in state 1 starts the two timers; one broken off into another state
    // leaves them as they were.
    if (movestate_next() == 1) {
        timer_slot_start(0, 0.14f);
        timer_slot_start(kDropGuardSlot, 0.28f);
    }
}

void throw_interrupt(void) {
    if (movestate_interrupt_id() == kCarryAgain) {
        // Before the release the pick-up is simply repeated with the carried kind.
        if (sThrown) {
            movestate_interrupt_result_set(MOVESTATE_REFUSED);
        } else {
            player_item_pickup(player_carried_kind_get());
        }
        return;
    }
    motioncurve_player_interrupt();
}

// "zkrest": the player waiting while the game holds it still: the rest states 115, 116
// (with the first-person lock) and 117, which sit down in the normal form while a lock
// lasts and stand up when it is gone, and state 124, held by an actor until it lets go
// with interrupt 40.
#include "core1/math_trig.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_motioncurve.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/playerprobe.h"
#include "core2/util/heading.h"
#include "core2/map/gsworld.h"
#include "core2/util/pitchctl.h"
#include "core2/zv/playerpredicates.h"
#include "core2/util/rollctl.h"
#include "core2/zk/holdstates.h"
#include "core2/zk/movestates.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/appearance.h"
#include "core2/zv/facing.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playerparts.h"
#include "core2/zv/playerstate.h"

namespace {

// A rest state picks its animation from the current state's row, and the seated one gets a
// transition on either side. Sitting down plays kSitAnim forward, the seated loop follows, and
// when the lock is gone the same animation runs backward before the state may end. The animation
// now playing and its direction are the only record of that progress. State 124 works apart from
// this: it ends when sHolder becomes null, which the release interrupt brings about.
constexpr int32_t kSeatedAnim = 330;
constexpr int32_t kSitAnim = 359;
constexpr int32_t kHeldAnim = 552;
constexpr float kSeatedSeconds = 11.4f;
constexpr MoveStateId kRestLocked = 116;
constexpr PlayerInterruptId kRelease = 40;
// The bit of the holder's flag word that says it holds the player.
constexpr uint32_t kHoldingFlag = 0x800u;

// Null means that nobody holds the player. The marker is kept and not the actor, so the actor is
// looked up afresh at each use and may be found missing.
ActorMarker* sHolder;

bool Locked() {
    return player_lock_top_kind() != 0;
}

FormAnim RowOf(MoveStateId state) {
    switch (state) {
        case kRestLocked:
            return frozen_anim_c_get();
        case 117:
            return frozen_anim_d_get();
        default:
            return frozen_anim_b_get();
    }
}

// Not done while seated, sitting down or standing up, nor while a lock lasts.
bool movestate_rest_done() {
    player_face_lock_point();
    AnimController* ctl = player_anim_controller_get();
    if (player_anim_is(kSeatedAnim)) {
        // Without a controller the stand-up cannot be started, and the player stays seated until
        // one is available.
        if (!Locked() && ctl != nullptr) {
            // Standing up: the sit-down backward from its end.
            anim_controller_reset(ctl);
            anim_controller_anim_id_set(ctl, kSitAnim);
            anim_controller_direction_set(ctl, 0);
            anim_controller_duration_set(ctl, 0.5f);
            anim_controller_mode_set(ctl, ANIM_MODE_ONCE);
            anim_controller_start(ctl);
        }
        return false;
    }
    if (player_anim_is(kSitAnim) && ctl != nullptr) {
        if (!player_anim_stopped()) {
            return false;
        }
        // A finished kSitAnim is ambiguous, and the direction tells the cases apart. Forward means
        // the player has just sat down and the loop starts; backward means it has stood up and may
        // leave.
        if (anim_controller_direction_get(ctl) != 0) {
            player_anim_play_loop(kSeatedAnim, kSeatedSeconds);
            return false;
        }
    }
    // A lock that came back during the stand-up still holds the player here, now standing.
    return !Locked();
}

// An unfinished rest under water moves to state 119; otherwise 0 keeps the current one.
MoveStateId RestChoice() {
    if (movestate_rest_done()) {
        return movestate_idle_for_transform();
    }
    return player_is_underwater() ? 119 : 0;
}

// May be called more than once: the first call clears sHolder and later ones return at once. The
// interrupt and held_exit both depend on this.
void Release() {
    if (sHolder == nullptr) {
        return;
    }
    if (ActorRecord* holder = marker_get_actor(sHolder); holder != nullptr) {
        // Only the holding bit is cleared; the holder's other flags stay as they are.
        actor_flag_word_set(holder, actor_flag_word_get(holder) & ~kHoldingFlag);
    }
    sHolder = nullptr;
}

} // namespace

// Without a lock, or with one that has no point, the heading target is left alone. Only the target
// is set, so the turn itself is left to the heading code.
void player_face_lock_point(void) {
    Vec3f point;
    if (!Locked() || player_lock_point_get(&point) == 0) {
        return;
    }
    Vec3f at;
    player_pos_get(&at);
    heading_set_target(vec3f_yaw_to(&at, &point));
}

void rest_enter(void) {
    const FormAnim row = RowOf(movestate_current());
    // The seated case has to allow for a change from one rest state to another. A player already
    // seated keeps the running loop, one caught in the sit-down animation resumes it, and anyone
    // else sits down from the start.
    if (row.id == kSeatedAnim) {
        player_ripsy_upper_set(1);
        if (player_anim_is(kSeatedAnim)) {
            if (AnimController* ctl = player_anim_controller_get(); ctl != nullptr) {
                anim_controller_mode_set(ctl, ANIM_MODE_LOOP);
                anim_controller_duration_set(ctl, row.seconds);
            }
        } else if (player_anim_is(kSitAnim)) {
            player_anim_restart_within(kSitAnim, 0.4f, 0.0f, 1.0f, 0.2f, ANIM_MODE_ONCE);
        } else {
            player_anim_play_once(kSitAnim, 0.5f);
        }
    } else {
        player_anim_play_loop(row.id, row.seconds);
    }
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_STEER_HEADING);
    player_target_speed_set(0.0f);
    player_face_lock_point();
}

void rest_update(void) {
    movestate_set(RestChoice());
}

void rest_exit(void) {
    player_ripsy_upper_set(0);
}

void rest_locked_enter(void) {
    rest_enter();
    firstperson_lock_enter();
}

void rest_locked_update(void) {
    // The lock is updated first, so that RestChoice sees its state for this frame.
    firstperson_lock_update();
    MoveStateId next = RestChoice();
    // Only on map 39 with flag 20 set may a forced choice replace the state picked above.
    if (map_current_id() == 39 && player_flag_test(20)) {
        next = movestate_forced_choice(next);
    }
    movestate_set(next);
}

void rest_locked_exit(void) {
    rest_exit();
    firstperson_lock_leave();
}

// A missing marker or actor is tolerated. With no marker, sHolder is null and the first update
// leaves for state 47.
void held_enter(void) {
    sHolder = motioncurve_hit_marker();
    if (ActorRecord* holder = sHolder != nullptr ? marker_get_actor(sHolder) : nullptr; holder != nullptr) {
        actor_flag_word_set(holder, actor_flag_word_get(holder) | kHoldingFlag);
    }
    player_anim_play_loop(kHeldAnim, 1.8f);
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_FROZEN);
    player_target_speed_set(0.0f);
    player_option_set(0);
    groundprobe_set_mode(GROUND_PROBE_OFF);
}

void held_update(void) {
    movestate_set(sHolder == nullptr ? 47 : 0);
}

// Only the release is dealt with here, and it changes no state itself: held_update notices the
// empty sHolder. Other interrupts get the usual handling.
void held_interrupt(void) {
    if (movestate_interrupt_id() == kRelease) {
        Release();
        movestate_interrupt_result_set(MOVESTATE_HANDLED);
        return;
    }
    motioncurve_player_interrupt();
}

void held_exit(void) {
    player_option_set(1);
    groundprobe_set_mode(GROUND_PROBE_NORMAL);
    // Needed when the state ends by some other way than the release, or the holder's flag would
    // stay set.
    Release();
    pitchctl_set_target(0.0f);
    rollctl_set_target(0.0f);
}

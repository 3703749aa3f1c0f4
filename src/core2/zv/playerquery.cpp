// The player's query facade: positions, the movement class, the attack kind, the
// water mode, ground and water forwards, items and carrying.
#include "core2/zv/playerquery.h"

#include "core1/carry.h"
#include "core1/math_trig.h"
#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/playerprobe.h"
#include "core2/ch/spawnqueue.h"
#include "core2/world/cubegrid.h"
#include "core2/state/frametime.h"
#include "core2/state/gamestate.h"
#include "core2/util/heading.h"
#include "core2/map/gsworld.h"
#include "core2/util/pitchctl.h"
#include "core2/zv/playerpredicates.h"
#include "core2/util/rollctl.h"
#include "core2/zk/buster.h"
#include "core2/state/timerslot.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/marker.h"
#include "core2/zv/movestate.h"
#include "core2/zv/movestate_queries.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playermodel.h"
#include "core2/zv/playerparts.h"
#include "core2/zv/playerstate.h"

#include <cmath>

namespace {

// Answers questions about the player from the movement state, the ground probe, the angle
// controllers, the flags and the carry slot, and keeps no data of its own. Two answers hold most
// of the logic: the movement class, which ranks flags and state numbers in a fixed order, and the
// attack kind, which the class consults last. The carrying half maps actor kinds to item counters
// and brings items out through a queued spawn or a movement interrupt. Pushes write the position
// offset, not the position, and player_pos_with_offset adds the two.
constexpr int32_t kFlagHeld = 9;
constexpr int32_t kFlagLook = 23;
constexpr int32_t kFlagDrone = 27;
constexpr int32_t kTrotTimerSlot = 3;
constexpr uint32_t kUnevenFloorFlags = 0xE000;
constexpr int32_t kCarryState = 58;
constexpr int32_t kCarryDropState = 59;
constexpr int32_t kInterruptPickUp = 18;
constexpr int32_t kInterruptDrop = 22;

template <size_t N> bool StateIn(int32_t state, const int32_t (&states)[N]) {
    for (const int32_t s : states) {
        if (s == state) {
            return true;
        }
    }
    return false;
}

bool ShimmerguardState(int32_t state) {
    return (state >= 26 && state <= 30) || state == 164 || state == 165;
}

// Whether the marker lies within limit degrees of the player's facing (always for
// none).
bool MarkerAhead(ActorMarker* marker, float limit) {
    if (marker == nullptr) {
        return true;
    }
    Vec3f position;
    player_pos_get_raw(&position);
    const Vec3f target = { static_cast<float>(marker->prop->x), static_cast<float>(marker->prop->y),
                           static_cast<float>(marker->prop->z) };
    return player_facing_within_at(&position, heading_current(), &target, limit);
}

// Kind 10 needs a fall faster than 1400 and no landing yet: at exactly -1400 the answer is still
// 0.
int32_t FallingAttack(void) {
    return player_velocity_y_get() < -1400.0f && !player_landed() ? 10 : 0;
}

float EyeHeight(int32_t form) {
    switch (form) {
        case 2:
            return 110.0f;
        case 3:
            return map_current_id() == 27 ? 100.0f : 70.0f;
        case 4:
            return 75.0f;
        case 5:
            return 40.0f;
        case 6:
            return 85.0f;
        default:
            return 100.0f;
    }
}

// The carried kind's actor made at the hold point and taken up (from the spawn queue).
void SpawnCarried(uintptr_t actorKind) {
    Vec3f hold;
    player_point_get(PLAYER_POINT_HOLD, &hold);
    ActorRecord* actor =
        actor_spawn_at(static_cast<int32_t>(actorKind), &hold, static_cast<int32_t>(heading_current()));
    if (actor == nullptr) {
        return;
    }
    // The actor is flagged and its marker stored before the state changes, so state 58 starts with
    // the carry slot already filled.
    actor->flagWord |= ACTOR_FLAG_CARRIED;
    carry_actor_set(actor_marker_get(actor));
    movestate_set(kCarryState);
}

} // namespace

// Position and orientation.

void player_pos_get(Vec3f* out) {
    player_pos_get_raw(out);
}

void player_pos_get_int(int32_t out[3]) {
    Vec3f p;
    player_pos_get_raw(&p);
    out[0] = static_cast<int32_t>(p.x);
    out[1] = static_cast<int32_t>(p.y);
    out[2] = static_cast<int32_t>(p.z);
}

void player_velocity_get_fwd(Vec3f* out) {
    player_velocity_get(out);
}

void player_pos_with_offset(Vec3f* out) {
    Vec3f offset;
    player_pos_get_raw(out);
    player_pos_offset_get(&offset);
    vec3f_add(out, out, &offset);
}

// Replaces the offset rather than adding to it, so earlier pushes are dropped. From x 100 to a
// point at x 130 the offset becomes 30.
void player_offset_to(const Vec3f* point) {
    Vec3f position;
    Vec3f offset;
    player_pos_get_raw(&position);
    vec3f_sub(&offset, point, &position);
    player_pos_offset_set(&offset);
}

void player_pos_fetch(Vec3f* out) {
    player_touch_point_get(out, 0);
}

void player_node_pos(Vec3f* out) {
    player_model_node_midpoint_get(out);
}

void player_point_get(int32_t kind, Vec3f* out) {
    switch (kind) {
        case PLAYER_POINT_HOLD:
            player_model_node_midpoint_get(out);
            return;
        case 2:
            player_model_node_point_get(7, out);
            return;
        case 3:
            player_model_node_point_get(8, out);
            return;
        case 4:
            player_model_form_node_get(out);
            return;
        case PLAYER_POINT_EYE:
            player_pos_get_raw(out);
            out->y += EyeHeight(player_transform_get());
            return;
        default:
            player_pos_get_raw(out);
            return;
    }
}

float player_floor_pos_get(Vec3f* out) {
    float height;
    float radius;
    groundprobe_size_get(&height, &radius);
    player_pos_get_raw(out);
    out->y += height;
    return radius;
}

void player_rotation_get(Vec3f* out) {
    *out = { pitchctl_current(), heading_current(), rollctl_current() };
}

float player_pitch_get(void) {
    return pitchctl_current();
}

float player_facing_get(void) {
    return heading_current();
}

void player_angles_set(float pitch, float heading, float roll) {
    pitchctl_set_target(pitch);
    heading_set_target(heading);
    rollctl_set_target(roll);
}

void player_angles_set_full(float pitch, float heading, float roll) {
    player_angles_set(pitch, heading, roll);
    // The snaps must follow the new targets, or the controllers would jump to the previous ones.
    pitchctl_snap_to_target();
    heading_snap_to_target();
    rollctl_snap_to_target();
}

// Ground and water.

float player_probe_floor_height(void) {
    return groundprobe_floor_height();
}

float player_floor_height_get(void) {
    return groundprobe_floor_height();
}

// Tests the player's contact kind, whatever the name suggests; the carry slot is not consulted.
bool player_is_carry_kind(int32_t kind) {
    return player_contact_is(kind);
}

// Writes 1 or 0 for whether the ground probe is on the floor; nothing about walls is read.
void player_wall_info_get(uint32_t* out) {
    *out = groundprobe_on_floor() ? 1u : 0u;
}

// Without a fresh water reading the player's own y stands in, so a caller subtracting the two gets
// 0 rather than a distance to an old surface.
float player_water_height_or_y(void) {
    return groundprobe_water_fresh() ? groundprobe_water_height() : player_pos_y();
}

void player_floor_normal_get(Vec3f* out) {
    groundprobe_floor_normal_get(out);
}

const QZCollisionTri* player_ground_tri_get(void) {
    return groundprobe_hit_record();
}

uint32_t player_surface_flags_test(uint32_t mask) {
    return groundprobe_floor_flags_test(mask);
}

bool player_probe_busy(void) {
    return groundprobe_busy();
}

bool player_on_plain_ground(void) {
    return player_movement_class() == MOVEMENT_CLASS_FREE && groundprobe_floor_flags_test(kUnevenFloorFlags) == 0;
}

// State.

bool player_is_normal_form(void) {
    const int32_t form = player_transform_get();
    return form == 1 || form == 7;
}

bool player_state_is_65(void) {
    return movestate_current() == 65;
}

bool player_state_is_68(void) {
    return movestate_current() == 68;
}

bool player_state_interruptible(void) {
    return movestate_interrupt_fn(movestate_current()) != nullptr;
}

bool player_flag23_test(void) {
    return player_flag_test(kFlagLook);
}

bool player_locked(void) {
    return player_lock_kind_get() != 0;
}

// The first match wins, so the order is the rule: the drone and look flags override any state, the
// flying, long-leg, climb and sled states override the held flag, and that flag overrides
// trotting. A new state must be placed with this ranking in mind.
int32_t player_movement_class(void) {
    static constexpr int32_t kClimb[] = { 79, 80, 158 };
    static constexpr int32_t kSled[] = { 125, 126, 128, 129, 130, 156 };
    static constexpr int32_t kTrot[] = { 8, 21, 22, 23, 69 };
    static constexpr int32_t kHeld[] = { 14, 52, 60, 63, 65, 68 };
    const int32_t state = movestate_current();
    if (player_flag_test(kFlagDrone)) {
        return MOVEMENT_CLASS_DRONE;
    }
    if (player_flag_test(kFlagLook)) {
        return MOVEMENT_CLASS_LOOK;
    }
    if (movestate_is_flying(state)) {
        return MOVEMENT_CLASS_FLYING;
    }
    if (movestate_is_longleg(state)) {
        return MOVEMENT_CLASS_LONGLEG;
    }
    if (StateIn(state, kClimb)) {
        return MOVEMENT_CLASS_CLIMB;
    }
    if (StateIn(state, kSled)) {
        return MOVEMENT_CLASS_SLED;
    }
    if (player_flag_test(kFlagHeld)) {
        return MOVEMENT_CLASS_HELD;
    }
    if (StateIn(state, kTrot)) {
        // Timer slot 3 alone separates the two classes; player_music_timer_check watches the same
        // slot to end music mode 4.
        return timer_slot_running(kTrotTimerSlot) ? MOVEMENT_CLASS_TROT_TIMED : MOVEMENT_CLASS_TROT;
    }
    if (StateIn(state, kHeld)) {
        return MOVEMENT_CLASS_HELD;
    }
    if (ShimmerguardState(state)) {
        return MOVEMENT_CLASS_SHIMMERGUARD;
    }
    if (state == 110 || state == 112) {
        // Both answers return at once, so a bite in state 110 is not reported as ATTACKING,
        // although player_attack_kind gives it 9.
        return croc_reaction_flag_get() ? MOVEMENT_CLASS_FREE : MOVEMENT_CLASS_CROC;
    }
    // The null marker switches off the facing tests, so an attack counts whatever it is aimed at.
    return player_attack_kind(nullptr) != 0 ? MOVEMENT_CLASS_ATTACKING : MOVEMENT_CLASS_FREE;
}

// Broader than MOVEMENT_CLASS_FREE: a flying, climbing or attacking player also answers true,
// while HELD, class 1, answers false.
bool player_movement_free(void) {
    const int32_t movementClass = player_movement_class();
    return movementClass != 1 && movementClass != 2;
}

// 0 means no attack is in force. The state picks the candidate and, outside state 6 and the
// shimmerguard states, a second reading must confirm it. The marker matters only in states 6 and
// 17, where it has to lie ahead.
int32_t player_attack_kind(ActorMarker* marker) {
    const int32_t state = movestate_current();
    if (ShimmerguardState(state)) {
        return 6;
    }
    switch (state) {
        case 5:
        case 61:
            // Any fall before landing is enough in states 5 and 61, but state 47 needs the full
            // speed: airborne at -200 they give 10 and 47 gives 0.
            return player_velocity_y_get() < 0.0f && !player_landed() ? 10 : FallingAttack();
        case 47:
            return FallingAttack();
        case 6:
            if (!MarkerAhead(marker, 90.0f)) {
                return 0;
            }
            return landing_window_get() ? 4 : 8;
        case 15:
            // The pound strikes all the way down its slam, the impact's frame included.
            return buster_slam_state_get() != 0 ? 1 : 0;
        case 17:
            return MarkerAhead(marker, 60.0f) && peck_active() ? 5 : 0;
        case 19:
            return rush_hit_active() ? 2 : 0;
        case 42:
            return player_fly_value_get() != 0 ? 3 : 0;
        case 49:
            return roll_active() ? 7 : 0;
        case 110:
            return croc_bite_active() ? 9 : 0;
        default:
            return 0;
    }
}

int32_t player_attack_kind_fwd(ActorMarker* marker) {
    return player_attack_kind(marker);
}

// Answers 1 for swimming, 2 for underwater and 0 for neither. State 5 counts as 1 while the jump's
// water flag is set; the bubble code looks for 2.
int32_t player_water_mode(void) {
    const int32_t state = movestate_current();
    if (movestate_is_swimming(state)) {
        return 1;
    }
    if (movestate_is_underwater(state)) {
        return 2;
    }
    return state == 5 && jump_water_flag_get() ? 1 : 0;
}

bool player_landed_fwd(void) {
    return player_landed();
}

bool player_water_flag_fwd(void) {
    return player_water_flag_get();
}

bool player_model_visible(void) {
    return player_model_visible_get();
}

bool player_flag_2964_get(void) {
    return player_model_visible_get();
}

int32_t player_option_get(void) {
    return player_option_byte_get();
}

bool ability_known(int32_t n) {
    return ability_test_bit(n) != 0;
}

// Items and carrying.

int32_t player_item_counter_of(int32_t actorKind) {
    // Use, add and count all go through this table, so a new item kind needs a case here to have a
    // counter of its own.
    switch (actorKind) {
        case 41:
            return 25;
        case 42:
            return 24;
        case 493:
            return 32;
        case 495:
            return 31;
        case 497:
            return 33;
        case 674:
            return 34;
        case 681:
            return 35;
        default:
            return 0;
    }
}

void player_item_use(int32_t actorKind) {
    // The carry slot is emptied only when the used item is the one in hand; the counter goes down
    // either way.
    if (player_carried_actor_id() == actorKind) {
        carry_clear();
    }
    gamestate_item_decrement(player_item_counter_of(actorKind));
}

void player_item_add(int32_t actorKind) {
    gamestate_item_increment(player_item_counter_of(actorKind));
}

int32_t player_item_count(int32_t actorKind) {
    return gamestate_item_get(player_item_counter_of(actorKind));
}

ActorMarker* player_carried_marker_get(void) {
    return carry_actor_get();
}

int32_t player_carried_marker_kind(void) {
    ActorMarker* marker = carry_actor_get();
    return marker != nullptr ? marker_kind_get(marker) : 0;
}

// 0 covers both an empty carry slot and a marker without an actor, and player_item_offer takes it
// as empty hands. Actor ids are not marker kinds.
int32_t player_carried_actor_id(void) {
    ActorMarker* marker = carry_actor_get();
    ActorRecord* actor = marker != nullptr ? marker_get_actor(marker) : nullptr;
    return actor != nullptr ? actor_id_of(actor) : 0;
}

void player_item_pickup(int32_t actorKind) {
    // Picking up the kind already in hand only stores the same marker again. Otherwise the spawn
    // goes through the queue, so callers must not count on holding the item on return.
    if (ActorMarker* carried = carry_actor_get(); carried != nullptr && player_carried_actor_id() == actorKind) {
        carry_actor_set(carried);
        return;
    }
    spawnqueue_add1(SpawnCarried, static_cast<uintptr_t>(actorKind));
}

bool player_item_offer(int32_t actorKind, void** actor) {
    const int32_t carried = player_carried_actor_id();
    if (carried != 0 && carried != actorKind) {
        return false;
    }
    // The pick-up may grow the actor array and move the caller's record: its marker
    // finds it again afterwards.
    ActorMarker* marker =
        actor != nullptr && *actor != nullptr ? actor_marker_get(static_cast<ActorRecord*>(*actor)) : nullptr;
    // The kind is stored ahead of the interrupt, so it is already set when interrupt 18 is
    // handled.
    player_carried_kind_set(actorKind);
    // With a count of 0 no interrupt is sent, yet the answer is still true: it says the hands
    // allow this kind, not that one came out.
    if (player_item_count(actorKind) != 0) {
        movestate_interrupt(kInterruptPickUp);
    }
    if (marker != nullptr) {
        *actor = marker_get_actor(marker);
    }
    return true;
}

bool player_near_point_with_id(const Vec3f* point, float radius, float heightLow, float heightHigh, int32_t actorKind,
                               void** actor) {
    Vec3f position;
    player_pos_get_raw(&position);
    const float dy = position.y - point->y;
    // The offer stands last because it stores the kind and may interrupt the state, which must
    // happen only inside the zone. With the point at y 200, heightLow 50 and heightHigh 100, y
    // from 150 to 300 passes.
    return vec3f_distance_xz(&position, point) < radius && dy >= -heightLow && dy <= heightHigh &&
           player_item_offer(actorKind, actor);
}

bool player_near_point_with_id2(const Vec3f* point, float radius, int32_t actorKind, void** actor) {
    Vec3f position;
    player_pos_get_raw(&position);
    return vec3f_distance_xz(&position, point) < radius && player_item_offer(actorKind, actor);
}

// Needs both a marker in the carry slot and state 58 or 59; true means the state handled the
// interrupt, not merely that it was sent.
bool player_interrupt_carry_drop(void) {
    const int32_t state = movestate_current();
    if (carry_actor_get() == nullptr || (state != kCarryState && state != kCarryDropState)) {
        return false;
    }
    return movestate_interrupt(kInterruptDrop) == MOVESTATE_HANDLED;
}

void player_node_pos_to_saved(int32_t nodeKind, const Vec3f* point) {
    // With no such node near the point, the saved position keeps its old value.
    if (const NodeProp* node = nodeprop_find_near_point(nodeKind, point)) {
        Vec3f position;
        nodeprop_position_to_vec3f(node, &position);
        player_pos_alt_set(&position);
    }
}

// Other forwards.

void player_push_from(const Vec3f* point, float upper, float lower, float radius) {
    Vec3f position;
    // Starting from the offset position lets several pushes build on one another instead of each
    // working from the raw spot.
    player_pos_with_offset(&position);
    if (position.y < point->y + lower || position.y > point->y + upper) {
        return;
    }
    const float dx = position.x - point->x;
    const float dz = position.z - point->z;
    const float distance = std::sqrt(dx * dx + dz * dz);
    // The small lower bound keeps the divisions below away from zero, where there is no direction
    // to push in.
    if (distance >= radius || distance <= 0.001f) {
        return;
    }
    // Time and the gap to the rim both cap the push. With radius 100 and a delta of 0.03, a
    // distance of 90 moves the player 10, just to the rim, while a distance of 40 moves 30.
    const float push = std::fmin(frametime_delta() * 1000.0f, radius - distance);
    Vec3f offset;
    player_pos_offset_get(&offset);
    offset.x += dx / distance * push;
    offset.z += dz / distance * push;
    player_pos_offset_set(&offset);
}

void player_release_to_idle(int32_t lockKind) {
    movestate_set(movestate_idle_for_transform());
    player_lock_push_or_pop(lockKind);
}

void player_lock_push_at(int32_t kind, const Vec3f* point) {
    player_lock_push(kind);
    player_lock_point_set(point);
}

void player_lock_pos_set(const Vec3f* point) {
    player_lock_point_set(point);
}

void player_mode_value_set(int32_t value) {
    player_model_mode_set(value);
}

float player_timer_slot_remaining(int32_t n) {
    return timer_slot_remaining(n);
}

void player_timer_slot_start(int32_t n, float seconds) {
    timer_slot_start(n, seconds);
}

ActorMarker* player_safe_marker_get(void) {
    return nullptr;
}

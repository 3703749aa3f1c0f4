#pragma once
/* The player's query facade beyond core2/zv/player.h: small questions about the
 * player (where, facing what, moving how, carrying what) and the interrupt senders
 * that store the current hit's values before they interrupt the movement state.
 * Game thread. */
#include "core1/vec3.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ActorMarker ActorMarker;
typedef struct QZCollisionTri QZCollisionTri;

/* Movement classes (player_movement_class). */
enum {
    MOVEMENT_CLASS_FREE = 0,
    MOVEMENT_CLASS_HELD = 1,
    MOVEMENT_CLASS_SHIMMERGUARD = 3,
    MOVEMENT_CLASS_LOOK = 4,
    MOVEMENT_CLASS_CLIMB = 5,
    MOVEMENT_CLASS_TROT_TIMED = 6,
    MOVEMENT_CLASS_CROC = 7,
    MOVEMENT_CLASS_TROT = 8,
    MOVEMENT_CLASS_LONGLEG = 9,
    MOVEMENT_CLASS_FLYING = 10,
    MOVEMENT_CLASS_ATTACKING = 11,
    MOVEMENT_CLASS_SLED = 12,
    MOVEMENT_CLASS_DRONE = 13,
};

/* Player point kinds (player_point_get). */
enum {
    PLAYER_POINT_HOLD = 1,
    PLAYER_POINT_EYE = 5,
};

/* Position and orientation. */
void player_pos_get_int(int32_t out[3]);
void player_velocity_get_fwd(Vec3f* out);
void player_pos_with_offset(Vec3f* out);
void player_point_get(int32_t kind, Vec3f* out);
/* out := position raised by the probe's height; answers the probe's radius. */
float player_floor_pos_get(Vec3f* out);
float player_pitch_get(void);
void player_angles_set(float pitch, float heading, float roll);
void player_angles_set_full(float pitch, float heading, float roll);

/* Ground and water. */
float player_probe_floor_height(void);
float player_water_height_or_y(void);
void player_floor_normal_get(Vec3f* out);
const QZCollisionTri* player_ground_tri_get(void);
uint32_t player_surface_flags_test(uint32_t mask);
bool player_probe_busy(void);
bool player_on_plain_ground(void);

/* State. */
bool player_is_normal_form(void);
bool player_state_is_68(void);
bool player_flag23_test(void);
bool player_locked(void);
int32_t player_attack_kind_fwd(ActorMarker* marker);
bool player_landed_fwd(void);
bool player_water_flag_fwd(void);
bool ability_known(int32_t n);

/* Items and carrying; a carryable actor kind counts in its item counter. */
int32_t player_item_counter_of(int32_t actorKind);
void player_item_use(int32_t actorKind);
void player_item_add(int32_t actorKind);
int32_t player_item_count(int32_t actorKind);
ActorMarker* player_carried_marker_get(void);
int32_t player_carried_marker_kind(void);
int32_t player_carried_actor_id(void);
void player_item_pickup(int32_t actorKind);
bool player_item_offer(int32_t actorKind, void** actor);
/* Whether the player stands within radius of point across the floor, at most heightLow
 * below it and heightHigh above it, and may bring out an item of the kind (which he
 * does when he holds one; actor is re-read). */
bool player_near_point_with_id(const Vec3f* point, float radius, float heightLow, float heightHigh, int32_t actorKind,
                               void** actor);
bool player_near_point_with_id2(const Vec3f* point, float radius, int32_t actorKind, void** actor);
bool player_interrupt_carry_drop(void);
void player_node_pos_to_saved(int32_t nodeKind, const Vec3f* point);

/* Interrupt senders: each stores its values as the current hit, then interrupts; a
 * bool answer is whether the state handled it. */
int32_t player_interrupt_with_marker(int32_t kind, ActorMarker* marker);
int32_t player_interrupt_with_arg(int32_t kind, int32_t argument);
bool player_interrupt49(int32_t argument);
bool player_interrupt_marker33(int32_t argument, ActorMarker* marker);
bool player_interrupt_marker51(int32_t argument, ActorMarker* marker);
bool player_interrupt_point35(int32_t argument, const Vec3f* point);
/* Sends nothing (and answers true) when the port's behaviour 106 says no. */
bool player_interrupt_marker36(int32_t argument, ActorMarker* marker);
bool player_interrupt_bounce(const Vec3f* point);
bool player_interrupt_bounce_speed(const Vec3f* point, float horizontal, float vertical);
bool player_interrupt_launch(const Vec3f* point);
bool player_interrupt_launch_speed(const Vec3f* point, float horizontal, float vertical);
/* False while a dialog is open or the movement class is not 0. */
bool player_interrupt_cutscene(const Vec3f* point);
/* The player marker's collision callbacks. */
void player_hit_from_marker_a(ActorMarker* self, ActorMarker* other, int32_t flag);
void player_hit_from_marker_b(ActorMarker* self, ActorMarker* other, int32_t flag);

/* Other forwards. */
void player_push_from(const Vec3f* point, float upper, float lower, float radius);
void player_release_to_idle(int32_t lockKind);
void player_lock_push_at(int32_t kind, const Vec3f* point);
void player_lock_pos_set(const Vec3f* point);
void player_mode_value_set(int32_t value);
float player_timer_slot_remaining(int32_t n);
void player_timer_slot_start(int32_t n, float seconds);
ActorMarker* player_safe_marker_get(void);

#ifdef __cplusplus
}
#endif

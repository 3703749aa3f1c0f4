#pragma once
/* The player's marker in the prop grid and its touches: made at player set-up, moved
 * with the player and swept twice a frame (an inner and an outer radius) over the
 * nearby props. Static props switch pads on or are collected; actor markers are
 * dispatched through the touch-interaction table or the player's own reactions by
 * marker kind. The player's answer to a touch-interaction cell (damage, knock-back,
 * hurt) is player_touch_interaction. Game thread. */
#include "core1/vec3.h"
#include "core2/zv/player.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ActorMarker ActorMarker;
typedef struct Prop Prop;

/* Props one frame's sweeps mark handled (each sweep collects at most 31). */
#define PLAYER_HANDLED_PROPS 66

void player_marker_init(void);
void player_marker_free(void);
bool player_collidable(void);
void player_collidable_set(void);
void player_collidable_clear(void);
/* The model draw's pre-draw hook: marks the marker seen this frame. */
ActorMarker* player_marker_predraw(void);
/* Per frame, after the states moved the player. */
void player_marker_update(void);
/* The reaction to one touched prop. */
void player_marker_collide(Prop* prop);
/* The handler the touch-interaction table calls with the matching cell. */
void player_touch_interaction(ActorMarker* self, ActorMarker* other, const void* cell, int32_t extra);

/* The sweep radii in use: the override while set, else the form's pair. */
void player_touch_radii_get(int32_t out[2]);
int32_t player_touch_radii_query(int32_t out[2]);
void player_touch_radii_override_set(int32_t inner, int32_t outer);
/* The sweep running now: 0 inner, 1 outer, 255 outside the sweeps. */
int32_t player_sweep_phase_get(void);
/* The outer sweep while the attack kind is the peck's: it hits but collects nothing. */
bool player_touch_is_peck_reach(void);

void player_carried_kind_set(int32_t kind);
int32_t player_carried_kind_get(void);
ActorMarker* player_pending_carry_marker_get(void);

/* Piece n's collection once the touch's frame is over: interrupt 9 to the state,
 * else (refused, or a collection already pending) counted at once. */
void player_piece_collect_finish(uintptr_t x, uintptr_t y, uintptr_t z, uintptr_t n);
/* Queues bonus piece n at the map's node for it. */
void bonus_piece_spawn_queued(int32_t n);
void bonus_piece_spawn_at_node(uintptr_t n);
/* Plinket p's switch pair: sets flag c once a and b are both set, then a. */
void switch_pair_press(int32_t p, int32_t a, int32_t b, int32_t c);
void note_collect(const Prop* prop);

#ifdef __cplusplus
}
#endif

#pragma once
/* Operations the actor kinds share on their records: state and animation, angles,
 * the player's distance, the allowed volume and spawning. Angles are degrees in
 * [0, 360). Game thread. */
#include "core2/actor/actor_record.h"

#include <stdint.h>

/* An integer angle into [0, 360): -1 is 359, 720 is 0. */
int32_t actor_angle_wrap(int32_t angle);

/* Sets the state bits and, with a state table, the state's animation (an animator is
 * made when needed; a state without one stops it), forward, not started. False
 * without a state table. */
bool actor_state_set(ActorRecord* actor, int32_t state);
void actor_state_play_from_start(ActorRecord* actor, int32_t state);
void actor_state_play_loop(ActorRecord* actor, int32_t state);
void actor_state_play_at(ActorRecord* actor, int32_t state, float phase, int32_t direction);
/* Plays the state when chance beats a uniform random number in [0, 1); answers 1 or 0. */
int32_t actor_state_set_chance(ActorRecord* actor, int32_t state, float chance);
bool actor_state_play_at_chance(ActorRecord* actor, int32_t state, float phase, int32_t direction, float chance);
/* Start phase and direction (-1 keeps it) of the animator; the previous phase too. */
void actor_anim_start_phase_set(ActorRecord* actor, float phase, int32_t direction);
void actor_anim_restart_at(ActorRecord* actor, float phase, int32_t direction);
int32_t actor_anim_restart_at_chance(ActorRecord* actor, float phase, int32_t direction, float chance);
void actor_anim_mode_loop(ActorRecord* actor);
void actor_anim_mode_once(ActorRecord* actor);
void actor_anim_frameskip_clear(ActorRecord* actor);
/* Whether a phase moving from previous to phase (wrapping) in the direction passed x. */
bool anim_phase_crossed(float phase, float previous, bool forward, float x);
/* Whether the animator's phase passed x since the actor's last update. */
bool actor_anim_crossed(const ActorRecord* actor, float x);
/* Inside [low, high): 2 when turning back at the high edge, 3 at the low edge, else
 * the direction (1 forward, 0 backward); -1 outside. The ping-pong step also turns
 * a phase that ran past an edge back at that edge. */
int32_t anim_crossed_step(AnimController* animator, float low, float high);
int32_t anim_pingpong_step(AnimController* animator, float low, float high);

void actor_target_yaw_set(ActorRecord* actor, int32_t angle);
void actor_target_pitch_set(ActorRecord* actor, int32_t angle);
/* A random target yaw turned between low and high degrees from base, either way. */
void actor_target_yaw_random(ActorRecord* actor, int32_t base, int32_t low, int32_t high);
/* One turning step from current towards target the short way, by the actor's
 * turn-speed class and at most step; a path-following actor (unless of marker kind
 * 18) faces turns of 50 degrees or more at once. */
float actor_angle_approach(const ActorRecord* actor, float current, float target, float step);
void actor_yaw_approach(ActorRecord* actor, float step);
void actor_pitch_approach(ActorRecord* actor, float step);
bool actor_yaw_at_target(const ActorRecord* actor);
bool actor_pitch_at_target(const ActorRecord* actor);
bool actor_yaw_near_target(const ActorRecord* actor, int32_t n);
bool actor_yaw_near(const ActorRecord* actor, int32_t n, float angle);
/* The angles from the actor to the player; the yaw is 360 less the direction's, and so
   is the pitch (positive noses down, as the actors' 3D advance takes it). */
float actor_yaw_to_player(const ActorRecord* actor, float* yaw, float* pitch);
int32_t actor_yaw_to_player_xz(const ActorRecord* actor);
int32_t actor_yaw_to_point_xz(const ActorRecord* actor, const Vec3f* point);

/* Whether the player lies within radius of the actor (3D). */
bool actor_player_within(const ActorRecord* actor, float radius);
bool actor_player_within_active(const ActorRecord* actor, float radius);
/* True before the actor's first update, else as actor_player_within_active. */
bool actor_update_gate_test(const ActorRecord* actor, float radius);
bool actor_player_in_column(const ActorRecord* actor, float radius, float above, float below);
bool actor_player_in_band(const ActorRecord* actor, float radius, float band);
bool actor_player_within_xz(int32_t x, int32_t z, int32_t radius);
int32_t actor_player_distance_sq(const ActorRecord* actor);

/* Whether the point lies in the actor's allowed volume (always without one). */
bool actor_point_in_volume(const ActorRecord* actor, const Vec3f* point);
bool actor_player_in_volume(const ActorRecord* actor);
bool actor_move_allowed_at_yaw(const ActorRecord* actor, float angle, float distance);
/* Whether the point lies in the map model's collision region of the actor's second
 * volume index; an actor without one takes the answer (1 inside) as its index, and
 * passes while it still has none. */
bool actor_volume_update(ActorRecord* actor, const Vec3f* point);
bool actor_move_allowed_at_yaw_vol(ActorRecord* actor, float angle, float distance);

/* Spawning by actor id through the spawnable list; null when nothing came. */
ActorRecord* actor_spawn_at(int32_t actorId, const Vec3f* position, int32_t yaw);
ActorRecord* actor_spawn_at_short(int32_t actorId, const Vec3s* position, int32_t yaw);
ActorRecord* actor_spawn_at_int(int32_t actorId, const Vec3i* position, int32_t yaw);
ActorRecord* actor_spawn_with_yaw(int32_t actorId, const Vec3f* position, const float pitchYaw[2]);
/* Spawns at the actor's place and yaw, then re-points *actor at its (moved) record. */
ActorRecord* actor_respawn_in_place(int32_t actorId, ActorRecord** actor);

void actor_velocity_decay(ActorRecord* actor, float amount);
void actor_scale_set(ActorRecord* actor, float scale);
/* Whether the one-shot flag was set; sets it. */
bool actor_once_flag_take(ActorRecord* actor);

/* Whether the actor's movement step of kind n (of kind n + 4) met nothing. */
bool actor_collision_kind_blocked(ActorRecord* actor, int32_t n);
bool actor_collision_kind4_blocked(ActorRecord* actor, int32_t n);
/* The position node n of the marker's node table was last drawn at; (0, 0, 0) when
 * the marker has no table. */
void actor_node_position(const ActorRecord* actor, int32_t n, Vec3f* out);
/* Fades the main track to volume over step through the actor's music channel,
 * keeping the channel the fade leaves. */
void actor_music_channel_set(ActorRecord* actor, int32_t volume, int32_t step);
/* For kind 2 and an actor with a shock kind: queues the shock bundle (shock kind +
 * 21) at node 32 of its own node table, or 50 above it, along the player's facing. */
void actor_shock_effect_spawn(ActorRecord* actor, int32_t kind);
/* The hint mole's callback: opens the way out of its hole once, and leaves (once)
 * as soon as every move has been learned. */
void actor_hint_mole_callback(ActorRecord* actor);

/* Spline paths: the default path update, a hidden start (not collidable, tracked by
 * zone) and a path set from the actor's own place. */
void actor_path_follow_update(ActorRecord* actor);
void actor_path_start_hidden(ActorRecord* actor);
void actor_path_set(ActorRecord* actor, int32_t path);
/* Ties the actor to the nearest map node of the id: its position (floats) into local
 * words 0-2, its angle into the low half of word 3 and the index of the path with a
 * node there (-1 none) into the high half. False, with nothing written, when the map
 * has no such node. */
bool actor_path_attach(ActorRecord* actor, int32_t nodeId);

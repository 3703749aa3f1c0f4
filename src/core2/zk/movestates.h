#pragma once
/* The normal form's crouch (7), slope slide (50) and hard landing (114), hurt (14) and
 * knock-back (86), death (65), skid turn (12), talk (60), time-outs (13, 83) and roll
 * (49): their handlers for the state table and what other modules ask of them. Game
 * thread. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* "zkcrouch": state 7, and the crouch moves the buttons choose, starting from state. */
void crouch_enter(void);
void crouch_update(void);
int32_t movestate_crouch_choice(int32_t state);
/* "zkslide": states 50 (slope slide) and 114 (hard landing). */
void slide_enter(void);
void slide_update(void);
void slide_exit(void);
void hard_landing_enter(void);
void hard_landing_update(void);
void hard_landing_exit(void);

/* "zkow": states 14 (hurt) and 86 (knock-back). */
void hurt_enter(void);
void hurt_update(void);
void hurt_exit(void);
void knockback_enter(void);
void knockback_update(void);
void knockback_exit(void);

/* "zkdie": state 65. */
void die_enter(void);
void die_update(void);
void die_exit(void);

/* "zkturn", "zktalk" and "zktimeout": states 12, 60, 13 and 83. */
void skid_turn_enter(void);
void skid_turn_update(void);
void skid_turn_exit(void);
void talk_enter(void);
void talk_update(void);
void talk_interrupt(void);
void timeout_water_enter(void);
void timeout_water_update(void);
void timeout_water_exit(void);
void timeout_ground_enter(void);
void timeout_ground_update(void);
void timeout_ground_exit(void);

/* "zktwirl": state 49. roll_active is declared in core2/zv/movestate_queries.h. */
void roll_enter(void);
void roll_update(void);
void roll_exit(void);

/* State 51: the arrival in the special form at the end of the transformation
 * sequence. */
void special_arrival_enter(void);
void special_arrival_update(void);
void special_arrival_exit(void);
void special_arrival_interrupt(void);

/* "zkant": the ant form's idle (53), walk (54), jump (55), fall (56, exit ant_exit)
 * and scripted (146) states. */
void ant_idle_enter(void);
void ant_idle_update(void);
void ant_idle_exit(void);
void ant_walk_enter(void);
void ant_walk_update(void);
void ant_walk_exit(void);
void ant_jump_enter(void);
void ant_jump_update(void);
void ant_jump_exit(void);
void ant_fall_enter(void);
void ant_fall_update(void);
void ant_exit(void);
void ant_drone_enter(void);
void ant_drone_exit(void);

/* Restarts the player's controller on animation id, played once over the phase range
 * start to end in duration seconds, blending from the last pose or not. */
void player_anim_restart(int32_t id, float start, float end, float duration, bool blend);
/* Restarts the player's controller on animation id at phase start within the range 0
 * to end, over duration seconds in the playback mode, blending for blendTime. */
void player_anim_restart_within(int32_t id, float duration, float start, float end, float blendTime, int32_t mode);
/* Landed, or falling with less than height between the player and the floor. */
bool player_landing_within(float height);
/* In the air, with the drop since the last footing already hurting. */
bool player_fall_hurts(void);

#ifdef __cplusplus
}
#endif

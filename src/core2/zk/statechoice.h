#pragma once
/* The choices many movement states share, and the four modes every state's enter sets.
 * The choices answer state ids (0 keeps the current state); they never switch. Game
 * thread. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The player's animation duration mode, heading controller mode, facing mode and
 * ground mode, set in that order. */
void player_modes_set(int32_t durationMode, int32_t headingMode, int32_t facingMode, int32_t groundMode);
/* The jump the pressed buttons and the player flags ask for: 18 (back flip), 35
 * (take-off from a flight pad) or 5. */
int32_t movestate_jump_choice(void);
/* The state the player flags force, starting from state (later flags win); clears
 * flag 15. */
int32_t movestate_forced_choice(int32_t state);
/* The back flip's choice from the buttons: state itself while flag 15 is set. */
int32_t movestate_action_choice(int32_t state);
/* The idle and the falling state of the current transformation. */
int32_t movestate_fall_for_transform(void);
/* The fall a knock-back ends in: 0 when one was already chosen (flag 15, which it
 * sets) or the player is in it already. */
int32_t movestate_fall_choice(void);

/* Whether the state is one of the climbing states (79, 80, 158). */
bool movestate_is_climb(int32_t state);

/* The form index 0 to 13: the transformation and, in the normal form, the situation
 * (climbing, flying, trotting, water). It picks the row of the per-form tables. */
int32_t movestate_form_index(void);

/* An animation id and its duration in seconds (0 and 0 for none). */
typedef struct FormAnim {
    int16_t id;
    float seconds;
} FormAnim;

/* Table A's drone state of the form; the frozen states of tables B, C and D. */
int32_t drone_state_for_form(void);
int32_t movestate_by_form_b(void);
int32_t movestate_by_form_c(void);
int32_t movestate_by_form_d(void);
/* The form's row of tables A, P, Q, R (drone animations) and B, C, D (frozen
 * animations), its idle state and its on-ground byte. */
FormAnim drone_anim_a_get(void);
FormAnim drone_anim_p_get(void);
FormAnim drone_anim_q_get(void);
FormAnim drone_anim_r_get(void);
FormAnim frozen_anim_b_get(void);
FormAnim frozen_anim_c_get(void);
FormAnim frozen_anim_d_get(void);
int32_t drone_idle_state_get(void);
int32_t drone_on_ground_get(void);

typedef struct AnimController AnimController;
/* Sets the controller's animation and duration to the form's idle animation. */
void player_idle_anim_for_form(AnimController* controller);
/* The yaw from the player toward the camera, in degrees. */
float player_yaw_to_camera(void);
/* Pitch and roll targets 0, both reached at once. */
void player_tilt_snap_level(void);

/* The first-person view of a player lock of kind 4, for the enter, update and exit of
 * the idle and frozen states: the view at the player's eye (player flag 23 set while
 * it lasts), turned each frame to look from the lock's point at the eye. */
void firstperson_lock_enter(void);
void firstperson_lock_update(void);
void firstperson_lock_leave(void);

#ifdef __cplusplus
}
#endif

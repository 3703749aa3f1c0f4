#pragma once
/* "zkbtrot": the trot, in which the companion carries the player on its long legs:
 * start (20), idle (21), move (22), end (23), jump (8), fall (113), slide (69),
 * first-person look (121), hurt (123) and the scripted state (154), with the running
 * shoes that countdown slot 3 times. movestate_is_trot is declared in
 * core2/zv/player.h. Game thread. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void trot_start_enter(void);
void trot_start_update(void);
void trot_start_exit(void);
void trot_idle_enter(void);
void trot_idle_update(void);
void trot_move_enter(void);
void trot_move_update(void);
void trot_end_enter(void);
void trot_end_update(void);
void trot_jump_enter(void);
void trot_jump_update(void);
void trot_jump_exit(void);
void trot_fall_enter(void);
void trot_fall_update(void);
void trot_slide_enter(void);
void trot_slide_update(void);
void trot_look_enter(void);
void trot_look_update(void);
void trot_look_exit(void);
void trot_hurt_enter(void);
void trot_hurt_update(void);
void trot_hurt_exit(void);
void trot_drone_enter(void);
void trot_drone_update(void);
void trot_drone_exit(void);
/* The exit of the states that have no exit of their own. */
void trot_exit(void);

/* What every trot state's enter sets up, and what leaving the trot puts back (nothing
 * while the next state is a trot state). */
void trot_setup(void);
void trot_exit_common(void);
/* The running shoes: the countdown's ticks, a pad touch starting them, their end. */
void trot_shoes_step(void);
/* The target speed from the stick by the shoes and player flag 19. */
void trot_target_speed_update(void);
/* The animation's speed map for the move state, with the slippery-floor scale. */
void trot_anim_speed_apply(void);
/* The next trot state the buttons, the floor and the water choose; d when none. */
int32_t trot_choice(int32_t d);
int32_t trot_jump_choice(int32_t d);

#ifdef __cplusplus
}
#endif

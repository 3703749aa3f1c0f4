#pragma once
/* Actor framework, models and sprites: the operations the game core calls. */

#ifdef __cplusplus
extern "C" {
#endif

/* Boot: clears the animation counter and makes the two texture reference lists. */
void anim_system_init(void);
/* Once per frame: the current and previous texture reference lists change roles and
 * the new current list is emptied. */
void texture_ref_swap(void);

/* Deferred removal: while enabled, a removed actor is only marked and counted. */
void actor_removals_enable(void);
/* Leaves deferred removal without removing anything; marked actors stay marked. */
void actor_removals_disable(void);
/* Removes every marked actor (last slot first) when deferred removal is on, then
 * leaves it. */
void actor_removals_flush(void);

/* The screen between games (core state 4): one frame of it, and its release. */
void framebuffer_fade_frame(void);
void framebuffer_effect_free(void);

#ifdef __cplusplus
}
#endif

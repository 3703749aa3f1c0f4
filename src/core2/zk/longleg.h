#pragma once
/* "zkblongleg": the wading boots, worn for the time countdown slot 2 was started with:
 * boots on (37), idle (38), walk (39), jump (40), boots off (41), slide (85),
 * first-person look (98) and the scripted state (155). movestate_is_longleg is declared
 * in core2/zv/player.h and longleg_duration_set in core2/zv/movestate_queries.h. Game
 * thread. */
#ifdef __cplusplus
extern "C" {
#endif

void longleg_on_enter(void);
void longleg_on_update(void);
void longleg_on_exit(void);
void longleg_idle_enter(void);
void longleg_idle_update(void);
void longleg_walk_enter(void);
void longleg_walk_update(void);
void longleg_jump_enter(void);
void longleg_jump_update(void);
void longleg_jump_exit(void);
void longleg_off_enter(void);
void longleg_off_update(void);
void longleg_off_exit(void);
void longleg_slide_enter(void);
void longleg_slide_update(void);
void longleg_look_enter(void);
void longleg_look_update(void);
void longleg_look_exit(void);
void longleg_drone_enter(void);
void longleg_drone_update(void);
void longleg_drone_exit(void);
/* The exit of the states that have no exit of their own. */
void longleg_exit(void);

/* What the long-leg states set up, what leaving them puts back (nothing while the next
 * state is one of them), and the putting on of the boots that starts their time. */
void longleg_setup(void);
void longleg_exit_common(void);
void longleg_boots_start(void);

#ifdef __cplusplus
}
#endif

#pragma once
/* "zkbwhirl": the Shimmerguard, held with button 1: start (26), stand (27), walk (28),
 * jump (29), end (30), and the same group's rest (165) and scripted (164) states. It
 * plays its own music, sparkles every frame and uses one of item counter 16 every two
 * seconds. Game thread. */
#ifdef __cplusplus
extern "C" {
#endif

void shimmer_start_enter(void);
void shimmer_start_update(void);
void shimmer_start_exit(void);
void shimmer_stand_enter(void);
void shimmer_stand_update(void);
void shimmer_walk_enter(void);
void shimmer_walk_update(void);
void shimmer_jump_enter(void);
void shimmer_jump_update(void);
void shimmer_jump_exit(void);
void shimmer_end_enter(void);
void shimmer_rest_enter(void);
void shimmer_rest_update(void);
void shimmer_rest_exit(void);
void shimmer_drone_update(void);
void shimmer_drone_exit(void);
/* The exit of every state of the group without one of its own: what leaving the group
 * puts back. */
void shimmer_leave_settings(void);

#ifdef __cplusplus
}
#endif

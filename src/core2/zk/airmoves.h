#pragma once
/* Three airborne moves of the normal form: the flutter (16, "zkbflap"), the back flip
 * (18, "zkbflip") and the shock jump's spring (33) and launch (34, "zkbshock"). Game
 * thread. */
#ifdef __cplusplus
extern "C" {
#endif

void flutter_enter(void);
void flutter_update(void);
void flutter_exit(void);
void flip_enter(void);
void flip_update(void);
void flip_exit(void);
/* The back flip's landing: the end of its animation with the player stopped. */
void flip_landing_start(void);
void shock_spring_enter(void);
void shock_spring_update(void);
void shock_spring_exit(void);
void shock_launch_enter(void);
void shock_launch_update(void);
void shock_launch_exit(void);

#ifdef __cplusplus
}
#endif

#pragma once
/* "zkbfly": flight from a flight pad: take-off (35), flight (36), dive (42), dive
 * recovery (87), crash (88), bounce (24), hurt (89, soft 145), held (118), launched
 * upward (66) and the scripted state (153). movestate_is_flying and
 * player_fly_value_get are declared in core2/zv/movestate_queries.h. Game thread. */
#include "core1/vec3.h"

#ifdef __cplusplus
extern "C" {
#endif

void fly_takeoff_enter(void);
void fly_takeoff_update(void);
void fly_takeoff_exit(void);
void fly_enter(void);
void fly_update(void);
void fly_exit(void);
void fly_dive_enter(void);
void fly_dive_update(void);
void fly_dive_exit(void);
void fly_dive_end_enter(void);
void fly_dive_end_update(void);
void fly_dive_end_exit(void);
void fly_crash_enter(void);
void fly_crash_update(void);
void fly_crash_exit(void);
void fly_bounce_enter(void);
void fly_bounce_update(void);
void fly_bounce_exit(void);
void fly_hurt_enter(void);
void fly_hurt_soft_enter(void);
void fly_hurt_update(void);
void fly_hurt_exit(void);
void fly_held_enter(void);
void fly_held_update(void);
void fly_launch_enter(void);
void fly_launch_update(void);
void fly_drone_enter(void);
void fly_drone_exit(void);

/* The interrupt handler of the flying states: a Plinket collected in flight is
 * awarded at once; everything else goes to the shared air and water handler. */
void movestate_interrupt_flying(void);
/* The camera's look direction times scale, and the camera's rotation. */
void player_fly_view_get(Vec3f* position, Vec3f* rotation, float scale);
/* The dive's velocity (4200 along the camera's look at its start, or as the aiming
 * left it). */
void player_fly_dive_velocity_get(Vec3f* out);
/* What the flying states set up, and what leaving the flying states puts back
 * (nothing while the next state flies). */
void fly_setup(void);
void fly_exit_common(void);

#ifdef __cplusplus
}
#endif

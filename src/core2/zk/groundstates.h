#pragma once
/* The normal form's ground and air states of "zkstand", "zkwalk" and "zkjump": their
 * handlers for the state table, the choices they share and the walk speeds. Game
 * thread. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* State 1 (idle stand) and 32 (stand until the previous state's animation ends). */
void stand_enter(void);
void stand_update(void);
void stand_exit(void);
void stand_after_anim_enter(void);
void stand_after_anim_update(void);
/* The state the standing player goes to this frame; d when nothing applies. */
int32_t movestate_stand_choice(int32_t d);
/* The interrupt handler of the ground states. */
void movestate_interrupt_ground(void);

/* The target speed from the stick (the walk speeds), for every ground state of the
 * normal form. */
void walk_target_speed_update(void);
/* States 31 (creep), 2 (slow walk), 3 (walk), 4 (run) and 122 (harmful ground). */
void walk_creep_enter(void);
void walk_slow_enter(void);
void walk_enter(void);
void walk_run_enter(void);
void walk_hazard_enter(void);
void walk_update(void);
void walk_run_exit(void);
/* State 152, the normal form's drone state: the drone dispatch's enter, and a slow walk
 * it started keeps its speed-driven duration. */
void walk_drone_enter(void);

/* States 5 (jump), 47 (fall) and 81 (fixed jump). */
void jump_enter(void);
void jump_update(void);
void jump_exit(void);
void fall_enter(void);
void fall_update(void);
void jump_fixed_enter(void);
void jump_fixed_update(void);
void jump_fixed_exit(void);
/* States 61 (long fall that hurts on landing) and 63 (drop facing the camera). */
void long_fall_enter(void);
void long_fall_update(void);
void long_fall_exit(void);
void camera_drop_enter(void);
void camera_drop_update(void);
void camera_drop_exit(void);

#ifdef __cplusplus
}
#endif

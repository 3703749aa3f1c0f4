#pragma once
/* The normal form's states that hold on to something or are held: climbing a pole
 * (cling 79, climb 80, cling under a lock 158), carrying ("zkcarry": standing 58,
 * walking 59) and throwing ("zkthrow": 91), and resting while the game holds the
 * player still ("zkrest": 115, 116, 117, and 124 held by an actor). Game thread. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Climbing; the three share one exit and one interrupt handler. movestate_is_climb is
 * declared in core2/zk/statechoice.h. */
void climb_cling_enter(void);
void climb_cling_update(void);
void climb_enter(void);
void climb_update(void);
void climb_locked_enter(void);
void climb_locked_update(void);
void climb_exit(void);
void climb_interrupt(void);
/* The vertical speed the stick gives on the pole: 0 inside 0.03, else 100 to 300 with
 * the stick's sign. */
float climb_speed_for_stick(float stickY);

/* Carrying and throwing. */
void carry_stand_enter(void);
void carry_stand_update(void);
void carry_walk_enter(void);
void carry_walk_update(void);
void carry_exit(void);
void carry_interrupt(void);
void throw_enter(void);
void throw_update(void);
void throw_exit(void);
void throw_interrupt(void);
/* Whether the state is a carrying state (58, 59). */
bool movestate_is_carry(int32_t state);

/* Resting and held. */
void rest_enter(void);
void rest_update(void);
void rest_exit(void);
void rest_locked_enter(void);
void rest_locked_update(void);
void rest_locked_exit(void);
void held_enter(void);
void held_update(void);
void held_exit(void);
void held_interrupt(void);
/* Turns the heading target toward the top player lock's point, when it has one. */
void player_face_lock_point(void);

#ifdef __cplusplus
}
#endif

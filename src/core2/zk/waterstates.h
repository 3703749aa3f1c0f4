#pragma once
/* The normal form's water states: at the surface ("zkswim": tread 45, swim 46, hold
 * under a lock 119; "zksurf": surf 82 and the surface drone state 150) and under water
 * ("zkbswim": glide 43, stroke 44, kick 57, dive 48, sink 76, drown 84, held 120,
 * hurt 127 and the underwater drone state 151). movestate_is_swimming and
 * movestate_is_underwater are declared in core2/zv/movestate_queries.h. Game thread. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The surface physics: upward gravity, the lowest vertical speed, the swim stick and
 * the probe holding the swimmer below the surface; swim_exit gives them back when the
 * next state is not a surface state. */
void swim_physics_enter(void);
void swim_exit(void);
void swim_tread_enter(void);
void swim_tread_update(void);
void swim_forward_enter(void);
void swim_forward_update(void);
void swim_hold_enter(void);
void swim_hold_update(void);
void surf_enter(void);
void surf_update(void);
void surf_interrupt(void);
void swim_drone_enter(void);
void swim_drone_exit(void);

/* Under water. */
/* The set-up every underwater state applies, and its undoing, which does nothing while
 * the next state is an underwater one. */
void swim_setup(void);
void swim_exit_common(void);
/* The stick steers: heading and roll from x, pitch from y, slower turns at speed. */
void swim_steer(void);
void swim_pitch_steer(void);
/* The 3D speed mapped from 50..200 onto 0..1. */
float swim_speed_factor(void);
/* The stroke speed along the current pitch and heading becomes the velocity. */
void swim_stroke_apply(void);
/* Whether the player is within 130 (90 on map 70) of a water surface above. */
bool swim_near_surface(void);
/* Pitch and heading targets toward the top player lock's point, when it has one. */
void swim_face_lock_point(void);
void swim_idle_enter(void);
void swim_idle_update(void);
void underwater_swim_exit(void);
void swim_stroke_enter(void);
void swim_stroke_update(void);
void swim_stroke_exit(void);
void swim_kick_enter(void);
void swim_kick_update(void);
void swim_dive_enter(void);
void swim_dive_update(void);
void swim_sink_enter(void);
void swim_sink_update(void);
void swim_drown_enter(void);
void swim_drown_update(void);
void swim_drown_exit(void);
void swim_held_enter(void);
void swim_held_update(void);
void swim_hurt_enter(void);
void swim_hurt_update(void);
void swim_hurt_exit(void);
void underwater_swim_drone_enter(void);
void underwater_swim_drone_exit(void);
/* The forward speed a stroke gives, as the stroke state keeps it. */
float swim_stroke_speed_get(void);

#ifdef __cplusplus
}
#endif

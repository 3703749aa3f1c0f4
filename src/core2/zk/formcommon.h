#pragma once
/* Steps the transformation forms' states share: the form's own ground settings and
 * their tear-down, the stick's target speed, the ground and idle choices, the jump
 * launch with its sounds in turn, the fall's landing, the rest, the throw away from a
 * hit with the knock-back around it, and the dying states' start, frames, sounds and
 * exit. Game thread; none of them fails. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Pitch and roll rates 1000 and 12, ground probe height 50 and radius 25, player
 * flags 3 and 4 set. */
void form_enter_settings(void);
/* Stick thresholds, ripsyUpper, ripsyFeet, flags 3 and 4 and the probe size back to
 * the normal form's. */
void form_leave_settings(void);
/* 0 in stick zone 0, else 30 + (top - 30) x the zone fraction. */
float form_stick_speed(float top);
/* The heading target turns to the stick when it is off centre, the movement yaw
 * follows, the velocity is speed along it, vertical velocity 693.5, gravity -1200. */
void form_jump_launch(float speed);
/* Letting go of button while still rising gives the normal gravity back, which cuts
 * the jump short. */
void form_jump_cut_on_release(int32_t button);
/* Where idle goes without input: the first-person view on request, else fall when far
 * above the floor, else 0. */
int32_t form_idle_fallback(int32_t fall);
/* The choice on the ground: jump on button A, walk with the stick pushed, else
 * otherwise. */
int32_t form_ground_choice(int32_t otherwise, int32_t jump, int32_t walk);
/* A form's jump after its animation is set: the airborne modes, the launch at speed
 * and the next jump sound at a pitch in [1.35, 1.45). */
void form_jump_start(float speed, uint8_t* sound);
/* The jump's descent after its rise (*phase 1 to 3): within 130 above the floor the
 * animation runs on to land over 1 second, on landing the transform effect stops and
 * the animation settles, once it stops the player stands still and idle is returned;
 * 0 until then. Tilted to the floor from phase 2. */
int32_t form_jump_descent_step(float land, int32_t idle, uint8_t* phase);
/* Plays the next of sounds 84, 85, 86 (index cycles 0 to 2) at a random pitch in
 * [low, high). */
void form_jump_sound_next(uint8_t* index, float low, float high);
/* Thrown away from the last hit's origin: the heading faces the origin at once, the
 * movement yaw and the velocity at speed point away, vertical velocity vy, gravity
 * -1200. */
void form_throw_from_hit(float speed, float vy);
/* The dying states' common start: dialog closed, pitch rates 1000 and 12, marker not
 * collidable, eyelids closed, special camera 13 at height 30, jingle reset. */
void form_death_start(void);
/* The two thuds of a dying form's landing: sound 31 and the second sound (56 or 57). */
void form_death_thuds(int32_t second);
/* Each frame of a knock-back in the air: the eyelids open halfway through the
 * animation and, within 90 above the floor, the animation runs on to its end.
 * *phase starts at 0. */
void form_knockback_landing(uint8_t* phase);
/* The knock-back's end: a spell of immunity to hurt, the normal gravity, the marker
 * collidable and the eyelids open. */
void form_knockback_end(void);
/* The two-bounce dying state's start: animation anim from 0 within 0 to 0.3966 over
 * 1.7 seconds, thrown away from the hit at *speed = 250 with vertical velocity 420,
 * the dying start, sound 54 and the respawn timer 0 at 2.9 seconds. */
void form_dying_bounce_enter(int32_t anim, float* speed);
/* The tossed dying state's start after its animation is set: sound 54, thrown away
 * from the hit at *speed = 250 with vertical velocity vy, then the dying start. */
void form_dying_toss(float vy, float* speed);
/* Each frame of the two-bounce dying state: the first landing bounces up again at 400,
 * the second settles, after which *speed slows by 10 a frame; the player respawns
 * when timer 0 runs out. *phase starts at 0. */
void form_dying_bounce_update(float* speed, uint8_t* phase);
/* The knock-back's start: animation anim from 0 within 0 to end over duration seconds,
 * sound at pitch 1.8, thrown away from the hit at 200 with vertical velocity 510, the
 * marker not collidable and the eyelids closed. */
void form_knockback_start(int32_t anim, float end, float duration, int32_t sound);
/* Each frame of a fall whose animation stops on its own: within nearFloor above the
 * floor the animation runs on to land from there, on landing it settles over
 * settleDuration seconds; once landed with the stick pushed or the settling done it
 * goes to idle (or the landing hurt). *phase starts at 0. */
void form_fall_settle_update(float nearFloor, float land, float settleDuration, int32_t idle, uint8_t* phase);
/* The looking-around rest's start: animation anim looping over duration seconds,
 * standing still, the first-person lock on and the player facing its point. */
void form_rest_enter(int32_t anim, float duration);
/* Each frame of the looking-around rest: facing the lock's point, tilted to the floor;
 * back to idle once the lock is gone. */
void form_rest_update(int32_t idle);
/* Exit of the ant, crocodile and walrus dying states. */
void form_death_exit(void);
/* Pitch and roll targets 0. */
void form_tilt_level(void);
/* Restarts the player's controller on animation id at phase start, within the range 0
 * to end, over duration seconds in the playback mode, blending from the last pose or
 * not. */
void form_anim_restart(int32_t id, float start, float end, float duration, int32_t mode, bool blend);
/* The running animation's duration and playback mode from now on. */
void form_anim_duration_set(float duration);
void form_anim_mode_set(int32_t mode);
/* Whether state is one of the count states. */
bool form_state_in(int32_t state, const int32_t* states, int32_t count);

#ifdef __cplusplus
}
#endif

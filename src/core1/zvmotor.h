#pragma once
/* The controller motor: the game asks for a rumble of a start strength, an end strength
 * and a duration, and the rumble thread (console thread 8, one turn per retrace) turns
 * the strength at each moment into an on/off pulse pattern of the motor of controller
 * 0. Requests run on the game thread. */
#include "port/OS/OSMesg.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define RUMBLE_THREAD_ID 8
#define RUMBLE_THREAD_PRIORITY 25

/* Boot: probes for the motor; when it answers, starts thread 8 on the retrace. */
void rumble_init(void);
/* Thread 8's loop, until the host asks the game threads to exit. */
void zvMotor_entry(void* argument);
/* One retrace of thread 8: retries an absent motor every 60th retrace and switches the
 * motor when the pulse decision changes. */
void zvMotor_handleRetrace(void);

/* Strengths 0..1, scaled by the port's rumble strength; ignored for a duration of 0,
 * without rumble, in the special game modes, and while a stronger rumble has more
 * than 0.1 s left. */
void rumble_start(float startStrength, float endStrength, float duration);
void rumble_start_const(float strength, float duration);
/* 0 to a over t1, a to b over t2, b held for t3, b to 0 over t4, as delayed calls. */
void rumble_start_envelope(float a, float b, float t1, float t2, float t3, float t4);
/* The delayed call of rumble_start_envelope: strengths and duration in fixed point
 * with 19 fraction bits. */
void rumble_delayed_pulse_cb(uint64_t startStrength, uint64_t endStrength, uint64_t duration);
/* Per frame: the rumble's elapsed time grows by the frame time, up to its duration. */
void rumble_update(void);
/* Re-initialises the motor and switches it off. */
void rumble_stop(void);
MesgQueue* rumble_queue_get(void);

#ifdef __cplusplus
}
#endif

#pragma once
/* The frame timer: the length in seconds of the current game frame, which every
 * timed update multiplies by. One step per frame of 1/60 s per display retrace,
 * at most 0.05 s. Game thread. */
#include <stdint.h>

#define FRAMETIME_STEP_MAX 0.05f
#define FRAMETIME_STEP_DEFAULT 0.01f
#define FRAMETIME_RETRACES_MAX 15

/* Seconds of game time that the current frame stands for (step times speed factor). */
float frametime_delta(void);
/* frametime_delta as a frame count at 30 frames per second. */
float frametime_delta_30(void);
/* Display retraces per game frame (0 until set). */
int32_t frametime_retraces(void);
/* Step 0.01 s, speed factor 1, retraces 0. */
void frametime_reset(void);
/* Retraces per frame, kept to 1..15 (below 2 gives 1); the step becomes n / 60 s,
 * at most 0.05 s. */
void frametime_set_retraces(int32_t n);
/* A step of 0 becomes 0.01 s; any other is kept to at most 0.05 s. */
void frametime_set_step(float seconds);
/* Seconds the last frame took by the retrace manager's count. */
float frametime_measure(void);

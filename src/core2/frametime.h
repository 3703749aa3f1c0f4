#pragma once
/* The frame timer: the length of the current game frame. Game thread. */
#include <stdint.h>

/* Seconds of game time that the current frame stands for (step times speed factor). */
float frametime_delta(void);
/* Retraces per frame, kept to 1..15 (below 2 gives 1); the step becomes n / 60 s,
 * at most 0.05 s. */
void frametime_set_retraces(int32_t n);

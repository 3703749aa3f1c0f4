#pragma once
/* The audio clock: the main loop renews a deadline 100 ms ahead on every turn; a
 * passed deadline tells the audio side that the main thread has stalled. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when a deadline has been set and the clock has passed it, else 0. */
int32_t AudioClock_DeadlinePassed(void);
/* Sets the deadline to now + 100 ms; the main loop calls it on every turn. */
void AudioClock_SetDeadline(void);

#ifdef __cplusplus
}
#endif

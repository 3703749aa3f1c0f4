/*
 * The audio deadline never counts as passed, even after one has been set.
 */
#include "Audio/AudioClock.h"

int32_t AudioClock_DeadlinePassed(void) {
    return 0;
}

void AudioClock_SetDeadline(void) {}

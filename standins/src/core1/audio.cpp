/*
 * Stopping all audio is an empty call that returns at once and changes nothing.
 */
#include "core1/audio.h"

void audio_stop_all(void) {}

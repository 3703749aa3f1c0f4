#pragma once
/* The audio player for plain code: each call reaches the context's current player and
 * answers 0 (or does nothing) while there is no initialised player. Levels are in
 * frames of interleaved stereo 16-bit samples (4 bytes a frame). */
#include "libquillon/bridge/export.h"

#include <stdint.h>

/* Frames queued on the device. */
QUILLON_EXPORT int32_t AudioPlayerBuffered(void);
/* The level the player aims to keep queued. */
QUILLON_EXPORT int32_t AudioPlayerGetDesiredBuffered(void);
/* Queues length bytes of interleaved 16-bit samples; the player copies them. */
QUILLON_EXPORT void AudioPlayerPlayFrame(const int16_t* samples, uint64_t length);

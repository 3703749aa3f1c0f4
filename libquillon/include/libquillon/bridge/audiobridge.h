#pragma once
/* The audio player for plain code: each call reaches the context's audio service and
 * its current player, and answers its neutral value (or does nothing) while there is
 * no service or player. Levels are in frames of interleaved stereo 16-bit samples
 * (4 bytes a frame). */
#include "libquillon/bridge/export.h"

#include <stdint.h>

/* Frames queued on the device; 0 without an initialised player. */
QUILLON_EXPORT int32_t AudioPlayerBuffered(void);
/* The level the player aims to keep queued; 0 without an initialised player. */
QUILLON_EXPORT int32_t AudioPlayerGetDesiredBuffered(void);
/* Queues length bytes of interleaved 16-bit stereo samples; the player copies them. */
QUILLON_EXPORT void AudioPlayerPlayFrame(const int16_t* samples, uint64_t length);
/* The player's channel setting: 0 stereo, 1 "5.1 Matrix", 2 "5.1 Raw"; 0 without a player. */
QUILLON_EXPORT int32_t GetAudioChannels(void);
/* The device's channel count: 6 in a 5.1 setting, else 2; 2 without a player. */
QUILLON_EXPORT int32_t GetNumAudioChannels(void);
/* Changes the channel setting, reopening the device; the configuration is not written. */
QUILLON_EXPORT void SetAudioChannels(int32_t setting);

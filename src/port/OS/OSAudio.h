#pragma once
/* The console's audio output on the host: the frames the game's audio thread builds
 * go to the framework's audio player, scaled by the master volume, and the thread is
 * told when to build one extra frame because the output runs short. Audio thread. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Bytes queued on the player beyond its desired level; 0 when at or below it. */
uint32_t OSCall_AudioQueuedBytes(void);
/* Queues byteCount bytes of interleaved stereo 16-bit samples at the master volume
 * ("gSettings.Volume.Master", percent, default 40). The first call of the process first
 * queues the player's desired level of silence. Answers 0. */
int32_t OSCall_SubmitAudioFrame(const int16_t* samples, uint32_t byteCount);
/* Before building a frame: 1 to wait for the next frame tick, 0 to build one now. */
int32_t port_audioShouldWaitForTick(void);

#ifdef __cplusplus
}
#endif

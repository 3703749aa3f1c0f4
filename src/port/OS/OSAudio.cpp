/*
 * Plain C entry points that forward the game's audio calls to the one process-wide feed, which
 * holds all the state.
 */
#include "OSAudio.h"

#include "AudioFeed.h"

uint32_t OSCall_AudioQueuedBytes(void) {
    return HostOs::AudioFrames().QueuedBytes();
}

int32_t OSCall_SubmitAudioFrame(const int16_t* samples, uint32_t byteCount) {
    HostOs::AudioFrames().SubmitFrame(samples, byteCount);
    return 0;
}

int32_t port_audioShouldWaitForTick(void) {
    return HostOs::AudioFrames().ShouldWaitForTick();
}

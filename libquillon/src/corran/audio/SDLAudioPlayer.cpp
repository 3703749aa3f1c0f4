/*
 * Plays 16-bit PCM by pushing buffers into an SDL device queue, with no callback. DoInit opens the
 * device and fixes the channel count that Buffered divides by, so it comes before any playing.
 */
#include "corran/audio/SDLAudioPlayer.h"

#include <SDL2/SDL.h>
#include <spdlog/spdlog.h>

namespace Corran {

SDLAudioPlayer::~SDLAudioPlayer() {
    SPDLOG_TRACE("destruct SDL audio player");
    // The class is named because a virtual call in a destructor would not reach an override
    // anyway.
    SDLAudioPlayer::DoClose();
    for (; mSubsystemRefs > 0; mSubsystemRefs--) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SDLAudioPlayer::DoInit() {
    if (SDL_Init(SDL_INIT_AUDIO) != 0) {
        SPDLOG_ERROR("SDL init error: {}", SDL_GetError());
        return false;
    }
    // Counted before the device is opened, so that after a failed open the destructor still gives
    // the subsystem back.
    mSubsystemRefs++;
    mChannels = GetNumOutputChannels();
    SDL_AudioSpec desired {};
    desired.freq = GetSampleRate();
    desired.format = AUDIO_S16LSB;
    desired.channels = static_cast<Uint8>(mChannels);
    desired.samples = static_cast<Uint16>(GetSampleBufferSize());
    SDL_AudioSpec obtained {};
    mDevice = SDL_OpenAudioDevice(nullptr, 0, &desired, &obtained, 0);
    if (mDevice == 0) {
        SPDLOG_ERROR("SDL_OpenAudio error: {}", SDL_GetError());
        return false;
    }
    SPDLOG_INFO("SDL Audio initialized: {} channels, {} Hz", mChannels, GetSampleRate());
    // SDL opens a device paused; without this the queue would never drain.
    SDL_PauseAudioDevice(mDevice, 0);
    return true;
}

int32_t SDLAudioPlayer::Buffered() {
    // Bytes to frames at two bytes a sample: 4096 queued bytes in stereo are 1024 frames.
    return static_cast<int32_t>(SDL_GetQueuedAudioSize(mDevice) / (static_cast<uint32_t>(mChannels) * 2));
}

void SDLAudioPlayer::DoPlay(const int16_t* buffer, size_t lengthBytes) {
    // Whole buffers only, by the queue before this one: nothing is cut to fit.
    if (Buffered() < kQueueCapFrames) {
        SDL_QueueAudio(mDevice, buffer, static_cast<Uint32>(lengthBytes));
    }
}

void SDLAudioPlayer::DoClose() {
    if (mDevice == 0) {
        return;
    }
    SDL_PauseAudioDevice(mDevice, 1);
    SDL_ClearQueuedAudio(mDevice);
    SDL_CloseAudioDevice(mDevice);
    mDevice = 0;
}

} // namespace Corran

#include "libquillon/bridge/audiobridge.h"

#include "corran/Context.h"
#include "corran/audio/Audio.h"

namespace {

// Null before the context or its audio service exists, or after it has ended.
std::shared_ptr<Corran::Audio> Service() {
    Corran::Context* context = Corran::Context::GetInstance();
    return context != nullptr ? context->GetAudio() : nullptr;
}

// Holding the handle for the call keeps a player that the main thread replaces alive
// until the call returns.
std::shared_ptr<Corran::AudioPlayer> Player() {
    const auto audio = Service();
    return audio != nullptr ? audio->GetAudioPlayer() : nullptr;
}

std::shared_ptr<Corran::AudioPlayer> InitializedPlayer() {
    auto player = Player();
    return player != nullptr && player->IsInitialized() ? player : nullptr;
}

} // namespace

int32_t AudioPlayerBuffered(void) {
    const auto player = InitializedPlayer();
    return player != nullptr ? player->Buffered() : 0;
}

int32_t AudioPlayerGetDesiredBuffered(void) {
    const auto player = InitializedPlayer();
    return player != nullptr ? player->GetDesiredBuffered() : 0;
}

void AudioPlayerPlayFrame(const int16_t* samples, uint64_t length) {
    if (const auto player = InitializedPlayer()) {
        player->Play(samples, length);
    }
}

int32_t GetAudioChannels(void) {
    const auto player = Player();
    return player != nullptr ? static_cast<int32_t>(player->GetAudioChannels()) : 0;
}

int32_t GetNumAudioChannels(void) {
    const auto player = Player();
    return player != nullptr ? player->GetNumOutputChannels() : 2;
}

void SetAudioChannels(int32_t setting) {
    if (const auto audio = Service()) {
        audio->SetAudioChannels(static_cast<Corran::AudioChannelsSetting>(setting));
    }
}

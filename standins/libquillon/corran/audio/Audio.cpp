/*
 * Audio that keeps its settings but opens no device, lists no backends and ignores a backend
 * choice.
 */
#include "corran/audio/Audio.h"

namespace Corran {

Audio::Audio(AudioSettings settings) : mAudioSettings(settings) {}
Audio::~Audio() = default;
void Audio::Init() {}

std::shared_ptr<std::vector<int32_t>> Audio::GetAvailableAudioBackends() {
    return std::make_shared<std::vector<int32_t>>();
}

// Stays -1 whatever was set.
int32_t Audio::GetCurrentAudioBackend() {
    return -1;
}

void Audio::SetCurrentAudioBackend(int32_t) {}

} // namespace Corran

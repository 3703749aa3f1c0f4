#include "corran/audio/Audio.h"

namespace Corran {

Audio::Audio(AudioSettings settings) : mAudioSettings(settings) {}
Audio::~Audio() = default;
void Audio::Init() {}

} // namespace Corran

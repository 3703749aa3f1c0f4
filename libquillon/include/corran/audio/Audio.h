#pragma once
// The audio service: the chosen output back-end and its player.
#include <cstdint>
#include <memory>
#include <vector>

namespace Corran {

struct AudioSettings {
    int32_t SampleRate;
    int32_t SampleLength;
    int32_t DesiredBuffered;
    int32_t AudioChannelsSetting;
};

class Audio {
  public:
    explicit Audio(AudioSettings settings);
    virtual ~Audio();
    // Lists the back-ends, makes the saved one current and starts its player.
    void Init();

    // Audio back-end ids: 0 WASAPI, 1 SDL, 2 Core Audio, 3 null output.
    std::shared_ptr<std::vector<int32_t>> GetAvailableAudioBackends();
    int32_t GetCurrentAudioBackend();
    // Saves the back-end's name as "Window.AudioBackend" and switches the output.
    void SetCurrentAudioBackend(int32_t backend);

  private:
    AudioSettings mAudioSettings;
};

} // namespace Corran

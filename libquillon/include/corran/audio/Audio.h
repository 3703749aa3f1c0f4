#pragma once
// The audio service: the chosen output back-end and its player.
#include <cstdint>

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

  private:
    AudioSettings mAudioSettings;
};

} // namespace Corran

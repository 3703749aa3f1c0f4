#pragma once
// The silent back-end: plays nothing and always reports the queue at its target, so
// the game's audio thread keeps its pace without a device.
#include "corran/audio/AudioPlayer.h"

namespace Corran {

class NullAudioPlayer : public AudioPlayer {
  public:
    explicit NullAudioPlayer(AudioSettings settings) : AudioPlayer(settings) {}
    ~NullAudioPlayer() override;

    int32_t Buffered() override { return GetDesiredBuffered(); }

  protected:
    bool DoInit() override { return true; }
    void DoClose() override {}
    void DoPlay(const int16_t*, size_t) override {}
};

} // namespace Corran

#pragma once
// The SDL back-end: SDL2's audio device queue on the default playback device, fed
// with whole buffers and no callback; SDL converts to the device's own format.
#include "corran/audio/AudioPlayer.h"

#include <atomic>

namespace Corran {

class SDLAudioPlayer : public AudioPlayer {
  public:
    // A buffer is queued whole only while fewer frames than this are queued.
    static constexpr int32_t kQueueCapFrames = 6000;

    explicit SDLAudioPlayer(AudioSettings settings) : AudioPlayer(settings) {}
    ~SDLAudioPlayer() override;

    int32_t Buffered() override;

  protected:
    bool DoInit() override;
    void DoClose() override;
    void DoPlay(const int16_t* buffer, size_t lengthBytes) override;

  private:
    // Read by Buffered on the audio thread while a channel change reopens the device.
    std::atomic<uint32_t> mDevice = 0;
    std::atomic<int32_t> mChannels = 2;
    // Each opening takes a reference on SDL's audio subsystem; the destructor gives
    // all of them back, so the subsystem ends with its last player.
    int32_t mSubsystemRefs = 0;
};

} // namespace Corran

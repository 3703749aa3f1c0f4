#pragma once
// The host side of the audio output calls (see OSAudio.h). Tests make their own feed
// over a player they own.
#include <cstdint>
#include <memory>

namespace HostOs {

// One full audio frame of the game, in player frames (4 bytes each).
constexpr int32_t kAudioCatchUpFrames = 736;
constexpr int32_t kDefaultMasterVolume = 40;

// What the feed reads and drives. Levels are in player frames.
class AudioFeedHost {
  public:
    virtual ~AudioFeedHost() = default;
    virtual int32_t Buffered() = 0;
    virtual int32_t DesiredBuffered() = 0;
    virtual void PlayFrame(const int16_t* samples, uint64_t byteCount) = 0;
    // The port's audio hold after a demo starts.
    virtual bool Held() = 0;
    // The main loop has not renewed the audio clock's deadline in time.
    virtual bool DeadlinePassed() = 0;
    // Percent.
    virtual int32_t MasterVolume() = 0;
};

class AudioFeed {
  public:
    explicit AudioFeed(std::shared_ptr<AudioFeedHost> host);

    uint32_t QueuedBytes();
    void SubmitFrame(const int16_t* samples, uint32_t byteCount);
    int32_t ShouldWaitForTick();

  private:
    std::shared_ptr<AudioFeedHost> mHost;
    int32_t mCatchUpCount = 0;
    bool mCatchingUp = false;
    bool mPrimed = false;
};

// The feed behind the plain functions, over the framework's audio player; lives until
// the process ends.
AudioFeed& AudioFrames();

} // namespace HostOs

/*
 * Queues the game's audio frames on the player at the master volume and decides when an extra
 * frame is due. SubmitFrame compares the player's level with the desired one after queueing and
 * leaves a request in mCatchUpCount; ShouldWaitForTick uses it up before the next frame is built.
 * The members have no lock, so both calls belong on one thread.
 */
#include "AudioFeed.h"

#include "Audio/AudioClock.h"
#include "EngineHelpers.h"
#include "corran/Context.h"
#include "libquillon/bridge/audiobridge.h"
#include "libquillon/bridge/consolevariablebridge.h"

#include <algorithm>
#include <vector>

namespace HostOs {
namespace {

class FrameworkAudioHost : public AudioFeedHost {
  public:
    int32_t Buffered() override { return AudioPlayerBuffered(); }
    int32_t DesiredBuffered() override { return AudioPlayerGetDesiredBuffered(); }
    void PlayFrame(const int16_t* samples, uint64_t byteCount) override { AudioPlayerPlayFrame(samples, byteCount); }
    bool Held() override { return port_audioHeld(); }
    bool DeadlinePassed() override { return AudioClock_DeadlinePassed() != 0; }
    int32_t MasterVolume() override {
        Corran::Context* context = Corran::Context::GetInstance();
        // Before the context or its variables exist, the default volume applies.
        if (context == nullptr || context->GetConsoleVariables() == nullptr) {
            return kDefaultMasterVolume;
        }
        return CVarGetInteger("gSettings.Volume.Master", kDefaultMasterVolume);
    }
};

} // namespace

AudioFeed::AudioFeed(std::shared_ptr<AudioFeedHost> host) : mHost(std::move(host)) {}

uint32_t AudioFeed::QueuedBytes() {
    // Widened to 64 bits before subtracting. With 2000 frames buffered and 1680 desired, 320 are
    // beyond, which makes 1280 bytes.
    const int64_t beyond = static_cast<int64_t>(mHost->Buffered()) - mHost->DesiredBuffered();
    return beyond > 0 ? static_cast<uint32_t>(beyond * 4) : 0;
}

void AudioFeed::SubmitFrame(const int16_t* samples, uint32_t byteCount) {
    if (!mPrimed) {
        mPrimed = true;
        // Two samples per stereo frame; a negative level is raised to 0, as it would otherwise
        // turn into a huge size.
        const std::vector<int16_t> silence(static_cast<size_t>(std::max(mHost->DesiredBuffered(), 0)) * 2, 0);
        mHost->PlayFrame(silence.data(), silence.size() * sizeof(int16_t));
    }

    // A negative setting reads as silence rather than as an inverted, clipped signal.
    const float volume = static_cast<float>(std::max(mHost->MasterVolume(), 0)) / 100.0f;
    // At 100 percent or more the samples pass unchanged, so nothing is amplified past 16 bits. At
    // 50 percent 10000 becomes 5000.
    if (volume < 1.0f) {
        thread_local std::vector<int16_t> scratch;
        scratch.resize(byteCount / 2);
        for (size_t i = 0; i < scratch.size(); i++) {
            scratch[i] = static_cast<int16_t>(static_cast<float>(samples[i]) * volume);
        }
        mHost->PlayFrame(scratch.data(), scratch.size() * sizeof(int16_t));
    } else {
        mHost->PlayFrame(samples, byteCount);
    }

    // A frame that was itself the extra one asks for no other, so at least one tick is waited for
    // between two extras.
    if (mCatchingUp || mHost->Held() || mHost->DeadlinePassed()) {
        mCatchUpCount = 0;
    } else {
        // With 1680 desired, 900 buffered is 780 short and asks for a frame; 1000 buffered is 680
        // short and doesn't.
        mCatchUpCount = mHost->DesiredBuffered() - mHost->Buffered() >= kAudioCatchUpFrames ? 1 : 0;
    }
}

int32_t AudioFeed::ShouldWaitForTick() {
    if (mCatchUpCount <= 0) {
        mCatchingUp = false;
        return 1;
    }
    mCatchingUp = true;
    mCatchUpCount--;
    return 0;
}

AudioFeed& AudioFrames() {
    // Never destroyed, like the other OS services.
    static AudioFeed* feed = new AudioFeed(std::make_shared<FrameworkAudioHost>());
    return *feed;
}

} // namespace HostOs

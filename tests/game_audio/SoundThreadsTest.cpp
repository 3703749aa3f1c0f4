// The game thread starts, re-volumes, re-pitches and stops sound effects through the
// sound slots while another thread builds the audio manager's frames as the audio
// thread does. Everything the two share goes through the audio lock; the thread
// sanitizer run of this area reports any access that does not.
#include "AudioRoad.h"
#include "core1/audiolib/sndplayer.h"
#include "core1/audiomgr.h"
#include "core1/sfxplayer.h"
#include "corran/utils/DmaRegion.h"
#include "support/ContextFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace sound_threads_test {

namespace {

using namespace audiotest;

constexpr int32_t kPing = 0;
constexpr int32_t kHum = 1;

int64_t Energy(const std::vector<int16_t>& frame) {
    int64_t energy = 0;
    for (const int16_t s : frame) {
        energy += static_cast<int64_t>(s) * s;
    }
    return energy;
}

class SoundThreads : public qztest::ContextTest {
  protected:
    void SetUp() override {
        mRoad = std::make_unique<AudioRoad>(
            mContext.Get(), "sound_threads.v2k",
            std::vector<qztest::ZipEntry> {
                { "assets/instrument_bank", BankResource({ "assets/music/lead" }) },
                { "assets/sfx_bank", BankResource({ "assets/sfx/ping", "assets/sfx/hum" }) },
                { "assets/music/lead", SoundResource(Tone(50, 4000, 9000, 0.3), { 20000, 400000, 60000, 127, 70 },
                                                     { 0, 127, 0, 127, 60, 0 }, false) },
                { "assets/sfx/ping", SoundResource(Tone(20, 3000, 14000, 0.0), { 1000, 30000, 10000, 127, 0 },
                                                   { 0, 0, 0, 0, 60, 0 }, false) },
                { "assets/sfx/hum", SoundResource(Tone(64, 1024, 8000, 0.5), { 10000, -1, 20000, 127, 127 },
                                                  { 0, 0, 0, 0, 60, 0 }, true) } },
            true);
        ASSERT_TRUE(mRoad->Ready());
        sfx_slots_reset();
    }

    void TearDown() override {
        StopAudioThread();
        sfx_slots_reset();
        mRoad.reset();
        dma_regions_clear();
    }

    // Frames one after another, a millisecond apart, until stopped.
    void StartAudioThread() {
        mAudio = std::thread([this] {
            while (!mStop.load()) {
                audio_thread_tick();
                mTicks++;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }

    void StopAudioThread() {
        mStop.store(true);
        if (mAudio.joinable()) {
            mAudio.join();
        }
    }

    // Lets the audio thread build count more frames.
    void AwaitTicks(int64_t count) {
        const int64_t target = mTicks.load() + count;
        while (mTicks.load() < target) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::unique_ptr<AudioRoad> mRoad;
    std::thread mAudio;
    std::atomic<bool> mStop { false };
    std::atomic<int64_t> mTicks { 0 };
};

TEST_F(SoundThreads, TheGameThreadStartsChangesAndStopsSoundsWhileTheAudioThreadMixes) {
    StartAudioThread();
    for (int32_t round = 0; round < 60; round++) {
        const uint8_t hum = sfx_slot_alloc_sound(kHum, SFX_MODE_MANUAL);
        ASSERT_NE(hum, 0);
        sfx_slot_play(hum);
        sfx_play_id_volume(kPing, 30000);
        for (int32_t frame = 0; frame < 4; frame++) {
            sfx_slot_set_volume(hum, 12000 + 4000 * frame);
            sfx_slot_set_pitch(hum, 1.0f + 0.1f * static_cast<float>(frame));
            sfx_slots_update();
            if (round % 4 == 0) {
                AwaitTicks(1);
            }
        }
        sfx_slot_release(hum);
        sfx_slots_update();
    }
    // Released slots are freed once the audio thread has ended their sounds.
    AwaitTicks(20);
    sfx_slots_update();
    AwaitTicks(5);
    StopAudioThread();
    sfx_slots_update();
    EXPECT_EQ(sfx_slot_alloc(), 1) << "a released slot still waits for its sound";

    const std::vector<std::vector<int16_t>>& frames = AudioRoad::Frames();
    ASSERT_GT(frames.size(), 25u);
    int64_t heard = 0;
    for (const std::vector<int16_t>& frame : frames) {
        heard += Energy(frame) > 0 ? 1 : 0;
    }
    EXPECT_GT(heard, 0);
    EXPECT_EQ(Energy(frames.back()), 0) << "a sound still plays after every slot was released";
}

} // namespace

}  // namespace sound_threads_test

// The sound player over a bank of encoded sine waves, rendered through the
// synthesizer: envelope phases, release, chains, and what happens when every voice is
// taken.
#include "Audio/AudioLock.h"
#include "AudioScene.h"
#include "PlayerBank.h"
#include "core1/audiolib/sndplayer.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <thread>

namespace sound_player_test {

namespace {

using namespace audiotest;

constexpr int32_t kFrame = 736;
constexpr double kRate = 22003.0;
constexpr double kAmplitude = 16000;
constexpr int32_t kLooping = -1;
// The player's update interval: it first runs that long after it is set up.
constexpr double kFirstRun = 33000;

int64_t SampleOf(double usec) {
    return static_cast<int64_t>(usec * kRate / 1e6);
}

class SoundPlayerTest : public testing::Test {
  protected:
    SoundPlayerTest() : mHeapBlock(0x20000) {
        audio_heap_init(&mHeap, mHeapBlock.data(), static_cast<int32_t>(mHeapBlock.size()));
    }

    void SetUp() override { ASSERT_TRUE(scene.Installed()); }

    // The sounds of the bank's first instrument, numbered from 1, over a sine of
    // period 32 looping for ever; the player with one state per sound and 40 more.
    void Sounds(std::vector<SoundRecipe> recipes) {
        for (SoundRecipe& recipe : recipes) {
            recipe.wave = &mWave->table;
        }
        bank.Instrument(recipes);
        const SoundPlayerConfig config { static_cast<int32_t>(recipes.size()) + 40, 256, 24, &mHeap };
        ASSERT_TRUE(sfx_player_init(&config));
    }

    static SoundRecipe Envelope(int32_t attack, int32_t decay, int32_t release, uint8_t attackVolume = 127,
                              uint8_t decayVolume = 127) {
        SoundRecipe recipe;
        recipe.envelope = { attack, decay, release, attackVolume, decayVolume };
        recipe.keyMap = { 0, 0, 0, 0, 60, 0 };
        return recipe;
    }

    SoundState* Start(int32_t number, SoundHandle* handle) { return sfx_player_start(bank.Bank(), number, handle); }

    std::vector<int16_t> Render(int64_t samples) { return scene.RenderLeft(samples); }

    SynthScene scene;
    PlayerBank bank;

  private:
    std::vector<uint8_t> mHeapBlock;
    AudioHeap mHeap {};
    std::unique_ptr<Wave> mWave = EncodeWave(Sine(32, 1024, kAmplitude), 0, 1024, -1);
};

// The envelope's voice volume at a time: attack to the attack level, decay to the
// decay level, then the release the decay's end posts, then nothing.
double EnvelopeAt(double usec, double attack, double decay, double release, double attackLevel, double decayLevel) {
    if (usec < 0) {
        return 0;
    }
    if (usec < attack) {
        return attackLevel * usec / attack;
    }
    if (usec < attack + decay) {
        return attackLevel + (decayLevel - attackLevel) * (usec - attack) / decay;
    }
    if (usec < attack + decay + release) {
        return decayLevel * (1 - (usec - attack - decay) / release);
    }
    return 0;
}

TEST_F(SoundPlayerTest, TheEnvelopePhasesShapeTheSoundWindowByWindow) {
    constexpr double kAttack = 100000;
    constexpr double kDecay = 300000;
    constexpr double kRelease = 100000;
    Sounds({ Envelope(100000, 300000, 100000, 127, 40) });
    SoundHandle handle {};
    ASSERT_NE(Start(1, &handle), nullptr);
    const std::vector<int16_t> out = Render(SampleOf(700000));
    // Levels: volume 32,767 x envelope volume x sound volume / 127² - 1.
    const double attackLevel = 32767.0 * 127 * 127 / 16129 - 1;
    const double decayLevel = std::floor(32767.0 * 40 * 127 / 16129) - 1;
    // A full-volume sine through the centre pan.
    const double fullRms = kAmplitude / std::sqrt(2.0) * gPanTable[64] / 32767.0;
    const int64_t window = SampleOf(33000);
    // The player first runs one interval after it is set up, and starts the sound then.
    const double corners[] = { kFirstRun, kFirstRun + kAttack, kFirstRun + kAttack + kDecay,
                               kFirstRun + kAttack + kDecay + kRelease };
    int32_t compared = 0;
    for (int64_t from = 0; from + window <= static_cast<int64_t>(out.size()); from += window) {
        const double start = static_cast<double>(from) / kRate * 1e6;
        const double end = static_cast<double>(from + window) / kRate * 1e6;
        // Updates apply at block starts: leave out windows within a block of a corner.
        const bool nearCorner = std::any_of(std::begin(corners), std::end(corners), [&](double corner) {
            return corner > start - 9000 && corner < end + 9000;
        });
        if (nearCorner) {
            continue;
        }
        double sum = 0;
        for (int64_t i = from; i < from + window; i++) {
            const double level = EnvelopeAt(static_cast<double>(i) / kRate * 1e6 - kFirstRun, kAttack, kDecay, kRelease,
                                            attackLevel, decayLevel);
            sum += level * level;
        }
        const double expected = std::sqrt(sum / static_cast<double>(window)) / 32767.0 * fullRms;
        const double measured = Rms(std::vector<int16_t>(out.begin() + from, out.begin() + from + window));
        EXPECT_NEAR(measured, expected, 0.04 * fullRms) << "window at " << start / 1000 << " ms";
        compared++;
    }
    EXPECT_GE(compared, 12);
    // Past its release the sound has ended and its handle is cleared.
    EXPECT_EQ(handle.state, nullptr);
}

TEST_F(SoundPlayerTest, ALoopingSoundStaysAtItsAttackLevelUntilStopped) {
    Sounds({ Envelope(10000, kLooping, 10000, 127, 20) });
    SoundHandle handle {};
    Start(1, &handle);
    const std::vector<int16_t> held = Render(SampleOf(1000000));
    const double fullRms = kAmplitude / std::sqrt(2.0) * gPanTable[64] / 32767.0;
    EXPECT_NEAR(Rms(std::vector<int16_t>(held.end() - 4000, held.end())), fullRms, 0.02 * fullRms);
    ASSERT_EQ(sfx_state_get(handle.state), SFX_STATE_PLAYING);
    // Held for hours, its envelope time stops short of overflowing.
    handle.state->envelopeTime = INT32_MAX - 1000;
    Render(kFrame);
    EXPECT_EQ(handle.state->envelopeLevel, 127.0f);
    sfx_voice_stop(handle);
    Render(SampleOf(100000));
    EXPECT_EQ(handle.state, nullptr);
    EXPECT_EQ(Rms(Render(2000)), 0.0);
}

TEST_F(SoundPlayerTest, AReleaseOfZeroFreesAtOnceAndAShortOneAfter32Milliseconds) {
    Sounds({ Envelope(1000, kLooping, 0), Envelope(1000, kLooping, 10000) });
    SoundHandle instant {};
    SoundHandle shortRelease {};
    Start(1, &instant);
    Start(2, &shortRelease);
    Render(kFrame);
    SoundState* stopped = shortRelease.state;
    sfx_voice_stop(instant);
    sfx_voice_stop(shortRelease);
    // Block by block: the stop is handled at the player's next run.
    std::vector<uint8_t> states;
    for (int32_t block = 0; block < 12; block++) {
        scene.Render(SYNTH_BLOCK_SAMPLES);
        states.push_back(sfx_state_get(stopped));
        if (states.back() != SFX_STATE_PLAYING) {
            EXPECT_EQ(instant.state, nullptr) << block;
        }
    }
    const auto releasing = std::count(states.begin(), states.end(), SFX_STATE_RELEASING);
    // 32,000 microseconds are 704 samples: four blocks or, by where they fall, three.
    EXPECT_GE(releasing, 3);
    EXPECT_LE(releasing, 4);
    EXPECT_EQ(states.back(), SFX_STATE_FREE);
    EXPECT_EQ(shortRelease.state, nullptr);
}

TEST_F(SoundPlayerTest, AChainStartsEachSoundAfterItsDelayAndStopsAsOneGroup) {
    // Sound 1 goes on to sound 2, which starts 3 x 33,333 microseconds after the chain.
    SoundRecipe first = Envelope(1000, kLooping, 0);
    first.keyMap = { 2, 0, 0, 0, 60, 0 };
    SoundRecipe second = Envelope(1000, kLooping, 0);
    second.keyMap = { 0, 3, 0, 0, 72, 0 };
    Sounds({ first, second });
    SoundHandle handle {};
    SoundState* head = Start(1, &handle);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(handle.state, head);
    EXPECT_EQ(head->soundIndex, 1);
    EXPECT_EQ(head->flags & SFX_FLAG_GROUP_HEAD, SFX_FLAG_GROUP_HEAD);
    SoundState* member = head->next;
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->soundIndex, 0);

    const std::vector<int16_t> out = Render(SampleOf(200000));
    EXPECT_EQ(sfx_state_get(member), SFX_STATE_PLAYING);
    EXPECT_EQ(sfx_state_get(head), SFX_STATE_PLAYING);
    // An octave up joins after 100 ms.
    const auto at = [&](double ms) {
        return std::vector<int16_t>(out.begin() + SampleOf(ms * 1000), out.begin() + SampleOf(ms * 1000) + 2048);
    };
    EXPECT_LT(PeakFrequency(at(40), 0.02, 0.08), 0.04);
    EXPECT_GT(PeakFrequency(at(150), 0.055, 0.08), 0.06);

    sfx_voice_stop(handle);
    Render(kFrame);
    EXPECT_EQ(sfx_state_get(member), SFX_STATE_FREE);
    EXPECT_EQ(handle.state, nullptr);
}

TEST_F(SoundPlayerTest, With24LoopingSoundsANewPlainSoundIsDroppedOnceItsRetriesAreUsed) {
    Sounds({ Envelope(1000, kLooping, 1000), Envelope(1000, 100000, 1000) });
    std::vector<SoundHandle> loops(24);
    for (SoundHandle& loop : loops) {
        Start(1, &loop);
    }
    Render(kFrame);
    SoundHandle late {};
    Start(2, &late);
    Render(kFrame);
    EXPECT_EQ(sfx_state_get(late.state), SFX_STATE_WAITING);
    // Two retries 33,333 microseconds apart, then no voice can be stolen.
    Render(SampleOf(100000));
    EXPECT_EQ(late.state, nullptr);
    for (const SoundHandle& loop : loops) {
        EXPECT_EQ(sfx_state_get(loop.state), SFX_STATE_PLAYING);
    }
}

TEST_F(SoundPlayerTest, With24PlainSoundsANewOneStealsTheOldestVoice) {
    Sounds({ Envelope(1000, 10'000'000, 1000) });
    std::vector<SoundHandle> sounds(24);
    for (SoundHandle& sound : sounds) {
        Start(1, &sound);
        Render(kFrame);
    }
    SoundHandle late {};
    Start(1, &late);
    Render(SampleOf(150000));
    EXPECT_EQ(sfx_state_get(late.state), SFX_STATE_PLAYING);
    EXPECT_EQ(sounds.front().state, nullptr);
    for (size_t i = 1; i < sounds.size(); i++) {
        EXPECT_EQ(sfx_state_get(sounds[i].state), SFX_STATE_PLAYING) << i;
    }
}

TEST_F(SoundPlayerTest, ARepeatingChainRestartsWithTheSameSettingsUntilStopped) {
    // Repeat-armed, restarting every 2 x 33,333 microseconds; each run lasts about 100 ms.
    SoundRecipe repeating = Envelope(1000, 100000, 1000);
    repeating.keyMap = { 0, 2, 0, SFX_FLAG_REPEAT, 60, 0 };
    Sounds({ repeating });
    SoundHandle handle {};
    SoundState* first = Start(1, &handle);
    ASSERT_NE(first, nullptr);
    sfx_voice_set_volume(handle, 12000);
    sfx_voice_set_pan(handle, 20);
    std::vector<SoundState*> heads { first };
    for (int32_t frame = 0; frame < 12; frame++) {
        Render(kFrame);
        if (handle.state != nullptr && handle.state != heads.back()) {
            heads.push_back(handle.state);
        }
    }
    // About 400 ms at one restart every 67 ms.
    EXPECT_GE(heads.size(), 5u);
    ASSERT_NE(handle.state, nullptr);
    EXPECT_EQ(handle.state->volume, 12000);
    EXPECT_EQ(handle.state->pan, 20);
    EXPECT_EQ(handle.state->flags & SFX_FLAG_REPEAT, SFX_FLAG_REPEAT);
    sfx_voice_stop(handle);
    Render(SampleOf(300000));
    EXPECT_EQ(handle.state, nullptr);
    EXPECT_EQ(Rms(Render(2000)), 0.0);
}

TEST_F(SoundPlayerTest, AVolumeRequestRampsFromTheEnvelopesPresentLevel) {
    Sounds({ Envelope(1000, kLooping, 1000) });
    SoundHandle handle {};
    Start(1, &handle);
    Render(SampleOf(200000));
    const double fullRms = kAmplitude / std::sqrt(2.0) * gPanTable[64] / 32767.0;
    // A quarter of the volume at the held attack level: a quarter of the amplitude,
    // reached within a frame of the player's next run.
    sfx_voice_set_volume(handle, 8192);
    const std::vector<int16_t> out = Render(SampleOf(200000));
    EXPECT_NEAR(Rms(std::vector<int16_t>(out.end() - 2000, out.end())), fullRms / 4, 0.02 * fullRms);
}

// A state freed and taken again by a later start: the handle of its first sound no
// longer reaches it, so neither a stop nor a volume through that handle touches the
// sound now playing there.
TEST_F(SoundPlayerTest, AnOldHandleNeitherStopsNorChangesTheSoundThatReusedItsState) {
    Sounds({ Envelope(1000, kLooping, 0) });
    SoundHandle first {};
    SoundState* state = Start(1, &first);
    ASSERT_NE(state, nullptr);
    Render(kFrame);
    const SoundHandle old = first;
    EXPECT_TRUE(sfx_handle_is_live(old));
    sfx_voice_stop(first);
    Render(kFrame);
    ASSERT_EQ(first.state, nullptr);
    EXPECT_FALSE(sfx_handle_is_live(old));

    SoundHandle second {};
    ASSERT_EQ(Start(1, &second), state);
    EXPECT_NE(second.generation, old.generation);
    sfx_voice_set_volume(old, 0);
    sfx_voice_stop(old);
    const std::vector<int16_t> out = Render(SampleOf(200000));
    EXPECT_EQ(sfx_state_get(state), SFX_STATE_PLAYING);
    EXPECT_TRUE(sfx_handle_is_live(second));
    const double fullRms = kAmplitude / std::sqrt(2.0) * gPanTable[64] / 32767.0;
    EXPECT_NEAR(Rms(std::vector<int16_t>(out.end() - 2000, out.end())), fullRms, 0.02 * fullRms);
    sfx_voice_stop(second);
    Render(kFrame);
    EXPECT_EQ(sfx_state_get(state), SFX_STATE_FREE);
}

// The game thread starts, re-volumes, pans and stops sounds through their handles while
// another thread renders frames under the audio lock, as the audio thread does; the
// thread sanitizer run of this area reports any shared access outside the lock.
TEST_F(SoundPlayerTest, TheGameThreadDrivesSoundsWhileTheAudioThreadMixes) {
    Sounds({ Envelope(1000, kLooping, 2000), Envelope(1000, 20000, 1000) });
    std::atomic<bool> stop { false };
    std::atomic<int64_t> frames { 0 };
    std::thread audio([&] {
        while (!stop.load()) {
            AudioLock_Lock();
            scene.Render(kFrame);
            AudioLock_Unlock();
            frames++;
            // The device's wait between frames: a loop that takes the lock again at once
            // can starve the game thread's calls for minutes.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    std::vector<SoundHandle> handles(8);
    int32_t started = 0;
    for (int32_t round = 0; round < 200; round++) {
        SoundHandle& handle = handles[static_cast<size_t>(round) % handles.size()];
        sfx_voice_stop(sfx_handle_get(&handle));
        started += Start(1 + round % 2, &handle) != nullptr ? 1 : 0;
        const SoundHandle now = sfx_handle_get(&handle);
        sfx_voice_set_volume(now, 8000 + 100 * round);
        sfx_voice_set_pan(now, round % 128);
        if (round % 16 == 0) {
            const int64_t seen = frames.load();
            ASSERT_TRUE(qztest::WaitUntil([&] { return frames.load() > seen; }));
        }
    }
    for (SoundHandle& handle : handles) {
        sfx_voice_stop(sfx_handle_get(&handle));
    }
    const bool ended = qztest::WaitUntil([&] {
        return std::all_of(handles.begin(), handles.end(),
                           [](const SoundHandle& handle) { return sfx_handle_get(&handle).state == nullptr; });
    });
    stop.store(true);
    audio.join();
    EXPECT_EQ(started, 200);
    EXPECT_TRUE(ended);
    EXPECT_EQ(Rms(Render(2000)), 0.0);
}

} // namespace

}  // namespace sound_player_test

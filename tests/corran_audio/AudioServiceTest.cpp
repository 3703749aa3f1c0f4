// The audio service's choice of back-end and channels from the configuration, and the
// audio exports over it. SDL plays through its dummy driver.
#include "corran/audio/Audio.h"
#include "corran/audio/NullAudioPlayer.h"
#include "corran/audio/SDLAudioPlayer.h"
#include "corran/config/Config.h"
#include "libquillon/bridge/audiobridge.h"
#include "support/ContextFixture.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/WaitUntil.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

namespace audio_service_test {

namespace {

using Corran::AudioBackend;
using Corran::AudioChannelsSetting;

// Sample rate, device buffer size, desired buffered level and channels, in the order of the
// struct's fields. The tests below expect 22000 Hz and a level of 2208 because of these values.
constexpr Corran::AudioSettings kSettings = { 22000, 1024, 2208, AudioChannelsSetting::Stereo };

// Tests prepare the configuration and the environment first and call Start afterwards, because the
// service picks its back-end and channels while it starts.
class AudioServiceTest : public qztest::ContextTest {
  protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    // The environment belongs to the whole process, so the driver is removed again for the tests
    // that follow, including after a test that replaced "dummy" with another name.
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }

    // The configuration as saved, read back from the file.
    static nlohmann::json SavedFile() {
        const std::string text = qztest::ReadFile("quorvane.cfg.json");
        // Empty text becomes an empty object, because parsing it would throw; callers can then ask
        // for keys even when nothing was saved.
        return text.empty() ? nlohmann::json::object() : nlohmann::json::parse(text);
    }

    // Puts the value both in memory and on disk. It must run before Start to have an effect on the
    // back-end chosen.
    void Save(const std::string& key, const std::string& value) {
        const auto config = mContext.Config();
        config->SetString(key, value);
        config->Save();
    }

    std::shared_ptr<Corran::Audio> Start() {
        // An ASSERT cannot be used here, since it returns without a value and this function has a
        // result. A failed start is reported and the test goes on.
        EXPECT_TRUE(mContext.Get()->InitAudio(kSettings));
        return mContext.Get()->GetAudio();
    }

    qztest::LogCapture mLog;
};

// Tests the dynamic type of the player. Without a player the cast gets a null pointer and gives
// null, so the answer is false.
template <typename Player> bool Plays(const std::shared_ptr<Corran::Audio>& audio) {
    return dynamic_cast<Player*>(audio->GetAudioPlayer().get()) != nullptr;
}

TEST_F(AudioServiceTest, WithoutASavedBackEndSdlPlaysAndNothingIsWritten) {
    const auto audio = Start();
    EXPECT_EQ(audio->GetCurrentAudioBackend(), AudioBackend::SDL);
    ASSERT_TRUE(Plays<Corran::SDLAudioPlayer>(audio));
    EXPECT_TRUE(audio->GetAudioPlayer()->IsInitialized());
    EXPECT_TRUE(mLog.Has(spdlog::level::info, "SDL Audio initialized: 2 channels, 22000 Hz")) << mLog.Text();
    // The parentheses are empty because the missing key is read as an empty string, which matches
    // no back-end name.
    EXPECT_TRUE(mLog.Has(spdlog::level::trace, "Could not find AudioBackend matching value from config file (). "
                                               "Returning default AudioBackend."));
    EXPECT_EQ(mContext.Config()->GetString("Window.AudioBackend", "<none>"), "<none>");
    EXPECT_FALSE(SavedFile().contains("Window"));
}

// The back-end reported and the player in use are separate expectations: "coreaudio" is still
// reported as CoreAudio while the null player does the playing.
struct SavedCase {
    const char* name;
    const char* saved;
    AudioBackend backend;
    bool sdlPlayer;
};

class SavedBackEndTest : public AudioServiceTest, public testing::WithParamInterface<SavedCase> {};

// The saved value is read, never rewritten: a retired name ("pulse"), a back-end this
// platform lacks and an unknown value stay as the user's file has them.
TEST_P(SavedBackEndTest, PicksItsPlayerAndLeavesTheFileAlone) {
    const SavedCase& c = GetParam();
    Save("Window.AudioBackend", c.saved);
    const auto audio = Start();
    EXPECT_EQ(audio->GetCurrentAudioBackend(), c.backend);
    EXPECT_EQ(Plays<Corran::SDLAudioPlayer>(audio), c.sdlPlayer);
    // Exactly one of the two players must be in use, so a row without the SDL player has to have
    // the null player and not just something else.
    EXPECT_EQ(Plays<Corran::NullAudioPlayer>(audio), !c.sdlPlayer);
    EXPECT_TRUE(audio->GetAudioPlayer()->IsInitialized());
    EXPECT_EQ(mContext.Config()->GetString("Window.AudioBackend"), c.saved);
    EXPECT_EQ(SavedFile()["Window"]["AudioBackend"], c.saved);
}

// Values that name no back-end, "pulse" and "speakers", lead to SDL. Known back-ends that cannot
// run here, "coreaudio" and "wasapi", keep their own value but play through the null player. The
// first field becomes the test's name, where only letters, digits and underscores are allowed.
INSTANTIATE_TEST_SUITE_P(
    Config, SavedBackEndTest,
    testing::Values(SavedCase { "Sdl", "sdl", AudioBackend::SDL, true },
                    SavedCase { "Pulse", "pulse", AudioBackend::SDL, true },
                    SavedCase { "Null", "null", AudioBackend::Null, false },
                    SavedCase { "CoreAudio", "coreaudio", AudioBackend::CoreAudio, false },
                    SavedCase { "WasapiElsewhere", "wasapi", AudioBackend::WASAPI, false },
                    SavedCase { "Unknown", "speakers", AudioBackend::SDL, true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioServiceTest, ABackEndThatCannotOpenFallsBackToNullForThisRunOnly) {
    Save("Window.AudioBackend", "sdl");
    // Replaces the "dummy" of SetUp and must come before Start, so that SDL finds no driver of
    // that name and its opening fails.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const auto audio = Start();
    // The service reports what is running, not what is configured: Null here, while the
    // configuration still says "sdl" below.
    EXPECT_EQ(audio->GetCurrentAudioBackend(), AudioBackend::Null);
    ASSERT_TRUE(Plays<Corran::NullAudioPlayer>(audio));
    EXPECT_TRUE(audio->GetAudioPlayer()->IsInitialized());
    EXPECT_TRUE(mLog.HasPrefix(spdlog::level::err, "SDL init error: ")) << mLog.Text();
    EXPECT_TRUE(mLog.Has(spdlog::level::warn, "The audio back-end \"sdl\" did not start; the game plays silently "
                                              "through \"null\" until the next start or another choice"))
        << mLog.Text();
    // The user's choice stays, in memory and on disk.
    EXPECT_EQ(mContext.Config()->GetString("Window.AudioBackend"), "sdl");
    EXPECT_EQ(SavedFile()["Window"]["AudioBackend"], "sdl");
    // The exports see the null player's level.
    EXPECT_EQ(AudioPlayerBuffered(), 2208);
    // The null player reports its desired level as its buffered level, so both exports give the
    // 2208 of kSettings.
    EXPECT_EQ(AudioPlayerGetDesiredBuffered(), 2208);
}

TEST_F(AudioServiceTest, TheUsersChoiceIsSavedAndSwitchesAtOnce) {
    const auto audio = Start();
    // This shared pointer keeps the SDL player alive after the service has replaced it, as an
    // export does in the middle of a call.
    auto before = audio->GetAudioPlayer();
    audio->SetCurrentAudioBackend(AudioBackend::Null);
    EXPECT_EQ(audio->GetCurrentAudioBackend(), AudioBackend::Null);
    EXPECT_TRUE(Plays<Corran::NullAudioPlayer>(audio));
    EXPECT_EQ(SavedFile()["Window"]["AudioBackend"], "null");
    // A holder of the replaced player (an export on the audio thread) can still use it.
    EXPECT_GE(before->Buffered(), 0);
    // The temporary vector lives until the end of the statement, so its data is valid during the
    // call. Its 8 samples are the 16 bytes given, or four stereo frames.
    before->Play(std::vector<int16_t>(8, 0).data(), 16);
    // Lets go of the old player before SDL is chosen again, so the test does not hold it while the
    // next SDL player opens.
    before.reset();

    audio->SetCurrentAudioBackend(AudioBackend::SDL);
    EXPECT_TRUE(Plays<Corran::SDLAudioPlayer>(audio)) << mLog.Text();
    EXPECT_TRUE(audio->GetAudioPlayer()->IsInitialized());
    EXPECT_EQ(SavedFile()["Window"]["AudioBackend"], "sdl");
}

TEST_F(AudioServiceTest, OffersSdlAndNullHere) {
    const auto audio = Start();
    // The order is compared as well: SDL comes first, then Null.
    EXPECT_EQ(*audio->GetAvailableAudioBackends(), (std::vector<AudioBackend> { AudioBackend::SDL, AudioBackend::Null }));
    EXPECT_STREQ(Corran::AudioBackendConfigName(AudioBackend::CoreAudio), "coreaudio");
    // No enumerator has the value 9; such a back-end gets an empty name, not a null pointer.
    EXPECT_STREQ(Corran::AudioBackendConfigName(static_cast<AudioBackend>(9)), "");
}

struct ChannelCase {
    const char* name;
    int32_t saved;
    AudioChannelsSetting setting;
};

class SavedChannelsTest : public AudioServiceTest, public testing::WithParamInterface<ChannelCase> {};

TEST_P(SavedChannelsTest, StartsInTheSavedSetting) {
    const ChannelCase& c = GetParam();
    // Set in memory without saving to the file, which is enough because the service reads the live
    // configuration when it starts.
    mContext.Config()->SetInt("CVars.gAudioChannelsSetting", c.saved);
    const auto audio = Start();
    EXPECT_EQ(audio->GetAudioChannels(), c.setting);
    // The service, its player and the export must agree on the setting after the start, whichever
    // value was saved.
    EXPECT_EQ(audio->GetAudioPlayer()->GetAudioChannels(), c.setting);
    EXPECT_EQ(GetAudioChannels(), static_cast<int32_t>(c.setting));
    const bool changed = c.setting != AudioChannelsSetting::Stereo;
    // The player starts with the stereo of kSettings and is then given the saved setting. A saved
    // stereo equals the current one, so no change is logged; the six-channel settings log exactly
    // one.
    EXPECT_EQ(mLog.CountContaining(spdlog::level::info, "Changing audio channels from Stereo to "), changed ? 1u : 0u);
    if (changed) {
        // Opened in stereo first, then again in the saved setting.
        EXPECT_TRUE(mLog.Has(spdlog::level::info, "SDL Audio initialized: 6 channels, 22000 Hz")) << mLog.Text();
        EXPECT_EQ(GetNumAudioChannels(), 6);
    } else {
        EXPECT_EQ(GetNumAudioChannels(), 2);
    }
}

// The values 1 and 2 select the two six-channel settings. Both 3 and 7 end as stereo, so a number
// outside 0 to 2 is not carried into the player.
INSTANTIATE_TEST_SUITE_P(Config, SavedChannelsTest,
                         testing::Values(ChannelCase { "Stereo", 0, AudioChannelsSetting::Stereo },
                                         ChannelCase { "Matrix", 1, AudioChannelsSetting::Matrix51 },
                                         ChannelCase { "Raw", 2, AudioChannelsSetting::Raw51 },
                                         ChannelCase { "DefaultValue", 3, AudioChannelsSetting::Stereo },
                                         ChannelCase { "OutOfRange", 7, AudioChannelsSetting::Stereo }),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioServiceTest, TheChannelExportReopensOnlyOnAChangeAndWritesNothing) {
    Start();
    mLog.Clear();
    SetAudioChannels(2);
    // The second call asks for the setting already in use and must not open the device again,
    // which is why exactly one opening line is expected.
    SetAudioChannels(2);
    EXPECT_EQ(mLog.Count(spdlog::level::info, "SDL Audio initialized: 6 channels, 22000 Hz"), 1u) << mLog.Text();
    EXPECT_EQ(GetAudioChannels(), 2);
    // The setting changes in the running service only. No "CVars" entry appears in the
    // configuration, so saving the choice is left to the caller.
    EXPECT_FALSE(mContext.Config()->GetJsonRoot().contains("CVars"));
}

TEST_F(AudioServiceTest, ExportsPlayThroughTheCurrentPlayer) {
    // SDL's "disk" driver takes a device buffer, then waits a second: once it took a
    // frame played, the queue holds what is played next.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    // The driver writes its sound to a file; this path throws it away.
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "1000", 1);
    Save("Window.AudioBackend", "sdl");
    Start();
    EXPECT_EQ(AudioPlayerGetDesiredBuffered(), 2208);
    // Two samples are one stereo frame, just enough to give the device something to take.
    const std::vector<int16_t> taken(2, 100);
    AudioPlayerPlayFrame(taken.data(), taken.size() * sizeof(int16_t));
    // The level falls to 0 once the device has taken that frame. Only then does its one-second
    // wait begin, so playing more before this point could let the next frames be taken as well.
    ASSERT_TRUE(qztest::WaitUntil([] { return AudioPlayerBuffered() == 0; }));
    const std::vector<int16_t> frame(736 * 2, 100);
    AudioPlayerPlayFrame(frame.data(), frame.size() * sizeof(int16_t));
    // The level counts frames, not samples or bytes: 736 * 2 samples are 2944 bytes but 736 stereo
    // frames. It must be read within the driver's wait.
    EXPECT_EQ(AudioPlayerBuffered(), 736);
    // TearDown removes only the driver's name, so the two variables set for this test are removed
    // here.
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
}

// The audio thread plays through the exports while the main thread replaces the player
// and changes the channels under it (the sanitizers watch the players' lifetimes).
TEST_F(AudioServiceTest, ExportsOnTheAudioThreadOutliveReplacedPlayers) {
    Save("Window.AudioBackend", "null");
    const auto audio = Start();
    std::atomic<bool> stop = false;
    std::atomic<int> plays = 0;
    // The flags are declared before the thread and are atomic, because both threads use them
    // without a lock.
    std::thread audioThread([&] {
        const std::vector<int16_t> frame(736 * 2, 1000);
        while (!stop) {
            AudioPlayerPlayFrame(frame.data(), frame.size() * sizeof(int16_t));
            // Between two players there is none for a moment: the exports then answer 0.
            const int32_t buffered = AudioPlayerBuffered();
            // The null player answers 2208 in every channel setting, and 0 is the answer without a
            // player. Another value would mean the export had read a player in a broken state.
            EXPECT_TRUE(buffered == 0 || buffered == 2208) << buffered;
            plays++;
        }
    });
    for (int i = 0; i < 200; i++) {
        audio->SetCurrentAudioBackend(AudioBackend::Null);
        // The remainder runs through 0, 1 and 2, so neighbouring rounds ask for different
        // settings: stereo, matrix, raw, then stereo again.
        SetAudioChannels(i % 3);
    }
    // The 200 rounds may end before the audio thread has done much. Waiting for 100 plays makes
    // sure that the exports really ran in this test.
    while (plays < 100) {
        std::this_thread::yield();
    }
    stop = true;
    // The stop flag must be set first or the join would never return. Joining here ends the thread
    // before the variables it uses by reference go away.
    audioThread.join();
    EXPECT_EQ(audio->GetCurrentAudioBackend(), AudioBackend::Null);
}

// A plain TEST, because the fixture would bring a context and the first check needs there to be
// none.
TEST(AudioExportsTest, AnswerNeutrallyWithoutAServiceOrPlayer) {
    // Run once without a context and once with a context that has no service. The channel count
    // answers 2 where the other queries answer 0, and the play and set calls must simply return.
    auto check = [] {
        EXPECT_EQ(AudioPlayerBuffered(), 0);
        EXPECT_EQ(AudioPlayerGetDesiredBuffered(), 0);
        EXPECT_EQ(GetAudioChannels(), 0);
        EXPECT_EQ(GetNumAudioChannels(), 2);
        const int16_t samples[4] = {};
        AudioPlayerPlayFrame(samples, sizeof(samples));
        // Nothing keeps this setting, so the second run of the check still reads 0.
        SetAudioChannels(1);
    };
    // No context at all.
    check();
    // A context without an audio service.
    qztest::ContextScope context;
    check();
    // A service that has not started a player yet.
    Corran::Audio audio(kSettings);
    EXPECT_EQ(audio.GetAudioPlayer(), nullptr);
    audio.SetAudioChannels(AudioChannelsSetting::Raw51);
    // Unlike the exports without a service, the service itself remembers a setting given before a
    // player exists.
    EXPECT_EQ(audio.GetAudioChannels(), AudioChannelsSetting::Raw51);
}

} // namespace

}  // namespace audio_service_test

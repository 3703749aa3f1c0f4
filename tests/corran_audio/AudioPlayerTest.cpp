// The player base: channel settings, the decoder's life and what reaches the device.
#include "corran/audio/AudioPlayer.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace audio_player_test {

namespace {

using Corran::AudioChannelsSetting;

// A back-end that records the device calls and keeps every played sample.
class RecordingPlayer : public Corran::AudioPlayer {
  public:
    // The channel setting is fixed before the base is built, while opens only decides what DoInit
    // answers, so passing false gives a device that refuses to open.
    explicit RecordingPlayer(AudioChannelsSetting channels, bool opens = true)
        : AudioPlayer(Settings(channels)), mOpens(opens) {}

    // Samples divided by channels give frames: 60 samples at six channels are 10. Nothing drains
    // played, so the level grows with each play until a test clears the vector.
    int32_t Buffered() override { return static_cast<int32_t>(played.size()) / GetNumOutputChannels(); }

    std::vector<std::string> calls;
    std::vector<int16_t> played;
    std::vector<size_t> playedBytes;

  protected:
    // The channel count is taken at the moment of opening, so "open 6" also proves that the new
    // setting was in place before the device was opened.
    bool DoInit() override {
        calls.push_back("open " + std::to_string(GetNumOutputChannels()));
        return mOpens;
    }
    void DoClose() override { calls.push_back("close"); }
    // The length comes in bytes and is turned into samples for the copy. Each call adds one entry
    // to playedBytes, so comparing that vector checks both the size and the number of device
    // calls.
    void DoPlay(const int16_t* buffer, size_t lengthBytes) override {
        playedBytes.push_back(lengthBytes);
        played.insert(played.end(), buffer, buffer + lengthBytes / sizeof(int16_t));
    }

  private:
    // Static because it runs in the base class's initializer, before mOpens exists. Fields other
    // than the channel setting keep their defaults, which the stereo test reads back as 22000,
    // 1024 and 2208.
    static Corran::AudioSettings Settings(AudioChannelsSetting channels) {
        Corran::AudioSettings settings;
        settings.ChannelSetting = channels;
        return settings;
    }
    bool mOpens;
};

// frames stereo frames with an impulse on the left channel of the first.
std::vector<int16_t> Impulse(size_t frames) {
    // Left and right alternate, so 10 frames are 20 samples. At least one frame is needed, because
    // the next line writes the first sample.
    std::vector<int16_t> samples(frames * 2, 0);
    samples[0] = 20000;
    return samples;
}

void Play(Corran::AudioPlayer& player, const std::vector<int16_t>& samples) {
    player.Play(samples.data(), samples.size() * sizeof(int16_t));
}

// An empty vector counts as all zero.
bool AllZero(const std::vector<int16_t>& samples) {
    for (int16_t sample : samples) {
        if (sample != 0) {
            return false;
        }
    }
    return true;
}

TEST(AudioPlayerTest, StereoFramesReachTheDeviceUnchanged) {
    RecordingPlayer player(AudioChannelsSetting::Stereo);
    EXPECT_FALSE(player.IsInitialized());
    ASSERT_TRUE(player.Init());
    EXPECT_TRUE(player.IsInitialized());
    const std::vector<int16_t> samples = { 1, -2, 3, -4, 5 };
    // Ten bytes are five samples, which is two and a half stereo frames. The odd sample must
    // arrive too: stereo passes the buffer on without rounding to whole frames.
    player.Play(samples.data(), 10);
    EXPECT_EQ(player.played, samples);
    EXPECT_EQ(player.GetNumOutputChannels(), 2);
    EXPECT_EQ(player.GetSampleRate(), 22000);
    EXPECT_EQ(player.GetSampleBufferSize(), 1024);
    EXPECT_EQ(player.GetDesiredBuffered(), 2208);
}

TEST(AudioPlayerTest, AFailedOpenLeavesThePlayerUninitialised) {
    RecordingPlayer player(AudioChannelsSetting::Stereo, false);
    // The answer of DoInit must come back through Init and also decide IsInitialized.
    EXPECT_FALSE(player.Init());
    EXPECT_FALSE(player.IsInitialized());
}

TEST(AudioPlayerTest, Matrix51DecodesEachStereoFrameIntoSixChannels) {
    qztest::LogCapture log;
    RecordingPlayer player(AudioChannelsSetting::Matrix51);
    ASSERT_TRUE(player.Init());
    EXPECT_TRUE(log.Has(spdlog::level::info, "Initializing sound matrix decoder for surround")) << log.Text();
    EXPECT_EQ(player.calls, std::vector<std::string> { "open 6" });
    Play(player, Impulse(10));
    // Ten stereo frames become ten six-channel frames in a single device call: 10 * 6 * 2 bytes =
    // 120.
    ASSERT_EQ(player.playedBytes, std::vector<size_t> { 120 });
    EXPECT_EQ(player.played[0], 10000) << "front left at half level";
    EXPECT_EQ(player.Buffered(), 10);
}

TEST(AudioPlayerTest, Matrix51WithoutADecoderPlaysNothing) {
    qztest::LogCapture log;
    // Never initialised: no decoder was made.
    RecordingPlayer player(AudioChannelsSetting::Matrix51);
    // Play returns without touching the device and logs an error, since there is no decoder to
    // turn the stereo frames into six channels.
    Play(player, Impulse(4));
    EXPECT_TRUE(player.played.empty());
    EXPECT_TRUE(log.Has(spdlog::level::err,
                        "AudioPlayer: Matrix 5.1 mode enabled but SoundMatrixDecoder is not initialized"));
}

// The game's frames are stereo in every setting: "5.1 Raw" keeps each one whole on the
// front pair instead of reading three stereo frames as one six-channel frame.
TEST(AudioPlayerTest, Raw51PlacesEachStereoFrameOnTheFrontPair) {
    RecordingPlayer player(AudioChannelsSetting::Raw51);
    ASSERT_TRUE(player.Init());
    const std::vector<int16_t> samples = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
    Play(player, samples);
    // Twelve samples are six stereo frames, each widened to six channels: 6 * 6 * 2 bytes = 72.
    // Passing the buffer on as it came would give 24 bytes, or only two six-channel frames.
    ASSERT_EQ(player.playedBytes, std::vector<size_t> { 72 }) << "24 bytes are six stereo frames";
    for (size_t frame = 0; frame < 6; frame++) {
        // Output frames are six samples apart and input frames two, so frame 1 compares samples 6
        // to 11 of the output with input samples 2 and 3 followed by four zeros.
        const std::vector<int16_t> got(player.played.begin() + frame * 6, player.played.begin() + frame * 6 + 6);
        const std::vector<int16_t> expected = { samples[frame * 2], samples[frame * 2 + 1], 0, 0, 0, 0 };
        EXPECT_EQ(got, expected) << "frame " << frame;
    }
    EXPECT_EQ(player.Buffered(), 6);
}

TEST(AudioPlayerTest, SettingTheCurrentChannelsAgainChangesNothing) {
    qztest::LogCapture log;
    RecordingPlayer player(AudioChannelsSetting::Stereo);
    ASSERT_TRUE(player.Init());
    // Drops what Init logged, so the check for an empty log below covers the repeated setting
    // alone.
    log.Clear();
    EXPECT_TRUE(player.SetAudioChannels(AudioChannelsSetting::Stereo));
    EXPECT_EQ(player.calls, std::vector<std::string> { "open 2" });
    EXPECT_TRUE(log.Messages().empty()) << log.Text();
}

TEST(AudioPlayerTest, AChannelChangeReopensTheDeviceAndAnswersItsOpening) {
    qztest::LogCapture log;
    RecordingPlayer player(AudioChannelsSetting::Stereo);
    ASSERT_TRUE(player.Init());
    EXPECT_TRUE(player.SetAudioChannels(AudioChannelsSetting::Matrix51));
    EXPECT_TRUE(log.Has(spdlog::level::info, "Changing audio channels from Stereo to 5.1 Matrix")) << log.Text();
    EXPECT_TRUE(player.SetAudioChannels(AudioChannelsSetting::Raw51));
    EXPECT_TRUE(log.Has(spdlog::level::info, "Changing audio channels from 5.1 Matrix to 5.1 Raw")) << log.Text();
    // The step from matrix to raw closes and opens again although both use six channels: the
    // reopening follows the setting, not the channel count.
    EXPECT_EQ(player.calls, (std::vector<std::string> { "open 2", "close", "open 6", "close", "open 6" }));
    EXPECT_EQ(player.GetAudioChannels(), AudioChannelsSetting::Raw51);

    RecordingPlayer failing(AudioChannelsSetting::Stereo, false);
    // This player was never initialised. The call still reports the refused opening as false, and
    // the player stays uninitialised.
    EXPECT_FALSE(failing.SetAudioChannels(AudioChannelsSetting::Raw51));
    EXPECT_FALSE(failing.IsInitialized());
}

// The decoder's surround delay shows whether its state survived: an impulse comes out
// of the surround channels 220 frames later.
TEST(AudioPlayerTest, LeavingMatrix51DropsTheDecoderAndReturningMakesAFreshOne) {
    RecordingPlayer kept(AudioChannelsSetting::Matrix51);
    ASSERT_TRUE(kept.Init());
    Play(kept, Impulse(10));
    kept.played.clear();
    Play(kept, Impulse(300));
    // Ten frames of the delay passed in the first play, so the first impulse comes out at frame
    // 220 - 10 = 210 of the second; channel 4 is surround left. The second impulse is not due
    // until frame 220, so it cannot be mistaken for the first.
    EXPECT_NE(kept.played[210 * 6 + 4], 0) << "the first impulse, delayed, in surround left";

    RecordingPlayer switched(AudioChannelsSetting::Matrix51);
    ASSERT_TRUE(switched.Init());
    Play(switched, Impulse(10));
    // The detour through stereo is needed: asking for the matrix setting while it is current would
    // change nothing and keep the decoder.
    switched.SetAudioChannels(AudioChannelsSetting::Stereo);
    switched.SetAudioChannels(AudioChannelsSetting::Matrix51);
    switched.played.clear();
    // Silence for 300 frames, longer than the 220-frame delay, so an impulse left in an old
    // decoder would have to show up in this output.
    Play(switched, std::vector<int16_t>(600, 0));
    EXPECT_TRUE(AllZero(switched.played));
}

TEST(AudioPlayerTest, UnknownSettingsPlayStereoUnchanged) {
    qztest::LogCapture log;
    RecordingPlayer player(AudioChannelsSetting::Stereo);
    ASSERT_TRUE(player.Init());
    // No enumerator has the value 7. The change is still accepted and reopens the player with two
    // channels, and samples pass through as in stereo.
    EXPECT_TRUE(player.SetAudioChannels(static_cast<AudioChannelsSetting>(7)));
    EXPECT_TRUE(log.Has(spdlog::level::info, "Changing audio channels from Stereo to Unknown"));
    EXPECT_EQ(player.GetNumOutputChannels(), 2);
    const std::vector<int16_t> samples = { 9, 8, 7, 6 };
    Play(player, samples);
    EXPECT_EQ(player.played, samples);
}

TEST(AudioPlayerTest, ChannelSettingNames) {
    EXPECT_STREQ(Corran::AudioChannelsSettingName(AudioChannelsSetting::Stereo), "Stereo");
    EXPECT_STREQ(Corran::AudioChannelsSettingName(AudioChannelsSetting::Matrix51), "5.1 Matrix");
    EXPECT_STREQ(Corran::AudioChannelsSettingName(AudioChannelsSetting::Raw51), "5.1 Raw");
    EXPECT_STREQ(Corran::AudioChannelsSettingName(static_cast<AudioChannelsSetting>(-1)), "Unknown");
}

} // namespace

}  // namespace audio_player_test

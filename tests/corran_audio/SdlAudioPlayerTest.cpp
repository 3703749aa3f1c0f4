// The SDL and null players over SDL's dummy audio driver (no sound card needed).
#include "corran/audio/NullAudioPlayer.h"
#include "corran/audio/SDLAudioPlayer.h"
#include "support/LogCapture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Corran::AudioChannelsSetting;

class SdlPlayerTest : public testing::Test {
  protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }

    static void Play(Corran::AudioPlayer& player, size_t frames) {
        const std::vector<int16_t> samples(frames * 2, 1);
        player.Play(samples.data(), samples.size() * sizeof(int16_t));
    }

    qztest::LogCapture mLog;
};

TEST_F(SdlPlayerTest, OpensTheDefaultDeviceAtTheGamesRate) {
    Corran::SDLAudioPlayer player({});
    ASSERT_TRUE(player.Init());
    EXPECT_TRUE(mLog.Has(spdlog::level::info, "SDL Audio initialized: 2 channels, 22000 Hz")) << mLog.Text();
    Play(player, 736);
    // The dummy device plays in real time: at most a device buffer is gone.
    EXPECT_GT(player.Buffered(), 736 - 1024 - 1);
    EXPECT_LE(player.Buffered(), 736);
}

TEST_F(SdlPlayerTest, BuffersAreQueuedWholeBelowTheCapAndDroppedAboveIt) {
    Corran::SDLAudioPlayer player({});
    ASSERT_TRUE(player.Init());
    // Below the cap a buffer goes in whole, even past the cap.
    Play(player, 5000);
    Play(player, 3000);
    const int32_t queued = player.Buffered();
    EXPECT_GT(queued, 8000 - 1024 - 1) << "nothing was cut";
    ASSERT_GE(queued, Corran::SDLAudioPlayer::kQueueCapFrames);
    // At or above it the whole buffer is dropped.
    Play(player, 736);
    EXPECT_LE(player.Buffered(), queued);
}

TEST_F(SdlPlayerTest, AChannelChangeOpensANewDeviceWithAnEmptyQueue) {
    Corran::SDLAudioPlayer player({});
    ASSERT_TRUE(player.Init());
    Play(player, 4000);
    mLog.Clear();
    EXPECT_TRUE(player.SetAudioChannels(AudioChannelsSetting::Matrix51));
    EXPECT_TRUE(mLog.Has(spdlog::level::info, "SDL Audio initialized: 6 channels, 22000 Hz")) << mLog.Text();
    EXPECT_EQ(player.Buffered(), 0);
    // Stereo frames in, as many six-channel frames queued.
    Play(player, 500);
    EXPECT_GT(player.Buffered(), 0);
    EXPECT_LE(player.Buffered(), 500);
    EXPECT_TRUE(player.SetAudioChannels(AudioChannelsSetting::Stereo));
    EXPECT_TRUE(mLog.Has(spdlog::level::info, "SDL Audio initialized: 2 channels, 22000 Hz")) << mLog.Text();
}

TEST_F(SdlPlayerTest, AClosedPlayerHasNothingQueued) {
    Corran::SDLAudioPlayer player({});
    EXPECT_EQ(player.Buffered(), 0);
    Play(player, 100);
    EXPECT_EQ(player.Buffered(), 0);
}

TEST_F(SdlPlayerTest, AnUnavailableDriverFailsTheOpeningWithSdlsReason) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Corran::SDLAudioPlayer player({});
    EXPECT_FALSE(player.Init());
    EXPECT_TRUE(mLog.HasPrefix(spdlog::level::err, "SDL init error: ")) << mLog.Text();
}

TEST(NullPlayerTest, AlwaysReportsTheQueueAtItsTarget) {
    Corran::NullAudioPlayer player({});
    ASSERT_TRUE(player.Init());
    EXPECT_EQ(player.Buffered(), 2208);
    const std::vector<int16_t> samples(20000, 5);
    player.Play(samples.data(), samples.size() * sizeof(int16_t));
    EXPECT_EQ(player.Buffered(), 2208);
    EXPECT_TRUE(player.SetAudioChannels(AudioChannelsSetting::Matrix51));
    player.Play(samples.data(), samples.size() * sizeof(int16_t));
    EXPECT_EQ(player.Buffered(), 2208);
}

} // namespace

// The SDL and null players over SDL's dummy audio driver (no sound card needed).
#include "corran/audio/NullAudioPlayer.h"
#include "corran/audio/SDLAudioPlayer.h"
#include "support/LogCapture.h"
#include "support/WaitUntil.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace sdl_audio_player_test {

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

// SDL's "disk" driver with a long pause between device buffers holds the queue still
// while the test fills it: it takes its first buffer at once, then waits a second.
class HeldQueueTest : public SdlPlayerTest {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        setenv("SDL_DISKAUDIODELAY", "1000", 1);
    }
    void TearDown() override {
        unsetenv("SDL_DISKAUDIODELAY");
        unsetenv("SDL_DISKAUDIOFILE");
        SdlPlayerTest::TearDown();
    }

    static void OpenHeld(Corran::SDLAudioPlayer& player) {
        ASSERT_TRUE(player.Init());
        WaitForTheHold(player);
    }

    // A frame played and taken by the device: the driver has taken a buffer and holds
    // the queue still for its pause (at most one more pause when it had already taken
    // its first buffer, of silence, before the frame came).
    static void WaitForTheHold(Corran::SDLAudioPlayer& player) {
        Play(player, 1);
        ASSERT_TRUE(qztest::WaitUntil([&] { return player.Buffered() == 0; }));
    }
};

TEST_F(HeldQueueTest, BuffersAreQueuedWholeBelowTheCapAndDroppedWholeFromIt) {
    Corran::SDLAudioPlayer below({});
    OpenHeld(below);
    Play(below, 5999);
    // 5,999 frames queued: the next buffer goes in whole, past the cap.
    Play(below, 736);
    EXPECT_EQ(below.Buffered(), 5999 + 736);
    Play(below, 1);
    EXPECT_EQ(below.Buffered(), 5999 + 736);

    Corran::SDLAudioPlayer at({});
    OpenHeld(at);
    Play(at, 6000);
    Play(at, 1);
    EXPECT_EQ(at.Buffered(), 6000);
}

TEST_F(HeldQueueTest, AChannelChangeOpensANewDeviceWithAnEmptyQueue) {
    Corran::SDLAudioPlayer player({});
    OpenHeld(player);
    Play(player, 4000);
    mLog.Clear();
    EXPECT_TRUE(player.SetAudioChannels(AudioChannelsSetting::Matrix51));
    EXPECT_TRUE(mLog.Has(spdlog::level::info, "SDL Audio initialized: 6 channels, 22000 Hz")) << mLog.Text();
    EXPECT_EQ(player.Buffered(), 0);
    WaitForTheHold(player);
    // Stereo frames in, as many six-channel frames queued.
    Play(player, 500);
    EXPECT_EQ(player.Buffered(), 500);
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

}  // namespace sdl_audio_player_test

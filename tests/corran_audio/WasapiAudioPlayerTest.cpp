// The WASAPI player's rules, against the fake device layer of FakeWasapi.h.
#include "FakeWasapi.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <numeric>
#include <vector>

namespace wasapi_audio_player_test {

namespace {

using Corran::AudioChannelsSetting;
using Corran::WasapiAudioPlayer;

constexpr HRESULT kFailure = static_cast<HRESULT>(0x88890004u);
// Must carry the same number as kFailure, because the tests look for this text in the log.
constexpr const char* kFailureText = "HRESULT failure: 0x88890004";

// Numbers the samples 1, 2, 3 and on across the channels, so that a shifted or skipped frame shows
// in a byte comparison. Two channels and 410 frames give 1 to 820.
std::vector<int16_t> Frames(size_t frames, int32_t channels = 2) {
    std::vector<int16_t> samples(frames * static_cast<size_t>(channels));
    std::iota(samples.begin(), samples.end(), int16_t { 1 });
    return samples;
}

class WasapiPlayerTest : public testing::Test {
  protected:
    // The player gets callbacks into mFake, so it must go before the fixture does; the tests hold
    // it in a local. Init is left to the caller.
    std::unique_ptr<WasapiAudioPlayer> MakePlayer(AudioChannelsSetting channels = AudioChannelsSetting::Stereo) {
        Corran::AudioSettings settings;
        settings.ChannelSetting = channels;
        return std::make_unique<WasapiAudioPlayer>(settings, mFake.System());
    }

    void Play(WasapiAudioPlayer& player, size_t frames, int32_t channels = 2) {
        const auto samples = Frames(frames, channels);
        player.Play(samples.data(), samples.size() * sizeof(int16_t));
    }

    wasapitest::FakeSystem mFake;
    qztest::LogCapture mLog;
};

TEST_F(WasapiPlayerTest, InitRegistersForDeviceChangesWithoutOpeningAStream) {
    auto player = MakePlayer();
    ASSERT_TRUE(player->Init());
    EXPECT_TRUE(player->IsInitialized());
    EXPECT_EQ(mFake.enumeratorsCreated, 1);
    EXPECT_EQ(mFake.registrations, 1);
    EXPECT_EQ(mFake.notificationClient, static_cast<IMMNotificationClient*>(player.get()));
    EXPECT_EQ(mFake.endpointRequests, 0);
    EXPECT_GT(mFake.threadEntries, 0);

    // The destructor unregisters and releases everything it holds.
    Play(*player, 10);
    player.reset();
    EXPECT_EQ(mFake.unregistrations, 1);
    // The play above opened a stream, so the count of 0 covers the device and both clients as well
    // as the enumerator.
    EXPECT_EQ(mFake.liveObjects, 0);
}

TEST_F(WasapiPlayerTest, InitFailuresAreLoggedAndRetriedByTheNextInit) {
    // When Register fails, an enumerator already exists; the live count at the end of the round
    // shows that neither attempt leaves one behind.
    for (const char* call : { "CreateEnumerator", "Register" }) {
        SCOPED_TRACE(call);
        mFake.failures = { { call, kFailure } };
        mLog.Clear();
        auto player = MakePlayer();
        EXPECT_FALSE(player->Init());
        EXPECT_FALSE(player->IsInitialized());
        EXPECT_TRUE(mLog.Has(spdlog::level::err, std::string("WasapiAudioPlayer::DoInit failed: ") + kFailureText))
            << mLog.Text();
        mFake.failures.clear();
        EXPECT_TRUE(player->Init());
        EXPECT_EQ(mFake.notificationClient, static_cast<IMMNotificationClient*>(player.get()));
        player.reset();
        EXPECT_EQ(mFake.liveObjects, 0);
    }
}

TEST_F(WasapiPlayerTest, TheFirstQueryOpensAStereoPcmStream) {
    auto player = MakePlayer();
    ASSERT_TRUE(player->Init());
    // No frames have been played, so 123 can only come from the device's own padding.
    mFake.queuedFrames = 123;
    EXPECT_EQ(player->Buffered(), 123);
    ASSERT_EQ(mFake.formats.size(), 1u);
    const WAVEFORMATEX& format = mFake.formats[0].Format;
    EXPECT_EQ(format.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(format.nChannels, 2);
    EXPECT_EQ(format.nSamplesPerSec, 22000u);
    // 22,000 frames of 4 bytes, two 16-bit samples each.
    EXPECT_EQ(format.nAvgBytesPerSec, 88000u);
    EXPECT_EQ(format.nBlockAlign, 4);
    EXPECT_EQ(format.wBitsPerSample, 16);
    EXPECT_EQ(format.cbSize, 0);
    EXPECT_EQ(mFake.streamFlags[0], 0x88000000u);
    // REFERENCE_TIME counts units of 100 nanoseconds, so this is 200 milliseconds.
    EXPECT_EQ(mFake.durations[0], 2000000);
    // The stream stays open.
    EXPECT_EQ(player->Buffered(), 123);
    EXPECT_EQ(mFake.endpointRequests, 1);
}

TEST_F(WasapiPlayerTest, ABufferLargerThanTheFreeSpaceIsCutAndAFullDeviceTakesNothing) {
    auto player = MakePlayer();
    ASSERT_TRUE(player->Init());
    mFake.queuedFrames = 4000;
    Play(*player, 736);
    // 410 frames were free: the first 410 of the buffer went in.
    const auto expected = Frames(410);
    // The size is asserted first: memcmp below would read past expected if more than 410 frames
    // had gone in.
    ASSERT_EQ(mFake.rendered.size(), 410u * 4);
    EXPECT_EQ(std::memcmp(mFake.rendered.data(), expected.data(), mFake.rendered.size()), 0);
    EXPECT_EQ(mFake.queuedFrames, mFake.bufferFrames);

    // With 4,410 of 4,410 frames queued, the player must return before GetBuffer, which counts
    // even refused calls.
    const int calls = mFake.getBufferCalls;
    Play(*player, 736);
    EXPECT_EQ(mFake.getBufferCalls, calls);
    EXPECT_EQ(mFake.rendered.size(), 410u * 4);
}

TEST_F(WasapiPlayerTest, PlaybackStartsOnceMoreThan1500FramesAreQueued) {
    auto player = MakePlayer();
    ASSERT_TRUE(player->Init());
    Play(*player, 736);
    Play(*player, 736);
    EXPECT_EQ(mFake.starts, 0) << "1472 frames queued";
    // 1,472 + 29 = 1,501, the first total above 1,500; the fake drains nothing between plays, so
    // the sums are exact.
    Play(*player, 29);
    EXPECT_EQ(mFake.starts, 1) << "1501 frames queued";
    Play(*player, 736);
    EXPECT_EQ(mFake.starts, 1);

    // The device's own priming of 2,208 frames starts a new stream on its first play.
    player->SetAudioChannels(AudioChannelsSetting::Raw51);
    // The queue belongs to FakeSystem and outlives a stream: without this reset the 2,237 frames
    // played so far would still count.
    mFake.queuedFrames = 0;
    Play(*player, 2208);
    EXPECT_EQ(mFake.starts, 2);
}

TEST_F(WasapiPlayerTest, ADefaultRenderDeviceChangeReopensTheStreamOnTheNextCall) {
    auto player = MakePlayer();
    ASSERT_TRUE(player->Init());
    Play(*player, 2000);
    ASSERT_EQ(mFake.endpointRequests, 1);
    IMMNotificationClient* client = mFake.notificationClient;
    ASSERT_NE(client, nullptr);

    // Other roles and capture devices are not the game's output.
    EXPECT_EQ(client->OnDefaultDeviceChanged(eRender, eCommunications, L"headset"), S_OK);
    EXPECT_EQ(client->OnDefaultDeviceChanged(eCapture, eConsole, L"microphone"), S_OK);
    player->Buffered();
    EXPECT_EQ(mFake.endpointRequests, 1);

    EXPECT_EQ(client->OnDefaultDeviceChanged(eRender, eConsole, L"speakers"), S_OK);
    EXPECT_EQ(mFake.endpointRequests, 1) << "the notification only marks the stream";
    // Emptied by hand, as a new fake stream does not clear the queue; the 1,600 frames then cross
    // the 1,500 threshold by themselves.
    mFake.queuedFrames = 0;
    Play(*player, 1600);
    EXPECT_EQ(mFake.endpointRequests, 2);
    EXPECT_EQ(mFake.starts, 2) << "the new stream starts again past the threshold";
    player.reset();
    EXPECT_EQ(mFake.liveObjects, 0);
}

TEST_F(WasapiPlayerTest, A51SettingReopensAsSixChannelExtensiblePcm) {
    auto player = MakePlayer();
    ASSERT_TRUE(player->Init());
    Play(*player, 100);
    EXPECT_TRUE(player->SetAudioChannels(AudioChannelsSetting::Matrix51));
    // The 100 frames never reached the start threshold, yet closing the stream still calls Stop
    // once.
    EXPECT_EQ(mFake.stops, 1);
    EXPECT_EQ(mFake.liveObjects, 1) << "only the enumerator stays";

    mFake.queuedFrames = 0;
    mFake.rendered.clear();
    Play(*player, 736);
    ASSERT_EQ(mFake.formats.size(), 2u);
    // Each accepted Initialize appends a format, so index 1 is the reopened stream. Its fields
    // past Format are filled only because cbSize is 22; with 0 the fake leaves them zero.
    const WAVEFORMATEXTENSIBLE& format = mFake.formats[1];
    EXPECT_EQ(format.Format.wFormatTag, WAVE_FORMAT_EXTENSIBLE);
    EXPECT_EQ(format.Format.nChannels, 6);
    EXPECT_EQ(format.Format.nBlockAlign, 12);
    EXPECT_EQ(format.Format.nAvgBytesPerSec, 22000u * 12);
    EXPECT_EQ(format.Format.cbSize, 22);
    EXPECT_EQ(format.Samples.wValidBitsPerSample, 16);
    EXPECT_EQ(format.dwChannelMask, 0x3Fu);
    const GUID pcm = { 0x00000001, 0x0000, 0x0010, { 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71 } };
    EXPECT_EQ(std::memcmp(&format.SubFormat, &pcm, sizeof(GUID)), 0);
    // 736 stereo frames are 736 decoded frames of 12 bytes.
    EXPECT_EQ(mFake.rendered.size(), 736u * 12);
    EXPECT_EQ(mFake.queuedFrames, 736u);
}

TEST_F(WasapiPlayerTest, WithoutAUsableDeviceQueriesAnswerTheTargetAndPlaysRetryTheSetUp) {
    for (const char* call : { "GetDefaultAudioEndpoint", "Activate", "Initialize", "GetBufferSize", "GetService" }) {
        SCOPED_TRACE(call);
        // Assignment resets the fake in place. The last round's player must be gone by now, since
        // releasing its objects later would lower the fresh live count.
        mFake = {};
        mLog.Clear();
        mFake.failures = { { call, kFailure } };
        auto player = MakePlayer();
        ASSERT_TRUE(player->Init());
        EXPECT_EQ(player->Buffered(), 2208);
        Play(*player, 736);
        EXPECT_TRUE(mFake.rendered.empty());
        // One from Buffered and one from Play: each tries to open the stream anew, and Init has
        // logged none.
        EXPECT_EQ(mLog.Count(spdlog::level::err, std::string("WasapiAudioPlayer::SetupStream failed: ") + kFailureText),
                  2u)
            << mLog.Text();

        mFake.failures.clear();
        // The same player recovers without another Init: 736 frames of 4 bytes arrive in full.
        Play(*player, 736);
        EXPECT_EQ(mFake.rendered.size(), 736u * 4);
        player.reset();
        EXPECT_EQ(mFake.liveObjects, 0);
    }
}

TEST_F(WasapiPlayerTest, DeviceCallFailuresAreLoggedAndNeverEscape) {
    auto player = MakePlayer();
    ASSERT_TRUE(player->Init());
    mFake.failures = { { "GetCurrentPadding", kFailure } };
    EXPECT_EQ(player->Buffered(), 2208);
    EXPECT_TRUE(mLog.Has(spdlog::level::err, std::string("WasapiAudioPlayer::Buffered failed: ") + kFailureText));
    // Play also asks for the padding, so the same scripted failure is logged again, this time
    // under DoPlay.
    Play(*player, 10);
    EXPECT_TRUE(mLog.Has(spdlog::level::err, std::string("WasapiAudioPlayer::DoPlay failed: ") + kFailureText));

    // A failed start is tried again by the next play.
    mFake.failures = { { "Start", kFailure } };
    Play(*player, 1600);
    mFake.failures.clear();
    Play(*player, 10);
    // The fake counts a Start before answering it, so this is one failed and one successful
    // attempt. The second play adds only 10 frames, but the queue is already past the threshold.
    EXPECT_EQ(mFake.starts, 2);
}

TEST_F(WasapiPlayerTest, TheNotificationInterfaceCountsReferencesWithoutOwningThePlayer) {
    auto player = MakePlayer();
    IMMNotificationClient* client = player.get();
    void* object = nullptr;
    EXPECT_EQ(client->QueryInterface(d3d11_host::IidOf<IUnknown>(), &object), S_OK);
    EXPECT_EQ(object, static_cast<void*>(client));
    EXPECT_EQ(client->QueryInterface(d3d11_host::IidOf<IMMNotificationClient>(), &object), S_OK);
    // object still holds the pointer from the query before, so the null check proves that a
    // refused query clears it. It adds no reference.
    EXPECT_EQ(client->QueryInterface(d3d11_host::IidOf<IAudioClient>(), &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    // Two references were handed out above the first.
    EXPECT_EQ(client->AddRef(), 4u);
    EXPECT_EQ(client->Release(), 3u);
    EXPECT_EQ(client->Release(), 2u);
    EXPECT_EQ(client->Release(), 1u);
    // Zero must not delete the player: the unique_ptr owns it, and a delete here would be followed
    // by a second one.
    EXPECT_EQ(client->Release(), 0u);
    // Still alive: the other notifications change nothing.
    EXPECT_EQ(client->OnDeviceAdded(L"new"), S_OK);
    EXPECT_EQ(client->OnDeviceRemoved(L"old"), S_OK);
    EXPECT_EQ(client->OnDeviceStateChanged(L"old", 4), S_OK);
    EXPECT_EQ(client->OnPropertyValueChanged(L"old", PROPERTYKEY {}), S_OK);
    EXPECT_EQ(player->GetDesiredBuffered(), 2208);
}

} // namespace

}  // namespace wasapi_audio_player_test

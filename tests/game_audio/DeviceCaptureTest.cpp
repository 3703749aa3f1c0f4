// The whole output road, from the synthesizer's frames to the device: frames rendered
// offline go through the console's audio output call (master volume), the framework's
// audio exports and service, and the SDL player into SDL's "disk" driver, which writes
// what the device receives to a file. The file must hold the render, scaled.
#include "AudioScene.h"

#include "OS/OSAudio.h"
#include "corran/audio/Audio.h"
#include "corran/config/Config.h"
#include "libquillon/bridge/audiobridge.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "support/ContextFixture.h"
#include "support/Files.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace device_capture_test {

namespace {

constexpr int32_t kFrame = 736;
constexpr int32_t kFrames = 12;
constexpr int32_t kMasterVolume = 70;

// The offline render: a looping sine on one voice, kFrames audio frames of it.
std::vector<std::vector<int16_t>> RenderOffline() {
    const auto wave = audiotest::EncodeWave(audiotest::Sine(50, 1000, 20000), 0, 1000, -1);
    audiotest::SynthScene scene;
    EXPECT_TRUE(scene.Installed());
    scene.AddClient([] { return 10'000'000; });
    scene.Play(&wave->table, 1.0f, 30000, 64, 0);
    std::vector<std::vector<int16_t>> frames;
    for (int32_t i = 0; i < kFrames; i++) {
        frames.push_back(scene.Render(kFrame));
    }
    return frames;
}

// Whether captured is the frames in order, each whole, with nothing but silence
// before, between and after them: the device plays silence whenever its queue is
// empty, which can only happen between two submitted frames.
testing::AssertionResult HoldsInOrderWithSilenceBetween(const std::vector<int16_t>& captured,
                                                        const std::vector<std::vector<int16_t>>& frames) {
    auto at = captured.begin();
    for (size_t i = 0; i < frames.size(); i++) {
        const auto found = std::search(at, captured.end(), frames[i].begin(), frames[i].end());
        if (found == captured.end()) {
            return testing::AssertionFailure() << "frame " << i << " is not in the capture after sample "
                                               << (at - captured.begin());
        }
        if (!std::all_of(at, found, [](int16_t sample) { return sample == 0; })) {
            return testing::AssertionFailure() << "sound before frame " << i;
        }
        at = found + static_cast<ptrdiff_t>(frames[i].size());
    }
    if (!std::all_of(at, captured.end(), [](int16_t sample) { return sample == 0; })) {
        return testing::AssertionFailure() << "sound after the last frame";
    }
    return testing::AssertionSuccess();
}

TEST(DeviceCapture, TheDeviceReceivesTheOfflineRenderAtTheMasterVolume) {
    const auto rendered = RenderOffline();
    std::vector<std::vector<int16_t>> expected;
    for (const auto& frame : rendered) {
        expected.emplace_back();
        for (const int16_t sample : frame) {
            expected.back().push_back(static_cast<int16_t>(static_cast<float>(sample) * (kMasterVolume / 100.0f)));
        }
    }
    ASSERT_GT(*std::max_element(expected[0].begin(), expected[0].end()), 1000) << "the render is audible";

    // Outside the context's folder, which goes with the context.
    const qztest::TempDir captureDir;
    const std::string capturePath = (captureDir.Path() / "device.raw").string();
    {
        qztest::ContextScope context;
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", capturePath.c_str(), 1);
        context.Config()->SetString("Window.AudioBackend", "sdl");
        ASSERT_TRUE(context.Get()->InitAudio({ 22000, 1024, 2208, Corran::AudioChannelsSetting::Stereo }));
        CVarSetInteger("gSettings.Volume.Master", kMasterVolume);

        // Paced as the audio thread paces itself: a frame whenever the queue is short.
        for (const auto& frame : rendered) {
            ASSERT_TRUE(qztest::WaitUntil([] { return AudioPlayerBuffered() < 4000; }));
            OSCall_SubmitAudioFrame(frame.data(), static_cast<uint32_t>(frame.size() * sizeof(int16_t)));
        }
        // The driver writes the device buffer it took last before it sees the close.
        ASSERT_TRUE(qztest::WaitUntil([] { return AudioPlayerBuffered() == 0; }));
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }

    const std::string bytes = qztest::ReadFile(capturePath);
    ASSERT_GE(bytes.size(), kFrames * kFrame * 4u);
    std::vector<int16_t> captured(bytes.size() / sizeof(int16_t));
    std::memcpy(captured.data(), bytes.data(), captured.size() * sizeof(int16_t));
    EXPECT_TRUE(HoldsInOrderWithSilenceBetween(captured, expected)) << captured.size() << " samples captured";
}

} // namespace

}  // namespace device_capture_test

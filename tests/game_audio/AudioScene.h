#pragma once
// Audio fixtures: wave tables made by the extractor's ADPCM encoder, a sample fetch
// that copies only from registered waves (zeros around them, as the audio manager's
// clamped copy does), and a synthesizer installed over an audio heap of its own.
#include "core1/audiolib/pvoice.h"
#include "core1/audiolib/synth.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace audiotest {

struct Wave {
    Wave();
    ~Wave();
    Wave(const Wave&) = delete;
    Wave& operator=(const Wave&) = delete;

    // The frames with 16 zero bytes before and after them.
    std::vector<uint8_t> storage;
    std::vector<int16_t> bookEntries;
    // Every frame decoded by the extractor's own decoder.
    std::vector<int16_t> decoded;
    BankAdpcmBook book {};
    BankAdpcmLoop loop {};
    BankWaveTable table {};
};

// count samples of a sine of the given period (in samples) and amplitude.
std::vector<int16_t> Sine(double period, int32_t count, double amplitude);
// Encodes samples; with loopEnd > loopStart the table loops [loopStart, loopEnd)
// loopCount times, from the decoded frame that holds loopStart.
std::unique_ptr<Wave> EncodeWave(const std::vector<int16_t>& samples, uint32_t loopStart = 0, uint32_t loopEnd = 0,
                                 int32_t loopCount = 0);

// A sample fetch that copies through the clamped copy of the registered memory
// regions, as the audio manager's sample windows do (zeros before the address).
SynthFetchFn RegionFetchFactory(void** state);

// A synthesizer client that calls `run` each time it is due and asks to run again
// after the microseconds run answers.
struct TestClient {
    SynthClient client {};
    std::function<int32_t()> run;
};

class SynthScene {
  public:
    // Samples come through fetchFactory, by default the copy from the registered waves.
    explicit SynthScene(uint8_t effectType = SYNTH_FX_NONE, int32_t voices = 24, int32_t heapBytes = 0x42000,
                        int32_t updates = 256, const int32_t* customEffect = nullptr,
                        SynthFetchFactory fetchFactory = nullptr);
    ~SynthScene();
    SynthScene(const SynthScene&) = delete;
    SynthScene& operator=(const SynthScene&) = delete;

    bool Installed() const { return mInstalled; }
    // Starts wave on a new voice of the scene's first client run (pitch, volume, pan,
    // effect mix as the voice operation takes them); answers the voice.
    SynthVoice& Play(const BankWaveTable* wave, float pitch, int16_t volume, uint8_t pan, uint8_t fxmix,
                     bool unityPitch = false);
    Synthesizer& Synth() { return mSynth; }
    // Registers a client (kept alive by the scene).
    TestClient& AddClient(std::function<int32_t()> run);
    // Renders one frame of `samples` stereo frames; the command count goes to *commands.
    std::vector<int16_t> Render(int32_t samples, int32_t* commands = nullptr);
    // The left channel of at least `samples` more samples, rendered in frames of 736.
    std::vector<int16_t> RenderLeft(int64_t samples);

  private:
    std::vector<uint8_t> mHeapBlock;
    AudioHeap mHeap {};
    Synthesizer mSynth {};
    bool mInstalled = false;
    std::vector<std::unique_ptr<TestClient>> mClients;
    std::vector<std::unique_ptr<SynthVoice>> mVoices;
};

// One channel of interleaved stereo samples (0 left, 1 right).
std::vector<int16_t> Channel(const std::vector<int16_t>& stereo, int32_t channel);
// The frequency (cycles per sample) of the strongest component of signal, searched in
// bins of 1 / signal.size() between low and high.
double PeakFrequency(const std::vector<int16_t>& signal, double low, double high);
double Rms(const std::vector<int16_t>& signal);

} // namespace audiotest

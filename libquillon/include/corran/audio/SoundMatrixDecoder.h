#pragma once
// Decodes interleaved stereo 16-bit frames into 5.1 frames (front left, front right,
// centre, low frequency, surround left, surround right): the front pair at half
// level, a centre and a low-frequency channel from the mono sum, and two surround
// channels from cross-mixed, band-limited, phase-swept copies of the front signals
// delayed by 10 ms. Its filter, sweep and delay state runs on from call to call.
// Not thread-safe: one player's play path uses it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Corran {

class SoundMatrixDecoder {
  public:
    // The sample rate must be at least 100 Hz (a delay of at least one frame).
    explicit SoundMatrixDecoder(int32_t sampleRate);

    // Zeroes the filter states and the delay lines; the phase sweeps run on.
    void Reset();
    // Decodes lengthBytes / 4 frames (a trailing partial frame is ignored). Answers
    // the byte count of the six-channel output and the output, valid until the next call.
    std::pair<uint32_t, const int16_t*> Process(const int16_t* samples, size_t lengthBytes);

    // The surround delay in frames (220 at 22,000 Hz).
    int32_t GetDelayLength() const { return mDelayLength; }

    static constexpr int32_t kMaxDelay = 1024;

    // b0..b4, a1..a4 of a fourth-order Linkwitz-Riley section (two cascaded
    // Butterworth sections, bilinear transform with pre-warping).
    using Coefficients = std::array<double, 9>;
    static Coefficients HighPass(double cutoff, double sampleRate);
    // The cut-off is first held below 0.475 times the sample rate.
    static Coefficients LowPass(double cutoff, double sampleRate);

  private:
    // The last four inputs and the last four outputs, newest first.
    struct FilterState {
        std::array<double, 4> x {};
        std::array<double, 4> y {};
    };
    // Four first-order all-pass stages whose coefficient sweeps between two bounds.
    struct AllPassChain {
        double coefficient;
        double minimum;
        double maximum;
        double multiplier;
        std::array<double, 4> previousInput {};
        std::array<double, 4> previousOutput {};
    };
    struct DelayLine {
        std::array<float, kMaxDelay> storage {};
        int32_t writeIndex = 0;
        int32_t length = 1;
    };

    static float Filter(const Coefficients& c, FilterState& state, float input);
    float AllPass(AllPassChain& chain, double input, bool negate) const;
    static float Delay(DelayLine& line, float input);

    int32_t mDelayLength;
    double mSweepFactor;
    Coefficients mCentreHighPass;
    Coefficients mCentreLowPass;
    Coefficients mSurroundHighPass;
    Coefficients mLowFrequencyLowPass;
    FilterState mCentreHighState;
    FilterState mCentreLowState;
    std::array<FilterState, 4> mSurroundStates;
    FilterState mLowFrequencyState;
    std::array<AllPassChain, 4> mChains;
    std::array<DelayLine, 2> mDelays;
    std::vector<int16_t> mOutput;
};

} // namespace Corran

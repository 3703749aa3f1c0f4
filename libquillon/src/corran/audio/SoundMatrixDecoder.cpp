/*
 * Derives six-channel 5.1 sound from 16-bit stereo, one frame at a time. The fronts are the inputs
 * at half level, while centre and low frequency are filtered from a shared mono sum. Each surround
 * mixes both inputs through a high-pass, a phase-shifting all-pass chain and a short delay.
 * Filters, chains and delay lines carry their history from one Process call to the next, so a
 * stream has to be fed in order through one decoder.
 */
#include "corran/audio/SoundMatrixDecoder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Corran {
namespace {

constexpr double kCentreHighPassHz = 70.0;
constexpr double kCentreLowPassHz = 20000.0;
constexpr double kSurroundHighPassHz = 100.0;
constexpr double kLowFrequencyLowPassHz = 120.0;
// A low-pass cut-off stays below the Nyquist frequency.
constexpr double kMaxLowPassFraction = 0.475;
// The mono sum, and the direct and cross gains of the surround mix.
constexpr float kMonoGain = 0.35355338f;
constexpr float kSurroundDirectGain = 0.4359f;
constexpr float kSurroundCrossGain = 0.2449f;
constexpr float kFrontGain = 0.5f;
// The all-pass sweep: four octaves up from 100 Hz, 5 seconds each way.
constexpr double kSweepLowHz = 100.0;
constexpr double kSweepRange = 16.0;
constexpr int32_t kDelayMilliseconds = 10;
constexpr size_t kOutputChannels = 6;

// Saturates, since a cast of an out-of-range float is undefined; in range the fraction is dropped,
// so -1.7 becomes -1.
int16_t ToSample(float value) {
    if (value > 32767.0f) {
        return 32767;
    }
    if (value < -32768.0f) {
        return -32768;
    }
    return static_cast<int16_t>(value);
}

// The shared denominators and feedback terms of both section kinds, from the
// bilinear transform with pre-warping of two cascaded Butterworth sections.
struct Prewarped {
    double wc;
    double k;
    double norm;
    std::array<double, 4> a;
};

// The tangent in k cancels the frequency warping of the bilinear transform, so the cut-off lands
// exactly where asked. Two equal sections in a row halve the amplitude there (-6 dB).
Prewarped Prewarp(double cutoff, double sampleRate) {
    const double wc = 2.0 * std::numbers::pi * cutoff;
    const double k = wc / std::tan(std::numbers::pi * cutoff / sampleRate);
    const double s = std::numbers::sqrt2;
    const double wc2 = wc * wc;
    const double wc3 = wc2 * wc;
    const double wc4 = wc2 * wc2;
    const double k2 = k * k;
    const double k3 = k2 * k;
    const double k4 = k2 * k2;
    const double norm = k4 + 2.0 * s * wc * k3 + 4.0 * wc2 * k2 + 2.0 * s * wc3 * k + wc4;
    return { wc, k, norm,
             { 4.0 * (wc4 + s * wc3 * k - s * wc * k3 - k4) / norm, (6.0 * wc4 - 8.0 * wc2 * k2 + 6.0 * k4) / norm,
               4.0 * (wc4 - s * wc3 * k + s * wc * k3 - k4) / norm,
               (k4 - 2.0 * s * wc3 * k + wc4 - 2.0 * s * wc * k3 + 4.0 * wc2 * k2) / norm } };
}

} // namespace

// The input weights 1, -4, 6, -4, 1 add up to zero, so a constant input dies away completely.
SoundMatrixDecoder::Coefficients SoundMatrixDecoder::HighPass(double cutoff, double sampleRate) {
    const Prewarped p = Prewarp(cutoff, sampleRate);
    const double gain = p.k * p.k * p.k * p.k / p.norm;
    return { gain, -4.0 * gain, 6.0 * gain, -4.0 * gain, gain, p.a[0], p.a[1], p.a[2], p.a[3] };
}

SoundMatrixDecoder::Coefficients SoundMatrixDecoder::LowPass(double cutoff, double sampleRate) {
    // At 32000 Hz the limit is 15200, which replaces a cut-off of 20000; at 48000 Hz it is 22800
    // and 20000 stands. Above Nyquist the tangent in Prewarp would turn negative.
    const Prewarped p = Prewarp(std::min(cutoff, kMaxLowPassFraction * sampleRate), sampleRate);
    const double gain = p.wc * p.wc * p.wc * p.wc / p.norm;
    return { gain, 4.0 * gain, 6.0 * gain, 4.0 * gain, gain, p.a[0], p.a[1], p.a[2], p.a[3] };
}

// The delay is 480 frames at 48000 Hz, and at least 1 because Delay takes a remainder by it. The
// sweep factor is the 5 * sampleRate-th root of 16: multiplied in once a frame, it covers the
// whole range in 240000 frames at 48000 Hz.
SoundMatrixDecoder::SoundMatrixDecoder(int32_t sampleRate)
    : mDelayLength(std::clamp(sampleRate * kDelayMilliseconds / 1000, 1, kMaxDelay)),
      // The range in 5 seconds of frames.
      mSweepFactor(std::pow(kSweepRange, 0.1 / (sampleRate * 0.5))),
      mCentreHighPass(HighPass(kCentreHighPassHz, sampleRate)),
      mCentreLowPass(LowPass(kCentreLowPassHz, sampleRate)),
      mSurroundHighPass(HighPass(kSurroundHighPassHz, sampleRate)),
      mLowFrequencyLowPass(LowPass(kLowFrequencyLowPassHz, sampleRate)) {
    // The sweep runs on pi * frequency / sampleRate, the form AllPass needs: about 0.00654 for 100
    // Hz at 48000 Hz.
    const double minimum = kSweepLowHz * std::numbers::pi / sampleRate;
    for (AllPassChain& chain : mChains) {
        chain = { minimum, minimum, kSweepRange * minimum, mSweepFactor };
    }
    Reset();
}

// Silences the filters and delay lines. The all-pass chains are not touched: their sweep position
// and history carry on.
void SoundMatrixDecoder::Reset() {
    mCentreHighState = {};
    mCentreLowState = {};
    mSurroundStates.fill({});
    mLowFrequencyState = {};
    for (DelayLine& line : mDelays) {
        line.storage.fill(0.0f);
        line.writeIndex = 0;
        line.length = mDelayLength;
    }
}

// One step of a fourth-order recursive filter: c[0] to c[4] weigh the input and its last four
// values, c[5] to c[8] the last four outputs, newest first. The history is kept in double because
// the poles of a low cut-off lie so close to 1 that float rounding would disturb them.
float SoundMatrixDecoder::Filter(const Coefficients& c, FilterState& state, float input) {
    const double x = input;
    const double y = c[1] * state.x[0] + c[0] * x + c[2] * state.x[1] + c[3] * state.x[2] + c[4] * state.x[3] -
                     c[5] * state.y[0] - c[6] * state.y[1] - c[7] * state.y[2] - c[8] * state.y[3];
    state.x = { x, state.x[0], state.x[1], state.x[2] };
    state.y = { y, state.y[0], state.y[1], state.y[2] };
    return static_cast<float>(y);
}

// Each stage passes all frequencies at equal strength and shifts only their phase, by an amount
// that follows the moving coefficient. Every call advances the sweep, so a chain must be run
// exactly once a frame to keep its timing.
float SoundMatrixDecoder::AllPass(AllPassChain& chain, double input, bool negate) const {
    const double b = chain.coefficient;
    const double e = (1.0 - b) / (1.0 + b);
    double value = input;
    for (size_t stage = 0; stage < chain.previousInput.size(); stage++) {
        const double out = e * (value + chain.previousOutput[stage]) - chain.previousInput[stage];
        chain.previousInput[stage] = value;
        chain.previousOutput[stage] = out;
        value = out;
    }
    // The sweep moves after the frame: up by the factor to the maximum, then down to the minimum.
    chain.coefficient = b * chain.multiplier;
    // The coefficient may pass a limit by one step; the reversed multiplier brings it back on the
    // next frame.
    if (chain.coefficient > chain.maximum) {
        chain.multiplier = 1.0 / mSweepFactor;
    } else if (chain.coefficient < chain.minimum) {
        chain.multiplier = mSweepFactor;
    }
    return static_cast<float>(negate ? -value : value);
}

// Reads the slot before overwriting it, so the value returned went in exactly line.length calls
// earlier.
float SoundMatrixDecoder::Delay(DelayLine& line, float input) {
    const float delayed = line.storage[line.writeIndex];
    line.storage[line.writeIndex] = input;
    line.writeIndex = (line.writeIndex + 1) % line.length;
    return delayed;
}

// Takes interleaved stereo and returns the byte count and address of the result: 4096 bytes in are
// 1024 frames, giving 12288 bytes out. Bytes short of a whole frame are ignored. The result lives
// in mOutput and is overwritten by the next call.
std::pair<uint32_t, const int16_t*> SoundMatrixDecoder::Process(const int16_t* samples, size_t lengthBytes) {
    const size_t frames = lengthBytes / (2 * sizeof(int16_t));
    // The buffer only grows, so after a shorter call it holds stale samples at its end; the
    // returned count is what bounds the valid part.
    if (mOutput.size() < frames * kOutputChannels) {
        mOutput.resize(frames * kOutputChannels, 0);
    }
    for (size_t i = 0; i < frames; i++) {
        const auto left = static_cast<float>(samples[i * 2]);
        const auto right = static_cast<float>(samples[i * 2 + 1]);
        const float mono = (left + right) * kMonoGain;
        const float centre = Filter(mCentreLowPass, mCentreLowState, Filter(mCentreHighPass, mCentreHighState, mono));
        // Each of the four surround paths has its own filter state and chain, as sharing one would
        // mix two signals' histories. The left input is negated in both surrounds and the right in
        // neither: 10000 on both sides gives about -1910 and 1910, phase shift and filtering
        // aside.
        const float surroundLeftIn =
            AllPass(mChains[0], Filter(mSurroundHighPass, mSurroundStates[0], left * kSurroundDirectGain), true) +
            AllPass(mChains[1], Filter(mSurroundHighPass, mSurroundStates[1], right * kSurroundCrossGain), false);
        const float surroundLeft = Delay(mDelays[0], surroundLeftIn);
        const float surroundRightIn =
            AllPass(mChains[2], Filter(mSurroundHighPass, mSurroundStates[2], right * kSurroundDirectGain), false) +
            AllPass(mChains[3], Filter(mSurroundHighPass, mSurroundStates[3], left * kSurroundCrossGain), true);
        const float surroundRight = Delay(mDelays[1], surroundRightIn);
        const float lowFrequency = Filter(mLowFrequencyLowPass, mLowFrequencyState, mono);

        // The order is front left, front right, centre, low frequency, surround left, surround
        // right, as the 5.1 stream format of WasapiAudioPlayer expects.
        int16_t* out = &mOutput[i * kOutputChannels];
        out[0] = ToSample(left * kFrontGain);
        out[1] = ToSample(right * kFrontGain);
        out[2] = ToSample(centre);
        out[3] = ToSample(lowFrequency);
        out[4] = ToSample(surroundLeft);
        out[5] = ToSample(surroundRight);
    }
    return { static_cast<uint32_t>(frames * kOutputChannels * sizeof(int16_t)), mOutput.data() };
}

} // namespace Corran

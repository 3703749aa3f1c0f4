#pragma once
// The console's 4-bit ADPCM with second-order prediction books: a frame of 9 bytes
// holds 16 samples (a scale and predictor byte, then 16 signed 4-bit residuals, high
// nibble first). A book holds, per predictor, two rows of eight coefficients with 11
// fraction bits: row 0 weighs the older history sample, row 1 the newer one and the
// residuals of the half-frame so far. The encoder designs its book from the samples
// and is deterministic.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace QZ64 {

constexpr size_t kAdpcmFrameBytes = 9;
constexpr size_t kAdpcmFrameSamples = 16;
constexpr size_t kAdpcmPredictorCoefficients = 16;

using AdpcmRow = std::array<int16_t, 8>;

struct AdpcmEncoding {
    int32_t order = 2;
    int32_t predictors = 1;
    // predictors × 16 coefficients: row 0 then row 1 of each predictor.
    std::vector<int16_t> book;
    std::vector<uint8_t> frames;
    // The decoder's state at the loop start: the decoded frame that holds it, whose
    // samples from the loop start on are played from the state when the sample loops
    // back, and whose last two predict the frame after it. 16 entries when a loop start
    // was given (zeros for one past the last frame), else empty.
    std::vector<int16_t> loopState;
    // Signal-to-noise ratio of the encoded sample in decibels; 99 when it cannot be
    // computed (silence, or no error at all).
    double signalToNoise = 99.0;
};

struct AdpcmFrameEncoding {
    std::array<uint8_t, kAdpcmFrameBytes> bytes {};
    std::array<int16_t, kAdpcmFrameSamples> reconstructed {};
    int64_t squaredError = 0;
};

// The 16 samples of a frame decoded with the rows of its predictor, from the state
// h2 (older) and h1 (newer); the next frame starts from outputs 14 and 15.
std::array<int16_t, kAdpcmFrameSamples> AdpcmDecodeFrame(const uint8_t* frame, const AdpcmRow& row0,
                                                         const AdpcmRow& row1, int16_t h2, int16_t h1);

// The second-order predictor x[n] ≈ a1 x[n-1] + a2 x[n-2] of the samples, by the
// autocorrelation method; {0, 0} for silence.
std::array<double, 2> AdpcmDesignPredictor(const std::vector<int16_t>& samples);

// The two coefficient rows of the predictor (a1, a2).
std::array<AdpcmRow, 2> AdpcmExpandPredictor(double a1, double a2);

// One frame of 16 samples at scale exponent s with predictor p, from state (h2, h1);
// the reconstruction is exactly what AdpcmDecodeFrame gives for the frame.
AdpcmFrameEncoding AdpcmEncodeFrame(const int16_t* samples, int16_t h2, int16_t h1, const AdpcmRow& row0,
                                    const AdpcmRow& row1, uint8_t scale, uint8_t predictor);

// The samples as frames (the last one padded with silence), each with the predictor
// and scale of least squared error; loopStart below 0 means no loop.
AdpcmEncoding AdpcmEncode(const std::vector<int16_t>& samples, int32_t predictors, int64_t loopStart);

} // namespace QZ64

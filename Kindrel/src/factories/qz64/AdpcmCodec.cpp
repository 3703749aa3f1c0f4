/*
 * Codes 16-bit audio in frames of 16 samples and 9 bytes: one header byte and 16 four-bit
 * residuals. Each frame is handled as two halves of 8, predicted from the two samples before the
 * half, h2 the older and h1 the newer. The encoder derives a second-order predictor from the whole
 * input, expands scaled copies of it into a book, and tries every predictor and scale on each
 * frame. Encoder and decoder share the same prediction and reconstruction steps, so both carry the
 * same history from frame to frame. A final decoding pass measures the signal-to-noise ratio.
 */
#include "factories/qz64/AdpcmCodec.h"

#include <algorithm>
#include <cmath>

namespace QZ64 {

namespace {

constexpr int32_t kOne = 2048; // 1.0 in the books' fixed point
// At scale 12 the residual levels -8 to 7 become -32768 to 28672, which still fit 16 bits; at 13
// they would wrap.
constexpr uint8_t kMaxEncoderScale = 12;

// The console's arithmetic is 32-bit and wraps; sums are formed wider and wrapped.
int32_t Wrap32(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

int16_t ClampSample(int32_t value) {
    return static_cast<int16_t>(std::clamp(value, -32768, 32767));
}

int16_t RoundToCoefficient(double value) {
    // Coefficients run from -16 to just under 16: 16.0 would be 32768 and is held at 32767.
    return static_cast<int16_t>(std::clamp(std::round(value * kOne), -32768.0, 32767.0));
}

// The prediction of output i of a half-frame before its own residual.
int32_t Predict(const AdpcmRow& row0, const AdpcmRow& row1, int16_t h2, int16_t h1, const int16_t* residuals,
                size_t i) {
    // row0 weights the older history sample and row1 the newer one. Earlier residuals of the half
    // use row1 too, shifted by their distance: for i = 2, residuals[0] is multiplied by row1[1]
    // and residuals[1] by row1[0].
    int64_t total = static_cast<int64_t>(row0[i]) * h2 + static_cast<int64_t>(row1[i]) * h1;
    for (size_t j = 0; j < i; ++j) {
        total += static_cast<int64_t>(row1[i - 1 - j]) * residuals[j];
    }
    return Wrap32(total);
}

int16_t Reconstruct(int32_t prediction, int16_t residual) {
    // The residual is raised to the prediction's fixed point, and the shift by 11 divides the sum
    // by 2048. Prediction 3000 and residual 2 give 7096, which becomes 3. The sum wraps before the
    // shift and is clamped only after it.
    return ClampSample(Wrap32(static_cast<int64_t>(prediction) + static_cast<int64_t>(kOne) * residual) >> 11);
}

std::array<AdpcmRow, 2> PredictorRows(const std::vector<int16_t>& book, size_t predictor) {
    // Each predictor takes 16 coefficients: number 1 has row 0 at 16 to 23 and row 1 at 24 to 31.
    // The book must reach that far.
    std::array<AdpcmRow, 2> rows {};
    std::copy_n(book.begin() + static_cast<ptrdiff_t>(predictor * 16), 8, rows[0].begin());
    std::copy_n(book.begin() + static_cast<ptrdiff_t>(predictor * 16 + 8), 8, rows[1].begin());
    return rows;
}

} // namespace

std::array<int16_t, kAdpcmFrameSamples> AdpcmDecodeFrame(const uint8_t* frame, const AdpcmRow& row0,
                                                         const AdpcmRow& row1, int16_t h2, int16_t h1) {
    // Only the scale is taken from the header byte. The low four bits hold the predictor number,
    // which the caller must already have used to choose the rows.
    const uint8_t scale = frame[0] >> 4;
    std::array<int16_t, kAdpcmFrameSamples> out {};
    for (size_t half = 0; half < 2; ++half) {
        int16_t residuals[8];
        for (size_t i = 0; i < 8; ++i) {
            const uint8_t byte = frame[1 + half * 4 + i / 2];
            const int32_t nibble = i % 2 == 0 ? byte >> 4 : byte & 0xF;
            const int32_t value = nibble >= 8 ? nibble - 16 : nibble;
            // Nibble 0xF is -1 and becomes -8 at scale 3. The shift is done unsigned, and scales
            // above 12 can wrap in the cut to 16 bits.
            residuals[i] = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value) << scale));
        }
        for (size_t i = 0; i < 8; ++i) {
            out[half * 8 + i] = Reconstruct(Predict(row0, row1, h2, h1, residuals, i), residuals[i]);
        }
        // The second half starts from the clamped outputs of the first, whereas predictions within
        // a half use the residuals.
        h2 = out[half * 8 + 6];
        h1 = out[half * 8 + 7];
    }
    return out;
}

// Takes the autocorrelation at lags 0 to 2 and solves for two weights by the Levinson-Durbin
// recursion; the first weights the previous sample, the second the one before. Leaving the small
// bias aside, r = {100, 80, 50} gives k1 = 0.8, error = 36, k2 = -0.389 and the weights 1.111 and
// -0.389.
std::array<double, 2> AdpcmDesignPredictor(const std::vector<int16_t>& samples) {
    double r[3] = {};
    for (size_t k = 0; k < 3; ++k) {
        for (size_t n = k; n < samples.size(); ++n) {
            r[k] += static_cast<double>(samples[n]) * samples[n - k];
        }
    }
    // Empty or silent input has no energy, and the divisions below would be by zero.
    if (r[0] <= 0) {
        return { 0.0, 0.0 };
    }
    const double r0 = r[0] * 1.0001;
    const double k1 = r[1] / r0;
    const double error = (1 - k1 * k1) * r0;
    if (error <= 0) {
        return { k1, 0.0 };
    }
    const double k2 = (r[2] - k1 * r[1]) / error;
    return { k1 - k2 * k1, k2 };
}

// Runs the recurrence 8 steps from a unit older sample for row 0 and a unit newer one for row 1.
// With a1 = 0.5 and a2 = 0.25, row 0 starts 512, 256 and row 1 starts 1024, 1024. The unrounded
// value is carried on, so rounding errors do not build up.
std::array<AdpcmRow, 2> AdpcmExpandPredictor(double a1, double a2) {
    std::array<AdpcmRow, 2> rows {};
    for (size_t row = 0; row < 2; ++row) {
        double older = row == 0 ? 1.0 : 0.0;
        double newer = row == 0 ? 0.0 : 1.0;
        for (size_t k = 0; k < 8; ++k) {
            const double value = a1 * newer + a2 * older;
            rows[row][k] = RoundToCoefficient(value);
            older = newer;
            newer = value;
        }
    }
    return rows;
}

AdpcmFrameEncoding AdpcmEncodeFrame(const int16_t* samples, int16_t h2, int16_t h1, const AdpcmRow& row0,
                                    const AdpcmRow& row1, uint8_t scale, uint8_t predictor) {
    AdpcmFrameEncoding result;
    result.bytes[0] = static_cast<uint8_t>(scale << 4 | (predictor & 0xF));
    // One residual level in fixed-point units. At scale 3, sample 100 with a prediction of 90 *
    // 2048 has error 1.25, so level 1, residual 8 and output 98.
    const double step = std::ldexp(1.0, scale) * kOne;
    for (size_t half = 0; half < 2; ++half) {
        int16_t residuals[8];
        for (size_t i = 0; i < 8; ++i) {
            const size_t at = half * 8 + i;
            const int32_t prediction = Predict(row0, row1, h2, h1, residuals, i);
            const double error = (static_cast<double>(samples[at]) * kOne - prediction) / step;
            const int32_t level = static_cast<int32_t>(std::clamp(std::round(error), -8.0, 7.0));
            residuals[i] = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(level) << scale));
            result.reconstructed[at] = Reconstruct(prediction, residuals[i]);
            uint8_t& byte = result.bytes[1 + half * 4 + i / 2];
            // The nibbles are OR-ed in, even samples high and odd ones low, which needs the bytes
            // to start at zero.
            byte |= i % 2 == 0 ? static_cast<uint8_t>((level & 0xF) << 4) : static_cast<uint8_t>(level & 0xF);
            const int64_t difference = static_cast<int64_t>(result.reconstructed[at]) - samples[at];
            result.squaredError += difference * difference;
        }
        h2 = result.reconstructed[half * 8 + 6];
        h1 = result.reconstructed[half * 8 + 7];
    }
    return result;
}

AdpcmEncoding AdpcmEncode(const std::vector<int16_t>& samples, int32_t predictors, int64_t loopStart) {
    AdpcmEncoding encoding;
    encoding.predictors = std::max(predictors, 1);
    const auto [a1, a2] = AdpcmDesignPredictor(samples);
    std::vector<std::array<AdpcmRow, 2>> rows;
    for (int32_t q = 0; q < encoding.predictors; ++q) {
        // The factor falls from 1 towards one half: four predictors use 1, 0.875, 0.75 and 0.625,
        // giving weaker prediction for less correlated passages.
        const double d = 1.0 - static_cast<double>(q) / (2.0 * encoding.predictors);
        rows.push_back(AdpcmExpandPredictor(d * a1, d * a2));
        encoding.book.insert(encoding.book.end(), rows.back()[0].begin(), rows.back()[0].end());
        encoding.book.insert(encoding.book.end(), rows.back()[1].begin(), rows.back()[1].end());
    }

    // Rounds up, so 20 samples make 2 frames and the second is filled with zeros.
    const size_t frames = (samples.size() + kAdpcmFrameSamples - 1) / kAdpcmFrameSamples;
    encoding.frames.reserve(frames * kAdpcmFrameBytes);
    // A negative loopStart means no loop state. Otherwise the state stays zero unless the loop
    // start falls inside a coded frame.
    if (loopStart >= 0) {
        encoding.loopState.assign(16, 0);
    }
    int16_t h2 = 0;
    int16_t h1 = 0;
    int16_t input[kAdpcmFrameSamples];
    for (size_t f = 0; f < frames; ++f) {
        for (size_t i = 0; i < kAdpcmFrameSamples; ++i) {
            const size_t at = f * kAdpcmFrameSamples + i;
            input[i] = at < samples.size() ? samples[at] : 0;
        }
        AdpcmFrameEncoding best;
        bool found = false;
        for (int32_t q = 0; q < encoding.predictors; ++q) {
            for (uint8_t scale = 0; scale <= kMaxEncoderScale; ++scale) {
                AdpcmFrameEncoding candidate =
                    AdpcmEncodeFrame(input, h2, h1, rows[q][0], rows[q][1], scale, static_cast<uint8_t>(q));
                // The strict comparison keeps the first of equal candidates, so the lower
                // predictor wins, then the lower scale.
                if (!found || candidate.squaredError < best.squaredError) {
                    best = candidate;
                    found = true;
                }
            }
        }
        encoding.frames.insert(encoding.frames.end(), best.bytes.begin(), best.bytes.end());
        // Stores the decoded samples, not the input, of the whole frame that holds the loop start:
        // sample 40 lies in frame 2.
        if (loopStart >= 0 && static_cast<uint64_t>(loopStart) / kAdpcmFrameSamples == f) {
            encoding.loopState.assign(best.reconstructed.begin(), best.reconstructed.end());
        }
        h2 = best.reconstructed[14];
        h1 = best.reconstructed[15];
    }

    double signal = 0;
    double noise = 0;
    // The decoder must start from the same zero history as the encoder did, or its output would
    // differ from the reconstructed samples.
    h2 = 0;
    h1 = 0;
    for (size_t f = 0; f < frames; ++f) {
        const uint8_t* frame = encoding.frames.data() + f * kAdpcmFrameBytes;
        const size_t predictor = std::min<size_t>(frame[0] & 0xF, static_cast<size_t>(encoding.predictors - 1));
        const auto [row0, row1] = PredictorRows(encoding.book, predictor);
        const auto decoded = AdpcmDecodeFrame(frame, row0, row1, h2, h1);
        for (size_t i = 0; i < kAdpcmFrameSamples; ++i) {
            const size_t at = f * kAdpcmFrameSamples + i;
            const double x = at < samples.size() ? samples[at] : 0;
            signal += x * x;
            noise += (decoded[i] - x) * (decoded[i] - x);
        }
        h2 = decoded[14];
        h1 = decoded[15];
    }
    // Silence or an exact result has no finite ratio, so the field keeps its initial value. A
    // ratio of 1000 gives 30.
    if (signal > 0 && noise > 0) {
        encoding.signalToNoise = 10.0 * std::log10(signal / noise);
    }
    return encoding;
}

} // namespace QZ64

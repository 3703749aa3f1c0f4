// The console ADPCM frame rule, the predictor design and the deterministic encoder.
#include "factories/qz64/AdpcmCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fmt/format.h>

namespace adpcm_codec_test {

namespace {

using QZ64::AdpcmRow;

const AdpcmRow kZero {};
// a1 = 1, a2 = 0: each output is the previous one plus its residual.
const AdpcmRow kOnes { 2048, 2048, 2048, 2048, 2048, 2048, 2048, 2048 };

// A frame of one scale and predictor byte and 16 residuals (-8 to 7).
std::array<uint8_t, 9> Frame(uint8_t head, const std::array<int, 16>& residuals) {
    // Sets the head and zeroes the other eight bytes, which the loop needs because it merges
    // nibbles with OR.
    std::array<uint8_t, 9> frame { head };
    for (size_t i = 0; i < 16; ++i) {
        // Even residuals go into the high nibble. The mask keeps the two's complement form, so -1
        // is stored as 0xF and -8 as 0x8.
        frame[1 + i / 2] |= static_cast<uint8_t>(i % 2 == 0 ? (residuals[i] & 0xF) << 4 : residuals[i] & 0xF);
    }
    return frame;
}

TEST(AdpcmDecode, WithoutPredictionTheOutputsAreTheScaledResiduals) {
    // Head 0x40 means scale 4 and predictor 0, so each residual is multiplied by 16. The history
    // 1234 and -999 has no effect because both rows are zero.
    const auto frame = Frame(0x40, { 1, -1, 7, -8, 0, 2, 3, 4, 5, 6, -2, -3, -4, -5, -6, -7 });
    const auto out = QZ64::AdpcmDecodeFrame(frame.data(), kZero, kZero, 1234, -999);
    const std::array<int16_t, 16> expected { 16, -16, 112, -128, 0, 32, 48, 64, 80, 96, -32, -48, -64, -80, -96, -112 };
    EXPECT_EQ(out, expected);
}

TEST(AdpcmDecode, TheNewerRowCarriesTheHistoryAndTheResidualsOfTheHalfFrame) {
    std::array<int, 16> ones;
    ones.fill(1);
    // With h1 = 100 and residuals of 1, the outputs climb from 101 to 108 in the first half. The
    // second half goes on from 108, so a decoder that kept the old history would fail at index 8.
    const auto out = QZ64::AdpcmDecodeFrame(Frame(0x00, ones).data(), kZero, kOnes, 0, 100);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(out[i], 101 + i) << i;
    }
    // The older row weighs h2 alone.
    AdpcmRow older {};
    // 1024 is one half in this fixed point, where 2048 is one, so h2 = 300 gives 150 in all of the
    // first half.
    older.fill(1024);
    const auto halves = QZ64::AdpcmDecodeFrame(Frame(0x00, {}).data(), older, kZero, 300, 0);
    EXPECT_EQ(halves[0], 150);
    EXPECT_EQ(halves[7], 150);
    EXPECT_EQ(halves[8], 75); // the second half starts from outputs 6 and 7
}

TEST(AdpcmDecode, OutputsClampAndScaleFifteenTruncatesToSixteenBits) {
    std::array<int, 16> sevens;
    sevens.fill(7);
    // Scale 12 turns 7 into 28672, and adding 32000 gives 60672, above the 16-bit limit. The
    // clamped value then serves as history, and the outputs stay at the limit.
    const auto high = QZ64::AdpcmDecodeFrame(Frame(0xC0, sevens).data(), kZero, kOnes, 0, 32000);
    EXPECT_EQ(high[0], 32767);
    EXPECT_EQ(high[15], 32767);
    // 1 << 15 is -32768 and 2 << 15 is 0 in 16 bits.
    const auto wrapped = QZ64::AdpcmDecodeFrame(Frame(0xF0, { 1, 2, -1 }).data(), kZero, kZero, 0, 0);
    EXPECT_EQ(wrapped[0], -32768);
    EXPECT_EQ(wrapped[1], 0);
    // -1 << 15 is -32768, which fits in 16 bits and stays as it is.
    EXPECT_EQ(wrapped[2], -32768);
}

TEST(AdpcmPredictor, RowsFollowTheRecursionInFixedPoint) {
    const auto ones = QZ64::AdpcmExpandPredictor(1.0, 0.0);
    EXPECT_EQ(ones[0], kZero);
    EXPECT_EQ(ones[1], kOnes);
    // Each entry is a1 times the one before plus a2 times the one before that, in units of 2048.
    // The older row starts at 0.25 × 2048 = 512, then 0.5 × 512 = 256, then 128 + 128 = 256. The
    // newer row starts at 1024, then 512 + 512 = 1024, then 512 + 256 = 768.
    const auto rows = QZ64::AdpcmExpandPredictor(0.5, 0.25);
    EXPECT_EQ(rows[0][0], 512);
    EXPECT_EQ(rows[0][1], 256);
    EXPECT_EQ(rows[0][2], 256);
    EXPECT_EQ(rows[1][0], 1024);
    EXPECT_EQ(rows[1][1], 1024);
    EXPECT_EQ(rows[1][2], 768);
    // 20 × 2048 = 40960 does not fit in 16 bits and saturates instead of wrapping.
    const auto loud = QZ64::AdpcmExpandPredictor(20.0, 0.0);
    EXPECT_EQ(loud[1][0], 32767);
    EXPECT_EQ(QZ64::AdpcmExpandPredictor(-20.0, 0.0)[1][0], -32768);
}

std::vector<int16_t> Sine(size_t count, double step, double amplitude) {
    std::vector<int16_t> samples;
    for (size_t n = 0; n < count; ++n) {
        samples.push_back(static_cast<int16_t>(std::lround(amplitude * std::sin(step * n))));
    }
    return samples;
}

TEST(AdpcmPredictor, ASineIsPredictedByItsTwoTermRecurrence) {
    // A sine of step w obeys x[n] = 2cos(w)·x[n-1] - x[n-2], so the ideal pair here is about 1.99
    // and -1.
    const auto [a1, a2] = QZ64::AdpcmDesignPredictor(Sine(4000, 0.1, 10000));
    // The small bias the design adds to the signal's power pulls the poles inwards.
    EXPECT_NEAR(a1, 2 * std::cos(0.1), 0.1);
    EXPECT_NEAR(a2, -1.0, 0.1);
    EXPECT_LT(a2, -0.9);
    // Silence has no power to fit against, and the design must still give plain zeros.
    const auto silent = QZ64::AdpcmDesignPredictor(std::vector<int16_t>(100, 0));
    EXPECT_EQ(silent[0], 0.0);
    EXPECT_EQ(silent[1], 0.0);
}

// The encoded frames decoded from silence, frame after frame.
std::vector<int16_t> DecodeAll(const QZ64::AdpcmEncoding& encoding) {
    std::vector<int16_t> out;
    int16_t h2 = 0;
    int16_t h1 = 0;
    for (size_t at = 0; at < encoding.frames.size(); at += 9) {
        // The low nibble of the head picks the predictor. The book holds 16 values for each, the
        // older row first and the newer one after it.
        const size_t p = encoding.frames[at] & 0xF;
        AdpcmRow row0;
        AdpcmRow row1;
        std::copy_n(encoding.book.begin() + p * 16, 8, row0.begin());
        std::copy_n(encoding.book.begin() + p * 16 + 8, 8, row1.begin());
        const auto frame = QZ64::AdpcmDecodeFrame(encoding.frames.data() + at, row0, row1, h2, h1);
        out.insert(out.end(), frame.begin(), frame.end());
        // The last two outputs are the history of the next frame, so frames can only be decoded in
        // order.
        h2 = frame[14];
        h1 = frame[15];
    }
    return out;
}

TEST(AdpcmEncode, SilenceAndEmptySamples) {
    // 40 samples fill three frames of nine bytes, the last one padded. A loop start of -1 means no
    // loop and leaves the loop state empty, while the empty sample below, with a loop at 0, gets
    // 16 zeros.
    const QZ64::AdpcmEncoding silent = QZ64::AdpcmEncode(std::vector<int16_t>(40, 0), 1, -1);
    EXPECT_EQ(silent.frames, std::vector<uint8_t>(27, 0));
    EXPECT_EQ(silent.signalToNoise, 99.0);
    EXPECT_EQ(fmt::format("{:.1f} dB", silent.signalToNoise), "99.0 dB");
    EXPECT_TRUE(silent.loopState.empty());

    const QZ64::AdpcmEncoding empty = QZ64::AdpcmEncode({}, 1, 0);
    EXPECT_TRUE(empty.frames.empty());
    EXPECT_EQ(empty.book, std::vector<int16_t>(16, 0));
    EXPECT_EQ(empty.loopState, std::vector<int16_t>(16, 0));
    EXPECT_EQ(empty.order, 2);
    EXPECT_EQ(empty.predictors, 1);
    EXPECT_EQ(empty.signalToNoise, 99.0);
}

TEST(AdpcmEncode, SeventeenSamplesTakeTwoFramesTheSecondPaddedWithSilence) {
    std::vector<int16_t> samples(17, 0);
    // Sample 16 is the first of the second frame. The 15 padding samples must decode to exactly 0,
    // so the residuals have to cancel whatever the predictor carries on from the 3.
    samples[16] = 3;
    const QZ64::AdpcmEncoding encoding = QZ64::AdpcmEncode(samples, 1, -1);
    ASSERT_EQ(encoding.frames.size(), 18u);
    const std::vector<int16_t> decoded = DecodeAll(encoding);
    EXPECT_EQ(decoded[16], 3);
    EXPECT_EQ(std::vector<int16_t>(decoded.begin() + 17, decoded.end()), std::vector<int16_t>(15, 0));
}

TEST(AdpcmEncode, IsDeterministicAndItsReconstructionIsTheDecodersOutput) {
    const std::vector<int16_t> samples = Sine(1000, 0.05, 12000);
    const QZ64::AdpcmEncoding first = QZ64::AdpcmEncode(samples, 1, 320);
    const QZ64::AdpcmEncoding second = QZ64::AdpcmEncode(samples, 1, 320);
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_EQ(first.book, second.book);
    EXPECT_EQ(first.signalToNoise, second.signalToNoise);
    EXPECT_GT(first.signalToNoise, 30.0);

    const std::vector<int16_t> decoded = DecodeAll(first);
    // 1000 samples need 62.5 frames, so 63 are written and 1008 samples come back.
    ASSERT_EQ(decoded.size(), 63u * 16);
    // The loop state is the decoded frame that holds the loop start, at a frame's
    // start or inside it; none past the last frame.
    const auto frameOf = [&](size_t sample) {
        // The integer division rounds down to a frame start: sample 40 gives 32.
        const auto begin = decoded.begin() + static_cast<std::ptrdiff_t>(sample / 16 * 16);
        return std::vector<int16_t>(begin, begin + 16);
    };
    EXPECT_EQ(first.loopState, frameOf(320));
    EXPECT_EQ(QZ64::AdpcmEncode(samples, 1, 40).loopState, frameOf(40));
    EXPECT_EQ(QZ64::AdpcmEncode(samples, 1, 63 * 16).loopState, std::vector<int16_t>(16, 0));

    // Each frame's reconstruction, re-encoded from the decoder's state, is that frame.
    int16_t h2 = 0;
    int16_t h1 = 0;
    for (size_t f = 0; f < 3; ++f) {
        const uint8_t head = first.frames[f * 9];
        AdpcmRow row0;
        AdpcmRow row1;
        std::copy_n(first.book.begin(), 8, row0.begin());
        std::copy_n(first.book.begin() + 8, 8, row1.begin());
        // The history is the reconstruction, not the original samples. The decoder knows only its
        // own outputs, so an encoder predicting from the originals would drift away from it.
        const auto frame = QZ64::AdpcmEncodeFrame(samples.data() + f * 16, h2, h1, row0, row1, head >> 4, head & 0xF);
        EXPECT_TRUE(std::equal(frame.bytes.begin(), frame.bytes.end(), first.frames.begin() + f * 9));
        EXPECT_TRUE(std::equal(frame.reconstructed.begin(), frame.reconstructed.end(), decoded.begin() + f * 16));
        h2 = frame.reconstructed[14];
        h1 = frame.reconstructed[15];
    }
}

TEST(AdpcmEncode, ALargeStepPicksALargerScale) {
    std::vector<int16_t> samples(16, 0);
    samples[0] = 1000;
    const QZ64::AdpcmEncoding encoding = QZ64::AdpcmEncode(samples, 1, -1);
    EXPECT_GE(encoding.frames[0] >> 4, 7); // 1000 needs 7 × 2^7 at least
    const auto atScaleZero = QZ64::AdpcmEncodeFrame(samples.data(), 0, 0, kZero, kZero, 0, 0);
    EXPECT_EQ(atScaleZero.bytes[1] >> 4, 7); // clamped
    EXPECT_EQ(atScaleZero.reconstructed[0], 7);
    // At scale 0 a residual reaches at most 7, which leaves an error of 1000 - 7 = 993 on the
    // first sample. Zero rows carry nothing further, so the other 15 samples add no error.
    EXPECT_EQ(atScaleZero.squaredError, 993 * 993);
}

} // namespace

}  // namespace adpcm_codec_test

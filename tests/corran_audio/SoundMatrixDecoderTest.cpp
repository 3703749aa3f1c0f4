// The surround matrix decoder at the game's 22,000 Hz.
#include "corran/audio/SoundMatrixDecoder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace sound_matrix_decoder_test {

namespace {

using Corran::SoundMatrixDecoder;

constexpr int32_t kRate = 22000;
enum Channel { FrontLeft, FrontRight, Centre, LowFrequency, SurroundLeft, SurroundRight };

std::vector<int16_t> Decode(SoundMatrixDecoder& decoder, const std::vector<int16_t>& stereo) {
    const auto [bytes, samples] = decoder.Process(stereo.data(), stereo.size() * sizeof(int16_t));
    return { samples, samples + bytes / sizeof(int16_t) };
}

std::vector<int16_t> ChannelOf(const std::vector<int16_t>& decoded, Channel channel) {
    std::vector<int16_t> out;
    for (size_t i = channel; i < decoded.size(); i += 6) {
        out.push_back(decoded[i]);
    }
    return out;
}

TEST(SoundMatrixDecoderTest, TheSurroundDelayIsTenMilliseconds) {
    EXPECT_EQ(SoundMatrixDecoder(kRate).GetDelayLength(), 220);
    EXPECT_EQ(SoundMatrixDecoder(48000).GetDelayLength(), 480);
    EXPECT_EQ(SoundMatrixDecoder(200000).GetDelayLength(), SoundMatrixDecoder::kMaxDelay);
}

TEST(SoundMatrixDecoderTest, SectionCoefficientsAtTheGamesRate) {
    const auto highPass = SoundMatrixDecoder::HighPass(70.0, kRate);
    const double expected[9] = { 0.972123037,  -4 * 0.972123037, 6 * 0.972123037, -4 * 0.972123037, 0.972123037,
                                 -3.94345791, 5.83196116,       -3.83352631,     0.945023218 };
    for (size_t i = 0; i < 9; i++) {
        EXPECT_NEAR(highPass[i], expected[i], 1e-8) << i;
    }
    // The centre's 20,000 Hz low-pass runs at 0.475 of the rate.
    EXPECT_EQ(SoundMatrixDecoder::LowPass(20000.0, kRate), SoundMatrixDecoder::LowPass(10450.0, kRate));
    // A low-pass passes DC whole: its numerator and denominator sums agree.
    const auto lowPass = SoundMatrixDecoder::LowPass(120.0, kRate);
    const double gain = (lowPass[0] + lowPass[1] + lowPass[2] + lowPass[3] + lowPass[4]) /
                        (1 + lowPass[5] + lowPass[6] + lowPass[7] + lowPass[8]);
    EXPECT_NEAR(gain, 1.0, 1e-9);
}

TEST(SoundMatrixDecoderTest, SilenceGivesSilenceInEveryChannel) {
    SoundMatrixDecoder decoder(kRate);
    const auto decoded = Decode(decoder, std::vector<int16_t>(2 * 4000, 0));
    ASSERT_EQ(decoded.size(), 6u * 4000);
    for (int16_t sample : decoded) {
        ASSERT_EQ(sample, 0);
    }
}

TEST(SoundMatrixDecoderTest, LengthsCountWholeStereoFrames) {
    SoundMatrixDecoder decoder(kRate);
    const int16_t samples[3] = { 1000, 1000, 77 };
    EXPECT_EQ(decoder.Process(samples, 0).first, 0u);
    const auto [bytes, out] = decoder.Process(samples, 5);
    EXPECT_EQ(bytes, 12u);
    EXPECT_EQ(out[FrontLeft], 500);
    EXPECT_EQ(out[FrontRight], 500);
}

TEST(SoundMatrixDecoderTest, AnEmptyInputLeavesTheStateAlone) {
    SoundMatrixDecoder touched(kRate);
    SoundMatrixDecoder fresh(kRate);
    const std::vector<int16_t> impulse = { 30000, 0 };
    touched.Process(impulse.data(), 0);
    EXPECT_EQ(Decode(touched, impulse), Decode(fresh, impulse));
}

TEST(SoundMatrixDecoderTest, AnImpulseReachesTheFrontAndCentreAtOnceAndTheSurroundsAfterTheDelay) {
    SoundMatrixDecoder decoder(kRate);
    std::vector<int16_t> stereo(2 * 400, 0);
    stereo[0] = 32767;
    const auto decoded = Decode(decoder, stereo);
    const auto surroundLeft = ChannelOf(decoded, SurroundLeft);
    const auto surroundRight = ChannelOf(decoded, SurroundRight);
    const auto lowFrequency = ChannelOf(decoded, LowFrequency);

    // Front left at half level, truncated. The centre: the mono sum 32767 x 0.35355338
    // through the first coefficients of its 70 Hz high-pass and its low-pass at 10,450 Hz.
    EXPECT_EQ(decoded[FrontLeft], 16383);
    EXPECT_EQ(decoded[FrontRight], 0);
    EXPECT_EQ(decoded[Centre], 9018);
    for (size_t frame = 0; frame < 220; frame++) {
        ASSERT_EQ(surroundLeft[frame], 0) << frame;
        ASSERT_EQ(surroundRight[frame], 0) << frame;
    }
    // The left signal arrives inverted in surround left (direct level 0.4359) and in
    // surround right (cross level 0.2449), each through the 100 Hz high-pass's first
    // coefficient and four all-pass stages at the sweep's lowest coefficient.
    EXPECT_EQ(surroundLeft[220], -12236);
    EXPECT_EQ(surroundRight[220], -6874);
    // The low-frequency channel has no delay: its 120 Hz low-pass rises from the
    // first frame (its first output is below one step of the 16-bit scale) and peaks
    // long before the surrounds begin.
    size_t firstLow = 0;
    while (firstLow < lowFrequency.size() && lowFrequency[firstLow] == 0) {
        firstLow++;
    }
    EXPECT_LT(firstLow, 10u);
}

TEST(SoundMatrixDecoderTest, FullScaleInputSaturatesInsteadOfWrapping) {
    SoundMatrixDecoder decoder(kRate);
    // A full-scale square wave at 50 Hz on both inputs: at each edge the centre's
    // high-pass swings past the 16-bit range in the direction of the edge.
    std::vector<int16_t> stereo;
    for (int32_t i = 0; i < kRate / 2; i++) {
        const int16_t value = (i / 220) % 2 == 0 ? 32767 : -32768;
        stereo.push_back(value);
        stereo.push_back(value);
    }
    const auto centre = ChannelOf(Decode(decoder, stereo), Centre);
    int clippedEdges = 0;
    for (size_t i = 220; i < centre.size(); i += 220) {
        const bool rising = stereo[i * 2] > 0;
        // A wrapped value would carry the opposite sign.
        ASSERT_EQ(centre[i] > 0, rising) << "edge at " << i << ": " << centre[i];
        clippedEdges += centre[i] == (rising ? 32767 : -32768) ? 1 : 0;
    }
    EXPECT_GT(clippedEdges, 0);
}

// Amplitude of a settled sine of frequency hz in one channel of the decoder's output,
// from the RMS over the second half of two seconds.
double Gain(Channel channel, double hz, bool bothInputs) {
    SoundMatrixDecoder decoder(kRate);
    constexpr double kAmplitude = 16000.0;
    std::vector<int16_t> stereo;
    for (int32_t i = 0; i < 2 * kRate; i++) {
        const auto value = static_cast<int16_t>(std::lround(kAmplitude * std::sin(2 * std::numbers::pi * hz * i / kRate)));
        stereo.push_back(value);
        stereo.push_back(bothInputs ? value : 0);
    }
    const auto out = ChannelOf(Decode(decoder, stereo), channel);
    double sum = 0;
    const size_t from = out.size() / 2;
    for (size_t i = from; i < out.size(); i++) {
        sum += static_cast<double>(out[i]) * out[i];
    }
    const double amplitude = std::sqrt(2.0 * sum / static_cast<double>(out.size() - from));
    // The gain against the signal that channel takes from the inputs.
    const double input = channel == SurroundLeft ? kAmplitude * 0.4359 : kAmplitude * (bothInputs ? 2 : 1) * 0.35355338;
    return 20.0 * std::log10(amplitude / input);
}

struct Crossover {
    const char* name;
    Channel channel;
    double hz;
    bool bothInputs;
    // The side on which the filter passes: an octave into it is near 0 dB, an octave
    // out of it far below -6 dB.
    bool highPass;
};

class CrossoverTest : public testing::TestWithParam<Crossover> {};

TEST_P(CrossoverTest, IsSixDecibelsDownAtItsCutOff) {
    const Crossover& c = GetParam();
    EXPECT_NEAR(Gain(c.channel, c.hz, c.bothInputs), -6.02, 0.25);
    const double into = Gain(c.channel, c.highPass ? c.hz * 2 : c.hz / 2, c.bothInputs);
    const double away = Gain(c.channel, c.highPass ? c.hz / 2 : std::min(c.hz * 2, 10900.0), c.bothInputs);
    EXPECT_GT(into, -1.5);
    EXPECT_LT(away, -12.0);
}

INSTANTIATE_TEST_SUITE_P(
    SweptSines, CrossoverTest,
    testing::Values(Crossover { "CentreHighPass", Centre, 70.0, true, true },
                    Crossover { "CentreLowPassAtTheClampedCutOff", Centre, 10450.0, true, false },
                    Crossover { "LowFrequencyLowPass", LowFrequency, 120.0, true, false },
                    Crossover { "SurroundHighPass", SurroundLeft, 100.0, false, true }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

}  // namespace sound_matrix_decoder_test

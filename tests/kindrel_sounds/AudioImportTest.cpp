// Audio files decoded to mono 16-bit samples at the rate a bank plays them at. The
// files are written by libsndfile's own writer.
#include "factories/qz64/AudioImport.h"
#include "AudioFiles.h"
#include "support/Files.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace audio_import_test {

namespace {

using soundtest::WriteAudio;

// Writes small audio files through WriteAudio, decodes them with DecodeAudioFile and checks the
// samples, the return value and the message. The fixture's samples and error are the decoder's
// outputs and carry over between calls within a test, so a test can tell an output left alone from
// one that was emptied. Ramp supplies a sawtooth from -0.25 to 0.2475 that starts again after 200
// frames.
std::vector<float> Ramp(size_t count) {
    std::vector<float> frames;
    for (size_t i = 0; i < count; ++i) {
        frames.push_back(static_cast<float>(i % 200) / 400.0f - 0.25f);
    }
    return frames;
}

class AudioImport : public testing::Test {
  protected:
    qztest::TempDir dir;
    std::vector<int16_t> samples;
    std::string error;
};

TEST_F(AudioImport, AStereoFloatWaveMixesDownWithoutRounding) {
    std::vector<float> frames;
    for (int i = 0; i < 100; ++i) {
        // Each frame averages to 0.5, and 0.5 * 32767 = 16383.5 is cut to 16383; rounding would
        // give 16384.
        frames.insert(frames.end(), { 1.0f, 0.0f });
    }
    ASSERT_TRUE(WriteAudio("half.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 22050, 2, frames));
    ASSERT_TRUE(QZ64::DecodeAudioFile("half.wav", 22050, samples, error)) << error;
    EXPECT_EQ(samples, std::vector<int16_t>(100, 16383));

    // The float format keeps -1.5 in the file, so the clamp under test is the decoder's own. The
    // upper-case extension must be accepted too.
    ASSERT_TRUE(WriteAudio("full.WAV", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 8000, 1, { 1.0f, -1.0f, -1.5f, 0.99999f }));
    ASSERT_TRUE(QZ64::DecodeAudioFile("full.WAV", 8000, samples, error)) << error;
    // Full scale is 32767 both ways, so -1.0 gives -32767 and just the overshoot at -1.5 reaches
    // the clamp at -32768. 0.99999 * 32767 is about 32766.67 and is cut to 32766.
    EXPECT_EQ(samples, (std::vector<int16_t> { 32767, -32767, -32768, 32766 }));
}

TEST_F(AudioImport, FlacAndMp3FilesDecodeLikeTheirWave) {
    const std::vector<float> frames = Ramp(4410);
    // The wave and the FLAC both store 16-bit values, so they start from equal samples and can be
    // compared exactly.
    ASSERT_TRUE(WriteAudio("ramp.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, frames));
    ASSERT_TRUE(WriteAudio("ramp.FLAC", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 1, frames));
    ASSERT_TRUE(WriteAudio("ramp.Mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 1, frames));
    std::vector<int16_t> wave;
    ASSERT_TRUE(QZ64::DecodeAudioFile("ramp.wav", 44100, wave, error)) << error;
    ASSERT_EQ(wave.size(), 4410u);
    std::vector<int16_t> flac;
    ASSERT_TRUE(QZ64::DecodeAudioFile("ramp.FLAC", 44100, flac, error)) << error;
    EXPECT_EQ(flac, wave); // lossless
    std::vector<int16_t> mp3;
    ASSERT_TRUE(QZ64::DecodeAudioFile("ramp.Mp3", 44100, mp3, error)) << error;
    EXPECT_GE(mp3.size(), wave.size()); // the encoder pads; the level stays within the ramp
    // The ramp peaks at 0.2475 * 32767, about 8109, so 12000 leaves room for lossy overshoot but
    // still catches a wrong scale.
    EXPECT_LE(*std::max_element(mp3.begin(), mp3.end()), 12000);
}

TEST_F(AudioImport, RatesConvertByLinearInterpolation) {
    std::vector<float> frames;
    for (int i = 0; i < 1001; ++i) {
        frames.push_back(static_cast<float>(i) / 2000.0f);
    }
    ASSERT_TRUE(WriteAudio("ramp.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 1, frames));
    ASSERT_TRUE(QZ64::DecodeAudioFile("ramp.wav", 22050, samples, error)) << error;
    // 1001 frames at half the rate make 500.5, cut to 500. Output i falls exactly on source frame
    // 2 * i, so no blending shows here.
    ASSERT_EQ(samples.size(), 500u);
    for (size_t i = 0; i < samples.size(); ++i) {
        ASSERT_EQ(samples[i], static_cast<int16_t>(frames[2 * i] * 32767.0f)) << i;
    }

    // Doubling the rate puts odd outputs halfway between two frames: output 1 is the middle of 0
    // and 0.0005. The last one, at position 3.5, has no right neighbour and repeats the final
    // frame.
    const std::vector<int16_t> doubled = QZ64::DownmixAndResample(frames.data(), 4, 1, 22050, 44100);
    const auto at = [&](float value) { return static_cast<int16_t>(value * 32767.0f); };
    EXPECT_EQ(doubled, (std::vector<int16_t> { at(0.0f), at(0.00025f), at(0.0005f), at(0.00075f), at(0.001f),
                                               at(0.00125f), at(0.0015f), at(0.0015f) }));
    // A target rate of zero gives an empty result.
    EXPECT_TRUE(QZ64::DownmixAndResample(frames.data(), 4, 1, 22050, 0).empty());
}

TEST_F(AudioImport, OtherExtensionsAndUnreadableFilesAreRefused) {
    // Marker values: they must survive the refusals below.
    samples = { 1, 2 };
    for (const char* path : { "x.ogg", "x.wave", "wav", "" }) {
        EXPECT_FALSE(QZ64::DecodeAudioFile(path, 22050, samples, error));
        EXPECT_EQ(error, "unsupported audio format (use .wav, .mp3 or .flac)") << path;
    }
    // Starts like a wave file but holds no audio, so the extension is accepted and the decoding
    // fails.
    qztest::WriteFile("noise.wav", "RIFF\x10\0\0\0WAVEjunkjunkjunk");
    for (const char* path : { "noise.wav", "missing.flac", "missing.mp3" }) {
        EXPECT_FALSE(QZ64::DecodeAudioFile(path, 22050, samples, error));
        EXPECT_EQ(error, std::string("could not decode ") + path);
    }
    EXPECT_EQ(samples, (std::vector<int16_t> { 1, 2 }));

    // A file that decodes but converts to nothing empties the output.
    ASSERT_TRUE(WriteAudio("one.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, { 0.5f }));
    // The last refusal's message must not linger, since this failure is expected to leave no
    // message.
    error.clear();
    EXPECT_FALSE(QZ64::DecodeAudioFile("one.wav", 0, samples, error));
    EXPECT_TRUE(samples.empty());
    EXPECT_EQ(error, "");
}

TEST_F(AudioImport, AFileDecodingToMoreThanTheCapIsRefused) {
    // Well-compressed silence can claim any length: the values are counted as they come.
    constexpr int kChannels = 64;
    // The cap counts values across channels, not frames: 16777216 / 64 = 262144 frames fill it
    // exactly and must still pass.
    const size_t frames = QZ64::MaxDecodedAudioValues / kChannels;
    ASSERT_TRUE(WriteAudio("fits.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 8000, kChannels,
                           std::vector<float>(frames * kChannels, 0.0f)));
    EXPECT_TRUE(QZ64::DecodeAudioFile("fits.wav", 8000, samples, error)) << error;
    EXPECT_EQ(samples.size(), frames);

    // One more frame adds 64 values and crosses the cap.
    ASSERT_TRUE(WriteAudio("long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 8000, kChannels,
                           std::vector<float>((frames + 1) * kChannels, 0.0f)));
    samples = { 1 };
    EXPECT_FALSE(QZ64::DecodeAudioFile("long.wav", 8000, samples, error));
    EXPECT_EQ(error, "long.wav decodes to more than 16777216 values");
    EXPECT_EQ(samples, std::vector<int16_t> { 1 });
}

} // namespace

}  // namespace audio_import_test

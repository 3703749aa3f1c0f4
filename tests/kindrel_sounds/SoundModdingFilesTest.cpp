// The side file and the decoded samples of a sound's modding files.
#include "factories/qz64/AdpcmCodec.h"
#include "factories/qz64/SoundfontModdingExporter.h"
#include "factories/qz64/SoundfontModdingImport.h"

#include <gtest/gtest.h>

namespace sound_modding_files_test {

namespace {

using Bytes = std::vector<uint8_t>;

TEST(SoundModdingFiles, ASideFileWithoutBookOrLoopHoldsZeroCounts) {
    // With neither book nor loop, sixteen zero bytes stand for four 32-bit counts, and the sample
    // size 1 and its byte follow.
    EXPECT_EQ(QZ64::BuildSampleSideFile(nullptr, nullptr, { 0xAB }),
              (Bytes { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0xAB }));
    const QZ64::SoundfontAdpcmBook book { 2, 1, { -2, 3 } };
    const QZ64::SoundfontAdpcmLoop loop { 1, 2, 3, { 0x0102 } };
    const Bytes file = QZ64::BuildSampleSideFile(&book, &loop, {});
    // Numbers are little-endian, so the coefficient -2 is FE FF. The coefficients and the loop
    // state each follow their own count, and the loop's 1, 2 and 3 are not written.
    EXPECT_EQ(file, (Bytes { 2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0xFE, 0xFF, 3, 0, 1, 0, 0, 0, 2, 1, 0, 0, 0, 0 }));
    QZ64::SoundfontAdpcmBook read;
    std::vector<int16_t> state;
    // The leftover 9 shows that parsing replaces the old sample.
    Bytes sample { 9 };
    ASSERT_TRUE(QZ64::ParseSampleSideFile(file, read, state, sample));
    EXPECT_EQ(read.coefficients, book.coefficients);
    EXPECT_EQ(state, loop.state);
    EXPECT_TRUE(sample.empty());
}

TEST(SoundModdingFiles, WholeFramesDecodeFromSilenceWithTheBooksRows) {
    std::vector<int16_t> coefficients(32, 0);
    // Index 24 starts the second row of eight in predictor 1, so sixteen residuals of 1 climb from
    // 1 to 16.
    std::fill(coefficients.begin() + 24, coefficients.end(), 2048); // predictor 1: each sample adds its residual
    const QZ64::SoundfontAdpcmBook book { 2, 2, coefficients };
    Bytes sample(100, 0x11);
    for (size_t at = 0; at < sample.size(); at += 9) {
        sample[at] = 0x01;
    }
    // Frames take 9 bytes, so this is the second frame's header. The third frame goes on from its
    // last sample, 1, and starts at 2.
    sample[9] = 0x0F; // predictor 15 is past the book: predictor 0
    const std::vector<int16_t> pcm = QZ64::DecodeSampleToPcm(sample, book);
    ASSERT_EQ(pcm.size(), 176u); // 11 frames; the 100th byte is not decoded
    EXPECT_EQ(pcm[0], 1);
    EXPECT_EQ(pcm[15], 16);
    EXPECT_EQ(pcm[16], 1); // no prediction
    EXPECT_EQ(pcm[31], 1);
    EXPECT_EQ(pcm[32], 2);

    // The 24 coefficients match 3 by 1 rows of eight, so the 3 itself is refused; the 2 by 2 book
    // below needs 32 and has 16.
    EXPECT_TRUE(QZ64::DecodeSampleToPcm(sample, { 3, 1, std::vector<int16_t>(24, 0) }).empty());
    EXPECT_TRUE(QZ64::DecodeSampleToPcm(sample, { 2, 2, std::vector<int16_t>(16, 0) }).empty());
}

} // namespace

}  // namespace sound_modding_files_test

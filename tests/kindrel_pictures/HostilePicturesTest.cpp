// Picture files made to get past the checks: sizes only the header tells, indices
// past the palette in interlaced files, image streams that stop before the picture is
// whole.
#include "PictureFixtures.h"
#include "factories/qz64/ImageFiles.h"
#include "support/LzwPictures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace hostile_pictures_test {

namespace {

using testing::HasSubstr;

// Gives the error of a refused file. A file that reads gives "(read)", so an unexpected success
// shows plainly in the failed comparison. Each refusal must also leave the frames empty.
std::string ReadError(const std::vector<uint8_t>& file) {
    std::vector<QZ64::RgbaImage> frames;
    std::string error;
    if (QZ64::ReadImageFile(file, frames, error)) {
        return "(read)";
    }
    EXPECT_TRUE(frames.empty());
    return error;
}

// Indices below values, which may be at most 256 to fit a byte. The i / 13 term shifts the pattern
// as it goes, so it does not simply repeat; with 4 values it starts 0, 3, 2, 1.
std::vector<uint8_t> Ramp(size_t count, uint32_t values) {
    std::vector<uint8_t> indices(count);
    for (size_t i = 0; i < count; i++) {
        indices[i] = static_cast<uint8_t>((i * 7 + i / 13) % values);
    }
    return indices;
}

TEST(HostilePictures, APngClaimingAHugeSizeIsRefusedBeforeAnythingIsInflated) {
    // 2^30 x 1 pixels at one bit each, over a stream long enough to pass the inflate
    // ratio check of the palettised reader.
    for (const uint8_t colourType : { 3, 0, 6 }) {
        const std::vector<uint8_t> png = picturetest::AssemblePng({
            { "IHDR", picturetest::IhdrData(1u << 30, 1, colourType == 3 ? 1 : 8, colourType) },
            { "PLTE", { 0, 0, 0 } },
            { "IDAT", picturetest::Deflate(std::vector<uint8_t>(1 << 20, 0)) },
            { "IEND", {} },
        });
        EXPECT_THAT(ReadError(png), HasSubstr("the PNG doesn't decode: 1073741824 x 1 pixels in 1 frame(s) is more "
                                              "than the 16777216 pixels a picture may hold"))
            << int { colourType };
        // The palettised reader is also called on its own, so it must turn the file away without
        // relying on the check in ReadImageFile.
        QZ64::IndexedImage indexed;
        EXPECT_FALSE(QZ64::ReadAnyIndexedPng(png, indexed));
    }
}

TEST(HostilePictures, AnInterlacedPalettisedPngReadsWithItsIndicesInPlace) {
    // Neither side is a multiple of 8, so the interlace passes have uneven sizes and some rows end
    // inside a block.
    constexpr uint32_t kWidth = 13, kHeight = 11;
    const std::vector<uint8_t> indices = Ramp(kWidth * kHeight, 4);
    const std::vector<uint8_t> rgb = { 0, 0, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90 };
    const std::vector<uint8_t> png = qztest::InterlacedIndexedPng(kWidth, kHeight, indices, rgb);

    QZ64::IndexedImage indexed;
    // The two readers differ here: ReadIndexedPng takes no interlaced file, ReadAnyIndexedPng
    // does.
    EXPECT_FALSE(QZ64::ReadIndexedPng(png, indexed));
    ASSERT_TRUE(QZ64::ReadAnyIndexedPng(png, indexed));
    EXPECT_EQ(indexed.indices, indices);

    std::vector<QZ64::RgbaImage> frames;
    std::string error;
    ASSERT_TRUE(QZ64::ReadImageFile(png, frames, error)) << error;
    for (size_t i = 0; i < indices.size(); i++) {
        // Red alone is enough, since the four entries have different reds: 0, 10, 40 and 70.
        ASSERT_EQ(frames[0].pixels[i * 4], rgb[indices[i] * 3]) << i;
    }
}

TEST(HostilePictures, AnInterlacedPngWithIndicesPastItsPaletteIsRefused) {
    std::vector<uint8_t> indices = Ramp(9 * 9, 2);
    // Pixel 40 is the centre of the 9 x 9 picture, row 4 and column 4. The other indices are 0 or
    // 1, so this is the single one out of range.
    indices[40] = 200;
    const std::vector<uint8_t> png = qztest::InterlacedIndexedPng(9, 9, indices, { 1, 2, 3, 4, 5, 6 });
    EXPECT_EQ(ReadError(png), "the PNG doesn't decode: pixel index 200 is past the palette of 2 entries");
}

TEST(HostilePictures, APalettisedPngWhoseIndicesDoNotReadIsRefused) {
    std::vector<uint8_t> png = qztest::InterlacedIndexedPng(8, 8, Ramp(64, 2), { 1, 2, 3, 4, 5, 6 });
    // Skips the 8-byte signature, the length and type of IHDR (8 bytes) and the 12 data bytes
    // before the interlace method. PNG defines 0 and 1 only.
    png[8 + 8 + 12] = 5; // an interlace method that does not exist
    EXPECT_EQ(ReadError(png), "the PNG doesn't decode: its palettised pixels don't read");
}

TEST(HostilePictures, AGifWithRealLzwCodesReadsWhole) {
    for (const uint8_t minimum : { 2, 4, 8 }) {
        const std::vector<uint8_t> indices = Ramp(97 * 61, 1u << minimum);
        const std::vector<uint8_t> gif = qztest::LzwGif(97, 61, minimum, qztest::GifLzwCodes(indices, minimum));
        std::vector<QZ64::RgbaImage> frames;
        std::string error;
        ASSERT_TRUE(QZ64::ReadImageFile(gif, frames, error)) << error;
        ASSERT_EQ(frames.size(), 1u);
        // The expected picture is a grey ramp over the whole palette. With a minimum of 2, top is
        // 3 and index 1 becomes 1 * 255 / 3 = 85; with 4, top is 15 and index 1 becomes 17.
        const uint32_t top = (1u << minimum) - 1;
        for (size_t i = 0; i < indices.size(); i++) {
            ASSERT_EQ(frames[0].pixels[i * 4], indices[i] * 255 / top) << i;
        }
    }
}

TEST(HostilePictures, AGifWhoseCodesStopShortInsideWholeSubBlocksIsRefused) {
    const std::vector<uint8_t> codes = qztest::GifLzwCodes(Ramp(64 * 64, 16), 4);
    // The cut is made in the codes before LzwGif wraps them, so the file's blocks are whole and
    // only counting the decoded pixels reveals the loss. How many pixels half the bytes give
    // depends on the code widths, hence the pattern in place of a number.
    const std::vector<uint8_t> half(codes.begin(), codes.begin() + static_cast<ptrdiff_t>(codes.size() / 2));
    EXPECT_THAT(ReadError(qztest::LzwGif(64, 64, 4, half)),
                testing::MatchesRegex("the GIF doesn't decode: the codes of image 0 end after [0-9]+ of its 4096 "
                                      "pixels"));
}

TEST(HostilePictures, AGifWhoseCodesEndEarlyWithTheEndCodeIsRefused) {
    // The end code right after the clear code: not one pixel.
    const std::vector<uint8_t> codes = qztest::GifLzwCodes({}, 2);
    // The stream itself is well formed, so the message is about the pixel count, 0 of 4 x 4, and
    // not about malformed codes.
    EXPECT_EQ(ReadError(qztest::LzwGif(4, 4, 2, codes)),
              "the GIF doesn't decode: the codes of image 0 end after 0 of its 16 pixels");
}

// A minimum of 2 makes the first codes three bits wide, read from the low bits up: 0x3C is
// 00111100, which gives 100 (4) and then 111 (7). Codes 4 and 5 are clear and end, so 6 is the
// first one free.
TEST(HostilePictures, AGifWithACodePastTheTableIsRefused) {
    // Clear (4), then code 7 while the next free slot is 6.
    EXPECT_EQ(ReadError(qztest::LzwGif(2, 2, 2, { 0x3C, 0x00 })),
              "the GIF doesn't decode: the codes of image 0 are malformed");
}

} // namespace

}  // namespace hostile_pictures_test

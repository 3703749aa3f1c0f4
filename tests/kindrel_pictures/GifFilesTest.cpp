/*
 * Builds small GIF files in memory and checks what QZ64::ReadImageFile makes of them, either the
 * RGBA frames or the error text. picturetest::WriteGif turns index lists and a shared palette into
 * a file, and the tests of broken input then cut that file short or overwrite single bytes at
 * fixed offsets. These offsets depend on a 13-byte start followed by a palette of 768 bytes.
 */
#include "PictureFixtures.h"
#include "factories/qz64/ImageFiles.h"

#include <gtest/gtest.h>

namespace gif_files_test {

namespace {

// Black, red, green and blue as RGB triples, so a pixel's colour tells its index.
const std::vector<uint8_t> kColours = { 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255 };

// The frames start with index 0, 1 and 3, so frames that are mixed up or repeated show in the
// first pixel.
std::vector<uint8_t> ThreeFrameGif() {
    return picturetest::WriteGif(3, 2, kColours,
                                 { { { 0, 1, 2, 3, 0, 1 } }, { { 1, 1, 1, 1, 1, 1 } }, { { 3, 2, 1, 0, 3, 2 } } });
}

TEST(GifFile, EveryFrameComesOutAtTheScreenSize) {
    std::vector<QZ64::RgbaImage> frames;
    std::string error;
    ASSERT_TRUE(QZ64::ReadImageFile(ThreeFrameGif(), frames, error)) << error;
    ASSERT_EQ(frames.size(), 3u);
    for (const QZ64::RgbaImage& frame : frames) {
        EXPECT_EQ(frame.width, 3);
        EXPECT_EQ(frame.height, 2);
        EXPECT_EQ(frame.pixels.size(), 24u);
    }
    // Two pixels of four bytes: indices 0 and 1, opaque black and red.
    EXPECT_EQ(std::vector<uint8_t>(frames[0].pixels.begin(), frames[0].pixels.begin() + 8),
              (std::vector<uint8_t> { 0, 0, 0, 255, 255, 0, 0, 255 }));
    EXPECT_EQ(std::vector<uint8_t>(frames[2].pixels.begin(), frames[2].pixels.begin() + 4),
              (std::vector<uint8_t> { 0, 0, 255, 255 }));
}

TEST(GifFile, LongImageStreamsAcrossManySubBlocksDecode) {
    std::vector<uint8_t> indices(40 * 30);
    for (size_t i = 0; i < indices.size(); i++) {
        indices[i] = static_cast<uint8_t>(i % 4);
    }
    std::vector<QZ64::RgbaImage> frames;
    std::string error;
    ASSERT_TRUE(QZ64::ReadImageFile(picturetest::WriteGif(40, 30, kColours, { { indices } }), frames, error)) << error;
    ASSERT_EQ(frames.size(), 1u);
    // Pixel 1199 has index 1199 % 4 = 3; the + 2 picks its blue byte.
    EXPECT_EQ(frames[0].pixels[(40 * 30 - 1) * 4 + 2], 255); // the last pixel is index 3, blue
}

TEST(GifFile, TruncatedImageStreamIsRefused) {
    const std::vector<uint8_t> whole = ThreeFrameGif();
    // Losing only the one-byte trailer is tolerated, as the next test shows, so the smallest cut
    // takes two bytes. The last one leaves 793 bytes, 12 past the palette.
    for (const size_t cut : { whole.size() - 2, whole.size() - 12, size_t { 13 + 768 + 12 } }) {
        std::vector<QZ64::RgbaImage> frames;
        std::string error;
        EXPECT_FALSE(QZ64::ReadImageFile(std::vector<uint8_t>(whole.begin(), whole.begin() + cut), frames, error));
        EXPECT_EQ(error.rfind("the GIF doesn't decode: ", 0), 0u) << error;
        EXPECT_TRUE(frames.empty());
    }
}

TEST(GifFile, MissingTrailerStillReads) {
    std::vector<uint8_t> gif = ThreeFrameGif();
    gif.pop_back();
    std::vector<QZ64::RgbaImage> frames;
    std::string error;
    ASSERT_TRUE(QZ64::ReadImageFile(gif, frames, error)) << error;
    EXPECT_EQ(frames.size(), 3u);
}

TEST(GifFile, WithoutFramesOrWithAHugeScreenIsRefused) {
    std::vector<QZ64::RgbaImage> frames;
    std::string error;
    EXPECT_FALSE(QZ64::ReadImageFile(picturetest::WriteGif(2, 2, kColours, {}), frames, error));
    EXPECT_EQ(error.rfind("the GIF doesn't decode: ", 0), 0u) << error;

    std::vector<uint8_t> huge = picturetest::WriteGif(1, 1, kColours, { { { 0 } } });
    // Bytes 6 to 9 hold the screen's width and height, two bytes each.
    huge[6] = huge[7] = huge[8] = huge[9] = 0xFF; // a 65535 x 65535 screen
    EXPECT_FALSE(QZ64::ReadImageFile(huge, frames, error));
    EXPECT_EQ(error.rfind("the GIF doesn't decode: 65535 x 65535 pixels", 0), 0u) << error;
}

TEST(GifFile, UnknownBlockIsRefused) {
    std::vector<uint8_t> gif = ThreeFrameGif();
    // The first byte after the palette introduces a block; 0x99 is neither an image, an extension
    // nor the trailer.
    gif[13 + 768] = 0x99;
    std::vector<QZ64::RgbaImage> frames;
    std::string error;
    EXPECT_FALSE(QZ64::ReadImageFile(gif, frames, error));
    EXPECT_EQ(error, "the GIF doesn't decode: unknown block");
}

} // namespace

}  // namespace gif_files_test

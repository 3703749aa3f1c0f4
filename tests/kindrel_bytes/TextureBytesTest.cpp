/*
 * Pins the byte size computed for a texture from its format number and dimensions, and the
 * expansion of one-bit masks to one byte per pixel. The size cases form a table, including format
 * numbers that yield 0. The mask tests cover bit order, pixels left over after the last whole
 * word, and input that is too short.
 */
#include "codecs/TextureBytes.h"
#include "ByteFixtures.h"

#include <gtest/gtest.h>

namespace texture_bytes_test {

namespace {

struct SizeCase {
    uint32_t format;
    uint32_t width;
    uint32_t height;
    uint64_t bytes;
};

class TextureByteSize : public testing::TestWithParam<SizeCase> {};

TEST_P(TextureByteSize, FollowsTheFormatsDepth) {
    const SizeCase& c = GetParam();
    EXPECT_EQ(QZ64::GetTextureByteSize(c.format, c.width, c.height), c.bytes);
}

// Odd sizes show the rounding: at half a byte per pixel, 5x5 is 25 pixels and gives 12 bytes, and
// 3x1 gives 1.
INSTANTIATE_TEST_SUITE_P(Formats, TextureByteSize,
                         testing::Values(SizeCase { 1, 8, 4, 128 }, SizeCase { 2, 8, 4, 64 }, SizeCase { 9, 8, 4, 64 },
                                         SizeCase { 11, 16, 1, 32 }, SizeCase { 3, 5, 5, 12 }, SizeCase { 5, 8, 4, 16 },
                                         SizeCase { 7, 3, 1, 1 }, SizeCase { 4, 8, 4, 32 }, SizeCase { 6, 8, 4, 32 },
                                         SizeCase { 8, 8, 4, 32 }, SizeCase { 10, 8, 4, 32 }, SizeCase { 0, 8, 4, 0 },
                                         SizeCase { 12, 8, 4, 0 },
                                         // The pixel count wraps at 32 bits before the depth applies.
                                         SizeCase { 1, 0x10000, 0x10001, 0x40000 }));

TEST(ExpandOneBitMask, EachBitBecomesAByte) {
    // Pixels follow the bytes in memory, highest bit first: 0x80 sets pixel 0 and 0x01 sets pixel
    // 15.
    const uint8_t bits[2] = { 0x80, 0x01 };
    std::vector<uint8_t> expected(16, 0x00);
    expected.front() = 0xFF;
    expected.back() = 0xFF;
    EXPECT_EQ(QZ64::ExpandOneBitMask(reinterpret_cast<const uint16_t*>(bits), 1, 4, 4), expected);
}

TEST(ExpandOneBitMask, OnlyWholeWordsAreExpanded) {
    const uint8_t bits[4] = { 0xFF, 0xFF, 0xFF, 0xFF };
    // 25 pixels contain one whole 16-bit word, so pixels 16 to 24 stay 0 even though a second word
    // is supplied.
    const std::vector<uint8_t> mask = QZ64::ExpandOneBitMask(reinterpret_cast<const uint16_t*>(bits), 2, 5, 5);
    ASSERT_EQ(mask.size(), 25u);
    EXPECT_EQ(std::count(mask.begin(), mask.end(), 0xFF), 16);
    EXPECT_EQ(mask[16], 0x00);
}

TEST(ExpandOneBitMask, FailsWhenTheDataHoldsTooFewWords) {
    qztest::LogCapture log;
    const uint8_t bits[2] = { 0xFF, 0xFF };
    // 8x16 is 128 pixels, or 8 words, and only one is given.
    EXPECT_THROW(QZ64::ExpandOneBitMask(reinterpret_cast<const uint16_t*>(bits), 1, 8, 16), std::runtime_error);
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "needs 0x8 words"), 1u);
}

} // namespace

}  // namespace texture_bytes_test

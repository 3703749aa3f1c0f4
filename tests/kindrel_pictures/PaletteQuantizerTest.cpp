/*
 * Pins down how QuantizePalette reduces an RGBA picture to a palette and one index per pixel. The
 * tests build one-row pictures from colour lists, so index i of the result belongs to pixel i, and
 * turn the flat palette back into pixels for comparison. Small inputs fix the exact results: entry
 * order, merging at 5 bits per channel, transparency, and where boxes of colours are split. Larger
 * inputs check bounds and repeatability instead of exact colours.
 */
#include "factories/qz64/PaletteQuantizer.h"

#include <gtest/gtest.h>

#include <set>

namespace palette_quantizer_test {

namespace {

using Pixel = std::array<uint8_t, 4>;

QZ64::RgbaImage Picture(const std::vector<Pixel>& pixels) {
    QZ64::RgbaImage image { static_cast<int32_t>(pixels.size()), 1, {} };
    for (const Pixel& p : pixels) {
        image.pixels.insert(image.pixels.end(), p.begin(), p.end());
    }
    return image;
}

// Adding 3 to the index, rather than subtracting it from the size, keeps the test right for an
// empty palette, where an unsigned subtraction would wrap. An incomplete last entry would be left
// out.
std::vector<Pixel> Entries(const QZ64::IndexedImage& image) {
    std::vector<Pixel> entries;
    for (size_t i = 0; i + 3 < image.palette.size(); i += 4) {
        entries.push_back({ image.palette[i], image.palette[i + 1], image.palette[i + 2], image.palette[i + 3] });
    }
    return entries;
}

TEST(PaletteQuantizer, FewColoursAreKeptExactlyMostFrequentFirst) {
    const Pixel red { 255, 0, 0, 255 }, green { 0, 255, 0, 255 }, blue { 0, 0, 255, 255 };
    // Blue occurs three times, green twice and red once, so they get indices 0, 1 and 2.
    const QZ64::IndexedImage result = QZ64::QuantizePalette(Picture({ red, blue, green, blue, green, blue }), 16);
    EXPECT_EQ(Entries(result), (std::vector<Pixel> { blue, green, red }));
    EXPECT_EQ(result.indices, (std::vector<uint8_t> { 2, 0, 1, 0, 1, 0 }));
    EXPECT_EQ(result.width, 6);
    EXPECT_EQ(result.height, 1);
}

TEST(PaletteQuantizer, EqualCountsKeepAscendingColourOrder) {
    const Pixel red { 255, 0, 0, 255 }, blue { 0, 0, 255, 255 };
    // Both colours count once, so the tie is settled by colour value with red as the most
    // significant channel: blue has no red and comes first, although red is first in the picture.
    const QZ64::IndexedImage result = QZ64::QuantizePalette(Picture({ red, blue }), 16);
    EXPECT_EQ(Entries(result), (std::vector<Pixel> { blue, red }));
}

TEST(PaletteQuantizer, ColoursOfOneFiveBitKeyMerge) {
    // A 5-bit key drops the low three bits: 99, 100 and 101 all become 12, so both pixels fall
    // under one key and share an entry.
    const QZ64::IndexedImage result =
        QZ64::QuantizePalette(Picture({ { 100, 100, 100, 255 }, { 101, 99, 100, 255 } }), 16);
    ASSERT_EQ(Entries(result).size(), 1u);
    EXPECT_EQ(result.indices, (std::vector<uint8_t> { 0, 0 }));
}

TEST(PaletteQuantizer, AllTransparentAndEmptyPictures) {
    // Alpha 127 still counts as transparent. The colour bytes of such pixels are dropped, so two
    // different ones end up in the single all-zero entry.
    const QZ64::IndexedImage transparent = QZ64::QuantizePalette(Picture({ { 9, 9, 9, 0 }, { 200, 1, 1, 127 } }), 16);
    EXPECT_EQ(Entries(transparent), (std::vector<Pixel> { { 0, 0, 0, 0 } }));
    EXPECT_EQ(transparent.indices, (std::vector<uint8_t> { 0, 0 }));

    // Without pixels not even the transparent entry appears.
    const QZ64::IndexedImage empty = QZ64::QuantizePalette({ 0, 0, {} }, 16);
    EXPECT_TRUE(empty.palette.empty());
    EXPECT_TRUE(empty.indices.empty());
}

TEST(PaletteQuantizer, ManyColoursWithTransparencyStayWithinTheTarget) {
    std::vector<Pixel> pixels = { { 0, 0, 0, 0 } };
    for (int i = 0; i < 40; i++) {
        // At i = 39 the channels are 234, 60 and 117, so no value wraps and the colours form a
        // steady ramp.
        pixels.push_back(
            { static_cast<uint8_t>(i * 6), static_cast<uint8_t>(255 - i * 5), static_cast<uint8_t>(i * 3), 255 });
    }
    const QZ64::IndexedImage result = QZ64::QuantizePalette(Picture(pixels), 16);
    const std::vector<Pixel> entries = Entries(result);
    ASSERT_LE(entries.size(), 16u);
    EXPECT_EQ(entries[0], (Pixel { 0, 0, 0, 0 }));
    EXPECT_EQ(result.indices[0], 0);
    for (size_t p = 1; p < pixels.size(); p++) {
        // Index 0 belongs to the transparent entry, so an opaque pixel must never get it.
        EXPECT_GE(result.indices[p], 1);
        EXPECT_LT(result.indices[p], entries.size());
    }
    for (size_t e = 1; e < entries.size(); e++) {
        EXPECT_EQ(entries[e][3], 255);
    }
}

TEST(PaletteQuantizer, TargetOneGivesTheWeightedMean) {
    // Keys 31 and 0 on red with weights 3 and 1: mean (93 + 1) / 4 = 23 at 5 bits.
    const Pixel red { 255, 0, 0, 255 }, black { 0, 0, 0, 255 };
    // The transparent entry comes on top of a target of 1, giving two entries. The mean 23.5 is
    // cut to 23, and widening 23 from 5 to 8 bits with rounding gives 189.
    const QZ64::IndexedImage result = QZ64::QuantizePalette(Picture({ red, red, red, black, { 0, 0, 0, 0 } }), 1);
    EXPECT_EQ(Entries(result), (std::vector<Pixel> { { 0, 0, 0, 0 }, { (23 * 255 + 15) / 31, 0, 0, 255 } }));
    EXPECT_EQ(result.indices, (std::vector<uint8_t> { 1, 1, 1, 1, 0 }));
}

TEST(PaletteQuantizer, SplitsOnTheWidestChannelRedFirst) {
    // Three colours into two boxes. Blue spans most: the two darker blues share a box.
    const Pixel a { 0, 0, 0, 255 }, b { 0, 0, 80, 255 }, c { 0, 0, 160, 255 };
    // The blue keys are 0, 10 and 20 with weights 1, 1 and 2. Half of the total 4 is reached after
    // the second key, so the cut falls behind it.
    QZ64::IndexedImage result = QZ64::QuantizePalette(Picture({ a, b, c, c }), 2);
    ASSERT_EQ(Entries(result).size(), 2u);
    EXPECT_EQ(result.indices[0], result.indices[1]);
    EXPECT_NE(result.indices[1], result.indices[2]);

    // Red and blue span alike: red wins, so the colour without red shares a box with black.
    const Pixel black { 0, 0, 0, 255 }, red { 160, 0, 0, 255 }, blue { 0, 0, 160, 255 };
    // Splitting on blue instead would put red together with black, so the two expectations tell
    // the channels apart.
    result = QZ64::QuantizePalette(Picture({ black, red, blue }), 2);
    EXPECT_EQ(result.indices[0], result.indices[2]);
    EXPECT_NE(result.indices[0], result.indices[1]);
}

TEST(PaletteQuantizer, SplitPointIsWhereHalfTheWeightIsReached) {
    // Counters 5, 3 and 2 along red: the first key alone holds half, so it is cut off.
    std::vector<Pixel> pixels(5, Pixel { 0, 0, 0, 255 });
    pixels.insert(pixels.end(), 3, Pixel { 128, 0, 0, 255 });
    pixels.insert(pixels.end(), 2, Pixel { 255, 0, 0, 255 });
    // The second box holds keys 16 and 31 with weights 3 and 2: (48 + 62) / 5 = 22, which widens
    // to 181.
    const QZ64::IndexedImage result = QZ64::QuantizePalette(Picture(pixels), 2);
    EXPECT_EQ(Entries(result), (std::vector<Pixel> { { 0, 0, 0, 255 }, { (22 * 255 + 15) / 31, 0, 0, 255 } }));
    EXPECT_EQ(result.indices, (std::vector<uint8_t> { 0, 0, 0, 0, 0, 1, 1, 1, 1, 1 }));
}

TEST(PaletteQuantizer, IsDeterministic) {
    QZ64::RgbaImage picture { 64, 64, {} };
    uint32_t seed = 7;
    for (int i = 0; i < 64 * 64 * 4; i++) {
        // Wraps modulo 2^32 on purpose; the bytes come from bits 16 to 23, since the lowest bits
        // repeat quickly.
        seed = seed * 1103515245 + 12345;
        picture.pixels.push_back(static_cast<uint8_t>(seed >> 16));
    }
    const QZ64::IndexedImage first = QZ64::QuantizePalette(picture, 256);
    const QZ64::IndexedImage second = QZ64::QuantizePalette(picture, 256);
    EXPECT_EQ(first.palette, second.palette);
    EXPECT_EQ(first.indices, second.indices);
    // One-byte indices can address 256 entries at most, so a larger palette would be unreachable.
    EXPECT_LE(first.palette.size(), 256u * 4);
    EXPECT_EQ(first.indices.size(), 64u * 64);
}

} // namespace

}  // namespace palette_quantizer_test

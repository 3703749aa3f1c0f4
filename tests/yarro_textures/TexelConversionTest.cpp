// Every texel format to RGBA, the palette banks colour-index texels read, and the
// resampling of mip levels.
#include "yarro/texture_conversion.h"
#include "yarro/texture_state.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace qztest {
namespace texel_conversion_test {

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using Rgba = std::array<uint8_t, 4>;

struct TexelCase {
    const char* name;
    uint8_t format;
    uint8_t size;
    std::vector<uint8_t> bytes;
    // The texel to read: 4-bit texels alternate high and low nibble.
    uint32_t index;
    Rgba expected;
};

// Converts a single row of all texels up to the wanted one and returns the last, so a low nibble
// is reached in the way a real row reaches it. For index 1 that is two texels, and the result sits
// in bytes 4 to 7. The stride of zero is harmless with one row.
Rgba ConvertOne(const TexelCase& c, const Yarro::TextureLoadState& state, uint8_t palette = 0) {
    std::vector<uint8_t> out((c.index + 1) * 4, 0xEE);
    Yarro::ConvertTexelsToRgba32(c.format, c.size, c.bytes.data(), 0, c.index + 1, 1, state, palette, out.data());
    return { out[c.index * 4], out[c.index * 4 + 1], out[c.index * 4 + 2], out[c.index * 4 + 3] };
}

class TexelTable : public testing::TestWithParam<TexelCase> {};

TEST_P(TexelTable, ConvertsToTheRgbaOfTheTable) {
    // The palette banks are left unset, which is enough because the table has no colour-index
    // cases; the ColourIndex tests cover those.
    const Yarro::TextureLoadState state;
    EXPECT_EQ(ConvertOne(GetParam(), state), GetParam().expected);
}

using namespace Yarro;

// Each name becomes part of a test's name, so it has to be unique and made of letters and digits.
// As worked values, 0x8000 has red 16, and 16 x 255 / 31 is 131. 0x0887 splits into channels 1, 2
// and 3 with the alpha bit set. The IA4 nibble 0xF is intensity 7 x 36 = 252, opaque, and 0xE
// differs only in its alpha bit.
INSTANTIATE_TEST_SUITE_P(
    EveryFormat, TexelTable,
    testing::Values(
        TexelCase { "Rgba16White", G_IM_FMT_RGBA, G_IM_SIZ_16b, { 0xFF, 0xFF }, 0, { 255, 255, 255, 255 } },
        TexelCase { "Rgba16AlphaOnly", G_IM_FMT_RGBA, G_IM_SIZ_16b, { 0x00, 0x01 }, 0, { 0, 0, 0, 255 } },
        TexelCase { "Rgba16TopRedBit", G_IM_FMT_RGBA, G_IM_SIZ_16b, { 0x80, 0x00 }, 0, { 131, 0, 0, 0 } },
        // 5-bit channels 1, 2 and 3: 255 / 31 drops the remainder.
        TexelCase { "Rgba16SmallChannels", G_IM_FMT_RGBA, G_IM_SIZ_16b, { 0x08, 0x87 }, 0, { 8, 16, 24, 255 } },
        TexelCase { "Rgba32", G_IM_FMT_RGBA, G_IM_SIZ_32b, { 1, 2, 3, 4 }, 0, { 1, 2, 3, 4 } },
        TexelCase { "IA4HighNibbleOpaque", G_IM_FMT_IA, G_IM_SIZ_4b, { 0xF0 }, 0, { 252, 252, 252, 255 } },
        TexelCase { "IA4HighNibbleClear", G_IM_FMT_IA, G_IM_SIZ_4b, { 0xE0 }, 0, { 252, 252, 252, 0 } },
        TexelCase { "IA4LowNibble", G_IM_FMT_IA, G_IM_SIZ_4b, { 0x03 }, 1, { 36, 36, 36, 255 } },
        TexelCase { "IA8", G_IM_FMT_IA, G_IM_SIZ_8b, { 0x8F }, 0, { 136, 136, 136, 255 } },
        TexelCase { "IA16", G_IM_FMT_IA, G_IM_SIZ_16b, { 0x40, 0x80 }, 0, { 64, 64, 64, 128 } },
        TexelCase { "I4HighNibble", G_IM_FMT_I, G_IM_SIZ_4b, { 0xA0 }, 0, { 170, 170, 170, 170 } },
        TexelCase { "I4LowNibble", G_IM_FMT_I, G_IM_SIZ_4b, { 0x0A }, 1, { 170, 170, 170, 170 } },
        TexelCase { "I8", G_IM_FMT_I, G_IM_SIZ_8b, { 0x5A }, 0, { 90, 90, 90, 90 } }),
    [](const testing::TestParamInfo<TexelCase>& info) { return std::string(info.param.name); });

// Pairs no texel table row lists leave the destination as it was.
class UnlistedFormat : public testing::TestWithParam<std::pair<uint8_t, uint8_t>> {};

TEST_P(UnlistedFormat, WritesNothing) {
    const TextureLoadState state;
    // Eight bytes are enough for two texels of even the widest size, so no pair would read past
    // the end if it were converted after all.
    const uint8_t texels[8] = { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };
    std::vector<uint8_t> out(8, 0xEE);
    ConvertTexelsToRgba32(GetParam().first, GetParam().second, texels, 8, 2, 1, state, 0, out.data());
    EXPECT_THAT(out, testing::Each(0xEE));
}

INSTANTIATE_TEST_SUITE_P(Formats, UnlistedFormat,
                         testing::Values(std::pair { G_IM_FMT_RGBA, G_IM_SIZ_4b }, std::pair { G_IM_FMT_RGBA, G_IM_SIZ_8b },
                                         std::pair { G_IM_FMT_IA, G_IM_SIZ_32b }, std::pair { G_IM_FMT_I, G_IM_SIZ_16b },
                                         std::pair { G_IM_FMT_I, G_IM_SIZ_32b }, std::pair { G_IM_FMT_CI, G_IM_SIZ_16b },
                                         std::pair { G_IM_FMT_CI, G_IM_SIZ_32b }, std::pair { G_IM_FMT_YUV, G_IM_SIZ_16b },
                                         std::pair<uint8_t, uint8_t> { 7, G_IM_SIZ_8b }));

TEST(Rgba16Channel, ScalesEveryFiveBitValueByDroppingTheRemainder) {
    for (uint32_t v = 0; v < 32; v++) {
        uint8_t out[4];
        // Puts the same value into all three colour fields and leaves the alpha bit clear. A
        // channel taken from the wrong bits would mix two fields or pick up that zero bit.
        ConvertRgba16Texel(static_cast<uint16_t>(v << 11 | v << 6 | v << 1), out);
        EXPECT_EQ(out[0], v * 255 / 31);
        EXPECT_EQ(out[1], v * 255 / 31);
        EXPECT_EQ(out[2], v * 255 / 31);
    }
}

// Entries are stored high byte first. The two banks hold clearly different colours, so a lookup in
// the wrong one changes the result.
class ColourIndex : public testing::Test {
  protected:
    ColourIndex() {
        // Bank 0 entries: 0x0001 + 2 x i; bank 1 entries: 0xF801 (opaque red) at 0,
        // 0x07C1 (opaque green) at 16 (byte 32, palette 9's first entry).
        for (int i = 0; i < 128; i++) {
            bank0[2 * i] = 0x00;
            // The largest entry is 1 + 2 x 127 = 255, so the low byte never overflows and the high
            // byte can stay zero. Up to entry 31 the blue channel equals the entry's index, and
            // alpha is set in all of them.
            bank0[2 * i + 1] = static_cast<uint8_t>(0x01 + 2 * i);
        }
        bank1[0] = 0xF8;
        bank1[1] = 0x01;
        bank1[32] = 0x07;
        bank1[33] = 0xC1;
        // The state points into the fixture's own arrays, which live as long as it does.
        state.PaletteBank[0] = bank0;
        state.PaletteBank[1] = bank1;
    }

    uint8_t bank0[256] = {};
    uint8_t bank1[256] = {};
    TextureLoadState state;
};

// The top bit of the index selects bank 1, and the remaining seven bits are 0.
TEST_F(ColourIndex, EightBitIndex0x80ReadsEntry0OfBank1) {
    const uint8_t texel = 0x80;
    uint8_t out[4] = {};
    ConvertTexelsToRgba32(G_IM_FMT_CI, G_IM_SIZ_8b, &texel, 1, 1, 1, state, 0, out);
    EXPECT_THAT(out, ElementsAre(255, 0, 0, 255));
}

TEST_F(ColourIndex, EightBitLowIndexReadsBank0) {
    const uint8_t texel = 0x02;
    uint8_t out[4] = {};
    ConvertTexelsToRgba32(G_IM_FMT_CI, G_IM_SIZ_8b, &texel, 1, 1, 1, state, 0, out);
    // Entry 2 of bank 0 is 0x0005: blue 2, alpha set.
    EXPECT_THAT(out, ElementsAre(0, 0, 16, 255));
}

// Eight palettes of 32 bytes fill a bank, so palette 9 is the second one of bank 1.
TEST_F(ColourIndex, FourBitWithPalette9ReadsBank1AtByte32) {
    const uint8_t texel = 0x00;
    uint8_t out[4] = {};
    ConvertTexelsToRgba32(G_IM_FMT_CI, G_IM_SIZ_4b, &texel, 1, 1, 1, state, 9, out);
    EXPECT_THAT(out, ElementsAre(0, 255, 0, 255));
}

TEST_F(ColourIndex, FourBitWithPalette1ReadsBank0AtByte32) {
    const uint8_t texel = 0x10; // index 1 of palette 1 = entry 17 of bank 0 (0x0023)
    uint8_t out[4] = {};
    ConvertTexelsToRgba32(G_IM_FMT_CI, G_IM_SIZ_4b, &texel, 1, 1, 1, state, 1, out);
    // Blue is 17, which becomes 139 once the remainder is dropped.
    EXPECT_THAT(out, ElementsAre(0, 0, 17 * 255 / 31, 255));
}

// Index 0 would need only bank 0, which is present, yet an 8-bit image is refused as a whole when
// either bank is missing. For 4-bit texels the bank of the chosen palette counts, and palette 8 is
// the first of bank 1.
TEST_F(ColourIndex, MissingBankWritesNothing) {
    state.PaletteBank[1] = nullptr;
    const uint8_t texel = 0x00;
    uint8_t out[4] = { 0xEE, 0xEE, 0xEE, 0xEE };
    ConvertTexelsToRgba32(G_IM_FMT_CI, G_IM_SIZ_8b, &texel, 1, 1, 1, state, 0, out);
    EXPECT_THAT(out, ElementsAre(0xEE, 0xEE, 0xEE, 0xEE));
    ConvertTexelsToRgba32(G_IM_FMT_CI, G_IM_SIZ_4b, &texel, 1, 1, 1, state, 8, out);
    EXPECT_THAT(out, ElementsAre(0xEE, 0xEE, 0xEE, 0xEE));
}

// The stride applies to the source alone. The 99s between the rows must not appear in the output,
// whose second row starts right behind the first, at byte 8.
TEST(ConvertTexels, RowsStartLineBytesApartAndArePackedInTheDestination) {
    const TextureLoadState state;
    // Two rows of two I8 texels, four bytes apart.
    const uint8_t texels[8] = { 1, 2, 99, 99, 3, 4, 99, 99 };
    std::vector<uint8_t> out(16);
    ConvertTexelsToRgba32(G_IM_FMT_I, G_IM_SIZ_8b, texels, 4, 2, 2, state, 0, out.data());
    EXPECT_THAT(out, ElementsAre(1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4));
}

// Builds an image with the same value in all four channels of a pixel, so a test can check one
// channel. The value comes through a plain function pointer, so a lambda passed here cannot
// capture anything.
std::vector<uint8_t> Image(uint32_t width, uint32_t height, uint8_t (*value)(uint32_t x, uint32_t y)) {
    std::vector<uint8_t> pixels;
    for (uint32_t y = 0; y < height; y++) {
        for (uint32_t x = 0; x < width; x++) {
            const uint8_t v = value(x, y);
            pixels.insert(pixels.end(), { v, v, v, v });
        }
    }
    return pixels;
}

TEST(Resample, ShrinkingAveragesBlocks) {
    const auto source = Image(8, 8, [](uint32_t x, uint32_t y) { return static_cast<uint8_t>(x + 8 * y); });
    std::vector<uint8_t> out(4 * 4 * 4);
    ResampleTexture(source.data(), 8, 8, out.data(), 4, 4);
    // Block (0, 0) holds 0, 1, 8, 9: the average 4.5 drops to 4.
    EXPECT_EQ(out[0], 4);
    // Block (3, 3) holds 54, 55, 62, 63.
    EXPECT_EQ(out[(3 * 4 + 3) * 4], 58);
}

// Doubling both edges turns each texel into a 2 x 2 block, so every row of the result appears
// twice.
TEST(Resample, EnlargingRepeatsTexels) {
    const auto source = Image(2, 2, [](uint32_t x, uint32_t y) { return static_cast<uint8_t>(1 + x + 2 * y); });
    std::vector<uint8_t> out(4 * 4 * 4);
    ResampleTexture(source.data(), 2, 2, out.data(), 4, 4);
    std::vector<uint8_t> reds;
    for (size_t i = 0; i < out.size(); i += 4) {
        reds.push_back(out[i]);
    }
    EXPECT_THAT(reds, ElementsAreArray({ 1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4 }));
}

// The width halves while the height doubles. Neighbours are averaged along the row, (0 + 10) / 2 =
// 5 and (20 + 30) / 2 = 25, and the single row is repeated: byte 8 starts the second row and holds
// 5 again.
TEST(Resample, ShrinkingOneEdgeAveragesAlongItOnly) {
    const auto source = Image(4, 1, [](uint32_t x, uint32_t) { return static_cast<uint8_t>(10 * x); });
    std::vector<uint8_t> out(2 * 2 * 4);
    ResampleTexture(source.data(), 4, 1, out.data(), 2, 2);
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(out[4], 25);
    EXPECT_EQ(out[8], 5);
}

} // namespace

}  // namespace texel_conversion_test
} // namespace qztest

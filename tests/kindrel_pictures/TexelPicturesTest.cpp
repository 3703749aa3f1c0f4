/*
 * Checks the conversion between texels and PNG pictures in both directions. EncodeTexelFramePng
 * turns texels, with -1 for an empty cell, into a PNG; the readers give it back as colours or as
 * indices with their palette, and ConvertImageToTexels makes texels from them. For palette formats
 * the indexed source matters most: if it fits, its indices and palette order are kept, and
 * otherwise the colours are quantised afresh. The tests share no state beyond small helpers that
 * build their inputs.
 */
#include "PictureFixtures.h"
#include "factories/qz64/TexelPictures.h"

#include <gtest/gtest.h>

namespace texel_pictures_test {

namespace {

using QZ64::GetTexelFormat;
using QZ64::TexelKind;

// Reads a PNG and returns its first frame. It returns a value, so it can use EXPECT but not
// ASSERT; after a failed read it hands back an empty image instead of indexing an empty list.
QZ64::RgbaImage ReadOnly(const std::vector<uint8_t>& png) {
    std::vector<QZ64::RgbaImage> frames;
    std::string error;
    EXPECT_TRUE(QZ64::ReadImageFile(png, frames, error)) << error;
    return frames.empty() ? QZ64::RgbaImage {} : frames[0];
}

void PutColour(std::vector<uint8_t>& palette, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    palette.insert(palette.end(), { r, g, b, a });
}

// Red, red, blue, in a source whose palette lists blue first and red second.
struct SourceCase {
    QZ64::RgbaImage picture { 3, 1, { 255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255 } };
    QZ64::IndexedImage source { 3, 1, { 1, 1, 0 }, {} };
    SourceCase() {
        PutColour(source.palette, 0, 0, 255, 255);
        PutColour(source.palette, 255, 0, 0, 255);
        PutColour(source.palette, 0, 0, 0, 255);
        PutColour(source.palette, 9, 9, 9, 0); // entry 3: the first transparent one
        // Fills the palette up to exactly 16 entries, what CI4 holds, so that one more colour
        // added by a test is the first that doesn't fit.
        for (int e = 4; e < 16; e++) {
            PutColour(source.palette, 1, 1, 1, 255);
        }
    }
};

TEST(TexelPictures, FittingSourceKeepsItsIndicesAndPalette) {
    SourceCase c;
    // Index 16 is beyond CI4, but the entry is transparent, so its cells can move to the first
    // transparent entry, 3, and the source is still used.
    PutColour(c.source.palette, 0, 255, 0, 0); // a 17th entry, transparent
    c.source.indices[2] = 16;
    std::vector<uint8_t> palette;
    const std::vector<uint32_t> texels =
        QZ64::ConvertImageToTexels(GetTexelFormat(TexelKind::CI4), c.picture, c.source, palette);
    EXPECT_EQ(texels, (std::vector<uint32_t> { 1, 1, 3 })); // index 16 falls back to entry 3
    ASSERT_EQ(palette.size(), 32u);
    EXPECT_EQ(palette[0], 0x00); // blue 0x003F
    EXPECT_EQ(palette[1], 0x3F);
    EXPECT_EQ(palette[2], 0xF8); // red 0xF801
    EXPECT_EQ(palette[3], 0x01);
    // Grey 9 becomes 1 in 5 bits, and 1 in each of the three channels with alpha 0 is 0x0842. The
    // colour of a transparent entry is kept, not cleared.
    EXPECT_EQ(palette[6], 0x08); // entry 3: grey 1 at 5 bits, alpha bit clear
    EXPECT_EQ(palette[7], 0x42);
}

TEST(TexelPictures, SourceWithAnOpaqueEntryPastTheFormatIsQuantisedInstead) {
    SourceCase c;
    PutColour(c.source.palette, 0, 255, 0, 255);
    std::vector<uint8_t> palette;
    const std::vector<uint32_t> texels =
        QZ64::ConvertImageToTexels(GetTexelFormat(TexelKind::CI4), c.picture, c.source, palette);
    EXPECT_EQ(texels, (std::vector<uint32_t> { 0, 0, 1 })); // red is the most frequent
    EXPECT_EQ(palette[0], 0xF8);
    EXPECT_EQ(palette[1], 0x01);
    EXPECT_EQ(std::vector<uint8_t>(palette.begin() + 4, palette.end()), std::vector<uint8_t>(28, 0));
}

TEST(TexelPictures, SourceOfAnotherSizeIsQuantisedInstead) {
    SourceCase c;
    // 1 x 3 has as many cells as 3 x 1, so comparing the number of indices wouldn't be enough;
    // both sides have to match.
    c.source.width = 1;
    c.source.height = 3;
    std::vector<uint8_t> palette;
    EXPECT_EQ(QZ64::ConvertImageToTexels(GetTexelFormat(TexelKind::CI8), c.picture, c.source, palette),
              (std::vector<uint32_t> { 0, 0, 1 }));
    // The palette has its full length, 256 entries of 2 bytes, though just two colours are used.
    EXPECT_EQ(palette.size(), 512u);
}

TEST(TexelPictures, FormatsWithoutPaletteLeaveThePaletteAlone) {
    const QZ64::RgbaImage picture { 2, 1, { 0, 255, 0, 255, 128, 128, 128, 128 } };
    // Holds marker bytes that must still be there at the end, since formats without a palette
    // don't write to it.
    std::vector<uint8_t> palette = { 1, 2 };
    EXPECT_EQ(QZ64::ConvertImageToTexels(GetTexelFormat(TexelKind::IA8), picture, std::nullopt, palette),
              (std::vector<uint32_t> { 0x9F, 0x88 }));
    EXPECT_EQ(QZ64::ConvertImageToTexels(GetTexelFormat(TexelKind::I8), picture, std::nullopt, palette),
              (std::vector<uint32_t> { 150, 64 }));
    EXPECT_EQ(palette, (std::vector<uint8_t> { 1, 2 }));
}

// Every value of a format, as a frame written to PNG and read back, gives the same
// texels: the modding round trip of sprite frames.
TEST(TexelPictures, FramesSurviveThePngRoundTrip) {
    for (const auto& [kind, count] : picturetest::kPlainFormatValues) {
        const auto& format = GetTexelFormat(kind);
        // Lays the values out as a picture: 16 values give 16 x 1 and 65536 give 256 x 256. A
        // count above 256 has to be a multiple of 256, or the texels wouldn't fill the picture
        // exactly.
        const int32_t width = count >= 256 ? 256 : static_cast<int32_t>(count);
        const int32_t height = static_cast<int32_t>(count) / width;
        // Texels are 64-bit here so that -1 can mark an empty cell without colliding with a 32-bit
        // texel value.
        std::vector<int64_t> texels(count);
        for (uint32_t v = 0; v < count; v++) {
            texels[v] = v;
        }
        const QZ64::RgbaImage picture = ReadOnly(QZ64::EncodeTexelFramePng(format, texels, width, height, {}));
        std::vector<uint8_t> palette;
        const std::vector<uint32_t> back = QZ64::ConvertImageToTexels(format, picture, std::nullopt, palette);
        ASSERT_EQ(back.size(), count) << format.name;
        for (uint32_t v = 0; v < count; v++) {
            ASSERT_EQ(back[v], v) << format.name;
        }
    }
}

TEST(TexelPictures, PaletteFrameSurvivesThePngRoundTrip) {
    const auto& ci4 = GetTexelFormat(TexelKind::CI4);
    std::vector<uint8_t> palette;
    for (uint16_t e = 0; e < 16; e++) {
        // Gives 16 different entries, stored high byte first. The last bit, the alpha, stays clear
        // for 0, 6 and 12 and is set for the others, so both kinds make the trip.
        const uint16_t value = static_cast<uint16_t>(e * 0x1111 | (e % 3 == 0 ? 0 : 1));
        palette.push_back(static_cast<uint8_t>(value >> 8));
        palette.push_back(static_cast<uint8_t>(value));
    }
    std::vector<int64_t> texels;
    std::vector<uint32_t> expected;
    for (uint32_t i = 0; i < 32; i++) {
        // 7 and 16 have no common factor, so 32 cells go through all 16 entries twice and each
        // index is tested.
        texels.push_back((i * 7) % 16);
        expected.push_back((i * 7) % 16);
    }
    const std::vector<uint8_t> png = QZ64::EncodeTexelFramePng(ci4, texels, 8, 4, palette);
    QZ64::IndexedImage source;
    ASSERT_TRUE(QZ64::ReadIndexedPng(png, source));
    std::vector<uint8_t> back;
    // The indexed source is what carries the order of the entries. From the colours alone the
    // palette would be rebuilt by frequency and wouldn't match byte for byte.
    EXPECT_EQ(QZ64::ConvertImageToTexels(ci4, ReadOnly(png), source, back), expected);
    EXPECT_EQ(back, palette);
}

TEST(TexelPictures, EmptyCellsOfAPaletteFrameWithoutTransparencyGetAnEntryOfTheirOwn) {
    const auto& ci4 = GetTexelFormat(TexelKind::CI4);
    const std::vector<uint8_t> palette(32, 0xFF); // 16 opaque white entries
    // The second cell is empty and no entry is transparent, so the PNG gets a 17th entry of
    // transparent black, index 16, beyond what a CI4 texel can hold.
    const std::vector<uint8_t> png = QZ64::EncodeTexelFramePng(ci4, { 2, -1 }, 2, 1, palette);
    QZ64::IndexedImage read;
    ASSERT_TRUE(QZ64::ReadIndexedPng(png, read));
    ASSERT_EQ(read.palette.size(), 17u * 4);
    EXPECT_EQ(std::vector<uint8_t>(read.palette.end() - 4, read.palette.end()), (std::vector<uint8_t> { 0, 0, 0, 0 }));
    EXPECT_EQ(read.indices, (std::vector<uint8_t> { 2, 16 }));

    // With a transparent entry the empty cells use the first one.
    std::vector<uint8_t> withClear = palette;
    // Byte 9 is the low byte of entry 4, and 0xFE clears its alpha bit. The empty cell then takes
    // index 4 and the palette stays at 16 entries.
    withClear[9] = 0xFE; // entry 4
    ASSERT_TRUE(QZ64::ReadIndexedPng(QZ64::EncodeTexelFramePng(ci4, { 2, -1 }, 2, 1, withClear), read));
    EXPECT_EQ(read.palette.size(), 16u * 4);
    EXPECT_EQ(read.indices, (std::vector<uint8_t> { 2, 4 }));
}

TEST(TexelPictures, FullOpaqueCi8FrameWithEmptyCellsIsWrittenInColour) {
    const auto& ci8 = GetTexelFormat(TexelKind::CI8);
    // 256 opaque entries fill a PNG palette completely, so there is no room for a transparent one.
    // The frame is written as plain colours instead, and reading it as an indexed picture fails.
    const std::vector<uint8_t> palette(512, 0xFF);
    const std::vector<uint8_t> png = QZ64::EncodeTexelFramePng(ci8, { 7, -1 }, 2, 1, palette);
    QZ64::IndexedImage indexed;
    EXPECT_FALSE(QZ64::ReadIndexedPng(png, indexed));
    EXPECT_EQ(ReadOnly(png).pixels, (std::vector<uint8_t> { 255, 255, 255, 255, 0, 0, 0, 0 }));
}

TEST(TexelPictures, EmptyCellsOfOtherFormats) {
    struct Case {
        TexelKind kind;
        int64_t texel;
        std::vector<uint8_t> pixels; // the texel, then the empty cell
    };
    const Case cases[] = {
        { TexelKind::I4, 15, { 255, 255, 255, 255, 0, 0, 0, 255 } },
        { TexelKind::I8, 77, { 77, 77, 77, 255, 0, 0, 0, 255 } },
        { TexelKind::IA8, 0xF8, { 255, 255, 255, 136, 0, 0, 0, 0 } },
        { TexelKind::RGBA32, 0x01020304, { 1, 2, 3, 4, 0, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        const auto& format = GetTexelFormat(c.kind);
        EXPECT_EQ(ReadOnly(QZ64::EncodeTexelFramePng(format, { c.texel, -1 }, 2, 1, {})).pixels, c.pixels)
            << format.name;
    }
    // Three texels don't fill a 2 x 1 frame, and a wrong count gives an empty result rather than a
    // cropped picture.
    EXPECT_TRUE(QZ64::EncodeTexelFramePng(GetTexelFormat(TexelKind::I8), { 1, 2, 3 }, 2, 1, {}).empty());
}

} // namespace

}  // namespace texel_pictures_test

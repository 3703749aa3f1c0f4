/*
 * Pins down the texel formats at the level of single values: their table, sizes, bit layout,
 * conversion to and from RGBA, visibility and the binary texture entries. The tests call free
 * functions on small literal inputs, share no state and can run in any order. Texels are read and
 * written as raw numbers, and DecodeTexel and TexelFromRgba translate between those numbers and
 * colours. The entry layout checked at the end, 64 bytes of header and four 32-bit fields before
 * the texels, is the one the sprite run tests rely on when they cut texels out of the archive.
 */
#include "PictureFixtures.h"
#include "factories/qz64/TexelFormats.h"
#include "factories/qz64/TexelPictures.h"

#include <gtest/gtest.h>

namespace texel_formats_test {

namespace {

using QZ64::GetTexelFormat;
using QZ64::RgbaPixel;
using QZ64::TexelKind;

TEST(TexelFormats, TableNamesDepthsAndEntryCodes) {
    struct Row {
        const char* name;
        uint32_t bits;
        uint32_t code;
    };
    const Row rows[] = { { "CI4", 4, 3 }, { "CI8", 8, 4 }, { "I4", 4, 5 },      { "I8", 8, 6 },
                         { "IA4", 4, 7 }, { "IA8", 8, 8 }, { "RGBA16", 16, 2 }, { "RGBA32", 32, 1 } };
    for (const Row& row : rows) {
        const QZ64::TexelFormat* format = QZ64::FindTexelFormat(row.name);
        ASSERT_NE(format, nullptr) << row.name;
        EXPECT_EQ(format->bitsPerTexel, row.bits) << row.name;
        EXPECT_EQ(format->formatCode, row.code) << row.name;
    }
    // The lookup is case-sensitive, and a name outside the table gives null rather than a default,
    // so callers have to test the result.
    EXPECT_EQ(QZ64::FindTexelFormat("rgba16"), nullptr);
    EXPECT_EQ(QZ64::FindTexelFormat("IA16"), nullptr);
    EXPECT_EQ(QZ64::FindTexelFormat(""), nullptr);
}

TEST(TexelFormats, GameFlagsTakeTheFirstSetBit) {
    // The lowest set bit wins: 0x06 has bits 0x02 and 0x04 and gives CI8, the format of 0x02,
    // while 0x0C has 0x04 and 0x08 and gives RGBA16. 0x20 names no format and neither does 0, so
    // both give null.
    const std::pair<uint32_t, const char*> cases[] = {
        { 0x01, "CI4" }, { 0x06, "CI8" }, { 0x04, "RGBA16" }, { 0x0C, "RGBA16" }, { 0x18, "RGBA32" }, { 0x10, "IA8" },
    };
    for (const auto& [flags, name] : cases) {
        const QZ64::TexelFormat* format = QZ64::TexelFormatFromGameFlags(flags);
        ASSERT_NE(format, nullptr) << flags;
        EXPECT_STREQ(format->name, name) << flags;
    }
    EXPECT_EQ(QZ64::TexelFormatFromGameFlags(0x20), nullptr);
    EXPECT_EQ(QZ64::TexelFormatFromGameFlags(0), nullptr);
}

TEST(TexelFormats, SizesAndPaletteCounts) {
    EXPECT_EQ(QZ64::TexelByteSize(GetTexelFormat(TexelKind::RGBA16), 32, 32), 2048u);
    // Three 4-bit texels are 12 bits, and the size rounds down to 1 byte, so an odd last nibble
    // isn't counted. A negative side gives 0 instead of wrapping to a huge unsigned size.
    EXPECT_EQ(QZ64::TexelByteSize(GetTexelFormat(TexelKind::CI4), 3, 1), 1u);
    EXPECT_EQ(QZ64::TexelByteSize(GetTexelFormat(TexelKind::RGBA32), 2, 3), 24u);
    EXPECT_EQ(QZ64::TexelByteSize(GetTexelFormat(TexelKind::I8), -4, 3), 0u);
    EXPECT_EQ(QZ64::PaletteEntryCount(GetTexelFormat(TexelKind::CI4)), 16u);
    EXPECT_EQ(QZ64::PaletteEntryCount(GetTexelFormat(TexelKind::CI8)), 256u);
    EXPECT_TRUE(QZ64::IsPaletteFormat(GetTexelFormat(TexelKind::CI8)));
    EXPECT_FALSE(QZ64::IsPaletteFormat(GetTexelFormat(TexelKind::I4)));
}

TEST(TexelFormats, FourBitTexelsShareABytePerNibble) {
    const auto& ci4 = GetTexelFormat(TexelKind::CI4);
    std::vector<uint8_t> texels = { 0xAB, 0xCD };
    // The first texel of a byte is its high nibble: 0xAB holds 0xA, then 0xB. Two bytes hold
    // texels 0 to 3, so reading texel 4 gives 0.
    EXPECT_EQ(QZ64::ReadTexel(ci4, texels, 0), 0xAu);
    EXPECT_EQ(QZ64::ReadTexel(ci4, texels, 1), 0xBu);
    EXPECT_EQ(QZ64::ReadTexel(ci4, texels, 4), 0u);
    QZ64::WriteTexel(ci4, texels, 1, 0x7);
    EXPECT_EQ(texels, (std::vector<uint8_t> { 0xA7, 0xCD }));
    QZ64::WriteTexel(ci4, texels, 2, 0x1F); // only the nibble is kept
    EXPECT_EQ(texels, (std::vector<uint8_t> { 0xA7, 0xFD }));
    QZ64::WriteTexel(ci4, texels, 4, 0x3); // past the end: ignored
    EXPECT_EQ(texels, (std::vector<uint8_t> { 0xA7, 0xFD }));
}

TEST(TexelFormats, WideTexelsAreBigEndianAndBoundedByWholeTexels) {
    const auto& rgba16 = GetTexelFormat(TexelKind::RGBA16);
    const auto& rgba32 = GetTexelFormat(TexelKind::RGBA32);
    // Five bytes make two whole RGBA16 texels and one RGBA32 texel, with a byte left over that no
    // access may touch; 0x9A must still be there after the writes.
    std::vector<uint8_t> texels = { 0x12, 0x34, 0x56, 0x78, 0x9A };
    EXPECT_EQ(QZ64::ReadTexel(rgba16, texels, 1), 0x5678u);
    EXPECT_EQ(QZ64::ReadTexel(rgba16, texels, 2), 0u); // one byte left: no whole texel
    EXPECT_EQ(QZ64::ReadTexel(rgba32, texels, 0), 0x12345678u);
    QZ64::WriteTexel(rgba32, texels, 0, 0xCAFEF00D);
    QZ64::WriteTexel(rgba16, texels, 2, 0xFFFF);
    EXPECT_EQ(texels, (std::vector<uint8_t> { 0xCA, 0xFE, 0xF0, 0x0D, 0x9A }));
}

// The conversions in both directions at the values named for them.
TEST(TexelFormats, ConversionTable) {
    struct Case {
        TexelKind kind;
        RgbaPixel pixel;
        uint32_t value;
        RgbaPixel decoded;
    };
    const Case cases[] = {
        { TexelKind::RGBA16, { 255, 0, 0, 255 }, 0xF801, { 255, 0, 0, 255 } },
        { TexelKind::RGBA16, { 255, 255, 255, 127 }, 0xFFFE, { 255, 255, 255, 0 } },
        { TexelKind::RGBA16, { 0, 0, 0, 128 }, 0x0001, { 0, 0, 0, 255 } },
        { TexelKind::RGBA32, { 1, 2, 3, 4 }, 0x01020304, { 1, 2, 3, 4 } },
        { TexelKind::I8, { 0, 255, 0, 255 }, 150, { 150, 150, 150, 255 } },
        { TexelKind::IA8, { 0, 255, 0, 255 }, 0x9F, { 153, 153, 153, 255 } },
        { TexelKind::I8, { 128, 128, 128, 128 }, 64, { 64, 64, 64, 255 } },
        { TexelKind::IA8, { 128, 128, 128, 128 }, 0x88, { 136, 136, 136, 136 } },
        { TexelKind::IA4, { 255, 255, 255, 255 }, 15, { 255, 255, 255, 255 } },
        { TexelKind::IA4, { 0, 0, 0, 0 }, 0, { 0, 0, 0, 0 } },
        { TexelKind::I4, { 255, 255, 255, 255 }, 15, { 255, 255, 255, 255 } },
        { TexelKind::I4, { 255, 255, 255, 0 }, 0, { 0, 0, 0, 255 } },
    };
    for (const Case& c : cases) {
        const auto& format = GetTexelFormat(c.kind);
        EXPECT_EQ(QZ64::TexelFromRgba(format, c.pixel), c.value) << format.name;
        // Decodes the table's value and not the one just computed, so a wrong conversion one way
        // doesn't hide or cause a failure the other way.
        EXPECT_EQ(QZ64::DecodeTexel(format, c.value, {}), c.decoded) << format.name << " " << c.value;
    }
}

// Every value of every format without palette decodes to a colour that converts back
// to the same value, the edges 0 and the largest value included.
TEST(TexelFormats, EveryValueSurvivesDecodeAndEncode) {
    for (const auto& [kind, count] : picturetest::kPlainFormatValues) {
        const auto& format = GetTexelFormat(kind);
        for (uint32_t value = 0; value < count; value++) {
            const RgbaPixel colour = QZ64::DecodeTexel(format, value, {});
            ASSERT_EQ(QZ64::TexelFromRgba(format, colour), value) << format.name;
        }
    }
    const auto& rgba32 = GetTexelFormat(TexelKind::RGBA32);
    // RGBA32 has too many values to try them all, so both ends and one value with a different byte
    // in each channel stand in for them.
    for (const uint32_t value : { 0u, 0xFFFFFFFFu, 0x80FF0001u }) {
        EXPECT_EQ(QZ64::TexelFromRgba(rgba32, QZ64::DecodeTexel(rgba32, value, {})), value);
    }
}

TEST(TexelFormats, PaletteTexelsReadBigEndianEntriesAndZeroPastTheEnd) {
    const auto& ci4 = GetTexelFormat(TexelKind::CI4);
    const std::vector<uint8_t> palette = { 0xF8, 0x01, 0x07, 0xC0, 0xFF }; // red, opaque-less green, a stray byte
    // Entry 0 is 0xF801, full red with the alpha bit set. Entry 1 is 0x07C0, full green with that
    // bit clear: the colour is kept but isn't visible. Entry 2 has just one of its two bytes, so
    // it counts as past the end and reads as zero.
    EXPECT_EQ(QZ64::DecodeTexel(ci4, 0, palette), (RgbaPixel { 255, 0, 0, 255 }));
    EXPECT_EQ(QZ64::DecodeTexel(ci4, 1, palette), (RgbaPixel { 0, 255, 0, 0 }));
    EXPECT_EQ(QZ64::DecodeTexel(ci4, 2, palette), (RgbaPixel { 0, 0, 0, 0 }));
    EXPECT_TRUE(QZ64::IsTexelVisible(ci4, 0, palette));
    EXPECT_FALSE(QZ64::IsTexelVisible(ci4, 1, palette));
    EXPECT_FALSE(QZ64::IsTexelVisible(ci4, 2, palette));
}

TEST(TexelFormats, Visibility) {
    struct Case {
        TexelKind kind;
        uint32_t value;
        bool visible;
    };
    const Case cases[] = {
        { TexelKind::RGBA32, 0xFFFFFF00, false },
        { TexelKind::RGBA32, 0x00000001, true },
        { TexelKind::RGBA16, 0xFFFE, false },
        { TexelKind::RGBA16, 0x0001, true },
        { TexelKind::IA4, 0xE, false },
        { TexelKind::IA4, 0x1, true },
        { TexelKind::IA8, 0xF0, false },
        { TexelKind::IA8, 0x01, true },
        { TexelKind::I4, 0, false },
        { TexelKind::I8, 1, true },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QZ64::IsTexelVisible(GetTexelFormat(c.kind), c.value, {}), c.visible)
            << GetTexelFormat(c.kind).name << " " << c.value;
    }
}

// The entries come as char, which may be signed; as uint8_t a byte such as 0x9F compares and
// shifts as a positive number.
std::vector<uint8_t> U8(const std::vector<char>& bytes) {
    return { bytes.begin(), bytes.end() };
}

// The last byte is cast before the shift, because a byte of 0x80 or more shifted by 24 as an int
// would reach the sign bit. There is no bounds check, so callers assert the entry's size first.
uint32_t Le32(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

TEST(TexelFormats, TextureEntryIsTheHeaderThenFormatSizeAndTexels) {
    const std::vector<uint8_t> entry =
        U8(QZ64::WriteTextureEntry(GetTexelFormat(TexelKind::IA8), 2, 1, { 0x9F, 0x88 }));
    ASSERT_EQ(entry.size(), 64u + 16 + 2);
    EXPECT_EQ(Le32(entry, 4), 0x4F544558u); // "OTEX"
    // Four fields follow the header: format code 8 for IA8, width 2, height 1 and a byte count of
    // 2. The texels start at 64 + 16 = 80.
    EXPECT_EQ(Le32(entry, 64), 8u);
    EXPECT_EQ(Le32(entry, 68), 2u);
    EXPECT_EQ(Le32(entry, 72), 1u);
    EXPECT_EQ(Le32(entry, 76), 2u);
    EXPECT_EQ(entry[80], 0x9F);
    EXPECT_EQ(entry[81], 0x88);
}

TEST(TexelFormats, TlutEntryIsAnRgba16RowOfItsEntries) {
    // 32 bytes are 16 entries of 2 bytes, so the palette is stored as a texture 16 wide and 1
    // high, with format code 2 for RGBA16 and its bytes unchanged.
    const std::vector<uint8_t> palette(32, 0x11);
    const std::vector<uint8_t> entry = U8(QZ64::WriteTlutEntry(palette));
    ASSERT_EQ(entry.size(), 64u + 16 + 32);
    EXPECT_EQ(Le32(entry, 64), 2u);
    EXPECT_EQ(Le32(entry, 68), 16u);
    EXPECT_EQ(Le32(entry, 72), 1u);
    EXPECT_EQ(Le32(entry, 76), 32u);
    EXPECT_EQ(std::vector<uint8_t>(entry.begin() + 80, entry.end()), palette);
}

} // namespace

}  // namespace texel_formats_test

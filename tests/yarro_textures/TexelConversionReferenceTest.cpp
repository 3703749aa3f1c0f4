// The converters against a plain texel-by-texel conversion written from the texel
// table: random images of every format and palette bank, of widths and heights that are
// and are not multiples of any vector width, with padded and odd row strides, unaligned
// buffers, and rows holding every texel value a format has.
#include "yarro/texture_conversion.h"
#include "yarro/texture_state.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace qztest {
namespace texel_conversion_reference_test {

namespace {

using Rgba = std::array<uint8_t, 4>;

// The converter is told the size, while the rows and images of the tests are measured with bits.
// The two must agree, or the converter would read past the end of an image.
struct Format {
    const char* name;
    uint8_t format;
    uint8_t size;
    // Bits per texel.
    uint32_t bits;
};

// A format added here also needs a case in ReferenceTexel, whose default branch would otherwise
// take it for 8-bit colour index.
const Format kFormats[] = {
    { "Rgba16", Yarro::G_IM_FMT_RGBA, Yarro::G_IM_SIZ_16b, 16 },
    { "Rgba32", Yarro::G_IM_FMT_RGBA, Yarro::G_IM_SIZ_32b, 32 },
    { "IA4", Yarro::G_IM_FMT_IA, Yarro::G_IM_SIZ_4b, 4 },
    { "IA8", Yarro::G_IM_FMT_IA, Yarro::G_IM_SIZ_8b, 8 },
    { "IA16", Yarro::G_IM_FMT_IA, Yarro::G_IM_SIZ_16b, 16 },
    { "I4", Yarro::G_IM_FMT_I, Yarro::G_IM_SIZ_4b, 4 },
    { "I8", Yarro::G_IM_FMT_I, Yarro::G_IM_SIZ_8b, 8 },
    { "Ci4", Yarro::G_IM_FMT_CI, Yarro::G_IM_SIZ_4b, 4 },
    { "Ci8", Yarro::G_IM_FMT_CI, Yarro::G_IM_SIZ_8b, 8 },
};

// Rounds up to whole bytes: three 4-bit texels are 12 bits and take (12 + 7) / 8 = 2 bytes.
uint32_t RowBytes(const Format& f, uint32_t width) {
    return (width * f.bits + 7) / 8;
}

Rgba FiveFiveFiveOne(uint32_t c) {
    // Multiplies before dividing and drops the remainder: 16 gives 16 x 255 / 31 = 131, and 31
    // gives exactly 255.
    const auto channel = [](uint32_t five) { return static_cast<uint8_t>(five * 255 / 31); };
    return { channel(c >> 11), channel((c >> 6) & 31), channel((c >> 1) & 31), static_cast<uint8_t>(c & 1 ? 255 : 0) };
}

// Puts the high byte first whatever the host's byte order, and reads single bytes, so the address
// may be odd.
uint32_t EntryAt(const uint8_t* bytes) {
    return bytes[0] * 256u + bytes[1];
}

// Texel i of a row, by the table.
Rgba ReferenceTexel(const Format& f, const uint8_t* row, uint32_t i, const uint8_t* const banks[2], uint8_t palette) {
    // Worked out for every format but used only by the 4-bit ones. The read stays inside the row
    // for the others too, because their texel i never starts before byte i / 2. Even texels take
    // the high nibble.
    const uint32_t nibble = i % 2 == 0 ? row[i / 2] >> 4 : row[i / 2] & 0xF;
    const auto grey = [](uint32_t intensity, uint32_t alpha) {
        const auto v = static_cast<uint8_t>(intensity);
        return Rgba { v, v, v, static_cast<uint8_t>(alpha) };
    };
    switch (f.format << 4 | f.size) {
        case Yarro::G_IM_FMT_RGBA << 4 | Yarro::G_IM_SIZ_16b:
            return FiveFiveFiveOne(EntryAt(row + 2 * i));
        case Yarro::G_IM_FMT_RGBA << 4 | Yarro::G_IM_SIZ_32b:
            return { row[4 * i], row[4 * i + 1], row[4 * i + 2], row[4 * i + 3] };
        case Yarro::G_IM_FMT_IA << 4 | Yarro::G_IM_SIZ_4b:
            // Three bits of intensity times 36 reach only 252, not 255. The lowest bit alone
            // decides between clear and opaque.
            return grey(((nibble >> 1) & 7) * 36, nibble & 1 ? 255 : 0);
        case Yarro::G_IM_FMT_IA << 4 | Yarro::G_IM_SIZ_8b:
            // A 4-bit value times 17 repeats its nibble, so 15 becomes 255 and 8 becomes 136.
            return grey((row[i] >> 4) * 17, (row[i] & 15) * 17);
        case Yarro::G_IM_FMT_IA << 4 | Yarro::G_IM_SIZ_16b:
            return grey(row[2 * i], row[2 * i + 1]);
        case Yarro::G_IM_FMT_I << 4 | Yarro::G_IM_SIZ_4b:
            return grey(nibble * 17, nibble * 17);
        case Yarro::G_IM_FMT_I << 4 | Yarro::G_IM_SIZ_8b:
            return grey(row[i], row[i]);
        case Yarro::G_IM_FMT_CI << 4 | Yarro::G_IM_SIZ_4b:
            // A palette holds 16 entries of two bytes, and eight palettes fill a bank. Palette 9
            // thus starts at byte 32 of bank 1, and nibble 3 of it is read at byte 38.
            return FiveFiveFiveOne(EntryAt(banks[palette >> 3] + (palette & 7) * 32 + 2 * nibble));
        default: // CI 8
            // The top bit of the index picks the bank and the other seven the entry: 0x85 is entry
            // 5 of bank 1, at byte 10.
            return FiveFiveFiveOne(EntryAt(banks[row[i] >> 7] + 2 * (row[i] & 127)));
    }
}

// Advances the generator it is given, so the bytes depend on every earlier call made with it.
std::vector<uint8_t> RandomBytes(std::mt19937& random, size_t count) {
    std::vector<uint8_t> bytes(count);
    for (uint8_t& byte : bytes) {
        byte = static_cast<uint8_t>(random());
    }
    return bytes;
}

class ReferenceComparison : public testing::Test {
  protected:
    ReferenceComparison() {
        // The state keeps plain pointers into the two vectors, which therefore must not be resized
        // while it is in use.
        state.PaletteBank[0] = bank0.data();
        state.PaletteBank[1] = bank1.data();
    }

    // Converts width x height texels whose rows lie lineBytes apart from sourceOffset
    // bytes into a buffer that ends where the last row does, into a destination
    // destinationOffset bytes into a guarded buffer, and compares every texel and the guards.
    void Compare(const Format& f, const std::vector<uint8_t>& image, uint32_t lineBytes, uint32_t width,
                 uint32_t height, uint8_t palette, size_t destinationOffset) {
        SCOPED_TRACE(std::string(f.name) + " " + std::to_string(width) + " x " + std::to_string(height) + ", line " +
                     std::to_string(lineBytes) + ", palette " + std::to_string(palette) + ", destination offset " +
                     std::to_string(destinationOffset));
        constexpr size_t kGuard = 16;
        const size_t outputBytes = static_cast<size_t>(width) * height * 4;
        // Everything starts as 0xEE, so a byte changed on either side of the output shows up. With
        // an offset of zero there is no guard in front, only the one behind.
        std::vector<uint8_t> out(destinationOffset + outputBytes + kGuard, 0xEE);
        Yarro::ConvertTexelsToRgba32(f.format, f.size, image.data(), lineBytes, width, height, state, palette,
                                     out.data() + destinationOffset);
        // The reference gets the banks directly and not through the state the converter reads.
        const uint8_t* const banks[2] = { bank0.data(), bank1.data() };
        for (uint32_t y = 0; y < height; y++) {
            for (uint32_t x = 0; x < width; x++) {
                // Destination rows follow each other without gaps, width x 4 bytes apart, whatever
                // the stride of the source.
                const uint8_t* texel = out.data() + destinationOffset + (static_cast<size_t>(y) * width + x) * 4;
                const Rgba expected =
                    ReferenceTexel(f, image.data() + static_cast<size_t>(y) * lineBytes, x, banks, palette);
                // A failed assertion leaves Compare but not the loops that call it, so the other
                // shapes are still tried. The parentheses keep the commas inside the braces from
                // splitting the macro's arguments.
                ASSERT_EQ((Rgba { texel[0], texel[1], texel[2], texel[3] }), expected) << "texel " << x << ", " << y;
            }
        }
        for (size_t i = 0; i < destinationOffset; i++) {
            ASSERT_EQ(out[i], 0xEE) << "byte " << i << " before the destination was written";
        }
        for (size_t i = destinationOffset + outputBytes; i < out.size(); i++) {
            ASSERT_EQ(out[i], 0xEE) << "byte " << i - destinationOffset - outputBytes << " past the end was written";
        }
    }

    // Has to be declared before the banks, since their initialisers draw from it and members are
    // initialised in order of declaration. The fixed seed gives every run the same images.
    std::mt19937 random { 44 };
    std::vector<uint8_t> bank0 = RandomBytes(random, 256);
    std::vector<uint8_t> bank1 = RandomBytes(random, 256);
    Yarro::TextureLoadState state;
};

TEST_F(ReferenceComparison, RandomImagesOfEveryFormatShapeAndPaletteMatch) {
    const uint32_t widths[] = { 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 100, 127, 129 };
    const uint32_t heights[] = { 1, 2, 3, 5 };
    // Rows back to back, padded by one byte (odd strides) and by 8.
    const uint32_t paddings[] = { 0, 1, 8 };
    for (const Format& f : kFormats) {
        // Only 4-bit colour index uses the palette number, so one pass is enough for the other
        // formats.
        const uint32_t palettes = f.format == Yarro::G_IM_FMT_CI && f.size == Yarro::G_IM_SIZ_4b ? 16 : 1;
        for (const uint32_t width : widths) {
            for (const uint32_t height : heights) {
                for (const uint32_t padding : paddings) {
                    const uint32_t lineBytes = RowBytes(f, width) + padding;
                    // The last row has no padding, so the image ends with its last texel. For two
                    // rows of three 4-bit texels padded by 1, that is 3 + 2 = 5 bytes.
                    const size_t imageBytes = static_cast<size_t>(height - 1) * lineBytes + RowBytes(f, width);
                    const std::vector<uint8_t> image = RandomBytes(random, imageBytes);
                    for (uint32_t palette = 0; palette < palettes; palette++) {
                        // The paddings 0, 1 and 8 give destination offsets 0, 1 and 0, so the odd
                        // stride is also the case with an unaligned destination.
                        Compare(f, image, lineBytes, width, height, static_cast<uint8_t>(palette), padding % 4);
                    }
                }
            }
        }
    }
}

TEST_F(ReferenceComparison, RowsOfEveryTexelValueMatch) {
    for (const Format& f : kFormats) {
        // Every value of one texel: all 65536 for 16-bit texels, the 256 byte values
        // otherwise (two 4-bit texels a byte); 32-bit texels are copied as they are.
        const uint32_t valueBytes = f.bits == 16 ? 2 : 1;
        const uint32_t values = f.bits == 16 ? 65536 : 256;
        std::vector<uint8_t> image;
        for (uint32_t v = 0; v < values; v++) {
            // High byte first, the order in which EntryAt puts a 16-bit texel together.
            if (valueBytes == 2) {
                image.push_back(static_cast<uint8_t>(v >> 8));
            }
            image.push_back(static_cast<uint8_t>(v));
        }
        // Gives 65536 texels for the 16-bit formats, 512 for the 4-bit ones, 256 for the 8-bit
        // ones and 64 for the 32-bit one.
        const uint32_t width = static_cast<uint32_t>(image.size()) * 8 / f.bits;
        const uint32_t palettes = f.format == Yarro::G_IM_FMT_CI && f.size == Yarro::G_IM_SIZ_4b ? 16 : 1;
        for (uint32_t palette = 0; palette < palettes; palette++) {
            // With a single row the stride is never stepped over, so zero will do.
            Compare(f, image, 0, width, 1, static_cast<uint8_t>(palette), 0);
        }
    }
}

} // namespace

}  // namespace texel_conversion_reference_test
} // namespace qztest

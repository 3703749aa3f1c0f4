// Texel conversion to RGBA 8-8-8-8 and RGBA resampling.
//
// The row converters are written for the compiler to vectorise: formats computed from
// the texel work in 16-bit lanes and store each texel as two byte pairs (red-green,
// blue-alpha). Colour-index texels go through a table of the palette's texels, made once
// per image, and 4-bit texels through tables of the two texels of each byte value.
#include "yarro/texture_conversion.h"

#include "yarro/texture_state.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace Yarro {

namespace {

// Texels are built as whole words and stored at once, so the shifts below depend on the byte order
// of the machine.
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

// The 16-bit value whose bytes lie in memory as first, second.
constexpr uint16_t BytePair(uint32_t first, uint32_t second) {
    // BytePair(1, 2) is 0x0201 on a little-endian machine and 0x0102 on a big-endian one; both lie
    // in memory as 1, 2. Each argument must fit 8 bits, or first spills into its neighbour.
    return static_cast<uint16_t>(kLittleEndian ? first | second << 8 : first << 8 | second);
}

// The 32-bit value whose bytes lie in memory as r, g, b, a.
constexpr uint32_t Word(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return kLittleEndian ? r | g << 8 | b << 16 | a << 24 : r << 24 | g << 16 | b << 8 | a;
}

// The 64-bit value whose first four bytes in memory are first's, then second's.
constexpr uint64_t WordPair(uint32_t first, uint32_t second) {
    // The operand is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    return kLittleEndian ? first | static_cast<uint64_t>(second) << 32 : static_cast<uint64_t>(first) << 32 | second;
}

// Undoes WordPair for its first argument; ConvertNibbleRow needs it for the last texel of an odd
// row.
constexpr uint32_t FirstOfPair(uint64_t pair) {
    return static_cast<uint32_t>(kLittleEndian ? pair : pair >> 32);
}

// value x 255 / 31 dropping the remainder, for a 5-bit value, in 16 bits.
constexpr uint16_t Scale5(uint32_t value) {
    // 1053 / 128 is slightly more than 255 / 31, close enough to give the same whole number for 0
    // to 31: 16 gives 16848 >> 7 = 131 and 31 gives 32643 >> 7 = 255. The largest product fits 16
    // bits, which keeps the work in narrow lanes.
    return static_cast<uint16_t>(value * 1053 >> 7);
}

// Texels are stored high byte first. The bytes F8 01 load as 0x01F8 on a little-endian machine and
// are swapped to 0xF801. The memcpy allows any address, odd ones included.
uint16_t BigEndian16(const uint8_t* bytes) {
    uint16_t value;
    std::memcpy(&value, bytes, sizeof value);
    if constexpr (kLittleEndian) {
        value = static_cast<uint16_t>(value >> 8 | value << 8);
    }
    return value;
}

void Store(uint8_t* out, uint16_t redGreen, uint16_t blueAlpha) {
    std::memcpy(out, &redGreen, sizeof redGreen);
    std::memcpy(out + 2, &blueAlpha, sizeof blueAlpha);
}

// The argument's type decides how much is written: 4 bytes for a uint32_t texel, 8 for a uint64_t
// pair.
template <typename T>
void Store(uint8_t* out, T value) {
    std::memcpy(out, &value, sizeof value);
}

// From the top bit down, the texel holds 5 bits each of red, green and blue, then 1 of alpha.
// 0xF801 has red 31 and alpha 1, and is stored as 255, 0, 0, 255.
void StoreRgba16(uint8_t* out, uint16_t texel) {
    Store(out, BytePair(Scale5(texel >> 11), Scale5((texel >> 6) & 31)),
          BytePair(Scale5((texel >> 1) & 31), (texel & 1) * 255));
}

// The same conversion as StoreRgba16, but as a word for the palette tables. The two must agree, or
// a palette colour would differ from the same colour stored directly. The red shift has no mask,
// so texel must fit 16 bits.
constexpr uint32_t Rgba16Word(uint32_t texel) {
    return Word(Scale5(texel >> 11), Scale5((texel >> 6) & 31), Scale5((texel >> 1) & 31), (texel & 1) * 255);
}

// Three bits of intensity, then one of alpha. The factor 36 takes full intensity to 7 * 36 = 252,
// not 255; the value 11 (binary 1011) gives intensity 180 and alpha 255.
constexpr uint32_t IA4Word(uint32_t v) {
    const uint32_t intensity = ((v >> 1) & 7) * 36;
    return Word(intensity, intensity, intensity, (v & 1) * 255);
}

// Multiplying by 17 repeats the nibble, so 10 becomes 0xAA and 15 becomes 255. Alpha takes the
// intensity as well.
constexpr uint32_t I4Word(uint32_t v) {
    return Word(v * 17, v * 17, v * 17, v * 17);
}

// The texel of each byte value.
using ByteWords = std::array<uint32_t, 256>;
// The two 4-bit texels of each byte value, the high nibble's first.
using NibblePairs = std::array<uint64_t, 256>;

// One table read then yields two finished texels: byte 0x2F gives the word of 2 followed by the
// word of 15.
constexpr NibblePairs PairTable(const std::array<uint32_t, 16>& nibbleWords) {
    NibblePairs table {};
    for (uint32_t b = 0; b < 256; b++) {
        table[b] = WordPair(nibbleWords[b >> 4], nibbleWords[b & 15]);
    }
    return table;
}

// Taking the converter as a function lets the fixed formats build their tables in a constant
// expression; palettes, known only at run time, use the overload above.
constexpr NibblePairs PairTable(uint32_t (*word)(uint32_t)) {
    std::array<uint32_t, 16> nibbleWords {};
    for (uint32_t v = 0; v < 16; v++) {
        nibbleWords[v] = word(v);
    }
    return PairTable(nibbleWords);
}

// Both tables are computed at compile time and take 2048 bytes each.
constexpr NibblePairs kIA4Pairs = PairTable(IA4Word);
constexpr NibblePairs kI4Pairs = PairTable(I4Word);

void ConvertRgba16Row(const uint8_t* source, uint32_t width, uint8_t* out) {
    // The size_t index keeps 4 * i from wrapping at 32 bits.
    for (size_t i = 0; i < width; i++) {
        StoreRgba16(out + 4 * i, BigEndian16(source + 2 * i));
    }
}

// The high nibble is intensity and the low one alpha: 0xF8 becomes 255, 255, 255, 136.
void ConvertIA8Row(const uint8_t* source, uint32_t width, uint8_t* out) {
    for (size_t i = 0; i < width; i++) {
        const uint32_t intensity = (source[i] >> 4) * 17;
        Store(out + 4 * i, BytePair(intensity, intensity), BytePair(intensity, (source[i] & 15) * 17));
    }
}

// Intensity is the first byte and alpha the second. They are read as single bytes, so no swap is
// needed.
void ConvertIA16Row(const uint8_t* source, uint32_t width, uint8_t* out) {
    for (size_t i = 0; i < width; i++) {
        const uint32_t intensity = source[2 * i];
        Store(out + 4 * i, BytePair(intensity, intensity), BytePair(intensity, source[2 * i + 1]));
    }
}

// The intensity also becomes the alpha: 0x80 is stored as four bytes of 128.
void ConvertI8Row(const uint8_t* source, uint32_t width, uint8_t* out) {
    for (size_t i = 0; i < width; i++) {
        const uint16_t twice = BytePair(source[i], source[i]);
        Store(out + 4 * i, twice, twice);
    }
}

void ConvertByteRow(const ByteWords& words, const uint8_t* source, uint32_t width, uint8_t* out) {
    size_t i = 0;
    // Four texels a store: separate table reads beat the compiler's emulated gathers.
    for (; i + 4 <= width; i += 4) {
        const uint32_t four[4] = { words[source[i]], words[source[i + 1]], words[source[i + 2]], words[source[i + 3]] };
        std::memcpy(out + 4 * i, four, sizeof four);
    }
    // Takes the up to three texels left over: for a width of 10, the loop above handles 0 to 7 and
    // this one 8 and 9.
    for (; i < width; i++) {
        Store(out + 4 * i, words[source[i]]);
    }
}

// Reads width / 2 bytes, rounded up. A width of 5 stores two pairs in 16 bytes, then the high
// nibble of the third byte as the fifth texel.
void ConvertNibbleRow(const NibblePairs& pairs, const uint8_t* source, uint32_t width, uint8_t* out) {
    const size_t wholeBytes = width / 2;
    for (size_t i = 0; i < wholeBytes; i++) {
        Store(out + 8 * i, pairs[source[i]]);
    }
    // Storing the whole pair here would write 4 bytes past the end of the row.
    if ((width & 1) != 0) {
        Store(out + 8 * wholeBytes, FirstOfPair(pairs[source[wholeBytes]]));
    }
}

// The 16-entry palette a 4-bit colour-index tile reads, as texel pairs.
NibblePairs PreparePalette16(const TexelPalette& palette) {
    // Bit 3 of the palette number picks the bank and the low three bits one of its eight 32-byte
    // palettes: number 10 reads bank 1 from byte 64. Higher bits are ignored. The chosen bank must
    // not be null.
    const uint8_t* entries = palette.Banks[palette.Palette >> 3 & 1] + (palette.Palette & 7) * 32;
    std::array<uint32_t, 16> words;
    for (uint32_t v = 0; v < 16; v++) {
        words[v] = Rgba16Word(BigEndian16(entries + 2 * v));
    }
    return PairTable(words);
}

// The 256 entries an 8-bit colour index reads: bank 0 below index 128, bank 1 from it.
ByteWords PreparePalette256(const TexelPalette& palette) {
    ByteWords words;
    for (uint32_t index = 0; index < 256; index++) {
        // Index 130 reads bank 1 at byte 4. Both banks must be present with 256 bytes each, even
        // if the image uses few indices.
        words[index] = Rgba16Word(BigEndian16(palette.Banks[index >> 7] + 2 * (index & 127)));
    }
    return words;
}

// Source rows start stride bytes apart and may carry padding, while destination rows are packed at
// 4 bytes a texel.
template <typename ConvertRow>
void ForEachRow(const uint8_t* source, size_t stride, uint32_t width, uint32_t rows, uint8_t* destination,
                ConvertRow convertRow) {
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (uint32_t y = 0; y < rows; y++) {
        convertRow(source + y * stride, width, destination + y * rowBytes);
    }
}

} // namespace

bool TexelLayoutOf(uint8_t format, uint8_t size, TexelLayout* layout) {
    // Format and size are packed into one switch value, which stays unambiguous while size is
    // below 16: format 2 with size 1 is 0x21.
    switch (format << 4 | size) {
        case G_IM_FMT_RGBA << 4 | G_IM_SIZ_16b:
            *layout = TexelLayout::Rgba16;
            return true;
        case G_IM_FMT_RGBA << 4 | G_IM_SIZ_32b:
            *layout = TexelLayout::Rgba32;
            return true;
        case G_IM_FMT_IA << 4 | G_IM_SIZ_4b:
            *layout = TexelLayout::IA4;
            return true;
        case G_IM_FMT_IA << 4 | G_IM_SIZ_8b:
            *layout = TexelLayout::IA8;
            return true;
        case G_IM_FMT_IA << 4 | G_IM_SIZ_16b:
            *layout = TexelLayout::IA16;
            return true;
        case G_IM_FMT_I << 4 | G_IM_SIZ_4b:
            *layout = TexelLayout::I4;
            return true;
        case G_IM_FMT_I << 4 | G_IM_SIZ_8b:
            *layout = TexelLayout::I8;
            return true;
        case G_IM_FMT_CI << 4 | G_IM_SIZ_4b:
            *layout = TexelLayout::Ci4;
            return true;
        case G_IM_FMT_CI << 4 | G_IM_SIZ_8b:
            *layout = TexelLayout::Ci8;
            return true;
        default:
            // The layout is left unwritten, so the caller must not read it after false.
            return false;
    }
}

// Takes the texel as a number, already in the machine's byte order, unlike ConvertRgba16Row, which
// reads big-endian bytes.
void ConvertRgba16Texel(uint16_t texel, uint8_t* out) {
    StoreRgba16(out, texel);
}

// Checks no pointers: source must hold every row and destination width * rows * 4 bytes. The
// palette is read for the colour-index layouts alone, so its banks may be null for the others.
void ConvertTexelRows(TexelLayout layout, const uint8_t* source, size_t stride, uint32_t width, uint32_t rows,
                      const TexelPalette& palette, uint8_t* destination) {
    // The generic lambda gives each converter its own copy of the row loop, so the converter can
    // be inlined there.
    const auto eachRow = [&](auto convertRow) { ForEachRow(source, stride, width, rows, destination, convertRow); };
    switch (layout) {
        case TexelLayout::Rgba16:
            eachRow(ConvertRgba16Row);
            break;
        case TexelLayout::Rgba32:
            eachRow([](const uint8_t* row, uint32_t texels, uint8_t* out) {
                // The bytes are already in output order; copying row by row drops any padding
                // between source rows.
                std::memcpy(out, row, static_cast<size_t>(texels) * 4);
            });
            break;
        case TexelLayout::IA4:
            eachRow([](const uint8_t* row, uint32_t texels, uint8_t* out) {
                ConvertNibbleRow(kIA4Pairs, row, texels, out);
            });
            break;
        case TexelLayout::IA8:
            eachRow(ConvertIA8Row);
            break;
        case TexelLayout::IA16:
            eachRow(ConvertIA16Row);
            break;
        case TexelLayout::I4:
            eachRow([](const uint8_t* row, uint32_t texels, uint8_t* out) {
                ConvertNibbleRow(kI4Pairs, row, texels, out);
            });
            break;
        case TexelLayout::I8:
            eachRow(ConvertI8Row);
            break;
        case TexelLayout::Ci4: {
            // The palette is converted once, ahead of the rows, so each pair of texels costs one
            // table read.
            const NibblePairs pairs = PreparePalette16(palette);
            eachRow([&pairs](const uint8_t* row, uint32_t texels, uint8_t* out) {
                ConvertNibbleRow(pairs, row, texels, out);
            });
            break;
        }
        case TexelLayout::Ci8: {
            const ByteWords words = PreparePalette256(palette);
            eachRow([&words](const uint8_t* row, uint32_t texels, uint8_t* out) {
                ConvertByteRow(words, row, texels, out);
            });
            break;
        }
    }
}

// Returns without touching destination when the source is null, the format has no layout or a
// needed palette bank is absent, so the caller cannot tell this from success.
void ConvertTexelsToRgba32(uint8_t format, uint8_t size, const uint8_t* source, uint32_t lineBytes, uint32_t width,
                           uint32_t height, const TextureLoadState& state, uint8_t palette, uint8_t* destination) {
    TexelLayout layout;
    if (source == nullptr || !TexelLayoutOf(format, size, &layout)) {
        return;
    }
    const TexelPalette banks { { state.PaletteBank[0], state.PaletteBank[1] }, palette };
    // A 4-bit image needs just the bank its palette number selects, so palette 9 works with a null
    // bank 0. An 8-bit image needs both, because its table covers all 256 indices.
    if ((layout == TexelLayout::Ci4 && banks.Banks[palette >> 3 & 1] == nullptr) ||
        (layout == TexelLayout::Ci8 && (banks.Banks[0] == nullptr || banks.Banks[1] == nullptr))) {
        return;
    }
    ConvertTexelRows(layout, source, lineBytes, width, height, banks, destination);
}
// Repeats the nearest texels when neither side shrinks, and averages blocks of texels otherwise.
// Both images are tightly packed RGBA with no row padding.
void ResampleTexture(const uint8_t* source, uint32_t sourceWidth, uint32_t sourceHeight, uint8_t* destination,
                     uint32_t width, uint32_t height) {
    // An empty size would lead to a division by zero or a read from an image without texels.
    if (sourceWidth == 0 || sourceHeight == 0 || width == 0 || height == 0) {
        return;
    }
    // The 64-bit copies keep products such as sh * y from overflowing 32 bits.
    const uint64_t sw = sourceWidth;
    const uint64_t sh = sourceHeight;
    // Equal sizes come here too and amount to a plain copy. If one side grows while the other
    // shrinks, the averaging below runs.
    if (width >= sourceWidth && height >= sourceHeight) {
        for (uint64_t y = 0; y < height; y++) {
            // Going from 2 rows to 5, the destination rows take source rows 0, 0, 0, 1, 1. The
            // result stays below sh because y is below height.
            const uint64_t sy = sh * y / height;
            for (uint64_t x = 0; x < width; x++) {
                const uint64_t sx = sw * x / width;
                std::memcpy(destination + (y * width + x) * 4, source + (sy * sw + sx) * 4, 4);
            }
        }
        return;
    }
    for (uint64_t y = 0; y < height; y++) {
        const uint64_t y0 = sh * y / height;
        // Blocks meet without gap or overlap when shrinking: 5 rows to 2 gives rows 0-1 and 2-4.
        // The minimum of one row matters when this side grows, where both bounds can round to the
        // same row and count would be 0.
        const uint64_t y1 = std::max(y0 + 1, sh * (y + 1) / height);
        for (uint64_t x = 0; x < width; x++) {
            const uint64_t x0 = sw * x / width;
            const uint64_t x1 = std::max(x0 + 1, sw * (x + 1) / width);
            uint64_t sums[4] = {};
            for (uint64_t sy = y0; sy < y1; sy++) {
                for (uint64_t sx = x0; sx < x1; sx++) {
                    const uint8_t* texel = source + (sy * sw + sx) * 4;
                    for (int c = 0; c < 4; c++) {
                        sums[c] += texel[c];
                    }
                }
            }
            const uint64_t count = (y1 - y0) * (x1 - x0);
            for (int c = 0; c < 4; c++) {
                // The division drops the remainder, so 10 and 11 average to 10. Each channel is
                // averaged alone: the colour of a transparent texel counts as much as that of an
                // opaque one.
                destination[(y * width + x) * 4 + c] = static_cast<uint8_t>(sums[c] / count);
            }
        }
    }
}

} // namespace Yarro

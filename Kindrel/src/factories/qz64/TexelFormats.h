#pragma once
// The eight console texel formats of sprite frames and model textures: their table,
// the texel and palette layouts, single-texel access and the archive entries of
// textures and palettes (TLUTs). Stateless functions over byte lists.
//
// Texel data runs row by row from the top without row padding: 4-bit texels two to a
// byte (the even texel in the high nibble), 8-bit texels one byte, 16-bit texels
// big-endian u16, 32-bit texels big-endian u32. A palette (CI4, CI8) is big-endian
// RGBA5551 entries: red bits 15-11, green 10-6, blue 5-1, alpha bit 0.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace QZ64 {

enum class TexelKind { CI4, CI8, I4, I8, IA4, IA8, RGBA16, RGBA32 };

struct TexelFormat {
    TexelKind kind;
    const char* name;
    uint32_t bitsPerTexel;
    // The number a texture archive entry stores as its format.
    uint32_t formatCode;
};

struct RgbaPixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const RgbaPixel&) const = default;
};

// The eight formats: CI4, CI8, I4, I8, IA4, IA8, RGBA16, RGBA32 in that order.
extern const TexelFormat TexelFormats[8];

const TexelFormat& GetTexelFormat(TexelKind kind);
// Exact, case-sensitive name match; null for any other name.
const TexelFormat* FindTexelFormat(std::string_view name);
// The game's texture flag bits, first set bit in the order 0x01 CI4, 0x02 CI8,
// 0x04 RGBA16, 0x08 RGBA32, 0x10 IA8; null when none of them is set.
const TexelFormat* TexelFormatFromGameFlags(uint32_t flags);

bool IsPaletteFormat(const TexelFormat& format);
// 16 for 4-bit formats, else 256.
uint32_t PaletteEntryCount(const TexelFormat& format);
// width x height x bits / 8; 0 for negative or zero sizes.
size_t TexelByteSize(const TexelFormat& format, int64_t width, int64_t height);

// The value of texel number n; 0 when it lies past the end of the bytes.
uint32_t ReadTexel(const TexelFormat& format, const std::vector<uint8_t>& texels, size_t n);
// Stores a value at texel number n (a 4-bit write keeps the other nibble); a texel
// past the end is ignored.
void WriteTexel(const TexelFormat& format, std::vector<uint8_t>& texels, size_t n, uint32_t value);

// The colour of a texel value. CI texels look up the palette; an index past the
// palette bytes reads as entry 0x0000.
RgbaPixel DecodeTexel(const TexelFormat& format, uint32_t value, const std::vector<uint8_t>& palette);
bool IsTexelVisible(const TexelFormat& format, uint32_t value, const std::vector<uint8_t>& palette);

// A texture archive entry: the "OTEX" resource header, then u32 format code, width,
// height, byte count and the texel bytes, little-endian.
std::vector<char> WriteTextureEntry(const TexelFormat& format, uint32_t width, uint32_t height,
                                    const std::vector<uint8_t>& texels);
// The palette as an RGBA16 texture of one texel per entry and one row.
std::vector<char> WriteTlutEntry(const std::vector<uint8_t>& palette);

// Colour depth arithmetic shared by every conversion of the extractor's pictures.
constexpr uint32_t Narrow8To5(uint32_t c) {
    return (c * 31 + 127) / 255;
}
constexpr uint32_t Widen5To8(uint32_t c5) {
    return (c5 * 255 + 15) / 31;
}
constexpr uint32_t Intensity(uint32_t r, uint32_t g, uint32_t b) {
    return (r * 299 + g * 587 + b * 114 + 500) / 1000;
}
constexpr uint32_t AlphaBit(uint32_t a) {
    return a >= 128 ? 1 : 0;
}
// RGBA5551 of an 8-bit colour.
constexpr uint16_t PackRgba5551(const RgbaPixel& p) {
    return static_cast<uint16_t>(Narrow8To5(p.r) << 11 | Narrow8To5(p.g) << 6 | Narrow8To5(p.b) << 1 | AlphaBit(p.a));
}
RgbaPixel UnpackRgba5551(uint16_t value);

} // namespace QZ64

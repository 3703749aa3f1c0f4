/*
 * Translates between packed texel bytes, plain texel values and 8-bit RGBA colours, steered by one
 * constant table of formats. ReadTexel turns bytes into a number, and DecodeTexel or
 * IsTexelVisible then interprets that number by the format's kind; the palette bytes matter to the
 * CI kinds alone. WriteTexel is the way back into the bytes. The functions keep no state between
 * calls, and the callers own the byte lists.
 */
#include "factories/qz64/TexelFormats.h"

#include "archive/TextureEntry.h"

#include <array>
#include <utility>

namespace QZ64 {

// Rows must stay in the order of the TexelKind enumerators, because GetTexelFormat uses the
// enumerator as row index: RGBA16 has the value 6 and selects the seventh row.
const TexelFormat TexelFormats[8] = {
    { TexelKind::CI4, "CI4", 4, 3 },        { TexelKind::CI8, "CI8", 8, 4 },        { TexelKind::I4, "I4", 4, 5 },
    { TexelKind::I8, "I8", 8, 6 },          { TexelKind::IA4, "IA4", 4, 7 },        { TexelKind::IA8, "IA8", 8, 8 },
    { TexelKind::RGBA16, "RGBA16", 16, 2 }, { TexelKind::RGBA32, "RGBA32", 32, 1 },
};

const TexelFormat& GetTexelFormat(TexelKind kind) {
    return TexelFormats[static_cast<size_t>(kind)];
}

// The result points into the constant table, so it stays valid for the whole run and must not be
// freed.
const TexelFormat* FindTexelFormat(std::string_view name) {
    for (const TexelFormat& format : TexelFormats) {
        if (name == format.name) {
            return &format;
        }
    }
    return nullptr;
}

const TexelFormat* TexelFormatFromGameFlags(uint32_t flags) {
    static constexpr std::array<std::pair<uint32_t, TexelKind>, 5> kFlags = { {
        { 0x01, TexelKind::CI4 },
        { 0x02, TexelKind::CI8 },
        { 0x04, TexelKind::RGBA16 },
        { 0x08, TexelKind::RGBA32 },
        { 0x10, TexelKind::IA8 },
    } };
    // The array order decides when several bits are set: 0x0C gives RGBA16, since 0x04 is tested
    // before 0x08.
    for (const auto& [bit, kind] : kFlags) {
        if ((flags & bit) != 0) {
            return &GetTexelFormat(kind);
        }
    }
    return nullptr;
}

bool IsPaletteFormat(const TexelFormat& format) {
    return format.kind == TexelKind::CI4 || format.kind == TexelKind::CI8;
}

uint32_t PaletteEntryCount(const TexelFormat& format) {
    return format.bitsPerTexel == 4 ? 16 : 256;
}

size_t TexelByteSize(const TexelFormat& format, int64_t width, int64_t height) {
    if (width <= 0 || height <= 0) {
        return 0;
    }
    // Multiplying before dividing keeps 4-bit formats exact, as 4 / 8 alone would be 0: 32 x 32
    // CI4 texels are 1024 * 4 / 8 = 512 bytes.
    return static_cast<size_t>(static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * format.bitsPerTexel / 8);
}

uint32_t ReadTexel(const TexelFormat& format, const std::vector<uint8_t>& texels, size_t n) {
    // This is 0 for 4-bit formats, so their branch has to return before the division by bytes
    // below.
    const size_t bytes = format.bitsPerTexel / 8;
    if (format.bitsPerTexel == 4) {
        if (n / 2 >= texels.size()) {
            return 0;
        }
        return n % 2 == 0 ? texels[n / 2] >> 4 : texels[n / 2] & 0xF;
    }
    // Comparing with the number of whole texels avoids an overflow in n * bytes and shuts out a
    // cut-off last texel: 5 bytes hold two 16-bit texels.
    if (n >= texels.size() / bytes) {
        return 0;
    }
    uint32_t value = 0;
    for (size_t i = 0; i < bytes; i++) {
        value = value << 8 | texels[n * bytes + i];
    }
    return value;
}

void WriteTexel(const TexelFormat& format, std::vector<uint8_t>& texels, size_t n, uint32_t value) {
    const size_t bytes = format.bitsPerTexel / 8;
    if (format.bitsPerTexel == 4) {
        if (n / 2 >= texels.size()) {
            return;
        }
        uint8_t& byte = texels[n / 2];
        // Only the low four bits of value are stored. Writing 0xA at n = 5 over the byte 0x37
        // changes the low nibble of byte 2 and gives 0x3A.
        byte = n % 2 == 0 ? static_cast<uint8_t>((byte & 0x0F) | (value & 0xF) << 4)
                          : static_cast<uint8_t>((byte & 0xF0) | (value & 0xF));
        return;
    }
    if (n >= texels.size() / bytes) {
        return;
    }
    for (size_t i = 0; i < bytes; i++) {
        texels[n * bytes + i] = static_cast<uint8_t>(value >> (8 * (bytes - 1 - i)));
    }
}

// Widening rounds to the nearest 8-bit level, and PackRgba5551 gets the same five bits back:
// 0x8001 has red 16, which becomes 132 with alpha 255, and 132 narrows to 16 again.
RgbaPixel UnpackRgba5551(uint16_t value) {
    return { static_cast<uint8_t>(Widen5To8(value >> 11 & 0x1F)), static_cast<uint8_t>(Widen5To8(value >> 6 & 0x1F)),
             static_cast<uint8_t>(Widen5To8(value >> 1 & 0x1F)), static_cast<uint8_t>((value & 1) != 0 ? 255 : 0) };
}

namespace {

uint16_t PaletteEntry(const std::vector<uint8_t>& palette, uint32_t index) {
    const size_t at = static_cast<size_t>(index) * 2;
    // Both bytes of the entry must exist. The 0 returned otherwise has a clear alpha bit, so a
    // missing entry decodes as transparent black.
    if (at + 1 >= palette.size()) {
        return 0;
    }
    return static_cast<uint16_t>(palette[at] << 8 | palette[at + 1]);
}

RgbaPixel Grey(uint32_t level, uint32_t alpha) {
    const auto g = static_cast<uint8_t>(level);
    return { g, g, g, static_cast<uint8_t>(alpha) };
}

} // namespace

RgbaPixel DecodeTexel(const TexelFormat& format, uint32_t value, const std::vector<uint8_t>& palette) {
    switch (format.kind) {
        case TexelKind::RGBA32:
            return { static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                     static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value) };
        case TexelKind::RGBA16:
            return UnpackRgba5551(static_cast<uint16_t>(value));
        case TexelKind::CI4:
        case TexelKind::CI8:
            return UnpackRgba5551(PaletteEntry(palette, value));
        case TexelKind::I4:
            // Equals value * 17, so 10 becomes 170 and 15 becomes 255. The value is not masked
            // here and must lie in 0 to 15, as ReadTexel delivers it.
            return Grey((value * 255 + 7) / 15, 255);
        case TexelKind::I8:
            return Grey(value & 0xFF, 255);
        case TexelKind::IA4:
            // Three bits of grey stand above one alpha bit: 0xB has grey 5, which widens to 182,
            // and alpha 255.
            return Grey(((value & 0xF) / 2 * 255 + 3) / 7, (value & 1) != 0 ? 255 : 0);
        case TexelKind::IA8:
            // The high nibble is grey and the low one alpha: 0xC8 gives grey 204 and alpha 136.
            return Grey(((value & 0xFF) / 16 * 255 + 7) / 15, ((value % 16) * 255 + 7) / 15);
    }
    return {};
}

bool IsTexelVisible(const TexelFormat& format, uint32_t value, const std::vector<uint8_t>& palette) {
    switch (format.kind) {
        case TexelKind::RGBA32:
            return (value & 0xFF) != 0;
        case TexelKind::RGBA16:
        case TexelKind::IA4:
            return (value & 1) != 0;
        case TexelKind::IA8:
            return (value & 0xF) != 0;
        // These formats have no alpha, so zero counts as invisible here although DecodeTexel
        // returns it as opaque black.
        case TexelKind::I4:
        case TexelKind::I8:
            return value != 0;
        case TexelKind::CI4:
        case TexelKind::CI8:
            return (PaletteEntry(palette, value) & 1) != 0;
    }
    return false;
}

std::vector<char> WriteTextureEntry(const TexelFormat& format, uint32_t width, uint32_t height,
                                    const std::vector<uint8_t>& texels) {
    // The five arguments select the overload that takes a raw format code and a byte pointer, so
    // this does not call itself.
    return QZ64::WriteTextureEntry(format.formatCode, width, height, texels.data(), texels.size());
}

std::vector<char> WriteTlutEntry(const std::vector<uint8_t>& palette) {
    // Each entry takes two bytes, so a 32-byte palette becomes a 16 x 1 texture.
    return WriteTextureEntry(GetTexelFormat(TexelKind::RGBA16), static_cast<uint32_t>(palette.size() / 2), 1, palette);
}

} // namespace QZ64

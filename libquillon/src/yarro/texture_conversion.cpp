// Texel conversion to RGBA 8-8-8-8 and RGBA resampling.
#include "yarro/texture_conversion.h"

#include "yarro/texture_state.h"

#include <algorithm>
#include <cstring>

namespace Yarro {

namespace {

void Put(uint8_t* out, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    out[0] = r;
    out[1] = g;
    out[2] = b;
    out[3] = a;
}

uint8_t Nibble(const uint8_t* source, uint32_t index) {
    const uint8_t byte = source[index / 2];
    return (index & 1) == 0 ? byte >> 4 : byte & 0x0F;
}

uint16_t BigEndian16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

uint8_t Scale5(uint32_t value) {
    return static_cast<uint8_t>(value * 255 / 31);
}

} // namespace

bool TexelLayoutOf(uint8_t format, uint8_t size, TexelLayout* layout) {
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
            return false;
    }
}

void ConvertRgba16Texel(uint16_t texel, uint8_t* out) {
    Put(out, Scale5(texel >> 11), Scale5((texel >> 6) & 31), Scale5((texel >> 1) & 31), (texel & 1) != 0 ? 255 : 0);
}

void ConvertTexelRow(TexelLayout layout, const uint8_t* source, uint32_t width, const TexelPalette& palette,
                     uint8_t* destination) {
    uint8_t* out = destination;
    switch (layout) {
        case TexelLayout::Rgba16:
            for (uint32_t i = 0; i < width; i++, out += 4) {
                ConvertRgba16Texel(BigEndian16(source + 2 * i), out);
            }
            break;
        case TexelLayout::Rgba32:
            std::memcpy(out, source, static_cast<size_t>(width) * 4);
            break;
        case TexelLayout::IA4:
            for (uint32_t i = 0; i < width; i++, out += 4) {
                const uint8_t v = Nibble(source, i);
                const uint8_t intensity = static_cast<uint8_t>(((v >> 1) & 7) * 36);
                Put(out, intensity, intensity, intensity, (v & 1) != 0 ? 255 : 0);
            }
            break;
        case TexelLayout::IA8:
            for (uint32_t i = 0; i < width; i++, out += 4) {
                const uint8_t b = source[i];
                const uint8_t intensity = static_cast<uint8_t>((b >> 4) * 17);
                Put(out, intensity, intensity, intensity, static_cast<uint8_t>((b & 15) * 17));
            }
            break;
        case TexelLayout::IA16:
            for (uint32_t i = 0; i < width; i++, out += 4) {
                const uint8_t intensity = source[2 * i];
                Put(out, intensity, intensity, intensity, source[2 * i + 1]);
            }
            break;
        case TexelLayout::I4:
            for (uint32_t i = 0; i < width; i++, out += 4) {
                const uint8_t intensity = static_cast<uint8_t>(Nibble(source, i) * 17);
                Put(out, intensity, intensity, intensity, intensity);
            }
            break;
        case TexelLayout::I8:
            for (uint32_t i = 0; i < width; i++, out += 4) {
                Put(out, source[i], source[i], source[i], source[i]);
            }
            break;
        case TexelLayout::Ci4: {
            const uint8_t* entries = palette.Banks[palette.Palette >> 3 & 1] + (palette.Palette & 7) * 32;
            for (uint32_t i = 0; i < width; i++, out += 4) {
                ConvertRgba16Texel(BigEndian16(entries + 2 * Nibble(source, i)), out);
            }
            break;
        }
        case TexelLayout::Ci8:
            for (uint32_t i = 0; i < width; i++, out += 4) {
                const uint8_t index = source[i];
                ConvertRgba16Texel(BigEndian16(palette.Banks[index >> 7] + 2 * (index & 127)), out);
            }
            break;
    }
}

void ConvertTexelsToRgba32(uint8_t format, uint8_t size, const uint8_t* source, uint32_t lineBytes, uint32_t width,
                           uint32_t height, const TextureLoadState& state, uint8_t palette, uint8_t* destination) {
    TexelLayout layout;
    if (source == nullptr || !TexelLayoutOf(format, size, &layout)) {
        return;
    }
    const TexelPalette banks { { state.PaletteBank[0], state.PaletteBank[1] }, palette };
    if ((layout == TexelLayout::Ci4 && banks.Banks[palette >> 3 & 1] == nullptr) ||
        (layout == TexelLayout::Ci8 && (banks.Banks[0] == nullptr || banks.Banks[1] == nullptr))) {
        return;
    }
    for (uint32_t y = 0; y < height; y++) {
        ConvertTexelRow(layout, source + static_cast<size_t>(y) * lineBytes, width, banks,
                        destination + static_cast<size_t>(y) * width * 4);
    }
}

void ResampleTexture(const uint8_t* source, uint32_t sourceWidth, uint32_t sourceHeight, uint8_t* destination,
                     uint32_t width, uint32_t height) {
    if (sourceWidth == 0 || sourceHeight == 0 || width == 0 || height == 0) {
        return;
    }
    const uint64_t sw = sourceWidth;
    const uint64_t sh = sourceHeight;
    if (width >= sourceWidth && height >= sourceHeight) {
        for (uint64_t y = 0; y < height; y++) {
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
                destination[(y * width + x) * 4 + c] = static_cast<uint8_t>(sums[c] / count);
            }
        }
    }
}

} // namespace Yarro

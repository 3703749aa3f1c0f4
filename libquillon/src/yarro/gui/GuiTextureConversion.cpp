/*
 * Decodes texture bytes of several texel layouts into 8-bit RGBA for the GUI, and can tint the
 * result in place. ConvertGuiTexture() does all its checks on type, image size and palette first,
 * then decodes texel by texel. The decoding helpers do no bounds checks of their own and rely on
 * that order. On any result but Converted the output vector is left as it was.
 */
#include "yarro/gui/GuiTextureConversion.h"

#include "yarro/resource/type/Texture.h"

#include <algorithm>
#include <cstring>

namespace Yarro {

namespace {

// A nibble selects one of these, at two bytes an entry, so a palette needs at least 32 bytes.
constexpr size_t kPaletteEntries = 16;

struct Rgba {
    uint8_t r, g, b, a;
};

// 5-bit channels scaled to 8 bits with truncation; the low bit is the alpha.
Rgba FromRgba16(uint16_t texel) {
    // 31 gives 255 and 16 gives 4080 / 31, cut to 131. The widening to 32 bits leaves ample room
    // for the product.
    const auto scale = [](uint32_t five) { return static_cast<uint8_t>(five * 255 / 31); };
    return { scale((texel >> 11) & 0x1F), scale((texel >> 6) & 0x1F), scale((texel >> 1) & 0x1F),
             static_cast<uint8_t>((texel & 1) != 0 ? 255 : 0) };
}

uint16_t BigEndian16(const uint8_t* bytes) {
    // Built byte by byte, so neither the host's byte order nor the pointer's alignment matters:
    // 0x12, 0x34 gives 0x1234.
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

Rgba Gray(uint32_t intensity, uint32_t alpha) {
    const auto i = static_cast<uint8_t>(intensity);
    return { i, i, i, static_cast<uint8_t>(alpha) };
}

// The texel of a layout with two texels per byte, from one nibble.
Rgba FromNibble(uint32_t type, uint32_t nibble, const uint8_t* palette) {
    switch (static_cast<TextureType>(type)) {
        case TextureType::Palette4bpp:
            return FromRgba16(BigEndian16(palette + nibble * 2));
        case TextureType::Grayscale4bpp:
            // Times 17 repeats the nibble in both halves of the byte: 0xA becomes 0xAA. Intensity
            // doubles as alpha.
            return Gray(nibble * 17, nibble * 17);
        default: // GrayscaleAlpha4bpp
            // Three bits of intensity, then one of alpha: binary 1011 gives 5 * 255 / 7 = 182 and
            // alpha 255.
            return Gray((nibble >> 1) * 255 / 7, (nibble & 1) != 0 ? 255 : 0);
    }
}

// Bytes per texel in eighths, or 0 for a layout the GUI does not draw.
uint32_t EighthsPerTexel(uint32_t type) {
    switch (static_cast<TextureType>(type)) {
        case TextureType::RGBA32bpp:
            return 32;
        case TextureType::RGBA16bpp:
        case TextureType::GrayscaleAlpha16bpp:
            return 16;
        case TextureType::Grayscale8bpp:
        case TextureType::GrayscaleAlpha8bpp:
            return 8;
        case TextureType::Palette4bpp:
        case TextureType::Grayscale4bpp:
        case TextureType::GrayscaleAlpha4bpp:
            return 4;
        // A type accepted above must also be decoded by ConvertTexel(), whose default branch
        // treats whatever it gets as two texels per byte.
        default:
            return 0;
    }
}

Rgba ConvertTexel(const GuiTextureSource& source, size_t index) {
    const uint8_t* image = source.image;
    switch (static_cast<TextureType>(source.type)) {
        case TextureType::RGBA32bpp:
            return { image[index * 4], image[index * 4 + 1], image[index * 4 + 2], image[index * 4 + 3] };
        case TextureType::RGBA16bpp:
            return FromRgba16(BigEndian16(image + index * 2));
        case TextureType::Grayscale8bpp:
            return Gray(image[index], image[index]);
        case TextureType::GrayscaleAlpha8bpp:
            // Byte 0xC4 gives intensity 204 and alpha 68.
            return Gray((image[index] >> 4) * 17, (image[index] & 0xF) * 17);
        case TextureType::GrayscaleAlpha16bpp:
            return Gray(image[index * 2], image[index * 2 + 1]);
        default: {
            // The even texel sits in the high nibble, the odd one in the low nibble.
            const uint8_t pair = image[index / 2];
            return FromNibble(source.type, index % 2 == 0 ? pair >> 4 : pair & 0xF, source.palette);
        }
    }
}

} // namespace

GuiTextureConversion ConvertGuiTexture(const GuiTextureSource& source, std::vector<uint8_t>* rgba) {
    const size_t texels = static_cast<size_t>(source.width) * source.height;
    const bool raw = (source.flags & TEX_FLAG_LOAD_AS_RAW) != 0;
    // Tested apart from the raw flag, so this type is refused even when its image is marked raw.
    if (static_cast<TextureType>(source.type) == TextureType::Palette8bpp) {
        return GuiTextureConversion::UnsupportedType;
    }
    // Raw images count as four bytes per texel, whatever their type says.
    const uint32_t eighths = raw ? 32 : EighthsPerTexel(source.type);
    if (eighths == 0) {
        return GuiTextureConversion::UnsupportedType;
    }
    // Sizes come from the resource: the bytes they need must be there.
    if (source.image == nullptr && texels != 0) {
        return GuiTextureConversion::ShortImage;
    }
    // Rounds up to whole bytes: three 4-bit texels are 12 bits and need 2 bytes.
    if ((texels * eighths + 7) / 8 > source.imageSize) {
        return GuiTextureConversion::ShortImage;
    }
    if (!raw && static_cast<TextureType>(source.type) == TextureType::Palette4bpp &&
        (source.palette == nullptr || source.paletteSize < kPaletteEntries * 2)) {
        return GuiTextureConversion::ShortPalette;
    }
    rgba->resize(texels * 4);
    if (raw) {
        if (texels != 0) {
            std::memcpy(rgba->data(), source.image, texels * 4);
        }
        return GuiTextureConversion::Converted;
    }
    for (size_t i = 0; i < texels; i++) {
        const Rgba texel = ConvertTexel(source, i);
        uint8_t* out = rgba->data() + i * 4;
        out[0] = texel.r;
        out[1] = texel.g;
        out[2] = texel.b;
        out[3] = texel.a;
    }
    return GuiTextureConversion::Converted;
}

void TintGuiTexture(std::vector<uint8_t>* rgba, const std::array<float, 4>& tint) {
    for (size_t i = 0; i < rgba->size(); i++) {
        // The index modulo 4 picks the channel's factor. The limits apply before the cast, since
        // converting an out-of-range float to a byte is undefined; fractions are cut, so 255 * 0.5
        // gives 127.
        const float tinted = static_cast<float>((*rgba)[i]) * tint[i % 4];
        // Factors above 1 saturate; negative and undefined ones give 0.
        (*rgba)[i] = static_cast<uint8_t>(tinted > 0.0f ? std::min(tinted, 255.0f) : 0.0f);
    }
}

} // namespace Yarro

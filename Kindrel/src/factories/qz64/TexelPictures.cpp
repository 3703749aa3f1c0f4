/*
 * Converts RGBA or indexed pictures into texel values, and texel values back into PNG files. Both
 * directions split on IsPaletteFormat: CI formats go through the helpers that handle a palette and
 * indices, while the others convert pixel by pixel with TexelFromRgba or DecodeTexel. Texels are
 * held as one number per pixel here, not as packed bytes. In frames to be encoded they are signed,
 * so that a negative number can mark a pixel without a texel.
 */
#include "factories/qz64/TexelPictures.h"

#include "factories/qz64/PaletteQuantizer.h"

#include <algorithm>

namespace QZ64 {

namespace {

// Also reads palette entries, which have the same four-byte RGBA layout. There is no bounds check,
// so p must stay below pixels.size() / 4.
RgbaPixel PixelAt(const std::vector<uint8_t>& pixels, size_t p) {
    return { pixels[p * 4], pixels[p * 4 + 1], pixels[p * 4 + 2], pixels[p * 4 + 3] };
}

// The source when it fits the picture and uses no opaque entry past the format's.
bool SourceFits(const RgbaImage& picture, const IndexedImage& source, uint32_t entries) {
    // PaletteTexels reads one index per pixel without a further check, so too few indices must
    // rule the source out.
    if (source.width != picture.width || source.height != picture.height ||
        source.indices.size() < picture.pixels.size() / 4) {
        return false;
    }
    // For CI4 a palette of 20 entries passes only if entries 16 to 19 all have alpha 0. A palette
    // no longer than the format's skips the loop.
    for (size_t e = entries; e < source.palette.size() / 4; e++) {
        if (source.palette[e * 4 + 3] != 0) {
            return false;
        }
    }
    return true;
}

std::vector<uint32_t> PaletteTexels(const TexelFormat& format, const RgbaImage& picture,
                                    const std::optional<IndexedImage>& source, std::vector<uint8_t>& palette) {
    const uint32_t entries = PaletteEntryCount(format);
    const IndexedImage indexed =
        source && SourceFits(picture, *source, entries) ? *source : QuantizePalette(picture, entries);
    // Discards what the caller passed in and zeroes the full size, 32 bytes for CI4 and 512 for
    // CI8, so entries the picture doesn't define are transparent black.
    palette.assign(entries * 2, 0);
    uint32_t fallback = 0;
    bool fallbackFound = false;
    const size_t used = std::min<size_t>(indexed.palette.size() / 4, entries);
    for (size_t e = 0; e < used; e++) {
        const RgbaPixel colour = PixelAt(indexed.palette, e);
        const uint16_t value = PackRgba5551(colour);
        palette[e * 2] = static_cast<uint8_t>(value >> 8);
        palette[e * 2 + 1] = static_cast<uint8_t>(value);
        // The limit of 128 matches AlphaBit, so the entry chosen as fallback is one whose packed
        // alpha bit is 0.
        if (!fallbackFound && colour.a < 128) {
            fallback = static_cast<uint32_t>(e);
            fallbackFound = true;
        }
    }
    const size_t pixelCount = picture.pixels.size() / 4;
    std::vector<uint32_t> texels(pixelCount);
    for (size_t p = 0; p < pixelCount; p++) {
        const uint32_t index = indexed.indices[p];
        // Example for CI4: if entry 3 is the first transparent one, a pixel with index 17 becomes
        // 3. An index below the format's count is kept even when the source palette is shorter,
        // and then meets a zeroed entry.
        texels[p] = index < entries ? index : fallback;
    }
    return texels;
}

std::vector<uint8_t> EncodePaletteFrame(const TexelFormat& format, const std::vector<int64_t>& texels, int32_t width,
                                        int32_t height, const std::vector<uint8_t>& palette) {
    const uint32_t entries = PaletteEntryCount(format);
    IndexedImage image { width, height, {}, {} };
    std::optional<uint8_t> emptyIndex;
    for (uint32_t e = 0; e < entries; e++) {
        // Decoding the index itself as a CI texel yields that palette entry, and entries beyond
        // the palette bytes come out transparent black.
        const RgbaPixel colour = DecodeTexel(format, e, palette);
        image.palette.insert(image.palette.end(), { colour.r, colour.g, colour.b, colour.a });
        if (!emptyIndex && colour.a == 0) {
            emptyIndex = static_cast<uint8_t>(e);
        }
    }
    const bool hasEmpty = std::any_of(texels.begin(), texels.end(), [](int64_t t) { return t < 0; });
    if (!emptyIndex && hasEmpty) {
        // All 256 indices are taken, so no transparent entry can be added. The empty result makes
        // EncodeTexelFramePng fall back to RGBA.
        if (entries == 256) {
            return {};
        }
        // CI4 still has room in a byte index: the added entry gets index 16, which no 4-bit texel
        // uses.
        image.palette.insert(image.palette.end(), { 0, 0, 0, 0 });
        emptyIndex = static_cast<uint8_t>(entries);
    }
    image.indices.reserve(texels.size());
    for (const int64_t texel : texels) {
        // The dereference holds because a negative texel sets hasEmpty, and by now that has either
        // produced an emptyIndex or returned.
        image.indices.push_back(texel < 0 ? *emptyIndex : static_cast<uint8_t>(texel));
    }
    return WriteIndexedPng(image);
}

} // namespace

uint32_t TexelFromRgba(const TexelFormat& format, const RgbaPixel& pixel) {
    const uint32_t intensity = Intensity(pixel.r, pixel.g, pixel.b);
    // I4 and I8 can't store alpha, so it darkens the intensity instead: white with alpha 128 gives
    // 128 in I8 and 8 in I4.
    const uint32_t weighted = (pixel.a * intensity + 127) / 255;
    switch (format.kind) {
        case TexelKind::RGBA32:
            return static_cast<uint32_t>(pixel.r) << 24 | pixel.g << 16 | pixel.b << 8 | pixel.a;
        case TexelKind::RGBA16:
            return PackRgba5551(pixel);
        case TexelKind::IA8:
            // Rounds to the nearest of 16 levels and reverses DecodeTexel: grey 204 with alpha 136
            // gives 12 * 16 + 8 = 0xC8.
            return (intensity * 15 + 127) / 255 * 16 + (pixel.a * 15u + 127) / 255;
        case TexelKind::IA4:
            return (intensity * 7 + 127) / 255 * 2 + AlphaBit(pixel.a);
        case TexelKind::I8:
            return weighted;
        case TexelKind::I4:
            return (weighted * 15 + 127) / 255;
        // A CI value depends on a whole palette, so one pixel can't determine it;
        // ConvertImageToTexels handles these kinds before it gets here.
        case TexelKind::CI4:
        case TexelKind::CI8:
            break;
    }
    return 0;
}

std::vector<uint32_t> ConvertImageToTexels(const TexelFormat& format, const RgbaImage& picture,
                                           const std::optional<IndexedImage>& source, std::vector<uint8_t>& palette) {
    if (IsPaletteFormat(format)) {
        return PaletteTexels(format, picture, source, palette);
    }
    const size_t pixelCount = picture.pixels.size() / 4;
    std::vector<uint32_t> texels(pixelCount);
    for (size_t p = 0; p < pixelCount; p++) {
        texels[p] = TexelFromRgba(format, PixelAt(picture.pixels, p));
    }
    return texels;
}

std::vector<uint8_t> EncodeTexelFramePng(const TexelFormat& format, const std::vector<int64_t>& texels, int32_t width,
                                         int32_t height, const std::vector<uint8_t>& palette) {
    // The sign tests come first because a negative size cast to uint64_t would turn into a huge
    // number.
    if (width <= 0 || height <= 0 || texels.size() != static_cast<uint64_t>(width) * static_cast<uint64_t>(height)) {
        return {};
    }
    if (IsPaletteFormat(format)) {
        std::vector<uint8_t> png = EncodePaletteFrame(format, texels, width, height, palette);
        // An empty CI8 result goes on to the switch and is written as RGBA by its default case,
        // whereas an empty CI4 result is returned as the failure.
        if (!png.empty() || format.kind != TexelKind::CI8) {
            return png;
        }
    }
    switch (format.kind) {
        case TexelKind::I4:
        case TexelKind::I8: {
            std::vector<uint8_t> grey;
            grey.reserve(texels.size());
            for (const int64_t texel : texels) {
                // Red alone is enough, since decoded I4 and I8 colours have equal channels and
                // full alpha.
                grey.push_back(texel < 0 ? 0 : DecodeTexel(format, static_cast<uint32_t>(texel), palette).r);
            }
            return EncodeGreyPng(width, height, grey, false);
        }
        case TexelKind::IA4:
        case TexelKind::IA8: {
            std::vector<uint8_t> greyAlpha;
            greyAlpha.reserve(texels.size() * 2);
            for (const int64_t texel : texels) {
                const RgbaPixel colour =
                    texel < 0 ? RgbaPixel {} : DecodeTexel(format, static_cast<uint32_t>(texel), palette);
                greyAlpha.insert(greyAlpha.end(), { colour.r, colour.a });
            }
            return EncodeGreyPng(width, height, greyAlpha, true);
        }
        // Takes RGBA16, RGBA32 and the CI8 frames that could not be palettised; only the latter
        // need the palette for decoding.
        default: {
            RgbaImage image { width, height, {} };
            image.pixels.reserve(texels.size() * 4);
            for (const int64_t texel : texels) {
                const RgbaPixel colour =
                    texel < 0 ? RgbaPixel {} : DecodeTexel(format, static_cast<uint32_t>(texel), palette);
                image.pixels.insert(image.pixels.end(), { colour.r, colour.g, colour.b, colour.a });
            }
            return EncodeRgbaPng(image);
        }
    }
}

} // namespace QZ64

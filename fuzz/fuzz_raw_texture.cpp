// Texture pixels: raw console pixels to pictures and PNG, colour-indexed textures,
// PNG back to pictures and pictures back to raw pixels, and one-bit masks.
// fuzz-links: kindrel
#include "ExtractorFuzzing.h"
#include "codecs/RawTexture.h"
#include "codecs/TextureBytes.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

// Three leading input bytes give the width, the height and a choice byte, and the rest is the data
// to convert. The choice byte picks both the depth and one of six conversions, so 47 means depth 8
// (47 % 5 = 2) and the palette case (47 / 5 = 9, 9 % 6 = 3). The first three conversions hand
// their picture to one helper that takes it through PNG and back. Width and height are independent
// of how many bytes follow, so the data may be too short or too long for them.
constexpr int kDepths[] = { 1, 4, 8, 16, 32 };

// Takes ownership of the picture and frees it; a null one, from a conversion that gave no picture,
// ends the round trip at once.
void PngAndBack(uint8_t* picture, uint32_t width, uint32_t height, bool rgba) {
    if (picture == nullptr) {
        return;
    }
    uint8_t* png = nullptr;
    int pngSize = 0;
    const int written = rgba ? QZ64::rgba_image_to_png(&png, &pngSize, picture, width, height)
                             : QZ64::ia_image_to_png(&png, &pngSize, picture, width, height);
    // Only a zero return is read back; the PNG buffer is freed either way, which is harmless while
    // it is still null.
    if (written == 0) {
        uint32_t w = 0, h = 0;
        std::free(rgba ? QZ64::png_to_rgba_image(png, pngSize, &w, &h) : QZ64::png_to_ia_image(png, pngSize, &w, &h));
    }
    std::free(png);
    std::free(picture);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::FuzzInput in(data, size);
    const uint32_t width = in.Take<uint8_t>();
    const uint32_t height = in.Take<uint8_t>();
    const uint8_t choice = in.Take<uint8_t>();
    const int depth = kDepths[choice % 5];
    const std::vector<uint8_t> bytes = in.Rest();
    switch ((choice / 5) % 6) {
        case 0:
            PngAndBack(QZ64::raw_rgba_to_rgba_image(bytes.data(), bytes.size(), width, height, depth), width, height,
                       true);
            break;
        case 1:
            PngAndBack(QZ64::raw_i_to_ia_image(bytes.data(), bytes.size(), width, height, depth), width, height, false);
            break;
        case 2:
            PngAndBack(QZ64::raw_ia_to_ia_image(bytes.data(), bytes.size(), width, height, depth), width, height,
                       false);
            break;
        case 3: {
            // The first half is the palette and the second the indices, which get the odd byte: 7
            // bytes split into 3 and 4.
            const size_t paletteSize = bytes.size() / 2;
            uint8_t* png = nullptr;
            int pngSize = 0;
            QZ64::ci_palette_to_png(&png, &pngSize, bytes.data() + paletteSize, bytes.size() - paletteSize,
                                    bytes.data(), paletteSize, width, height, choice & 0x40 ? 8 : 4,
                                    choice & 0x80 ? 32 : 16);
            std::free(png);
            break;
        }
        case 4: {
            uint32_t w = 0, h = 0;
            uint8_t* picture = QZ64::png_to_rgba_image(bytes.data(), bytes.size(), &w, &h);
            if (picture != nullptr) {
                // The size comes from the PNG itself, not from the input's width and height, so
                // the product is widened to 64 bits before it can wrap.
                std::vector<uint8_t> raw(QZ64::raw_texture_bytes(static_cast<uint64_t>(w) * h, depth));
                QZ64::rgba_image_to_raw(raw.data(), raw.size(), picture, w, h, depth);
            }
            std::free(picture);
            break;
        }
        default: {
            std::vector<uint16_t> words(bytes.size() / 2);
            // An empty vector may give a null pointer, which memcpy must not receive even for zero
            // bytes.
            if (!words.empty()) {
                std::memcpy(words.data(), bytes.data(), words.size() * 2);
            }
            try {
                QZ64::ExpandOneBitMask(words.data(), words.size(), static_cast<int16_t>(width),
                                       static_cast<int16_t>(height));
            } catch (const std::runtime_error&) {
            }
            break;
        }
    }
    return 0;
}

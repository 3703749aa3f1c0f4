/*
 * Encodes a picture in memory by letting stb_image_write pass its output to a callback that grows
 * a vector.
 */
#include "codecs/PngEncoder.h"

#include <climits>
#include <stb_image_write.h>

namespace QZ64 {

namespace {

void AppendToBytes(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(context);
    const auto* start = static_cast<const uint8_t*>(data);
    bytes->insert(bytes->end(), start, start + size);
}

} // namespace

std::vector<uint8_t> EncodePng(uint32_t width, uint32_t height, int channels, const uint8_t* pixels) {
    std::vector<uint8_t> png;
    // The division keeps the row stride, w * channels, within an int: with 4 channels the widest
    // row is 536870911 pixels.
    if (width == 0 || height == 0 || channels <= 0 || width > INT_MAX / static_cast<uint32_t>(channels) ||
        height > INT_MAX) {
        return png;
    }
    const int w = static_cast<int>(width);
    if (stbi_write_png_to_func(AppendToBytes, &png, w, static_cast<int>(height), channels, pixels, w * channels) == 0) {
        png.clear();
    }
    return png;
}

} // namespace QZ64

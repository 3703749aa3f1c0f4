#pragma once
// PNG files of 8-bit pictures through the image-writing library, rows without
// padding: 1 channel (grey), 2 (grey, alpha), 3 (RGB) or 4 (RGBA).
#include <cstdint>
#include <vector>

namespace QZ64 {

// Empty when the size is not positive, a row does not fit an int or encoding fails.
std::vector<uint8_t> EncodePng(uint32_t width, uint32_t height, int channels, const uint8_t* pixels);

} // namespace QZ64

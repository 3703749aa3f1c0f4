/*
 * Sizes raw textures by format id and turns 1-bit masks into one byte per pixel; the two functions
 * are independent and keep no state.
 */
#include "codecs/TextureBytes.h"

#include "utils/ByteFault.h"

#include <fmt/format.h>

namespace QZ64 {

uint64_t GetTextureByteSize(uint32_t format, uint32_t width, uint32_t height) {
    const uint32_t pixels = width * height;
    switch (format) {
        case 1: // RGBA32
            return static_cast<uint64_t>(pixels) * 4;
        case 2:  // RGBA16
        case 9:  // IA16
        case 11: // TLUT
            return static_cast<uint64_t>(pixels) * 2;
        case 3: // CI4
        case 5: // I4
        case 7: // IA4
            // A 3x3 texture has 9 pixels and counts as 4 bytes.
            return pixels / 2;
        case 4:  // CI8
        case 6:  // I8
        case 8:  // IA8
        case 10: // IA1
            return pixels;
        default:
            return 0;
    }
}

std::vector<uint8_t> ExpandOneBitMask(const uint16_t* words, size_t wordCount, int16_t width, int16_t height) {
    const int64_t pixels = static_cast<int64_t>(width) * height;
    if (pixels <= 0) {
        return {};
    }
    std::vector<uint8_t> mask(static_cast<size_t>(pixels), 0);
    // For 20 pixels this is one word: it fills 16 bytes of the mask, and the last 4 keep the zero
    // set above.
    const size_t whole = static_cast<size_t>(pixels) / 16;
    if (whole > wordCount) {
        ThrowByteFault(
            fmt::format("[ExpandOneBitMask] The mask needs 0x{:X} words, the data holds 0x{:X}", whole, wordCount));
    }
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(words);
    for (size_t w = 0; w < whole; w++) {
        // Joined from single bytes, so the result is the same whatever the host's byte order.
        const uint16_t word = static_cast<uint16_t>(bytes[w * 2] << 8 | bytes[w * 2 + 1]);
        for (int bit = 0; bit < 16; bit++) {
            mask[w * 16 + bit] = (word & (0x8000 >> bit)) != 0 ? 0xFF : 0x00;
        }
    }
    return mask;
}

} // namespace QZ64

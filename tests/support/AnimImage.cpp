/*
 * Serialises an AnimImage into little-endian bytes, composing every field from 16-bit writes, and
 * passes the result to CacheAsset. The header and each element's preamble take 8 bytes and each
 * key takes 4, so a reader finds the next element only by stepping over the key count.
 */
#include "support/AnimImage.h"

#include "support/CachedAssets.h"

#include <cmath>
#include <memory>

namespace qztest {

namespace {

void Put16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, static_cast<uint16_t>(value));
    Put16(out, static_cast<uint16_t>(value >> 16));
}

} // namespace

std::vector<uint8_t> AnimImage::Bytes() const {
    std::vector<uint8_t> out;
    Put16(out, static_cast<uint16_t>(startFrame));
    Put16(out, static_cast<uint16_t>(endFrame));
    Put32(out, static_cast<uint32_t>(elements.size()));
    for (const AnimElement& element : elements) {
        // The channel sits above a 12-bit bone number: channel 7 on bone 2 gives 0x7002.
        Put16(out, static_cast<uint16_t>((element.channel << 12) | (element.bone & 0xFFF)));
        Put16(out, 0);
        Put32(out, static_cast<uint32_t>(element.keys.size()));
        for (const AnimKey& key : element.keys) {
            // The frame moves up two bits to make room for the flags: frame 30 with only smoothEnd
            // set gives 30 * 4 + 1 = 121.
            Put16(out, static_cast<uint16_t>((key.frame << 2) | (key.smoothStart ? 2 : 0) | (key.smoothEnd ? 1 : 0)));
            // Rounds to the nearest 1/64, so 1.5 becomes 96. The step through int16_t keeps
            // negatives in two's complement: -2 becomes -128, written as 0xFF80.
            Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(key.value * 64.0f))));
        }
    }
    return out;
}

const void* CacheAnimation(uint32_t id, const AnimImage& image) {
    return CacheAsset(id, image.Bytes());
}

} // namespace qztest

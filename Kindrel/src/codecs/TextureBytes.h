#pragma once
// Byte counts of raw console textures, and the expansion of 1-bit masks.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace QZ64 {

// The bytes of a width x height texture of a format id (1 RGBA32, 2 RGBA16, 3 CI4,
// 4 CI8, 5 I4, 6 I8, 7 IA4, 8 IA8, 9 IA16, 10 IA1, 11 TLUT); 0 for any other id.
// The pixel count wraps at 32 bits; 4-bit formats drop a last half byte.
uint64_t GetTextureByteSize(uint32_t format, uint32_t width, uint32_t height);

// width x height bytes, one per bit of the big-endian 16-bit words (most significant
// bit first): 0xFF for 1, 0x00 for 0. Only whole words are expanded; bytes past the
// last whole word stay 0. Fails (ByteFault.h) when wordCount holds fewer words.
std::vector<uint8_t> ExpandOneBitMask(const uint16_t* words, size_t wordCount, int16_t width, int16_t height);

} // namespace QZ64

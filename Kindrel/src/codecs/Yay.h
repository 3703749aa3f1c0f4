#pragma once
// Yay0 and Yay1 blocks: a 16-byte header (magic, decoded size, back-reference stream
// offset, data stream offset, all big-endian), then 32-bit flag words from byte 16,
// most significant bit first: 1 a literal from the data stream, 0 a 16-bit
// back-reference (length 3-17 in its top nibble, or a zero nibble and the length - 18
// in the next data byte; distance 1-4096). A Yay0 block may sit inside a "PERS-SZP"
// wrapper whose u32 at byte 8 gives its offset. The decoders check every read
// against the block (ByteFault.h).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace QZ64 {

// A new zero-filled malloc buffer with the decoded bytes, their count in size; null
// when the magic is missing or (logged) the block does not add up. The caller frees.
uint8_t* Yay0Decode(const uint8_t* block, size_t blockSize, uint32_t* size);
uint8_t* Yay1Decode(const uint8_t* block, size_t blockSize, uint32_t* size);

// The block of length bytes of data.
std::vector<uint8_t> Yay0Encode(const uint8_t* data, uint32_t length);
std::vector<uint8_t> Yay1Encode(const uint8_t* data, uint32_t length);

} // namespace QZ64

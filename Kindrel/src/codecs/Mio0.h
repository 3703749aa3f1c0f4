#pragma once
// MIO0 blocks: a 16-byte header ("MIO0", decoded size, back-reference stream offset,
// literal stream offset, all big-endian) and flag bits from byte 16, most
// significant first: 1 a literal byte, 0 a two-byte back-reference of length 3-18 at
// distance 1-4096. The decoder checks every read against the block (ByteFault.h).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace QZ64 {

struct Mio0Header {
    uint32_t decodedSize;
    uint32_t backRefOffset;
    uint32_t literalOffset;
};

// 1 with the header filled in; 0 when the block does not start with "MIO0", or
// (logged) when its header does not fit the block of blockSize bytes.
int Mio0ReadHeader(const uint8_t* block, size_t blockSize, Mio0Header* header);

// Decodes the block into out, which holds outSize bytes (at least the decoded size).
// Returns the number of bytes produced; -2 without the magic; -1 (logged) when the
// block does not add up. consumed, when not null, receives the literal offset plus
// the number of literals read.
int64_t Mio0Decode(const uint8_t* block, size_t blockSize, uint8_t* out, size_t outSize, uint32_t* consumed);

// The MIO0 block of length bytes of data.
std::vector<uint8_t> Mio0Encode(const uint8_t* data, uint32_t length);

} // namespace QZ64

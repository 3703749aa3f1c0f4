#pragma once
// Yaz0 blocks: a 16-byte header ("Yaz0", decoded size big-endian, 8 unread bytes),
// then groups of one flag byte (most significant bit first: 1 a literal byte, 0 a
// back-reference) and the tokens it describes. A back-reference is two bytes (length
// 3-17 in the top nibble as length - 2, distance 1-4096 in the other 12 bits), or
// three when the nibble is zero: the third byte is the length - 18. The decoder
// checks every read against the block (ByteFault.h).
#include <cstddef>
#include <cstdint>

namespace QZ64 {

// A new malloc buffer with the decoded bytes, their count in size; null when the
// magic is missing, memory runs out, or (logged) the block does not add up.
uint8_t* Yaz0Decode(const uint8_t* block, size_t blockSize, uint32_t* size);

} // namespace QZ64

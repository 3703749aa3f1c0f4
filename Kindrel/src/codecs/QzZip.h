#pragma once
// The game's zip blocks: the bytes 0x11 0x72, the decoded size as a big-endian u32,
// then a raw deflate stream. The block's own length is not stored; callers know it.
#include <cstdint>

namespace QZ64 {

// Inflates the block of *size bytes at data. On success returns a new malloc buffer
// (1 byte for an empty result) and stores the decoded byte count in *size. Failures
// throw std::runtime_error; decoded sizes above 8 MiB are refused before allocating.
uint8_t* qz_unzip(const uint8_t* data, uint32_t* size);

// The name of a zlib return code ("Z_OK", "Z_DATA_ERROR", ...; "UNKNOWN" otherwise).
const char* ZlibErrorName(int code);

} // namespace QZ64

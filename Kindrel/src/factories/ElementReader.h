#pragma once
// The reader over a table of count elements of one size at the start of an asset's
// bytes. A count the bytes cannot hold fails the asset before anything is read.
#include "streams/BinaryReader.h"
#include "utils/Decompressor.h"

#include <cstdint>
#include <string>

namespace QZ64 {

// A big-endian reader over the first count x elementSize bytes of chunk. When the
// chunk is shorter, logs and throws std::runtime_error naming what (the asset).
QLN::BinaryReader OpenElementReader(const DataChunk& chunk, uint64_t count, uint64_t elementSize,
                                    const std::string& what);

} // namespace QZ64

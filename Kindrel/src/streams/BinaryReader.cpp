/*
 * Builds a reader over a new memory stream holding the given bytes.
 */
#include "streams/BinaryReader.h"

#include "streams/MemoryStream.h"

namespace QLN {

BinaryReader::BinaryReader(const char* data, size_t size)
    : Bytestream::BinaryReader(std::make_shared<MemoryStream>(data, size)) {}

} // namespace QLN

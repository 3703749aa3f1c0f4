/*
 * Gives each new writer an empty memory stream of its own.
 */
#include "streams/BinaryWriter.h"

#include "streams/MemoryStream.h"

namespace QLN {

BinaryWriter::BinaryWriter() : Bytestream::BinaryWriter(std::make_shared<MemoryStream>()) {}

} // namespace QLN

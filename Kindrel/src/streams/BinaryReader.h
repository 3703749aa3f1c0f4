#pragma once
// The extractor's reader: the byte layer's (bytestream/BinaryReader.h), which it can
// also build over its own copy of a byte range, so the caller's memory may change or
// go away. Reads past the end fail as the extractor's memory stream says
// (streams/MemoryStream.h).
#include "bytestream/BinaryReader.h"
#include "streams/ByteOrder.h"
#include "streams/Stream.h"

namespace QLN {

class BinaryReader : public Bytestream::BinaryReader {
  public:
    using Bytestream::BinaryReader::BinaryReader;
    BinaryReader(const char* data, size_t size);

    // n raw bytes (ReadBytes); a negative n fails.
    void Read(char* dest, int32_t n) { ReadBytes(dest, n); }
};

} // namespace QLN

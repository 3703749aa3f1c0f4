#pragma once
// The extractor's writer: the byte layer's (bytestream/BinaryWriter.h) over a new
// empty memory stream of the extractor (streams/MemoryStream.h), little-endian;
// every archive entry is built in one.
#include "bytestream/BinaryWriter.h"
#include "streams/ByteOrder.h"
#include "streams/Stream.h"

namespace QLN {

class BinaryWriter : public Bytestream::BinaryWriter {
  public:
    BinaryWriter();
};

} // namespace QLN

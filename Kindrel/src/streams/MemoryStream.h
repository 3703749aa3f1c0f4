#pragma once
// The extractor's memory stream: the byte layer's (bytestream/MemoryStream.h) over a
// buffer of its own, with the extractor's rule for bytes that do not add up
// (utils/ByteFault.h): a read past the end, or a seek before the start, is logged and
// fails with std::runtime_error (a refused read leaves the position as the byte
// layer says; a refused seek leaves it unchanged). Seeking from the end counts from
// the length, so offset 0 lies one past the last byte.
#include "bytestream/MemoryStream.h"
#include "streams/Stream.h"

namespace QLN {

class MemoryStream : public Bytestream::MemoryStream {
  public:
    MemoryStream();
    // Holds a copy of the size bytes at data.
    MemoryStream(const char* data, size_t size);

    void Seek(int32_t offset, SeekOrigin origin) override;
};

} // namespace QLN

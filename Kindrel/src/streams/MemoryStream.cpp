/*
 * Hooks the extractor's byte-fault rule into the byte layer's memory stream and replaces its Seek.
 */
#include "streams/MemoryStream.h"

#include "utils/ByteFault.h"

#include <fmt/format.h>

namespace QLN {

namespace {

// Passed to the base class as its refusal handler; the logged location is therefore this call, not
// the reader's caller.
void RefuseAsByteFault(const std::string& reason) {
    QZ64::ThrowByteFault(reason);
}

} // namespace

MemoryStream::MemoryStream() : Bytestream::MemoryStream(RefuseAsByteFault) {}

MemoryStream::MemoryStream(const char* data, size_t size) : Bytestream::MemoryStream(data, size, RefuseAsByteFault) {}

void MemoryStream::Seek(int32_t offset, SeekOrigin origin) {
    int64_t base;
    switch (origin) {
        case SeekOrigin::Start:
            base = 0;
            break;
        case SeekOrigin::Current:
            base = static_cast<int64_t>(mPosition);
            break;
        case SeekOrigin::End:
            base = static_cast<int64_t>(GetLength());
            break;
        default:
            return;
    }
    // Summed in 64 bits, so a negative result shows: position 4 with offset -6 gives -2 and is
    // refused. A target past the end is accepted.
    const int64_t target = base + offset;
    if (target < 0) {
        Refuse(fmt::format("[MemoryStream] Seek to {} lies before the start of the stream", target));
    }
    mPosition = static_cast<uint64_t>(target);
}

} // namespace QLN

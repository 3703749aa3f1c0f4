#pragma once
// A stream over an in-memory byte vector, which may be shared with other streams.
#include "bytestream/Stream.h"

#include <memory>
#include <string>
#include <vector>

namespace Bytestream {

// Raises a refused read, given its reason; it is expected to throw. The owner of a
// stream chooses it: the extractor logs the fault before throwing (streams/MemoryStream.h).
using Refusal = void (*)(const std::string& reason);

// The default refusal: throws std::out_of_range with the reason.
[[noreturn]] void ThrowOutOfRange(const std::string& reason);

class MemoryStream : public Stream {
  public:
    // An empty buffer of its own.
    explicit MemoryStream(Refusal refuse = ThrowOutOfRange);
    // A copy of count bytes at data.
    MemoryStream(const char* data, uint64_t count, Refusal refuse = ThrowOutOfRange);
    // Reads and writes buffer in place, starting at startPosition; nothing is copied.
    explicit MemoryStream(std::shared_ptr<std::vector<char>> buffer, uint64_t startPosition = 0,
                          Refusal refuse = ThrowOutOfRange);

    // The buffer's current size.
    uint64_t GetLength() override;
    // No bounds are checked: a position outside the buffer makes the next read fail.
    // From End, offset 0 addresses the last byte.
    void Seek(int32_t offset, SeekOrigin origin) override;
    // Refused, copying nothing and leaving the position, when the position is at or
    // past the end (also for a count of 0) or fewer than count bytes remain.
    void Read(char* destination, uint64_t count) override;
    std::unique_ptr<char[]> Read(uint64_t count) override;
    // Refused at or past the end; the position still advances by one.
    int8_t ReadByte() override;
    // Grows the buffer with zero bytes as needed.
    void Write(const char* source, uint64_t count) override;
    void WriteByte(int8_t value) override;
    std::vector<char> ToVector() override;
    void Flush() override;
    void Close() override;

  protected:
    // Never returns: when the owner's refusal does not throw, std::out_of_range is thrown.
    [[noreturn]] void Refuse(const std::string& reason);

  private:
    void CheckRead(uint64_t count);

    std::shared_ptr<std::vector<char>> mBuffer;
    // The size the buffer had when the stream was made, or after the last write
    // that grew it; seeking from the end counts from here.
    uint64_t mRecordedLength;
    Refusal mRefuse;
};

} // namespace Bytestream

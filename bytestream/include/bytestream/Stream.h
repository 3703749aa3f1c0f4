#pragma once
// A positioned sequence of bytes to read from and write to. Readers and writers
// (BinaryReader, BinaryWriter) share one through shared pointers.
#include <cstdint>
#include <memory>
#include <vector>

namespace Bytestream {

// Where a seek counts its offset from. Any other value leaves the position unchanged.
enum class SeekOrigin : int32_t {
    Start = 0,
    Current = 1,
    End = 2,
};

class Stream {
  public:
    virtual ~Stream() = default;

    // Index of the next byte to read or write.
    uint64_t GetPosition() const { return mPosition; }

    virtual uint64_t GetLength() = 0;
    // The offset is sign-extended.
    virtual void Seek(int32_t offset, SeekOrigin origin) = 0;
    // Copies count bytes to destination and advances past them.
    virtual void Read(char* destination, uint64_t count) = 0;
    // Reads count bytes into a new array that the caller owns.
    virtual std::unique_ptr<char[]> Read(uint64_t count) = 0;
    virtual int8_t ReadByte() = 0;
    virtual void Write(const char* source, uint64_t count) = 0;
    virtual void WriteByte(int8_t value) = 0;
    // A copy of every byte, whatever the position.
    virtual std::vector<char> ToVector() = 0;
    virtual void Flush() = 0;
    virtual void Close() = 0;

  protected:
    uint64_t mPosition = 0;
};

} // namespace Bytestream

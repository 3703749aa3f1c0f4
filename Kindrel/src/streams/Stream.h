#pragma once
// The extractor's abstract byte stream: a position and the operations that read and
// write bytes at it. Readers and writers (BinaryReader, BinaryWriter) share one.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace QLN {

// Where a seek counts its offset from. Any other value leaves the position unchanged.
enum class SeekOrigin : int32_t { Start = 0, Current = 1, End = 2 };

class Stream {
  public:
    virtual ~Stream() = default;

    // The index of the next byte to read or write.
    uint64_t GetPosition() const { return mPosition; }

    virtual uint64_t GetLength() = 0;
    // The offset is sign-extended. A position before the start fails (ByteFault.h).
    virtual void Seek(int32_t offset, SeekOrigin origin) = 0;
    // Reads fail (ByteFault.h) when they would pass the end; the position is then unchanged.
    virtual void Read(char* dest, size_t n) = 0;
    virtual std::unique_ptr<char[]> Read(size_t n) = 0;
    virtual uint8_t ReadByte() = 0;
    virtual void Write(const char* src, size_t n) = 0;
    virtual void WriteByte(uint8_t value) = 0;
    // Every byte held, whatever the position.
    virtual std::vector<char> ToVector() = 0;
    virtual void Flush() = 0;
    virtual void Close() = 0;

  protected:
    uint64_t mPosition = 0;
};

} // namespace QLN

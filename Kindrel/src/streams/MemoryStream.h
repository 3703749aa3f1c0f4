#pragma once
// A Stream over a growable byte vector. Writes past the end grow it (a gap left by
// a seek past the end reads as zeros); reads past the end fail.
#include "streams/Stream.h"

namespace QLN {

class MemoryStream : public Stream {
  public:
    MemoryStream() = default;
    // Holds a copy of the size bytes at data.
    MemoryStream(const char* data, size_t size);

    uint64_t GetLength() override;
    void Seek(int32_t offset, SeekOrigin origin) override;
    void Read(char* dest, size_t n) override;
    std::unique_ptr<char[]> Read(size_t n) override;
    uint8_t ReadByte() override;
    void Write(const char* src, size_t n) override;
    void WriteByte(uint8_t value) override;
    std::vector<char> ToVector() override;
    void Flush() override {}
    void Close() override {}

  private:
    void CheckRead(size_t n);

    std::vector<char> mBuffer;
};

} // namespace QLN

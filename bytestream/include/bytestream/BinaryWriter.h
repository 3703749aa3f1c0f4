#pragma once
// Typed writes into a shared stream, in either byte order (little-endian until told
// otherwise).
#include "bytestream/Endianness.h"
#include "bytestream/Stream.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Bytestream {

class BinaryWriter {
  public:
    explicit BinaryWriter(std::shared_ptr<Stream> stream);

    // Any value other than Little makes every later multi-byte write byte-reversed.
    void SetEndianness(int32_t endianness) { mEndianness = endianness; }
    void Seek(int32_t offset, SeekOrigin origin);
    // After sequential writes: the number of bytes written.
    uint64_t GetPosition();

    void Write(int8_t value);
    void Write(uint8_t value);
    void Write(int16_t value);
    void Write(uint16_t value);
    void Write(int32_t value);
    void Write(uint32_t value);
    void Write(int64_t value);
    void Write(uint64_t value);
    void Write(float value);
    void Write(double value);
    // n raw bytes, never reversed.
    void Write(const char* data, size_t n);
    // The characters without a terminating zero, after their count as a u32 when
    // withLength is set.
    void Write(const std::string& text, bool withLength = true);

    std::shared_ptr<Stream> GetStream() { return mStream; }
    std::vector<char> ToVector();
    // Writes every byte held to out in one call.
    void Finish(std::ostream& out);
    void Close();

  private:
    template <typename T> void WriteValue(T value);

    std::shared_ptr<Stream> mStream;
    int32_t mEndianness = Little;
};

} // namespace Bytestream

#pragma once
// Reads fixed-size integers, floats and C strings from a stream, reversing the
// bytes of each value when the data was stored in the other byte order.
#include "corran/bytestream/Endianness.h"
#include "corran/bytestream/Stream.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Corran {

class BinaryReader {
  public:
    explicit BinaryReader(std::shared_ptr<Stream> stream);

    // Any value other than Little makes every later multi-byte read byte-reversed.
    void SetEndianness(Endianness endianness);
    uint64_t GetPosition();
    void Seek(int32_t offset, SeekOrigin origin);

    // Every read throws what the stream throws when the data runs out.
    void ReadBytes(char* destination, int32_t count);
    int8_t ReadInt8();
    int16_t ReadInt16();
    uint16_t ReadUInt16();
    int32_t ReadInt32();
    uint32_t ReadUInt32();
    int64_t ReadInt64();
    uint64_t ReadUInt64();
    // Throws std::runtime_error when the value read is a NaN.
    float ReadFloat();
    // Bytes up to and including the first zero byte, or up to the end of the stream.
    std::string ReadCString();

  private:
    template <typename T> T ReadValue();

    std::shared_ptr<Stream> mStream;
    Endianness mEndianness = Endianness::Little;
};

} // namespace Corran

#pragma once
// Typed reads over a shared stream: fixed-size integers, floats and strings, each
// multi-byte value byte-reversed when the data was stored in the other byte order.
// Every read refuses what the stream refuses when the data runs out.
#include "bytestream/Endianness.h"
#include "bytestream/Stream.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Bytestream {

class BinaryReader {
  public:
    explicit BinaryReader(std::shared_ptr<Stream> stream);

    // Any value other than Little makes every later multi-byte read byte-reversed.
    void SetEndianness(int32_t endianness) { mEndianness = endianness; }
    void Seek(int32_t offset, SeekOrigin origin);
    uint64_t GetPosition();
    uint64_t GetLength();

    // count raw bytes, never reversed; the count is sign-extended, so a negative one
    // asks for more bytes than any stream holds.
    void ReadBytes(char* destination, int32_t count);
    int8_t ReadInt8();
    int16_t ReadInt16();
    uint16_t ReadUInt16();
    int32_t ReadInt32();
    uint32_t ReadUInt32();
    int64_t ReadInt64();
    uint64_t ReadUInt64();
    // A NaN, stored or from a failed read, throws std::runtime_error "BinaryReader::
    // ReadFloat(): Error reading stream" (ReadDouble alike); no NaN is ever returned.
    float ReadFloat();
    double ReadDouble();
    // Exactly count bytes; zero bytes become characters of the string.
    std::string ReadString(size_t count);
    // Bytes up to and including the first zero byte, or up to the end of the stream
    // when there is none.
    std::string ReadCString();
    void Close();

  private:
    template <typename T> T ReadValue();

    std::shared_ptr<Stream> mStream;
    int32_t mEndianness = Little;
};

} // namespace Bytestream

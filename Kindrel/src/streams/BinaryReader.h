#pragma once
// Typed reads over a shared Stream, in either byte order. A reader built from a
// byte range reads its own copy, so the caller's memory may change or go away.
// Reads past the end of the stream fail (ByteFault.h).
#include "streams/ByteOrder.h"
#include "streams/Stream.h"

#include <string>

namespace QLN {

class BinaryReader {
  public:
    BinaryReader(const char* data, size_t size);
    explicit BinaryReader(std::shared_ptr<Stream> stream);

    void SetEndianness(int32_t endianness) { mEndianness = endianness; }
    void Seek(int32_t offset, SeekOrigin origin);
    uint64_t GetPosition();
    uint64_t GetLength();

    int8_t ReadInt8();
    int16_t ReadInt16();
    uint16_t ReadUInt16();
    int32_t ReadInt32();
    uint32_t ReadUInt32();
    int64_t ReadInt64();
    uint64_t ReadUInt64();
    // A NaN, stored or from a failed read, throws "BinaryReader::ReadFloat(): Error
    // reading stream" (ReadDouble alike); no NaN is ever returned.
    float ReadFloat();
    double ReadDouble();
    // n raw bytes, never reversed; a negative n fails.
    void Read(char* dest, int32_t n);
    // Exactly n bytes; zero bytes become characters of the string.
    std::string ReadString(size_t n);
    // Bytes up to and including the first zero byte, or up to the end of the stream
    // when there is none.
    std::string ReadCString();
    void Close();

  private:
    template <typename T> T ReadValue();

    std::shared_ptr<Stream> mStream;
    int32_t mEndianness = Little;
};

} // namespace QLN

/*
 * Reads typed values from a shared Stream at its current position, in the byte order mEndianness
 * names. The multi-byte integers go through ReadValue, which copies raw bytes and swaps them if
 * needed, and the floating-point reads build on the unsigned integers of the same width. Bounds
 * are the stream's to check, and its position is shared, so another holder of the stream that
 * seeks or reads also moves this reader.
 */
#include "bytestream/BinaryReader.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Bytestream {

BinaryReader::BinaryReader(std::shared_ptr<Stream> stream) : mStream(std::move(stream)) {}

void BinaryReader::Seek(int32_t offset, SeekOrigin origin) {
    mStream->Seek(offset, origin);
}

uint64_t BinaryReader::GetPosition() {
    return mStream->GetPosition();
}

uint64_t BinaryReader::GetLength() {
    return mStream->GetLength();
}

// The count is widened with its sign: -1 becomes 0xFFFFFFFFFFFFFFFF, which the bounds check of a
// MemoryStream refuses before a byte is copied.
void BinaryReader::ReadBytes(char* destination, int32_t count) {
    mStream->Read(destination, static_cast<uint64_t>(static_cast<int64_t>(count)));
}

template <typename T> T BinaryReader::ReadValue() {
    T value = 0;
    mStream->Read(reinterpret_cast<char*>(&value), sizeof(T));
    // The bytes land in memory order, so the test presumes a little-endian host: there the
    // big-endian bytes 12 34 first read as 0x3412, and the swap gives 0x1234.
    return mEndianness != Little ? SwapBytes(value) : value;
}

int8_t BinaryReader::ReadInt8() {
    return mStream->ReadByte();
}

int16_t BinaryReader::ReadInt16() {
    return ReadValue<int16_t>();
}

uint16_t BinaryReader::ReadUInt16() {
    return ReadValue<uint16_t>();
}

int32_t BinaryReader::ReadInt32() {
    return ReadValue<int32_t>();
}

uint32_t BinaryReader::ReadUInt32() {
    return ReadValue<uint32_t>();
}

int64_t BinaryReader::ReadInt64() {
    return ReadValue<int64_t>();
}

uint64_t BinaryReader::ReadUInt64() {
    return ReadValue<uint64_t>();
}

float BinaryReader::ReadFloat() {
    // Read as an integer first, so that a swap works on plain bits and never on a half-made float.
    // A stored NaN is refused as an error.
    const float value = std::bit_cast<float>(ReadValue<uint32_t>());
    if (std::isnan(value)) {
        throw std::runtime_error("BinaryReader::ReadFloat(): Error reading stream");
    }
    return value;
}

double BinaryReader::ReadDouble() {
    const double value = std::bit_cast<double>(ReadValue<uint64_t>());
    if (std::isnan(value)) {
        throw std::runtime_error("BinaryReader::ReadDouble(): Error reading stream");
    }
    return value;
}

std::string BinaryReader::ReadString(size_t count) {
    std::string text;
    // Never more room than the stream has bytes left, whatever the count says.
    const uint64_t position = mStream->GetPosition();
    const uint64_t length = mStream->GetLength();
    text.reserve(std::min<uint64_t>(count, position < length ? length - position : 0));
    // Takes exactly count bytes; zero bytes among them stay in the text and do not end it.
    for (size_t i = 0; i < count; i++) {
        text += static_cast<char>(mStream->ReadByte());
    }
    return text;
}

std::string BinaryReader::ReadCString() {
    std::string text;
    while (mStream->GetPosition() < mStream->GetLength()) {
        const char c = static_cast<char>(mStream->ReadByte());
        // Appended before the test, so the terminator is part of the result: "ab", 0 gives three
        // characters. Text cut off by the stream's end comes back without one.
        text += c;
        if (c == '\0') {
            break;
        }
    }
    return text;
}

void BinaryReader::Close() {
    mStream->Close();
}

} // namespace Bytestream

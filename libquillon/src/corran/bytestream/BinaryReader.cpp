/*
 * Reads typed values from a Stream in a selectable byte order. Every read advances the stream's
 * own position, so anyone else using that stream moves this reader too.
 */
#include "corran/bytestream/BinaryReader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

namespace Corran {

BinaryReader::BinaryReader(std::shared_ptr<Stream> stream) : mStream(std::move(stream)) {}

void BinaryReader::SetEndianness(Endianness endianness) {
    mEndianness = endianness;
}

uint64_t BinaryReader::GetPosition() {
    return mStream->GetPosition();
}

void BinaryReader::Seek(int32_t offset, SeekOrigin origin) {
    mStream->Seek(offset, origin);
}

void BinaryReader::ReadBytes(char* destination, int32_t count) {
    // A negative count becomes a huge unsigned one, which MemoryStream::Read rejects by throwing.
    mStream->Read(destination, static_cast<uint64_t>(static_cast<int64_t>(count)));
}

// Reversing for any order but Little presumes a little-endian host. The bytes 01 02 read as 513 in
// little-endian order and as 258 otherwise.
template <typename T> T BinaryReader::ReadValue() {
    T value {};
    auto* bytes = reinterpret_cast<char*>(&value);
    mStream->Read(bytes, sizeof(T));
    if (mEndianness != Endianness::Little) {
        std::reverse(bytes, bytes + sizeof(T));
    }
    return value;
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
    // The bytes are put in order as an integer and only then viewed as a float.
    const float value = std::bit_cast<float>(ReadValue<uint32_t>());
    if (std::isnan(value)) {
        throw std::runtime_error("BinaryReader::ReadFloat(): Error reading stream");
    }
    return value;
}

// The terminating zero stays in the result, so "ab" comes back with size 3; text cut off by the
// stream's end has none.
std::string BinaryReader::ReadCString() {
    std::string text;
    while (mStream->GetPosition() < mStream->GetLength()) {
        const char c = static_cast<char>(mStream->ReadByte());
        text.push_back(c);
        if (c == 0) {
            break;
        }
    }
    return text;
}

} // namespace Corran

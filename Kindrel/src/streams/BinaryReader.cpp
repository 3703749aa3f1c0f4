#include "streams/BinaryReader.h"

#include "streams/MemoryStream.h"

#include <cmath>
#include <stdexcept>

namespace QLN {

BinaryReader::BinaryReader(const char* data, size_t size) : mStream(std::make_shared<MemoryStream>(data, size)) {}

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

template <typename T> T BinaryReader::ReadValue() {
    T value = 0;
    mStream->Read(reinterpret_cast<char*>(&value), sizeof(T));
    return mEndianness != Little ? SwapBytes(value) : value;
}

int8_t BinaryReader::ReadInt8() {
    return static_cast<int8_t>(mStream->ReadByte());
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

void BinaryReader::Read(char* dest, int32_t n) {
    // Sign-extended: a negative count asks for more bytes than any stream holds.
    mStream->Read(dest, static_cast<size_t>(static_cast<int64_t>(n)));
}

std::string BinaryReader::ReadString(size_t n) {
    std::string text;
    text.reserve(n);
    for (size_t i = 0; i < n; i++) {
        text += static_cast<char>(mStream->ReadByte());
    }
    return text;
}

std::string BinaryReader::ReadCString() {
    std::string text;
    while (mStream->GetPosition() < mStream->GetLength()) {
        const char c = static_cast<char>(mStream->ReadByte());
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

} // namespace QLN

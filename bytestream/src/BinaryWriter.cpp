/*
 * Writes typed values to a shared Stream at its current position, as the counterpart of
 * BinaryReader. The numeric overloads end in WriteValue, which puts the bytes in the order
 * mEndianness names; raw bytes and text go to the stream as they are. The finished bytes are taken
 * whole with ToVector or Finish.
 */
#include "bytestream/BinaryWriter.h"

namespace Bytestream {

BinaryWriter::BinaryWriter(std::shared_ptr<Stream> stream) : mStream(std::move(stream)) {}

void BinaryWriter::Seek(int32_t offset, SeekOrigin origin) {
    mStream->Seek(offset, origin);
}

uint64_t BinaryWriter::GetPosition() {
    return mStream->GetPosition();
}

template <typename T> void BinaryWriter::WriteValue(T value) {
    if (mEndianness != Little) {
        value = SwapBytes(value);
    }
    mStream->Write(reinterpret_cast<const char*>(&value), sizeof(T));
}

void BinaryWriter::Write(int8_t value) {
    WriteValue(value);
}

void BinaryWriter::Write(uint8_t value) {
    WriteValue(value);
}

void BinaryWriter::Write(int16_t value) {
    WriteValue(value);
}

void BinaryWriter::Write(uint16_t value) {
    WriteValue(value);
}

void BinaryWriter::Write(int32_t value) {
    WriteValue(value);
}

void BinaryWriter::Write(uint32_t value) {
    WriteValue(value);
}

void BinaryWriter::Write(int64_t value) {
    WriteValue(value);
}

void BinaryWriter::Write(uint64_t value) {
    WriteValue(value);
}

void BinaryWriter::Write(float value) {
    // Passed on as bits, so that the byte swap is done on an integer and the value's exact pattern
    // is kept.
    WriteValue(std::bit_cast<uint32_t>(value));
}

void BinaryWriter::Write(double value) {
    WriteValue(std::bit_cast<uint64_t>(value));
}

void BinaryWriter::Write(const char* data, size_t n) {
    mStream->Write(data, n);
}

// Writes no terminator. With withLength, "abc" in little-endian order becomes 03 00 00 00 61 62
// 63; without it, the reader must know the length from elsewhere.
void BinaryWriter::Write(const std::string& text, bool withLength) {
    if (withLength) {
        // The cast picks the four-byte overload, which keeps the prefix the same width on every
        // host.
        Write(static_cast<uint32_t>(text.size()));
    }
    for (const char c : text) {
        mStream->WriteByte(static_cast<int8_t>(c));
    }
}

std::vector<char> BinaryWriter::ToVector() {
    return mStream->ToVector();
}

// Copies the stream from its first byte, wherever the position stands, and leaves it open. A
// failed write shows only in the state of out.
void BinaryWriter::Finish(std::ostream& out) {
    const std::vector<char> bytes = ToVector();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void BinaryWriter::Close() {
    mStream->Close();
}

} // namespace Bytestream

/*
 * Keeps a Stream in a growable byte vector, which may be shared with other holders. Seeks set the
 * position without checking it; reads check it against the buffer's present size, and writes grow
 * the buffer to reach it. A read past the end goes to Refuse, which calls the mRefuse given at
 * construction and then throws.
 */
#include "bytestream/MemoryStream.h"

#include <charconv>
#include <cstring>
#include <stdexcept>

namespace Bytestream {

namespace {

std::string Hex(uint64_t value) {
    // Sixteen digits hold any 64-bit value, so the conversion cannot run out of room. It writes
    // lowercase letters, raised below.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof(digits), value, 16).ptr;
    std::string text = "0x";
    for (const char* c = digits; c != end; c++) {
        text.push_back(static_cast<char>(*c >= 'a' ? *c - 'a' + 'A' : *c));
    }
    return text;
}

std::string PassesTheEnd(uint64_t count, uint64_t at, uint64_t size) {
    return "[MemoryStream] Read of " + Hex(count) + " bytes at " + Hex(at) + " passes the end " + Hex(size);
}

} // namespace

void ThrowOutOfRange(const std::string& reason) {
    throw std::out_of_range(reason);
}

MemoryStream::MemoryStream(Refusal refuse)
    : mBuffer(std::make_shared<std::vector<char>>()), mRecordedLength(0), mRefuse(refuse) {}

MemoryStream::MemoryStream(const char* data, uint64_t count, Refusal refuse)
    : mBuffer(std::make_shared<std::vector<char>>(data, data + count)), mRecordedLength(count), mRefuse(refuse) {}

// Shares the buffer instead of copying it, so writes show to its other holders. The buffer must
// not be null, and mBuffer must be declared before mRecordedLength, whose initializer reads it.
MemoryStream::MemoryStream(std::shared_ptr<std::vector<char>> buffer, uint64_t startPosition, Refusal refuse)
    : mBuffer(std::move(buffer)), mRecordedLength(mBuffer->size()), mRefuse(refuse) {
    mPosition = startPosition;
}

uint64_t MemoryStream::GetLength() {
    return mBuffer->size();
}

void MemoryStream::Seek(int32_t offset, SeekOrigin origin) {
    // Sign extension makes unsigned addition step backwards: offset -4 from position 10 wraps
    // round to 6.
    const auto delta = static_cast<uint64_t>(static_cast<int64_t>(offset));
    switch (origin) {
        case SeekOrigin::Start:
            mPosition = delta;
            break;
        case SeekOrigin::Current:
            mPosition += delta;
            break;
        case SeekOrigin::End:
            // Counts back from the last byte: with a recorded length of 10, offset 0 gives 9,
            // offset 2 gives 7 and offset -1 gives 10, just past the end.
            mPosition = mRecordedLength - 1 - delta;
            break;
    }
}

void MemoryStream::Refuse(const std::string& reason) {
    mRefuse(reason);
    // Reached when mRefuse returns instead of throwing. Refuse therefore never returns, and the
    // reads rely on that to stop before they touch the buffer.
    throw std::out_of_range(reason);
}

void MemoryStream::CheckRead(uint64_t count) {
    const uint64_t size = mBuffer->size();
    // Subtracting after the position test cannot wrap, as adding position and count could. With
    // size 10 and position 8, a count of 2 passes and 3 is refused; at the end itself even a count
    // of 0 is refused.
    if (mPosition >= size || count > size - mPosition) {
        Refuse(PassesTheEnd(count, mPosition, size));
    }
}

void MemoryStream::Read(char* destination, uint64_t count) {
    CheckRead(count);
    std::memcpy(destination, mBuffer->data() + mPosition, count);
    mPosition += count;
}

std::unique_ptr<char[]> MemoryStream::Read(uint64_t count) {
    // Checked before the array is made, so a count from the data never sizes it alone.
    CheckRead(count);
    auto bytes = std::make_unique<char[]>(count);
    Read(bytes.get(), count);
    return bytes;
}

int8_t MemoryStream::ReadByte() {
    const uint64_t at = mPosition++;
    if (at >= mBuffer->size()) {
        Refuse(PassesTheEnd(1, at, mBuffer->size()));
    }
    return static_cast<int8_t>((*mBuffer)[at]);
}

void MemoryStream::Write(const char* source, uint64_t count) {
    // Only ever grows the buffer. A write of 3 bytes at position 12 of a 10-byte buffer makes it
    // 15 long, with bytes 10 and 11 zero. Growing may move the storage, so source must not point
    // into this buffer.
    if (mPosition + count >= mBuffer->size()) {
        mBuffer->resize(mPosition + count);
        mRecordedLength = mBuffer->size();
    }
    if (count != 0) {
        std::memcpy(mBuffer->data() + mPosition, source, count);
    }
    mPosition += count;
}

void MemoryStream::WriteByte(int8_t value) {
    if (mPosition >= mBuffer->size()) {
        mBuffer->resize(mPosition + 1);
        mRecordedLength = mBuffer->size();
    }
    (*mBuffer)[mPosition++] = static_cast<char>(value);
}

std::vector<char> MemoryStream::ToVector() {
    return *mBuffer;
}

void MemoryStream::Flush() {}

// Releases nothing: the stream can still be read and written afterwards.
void MemoryStream::Close() {}

} // namespace Bytestream

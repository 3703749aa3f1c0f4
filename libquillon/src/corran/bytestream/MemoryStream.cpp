/*
 * A growable byte buffer with a single position shared by reads and writes. Reading past the end
 * throws, while writing there enlarges the buffer. Seek checks nothing, so a bad position shows
 * only at the next access.
 */
#include "corran/bytestream/MemoryStream.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace Corran {

MemoryStream::MemoryStream() : mBuffer(std::make_shared<std::vector<char>>()), mRecordedLength(0) {}

MemoryStream::MemoryStream(const char* data, uint64_t count)
    : mBuffer(std::make_shared<std::vector<char>>(data, data + count)), mRecordedLength(count) {}

// The buffer is shared, not copied: writes through this stream are seen by its other holders.
MemoryStream::MemoryStream(std::shared_ptr<std::vector<char>> buffer, uint64_t startPosition)
    : mBuffer(std::move(buffer)), mRecordedLength(mBuffer->size()) {
    mPosition = startPosition;
}

uint64_t MemoryStream::GetLength() {
    return mBuffer->size();
}

void MemoryStream::Seek(int32_t offset, SeekOrigin origin) {
    // Sign extension lets unsigned wrap-around do the subtraction: offset -2 from position 10
    // gives 8.
    const auto delta = static_cast<uint64_t>(static_cast<int64_t>(offset));
    switch (origin) {
        case SeekOrigin::Start:
            mPosition = delta;
            break;
        case SeekOrigin::Current:
            mPosition += delta;
            break;
        case SeekOrigin::End:
            mPosition = mRecordedLength - 1 - delta;
            break;
    }
}

void MemoryStream::Read(char* destination, uint64_t count) {
    const uint64_t size = mBuffer->size();
    // Compared by subtraction, since mPosition + count could overflow. At the very end even a read
    // of zero bytes throws.
    if (mPosition >= size || count > size - mPosition) {
        throw std::out_of_range("MemoryStream::Read(): " + std::to_string(count) + " bytes at position " +
                                std::to_string(mPosition) + " of " + std::to_string(size));
    }
    std::memcpy(destination, mBuffer->data() + mPosition, count);
    mPosition += count;
}

std::unique_ptr<char[]> MemoryStream::Read(uint64_t count) {
    auto bytes = std::make_unique<char[]>(count);
    Read(bytes.get(), count);
    return bytes;
}

int8_t MemoryStream::ReadByte() {
    const uint64_t at = mPosition++;
    return static_cast<int8_t>(mBuffer->at(at));
}

// Overwrites in place and grows as needed. Writing 2 bytes at position 6 of a 4-byte buffer makes
// it 8 long, with zeros at 4 and 5.
void MemoryStream::Write(const char* source, uint64_t count) {
    if (mPosition + count >= mBuffer->size()) {
        mBuffer->resize(mPosition + count);
        mRecordedLength = mBuffer->size();
    }
    // memcpy must not be given a null source, even for zero bytes.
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

void MemoryStream::Close() {}

} // namespace Corran

#include "streams/MemoryStream.h"

#include "utils/ByteFault.h"

#include <cstring>
#include <fmt/format.h>

namespace QLN {

MemoryStream::MemoryStream(const char* data, size_t size) : mBuffer(data, data + size) {}

uint64_t MemoryStream::GetLength() {
    return mBuffer.size();
}

void MemoryStream::Seek(int32_t offset, SeekOrigin origin) {
    int64_t base;
    switch (origin) {
        case SeekOrigin::Start:
            base = 0;
            break;
        case SeekOrigin::Current:
            base = static_cast<int64_t>(mPosition);
            break;
        case SeekOrigin::End:
            base = static_cast<int64_t>(mBuffer.size());
            break;
        default:
            return;
    }
    const int64_t target = base + offset;
    if (target < 0) {
        QZ64::ThrowByteFault(fmt::format("[MemoryStream] Seek to {} lies before the start of the stream", target));
    }
    mPosition = static_cast<uint64_t>(target);
}

void MemoryStream::CheckRead(size_t n) {
    if (!QZ64::FitsIn(mPosition, n, mBuffer.size())) {
        QZ64::ThrowByteFault(fmt::format("[MemoryStream] Read of 0x{:X} bytes at 0x{:X} passes the end 0x{:X}", n,
                                         mPosition, mBuffer.size()));
    }
}

void MemoryStream::Read(char* dest, size_t n) {
    CheckRead(n);
    if (n != 0) {
        std::memcpy(dest, mBuffer.data() + mPosition, n);
    }
    mPosition += n;
}

std::unique_ptr<char[]> MemoryStream::Read(size_t n) {
    CheckRead(n);
    auto bytes = std::make_unique<char[]>(n);
    if (n != 0) {
        std::memcpy(bytes.get(), mBuffer.data() + mPosition, n);
    }
    mPosition += n;
    return bytes;
}

uint8_t MemoryStream::ReadByte() {
    CheckRead(1);
    return static_cast<uint8_t>(mBuffer[mPosition++]);
}

void MemoryStream::Write(const char* src, size_t n) {
    if (mPosition + n >= mBuffer.size()) {
        mBuffer.resize(mPosition + n);
    }
    if (n != 0) {
        std::memcpy(mBuffer.data() + mPosition, src, n);
    }
    mPosition += n;
}

void MemoryStream::WriteByte(uint8_t value) {
    if (mPosition >= mBuffer.size()) {
        mBuffer.resize(mPosition + 1);
    }
    mBuffer[mPosition++] = static_cast<char>(value);
}

std::vector<char> MemoryStream::ToVector() {
    return mBuffer;
}

} // namespace QLN

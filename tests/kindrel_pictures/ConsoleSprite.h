#pragma once
// Console sprites written by the tests, big-endian: the header, the frame table and
// the frames placed where a test says, so that alignment gaps are the test's own.
#include "support/GraphicsResources.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace spritetest {

inline qztest::ByteWriter Be() {
    return qztest::ByteWriter(true);
}

// The 16-byte header.
inline qztest::ByteWriter SpriteHeader(int16_t frames, uint16_t format, uint32_t animation = 0, uint16_t unk4 = 0,
                                       uint16_t unk6 = 0, uint16_t displayWidth = 0, uint16_t displayHeight = 0) {
    return Be()
        .U16(static_cast<uint16_t>(frames))
        .U16(format)
        .U16(unk4)
        .U16(unk6)
        .U16(displayWidth)
        .U16(displayHeight)
        .U32(animation);
}

// The 20-byte frame header: pivot, size, chunk count, unkA, bounds.
inline qztest::ByteWriter FrameHeader(int16_t pivotX, int16_t pivotY, int16_t width, int16_t height, int16_t chunks,
                                      int16_t unkA = 0, int16_t left = 0, int16_t top = 0, int16_t right = 0,
                                      int16_t bottom = 0) {
    qztest::ByteWriter out = Be();
    for (const int16_t value : { pivotX, pivotY, width, height, chunks, unkA, left, top, right, bottom }) {
        out.U16(static_cast<uint16_t>(value));
    }
    return out;
}

inline qztest::ByteWriter ChunkHeader(int16_t x, int16_t y, int16_t width, int16_t height) {
    return Be()
        .U16(static_cast<uint16_t>(x))
        .U16(static_cast<uint16_t>(y))
        .U16(static_cast<uint16_t>(width))
        .U16(static_cast<uint16_t>(height));
}

// Bytes placed at chosen positions, zeros between.
class ConsoleSprite {
  public:
    ConsoleSprite& At(size_t position, const std::string& bytes) {
        if (mBytes.size() < position + bytes.size()) {
            mBytes.resize(position + bytes.size());
        }
        std::copy(bytes.begin(), bytes.end(), mBytes.begin() + position);
        return *this;
    }
    ConsoleSprite& At(size_t position, const qztest::ByteWriter& bytes) { return At(position, bytes.Data()); }
    // A run of count bytes counting up from first.
    static std::string Counting(size_t count, uint8_t first = 1) {
        std::string bytes(count, '\0');
        for (size_t i = 0; i < count; i++) {
            bytes[i] = static_cast<char>(first + i);
        }
        return bytes;
    }
    const std::vector<uint8_t>& Bytes() const { return mBytes; }

  private:
    std::vector<uint8_t> mBytes;
};

} // namespace spritetest

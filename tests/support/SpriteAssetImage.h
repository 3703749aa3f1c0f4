#pragma once
// A sprite asset as the game reads it, written by the tests: the header (frame count,
// format flags, display size, one pointer per frame), and per frame its 20-byte head
// (origin, size, chunk count), the palette of the CI formats on the next 8-byte
// boundary and its chunks laid side by side from the left, every chunk holding the
// same texel bytes on the first 8-byte boundary after its header, the next chunk right
// after them. Each frame is a block of its own starting on an 8-byte boundary.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace qztest {

struct SpriteAssetLayout {
    uint16_t flags = 0x0400;
    int frames = 1;
    int16_t displayWidth = 32;
    int16_t displayHeight = 16;
    int16_t originX = 0;
    int16_t originY = 8;
    int16_t frameWidth = 16;
    int16_t frameHeight = 8;
    int chunks = 1;
    int16_t chunkWidth = 4;
    int16_t chunkHeight = 2;
    int paletteBytes = 0;
    // The bytes of every chunk's texels (zeros when shorter than texelBytes).
    int texelBytes = 16;
    std::vector<uint8_t> texels;
};

class SpriteAssetImage {
  public:
    explicit SpriteAssetImage(const SpriteAssetLayout& layout) {
        const auto align8 = [](size_t at) { return (at + 7) & ~size_t { 7 }; };
        const size_t texelBytes = static_cast<size_t>(layout.texelBytes);
        const size_t head = layout.paletteBytes > 0 ? align8(20) + static_cast<size_t>(layout.paletteBytes) : 20;
        size_t frameBytes = head;
        for (int i = 0; i < layout.chunks; i++) {
            frameBytes = align8(frameBytes + 8) + texelBytes;
        }
        mHeader.assign(16 + sizeof(void*) * static_cast<size_t>(layout.frames), 0);
        Put16(mHeader, 0, static_cast<int16_t>(layout.frames));
        Put16(mHeader, 2, static_cast<int16_t>(layout.flags));
        Put16(mHeader, 8, layout.displayWidth);
        Put16(mHeader, 10, layout.displayHeight);
        for (int f = 0; f < layout.frames; f++) {
            std::vector<uint8_t>& frame = mFrames.emplace_back(frameBytes);
            Put16(frame, 0, layout.originX);
            Put16(frame, 2, layout.originY);
            Put16(frame, 4, layout.frameWidth);
            Put16(frame, 6, layout.frameHeight);
            Put16(frame, 8, static_cast<int16_t>(layout.chunks));
            size_t at = head;
            for (int i = 0; i < layout.chunks; i++) {
                Put16(frame, at, static_cast<int16_t>(i * layout.chunkWidth));
                Put16(frame, at + 2, 0);
                Put16(frame, at + 4, layout.chunkWidth);
                Put16(frame, at + 6, layout.chunkHeight);
                const size_t texels = align8(at + 8);
                if (!layout.texels.empty()) {
                    std::memcpy(frame.data() + texels, layout.texels.data(), std::min(layout.texels.size(), texelBytes));
                }
                at = texels + texelBytes;
            }
            const uint8_t* data = frame.data();
            std::memcpy(mHeader.data() + 16 + sizeof(void*) * static_cast<size_t>(f), &data, sizeof(data));
        }
    }
    const void* Data() const { return mHeader.data(); }

  private:
    static void Put16(std::vector<uint8_t>& out, size_t at, int16_t v) { std::memcpy(out.data() + at, &v, 2); }
    std::vector<uint8_t> mHeader;
    std::vector<std::vector<uint8_t>> mFrames;
};

} // namespace qztest

/*
 * Serialises a SpriteFixture into a graphics header followed by its payload, and makes textures
 * with predictable bytes. The order of the writes is the format, so they cannot be rearranged.
 */
#include "support/SpriteEntries.h"

#include "support/GraphicsResources.h"

namespace qztest {

namespace {

constexpr uint32_t kSpriteType = 0x515A5350; // "QZSP"

} // namespace

std::string SpriteEntry(const SpriteFixture& sprite) {
    ByteWriter payload;
    payload.U16(sprite.format).U16(sprite.unk4).U16(sprite.unk6).U16(sprite.displayWidth).U16(sprite.displayHeight);
    payload.U8(sprite.speed).U8(sprite.type).U8(sprite.direction).U8(sprite.flip);
    // Each list is preceded by its 32-bit count, even when it is empty, so a reader knows where
    // the next one starts.
    payload.U32(static_cast<uint32_t>(sprite.positions.size()));
    for (const auto& [x, y] : sprite.positions) {
        payload.U16(static_cast<uint16_t>(x)).U16(static_cast<uint16_t>(y));
    }
    payload.U32(static_cast<uint32_t>(sprite.chunkCounts.size()));
    for (const uint16_t count : sprite.chunkCounts) {
        payload.U16(count);
    }
    payload.U32(static_cast<uint32_t>(sprite.frameHeaders.size()));
    for (const auto& header : sprite.frameHeaders) {
        for (const int16_t word : header) {
            payload.U16(static_cast<uint16_t>(word));
        }
    }
    return GraphicsHeader(kSpriteType, 0) + payload.Data();
}

std::string CountingTexture(uint32_t type, uint32_t width, uint32_t height, uint32_t byteCount, uint8_t first) {
    PayloadTexture texture;
    texture.type = type;
    texture.width = width;
    texture.height = height;
    for (uint32_t i = 0; i < byteCount; i++) {
        // The cast keeps the low byte, so the values wrap: first 250 gives 250 to 255, then 0.
        // byteCount is not checked against width, height or type.
        texture.image.push_back(static_cast<char>(first + i));
    }
    return TextureEntry(texture);
}

} // namespace qztest

/*
 * Builds a one-colour square sprite as two archive entries, the chunk's texture under the sprite's
 * path plus "_0_0" and then the sprite itself, both encoded by the shared entry writers.
 */
#include "support/SolidSprite.h"

#include "support/GraphicsResources.h"
#include "support/SpriteEntries.h"

#include <fmt/format.h>

namespace qztest {

namespace {

constexpr uint16_t kFormatRgba16 = 0x0400;
constexpr uint32_t kTextureRgba16 = 2;

} // namespace

std::string SpriteAssetPath(uint32_t id) {
    return fmt::format("assets/sprite/ASSET_{:X}_SPRITE", id);
}

void AddSolidSpriteEntries(std::vector<ZipEntry>& entries, const std::string& path, int16_t size, uint16_t texel) {
    SpriteFixture sprite;
    sprite.format = kFormatRgba16;
    sprite.displayWidth = static_cast<uint16_t>(size);
    sprite.displayHeight = static_cast<uint16_t>(size);
    sprite.positions.push_back({ 0, 0 });
    sprite.chunkCounts.push_back(1);
    const int16_t half = static_cast<int16_t>(size / 2);
    // For size 16 this is 8, 8, 16, 16, 0, 0, 0, 16, 16: the pivot in the middle and bounds from 0
    // to size.
    sprite.frameHeaders.push_back({ half, half, size, size, 0, 0, 0, size, size });
    PayloadTexture texture;
    texture.type = kTextureRgba16;
    texture.width = static_cast<uint32_t>(size);
    texture.height = static_cast<uint32_t>(size);
    for (int i = 0; i < size * size; i++) {
        // High byte first: 0xF801 is stored as F8 01.
        texture.image += static_cast<char>(texel >> 8);
        texture.image += static_cast<char>(texel & 0xFF);
    }
    entries.push_back({ path + "_0_0", TextureEntry(texture) });
    entries.push_back({ path, SpriteEntry(sprite) });
}

} // namespace qztest

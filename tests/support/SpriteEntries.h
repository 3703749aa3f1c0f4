#pragma once
// Sprite entries written by the tests themselves: the "QZSP" payload (header fields,
// chunk positions, chunk counts per frame and frame headers) and the textures of the
// chunks and palettes that stand beside it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qztest {

struct SpriteFixture {
    uint16_t format = 0x0800;
    uint16_t unk4 = 0;
    uint16_t unk6 = 0;
    uint16_t displayWidth = 0;
    uint16_t displayHeight = 0;
    uint8_t speed = 0, type = 0, direction = 0, flip = 0;
    std::vector<std::array<int16_t, 2>> positions;
    std::vector<uint16_t> chunkCounts;
    // Pivot x, y, width, height, unkA, bounds left, top, right, bottom.
    std::vector<std::array<int16_t, 9>> frameHeaders;
};

std::string SpriteEntry(const SpriteFixture& sprite);

// A texture entry of the given type and size whose byteCount image bytes count up from
// first.
std::string CountingTexture(uint32_t type, uint32_t width, uint32_t height, uint32_t byteCount, uint8_t first = 0);

} // namespace qztest

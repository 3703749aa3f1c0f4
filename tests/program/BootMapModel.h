#pragma once
// The model of the map the game boots into, written by the test for a game archive:
// one display list that fills a rectangle of the screen with one colour, whatever the
// camera. Its bounds claim a sphere large enough that the renderer never culls it.
#include "support/ZipFixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qztest {

// The opaque model asset of the boot map.
constexpr uint32_t kBootMapModelId = 5278;

struct FillRectangle {
    // Native screen pixels, both corners included.
    int32_t left, top, right, bottom;
    // Channels of 0 or 255 come through the 5-bit fill colour unchanged.
    uint8_t r, g, b;
};

// The model entry at path with its "_GEO" and "_VTX" parts.
std::vector<ZipEntry> BootMapModelEntries(const std::string& path, const FillRectangle& fill);

} // namespace qztest

#pragma once
// A sprite of one colour written by the tests in the extractor's sprite format: one
// frame of one square chunk of 16-bit texels, centred on its origin and shown at its
// own size, with the chunk's texture beside it. Written apart from the extractor.
#include "support/ZipFixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qztest {

// Where an archive keeps the sprite asset of id.
std::string SpriteAssetPath(uint32_t id);
// Appends the sprite entry at path and its chunk's texture: size x size texels of the
// RGBA 5-5-5-1 colour texel.
void AddSolidSpriteEntries(std::vector<ZipEntry>& entries, const std::string& path, int16_t size, uint16_t texel);

} // namespace qztest

#pragma once
// Synthetic fonts written by the tests themselves in the extractor's sprite format: a
// sprite entry of one chunk per frame with the chunk textures beside it, and an
// archive holding fonts under the game's asset ids.
#include "support/ZipFixture.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace qztest {

// Sprite format codes of the fonts.
constexpr uint16_t kFontCI8 = 0x0004;
constexpr uint16_t kFontI8 = 0x0040;
constexpr uint16_t kFontRGBA16 = 0x0400;
constexpr uint16_t kFontRGBA32 = 0x0800;

// One glyph: a frame of one chunk whose texels all hold the texel bytes (the bytes of
// one texel), or the whole image when one is given.
struct GlyphFixture {
    int16_t width;
    int16_t height;
    std::string texel;
    std::string image = {};
};

struct FontFixture {
    uint16_t format = kFontI8;
    std::vector<GlyphFixture> glyphs;
    // 8-bit colour-indexed fonts: 256 big-endian 16-bit colours.
    std::string palette;
};

// The glyphs count, 1 to n, in value: glyph i is width x height texels of byte i + 1.
FontFixture CountingFont(int32_t count, int16_t width, int16_t height);

// Appends the sprite entry at path and the textures of its chunks (and palettes).
void AddFontEntries(std::vector<ZipEntry>& entries, const std::string& path, const FontFixture& font);

// Writes a zip holding each font as the sprite asset of its id, with the asset table
// that names them, and extra entries.
void WriteFontArchive(const std::filesystem::path& zip, const std::map<uint32_t, FontFixture>& fonts,
                      std::vector<ZipEntry> extra = {});

} // namespace qztest

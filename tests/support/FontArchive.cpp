/*
 * Turns a font fixture into the archive entries of a sprite: one frame of a single chunk per
 * glyph, a texture for each chunk, and a palette beside it for colour-indexed fonts. Entries are
 * tied together by name alone, so the suffixes added to the sprite's path matter. WriteFontArchive
 * does this for each font, collects the id and path rows as it goes, and writes the asset table
 * from them.
 */
#include "support/FontArchive.h"

#include "support/AssetTable.h"
#include "support/GraphicsResources.h"
#include "support/SpriteEntries.h"

#include <fmt/format.h>

namespace qztest {

namespace {

// The texture types of the resource header.
constexpr uint32_t kTextureRgba32 = 1;
constexpr uint32_t kTextureRgba16 = 2;
constexpr uint32_t kTexturePalette8 = 4;
constexpr uint32_t kTextureGray8 = 6;

// kFontI8 has no case of its own; it and any code not listed come out as 8-bit gray.
uint32_t TextureTypeOf(uint16_t format) {
    switch (format) {
        case kFontRGBA32:
            return kTextureRgba32;
        case kFontRGBA16:
            return kTextureRgba16;
        case kFontCI8:
            return kTexturePalette8;
        default:
            return kTextureGray8;
    }
}

std::string Repeated(const std::string& texel, size_t count) {
    std::string image;
    for (size_t i = 0; i < count; i++) {
        image += texel;
    }
    return image;
}

} // namespace

FontFixture CountingFont(int32_t count, int16_t width, int16_t height) {
    FontFixture font;
    for (int32_t i = 0; i < count; i++) {
        // Values start at 1, so glyph 0 is not blank. The value is a single byte, so glyphs stay
        // distinct up to a count of 255.
        font.glyphs.push_back({ width, height, std::string(1, static_cast<char>(i + 1)) });
    }
    return font;
}

void AddFontEntries(std::vector<ZipEntry>& entries, const std::string& path, const FontFixture& font) {
    SpriteFixture sprite;
    sprite.format = font.format;
    for (size_t i = 0; i < font.glyphs.size(); i++) {
        const GlyphFixture& glyph = font.glyphs[i];
        // These three lists run in parallel, one element per glyph in glyph order.
        sprite.positions.push_back({ 0, 0 });
        sprite.chunkCounts.push_back(1);
        sprite.frameHeaders.push_back({ 0, 0, glyph.width, glyph.height, 0, 0, 0, glyph.width, glyph.height });
        PayloadTexture texture;
        texture.type = TextureTypeOf(font.format);
        texture.width = static_cast<uint32_t>(glyph.width);
        texture.height = static_cast<uint32_t>(glyph.height);
        // A given image is used whole and texel is then ignored. Otherwise an 8 x 8 glyph with a
        // 4-byte texel becomes 64 copies, 256 bytes.
        texture.image =
            !glyph.image.empty()
                ? glyph.image
                : Repeated(glyph.texel, static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height));
        // Glyph 2 gets path_2_0 for its one chunk and, if it has a palette, path_2_TLUT.
        const std::string frame = fmt::format("{}_{}", path, i);
        entries.push_back({ frame + "_0", TextureEntry(texture) });
        if (font.format == kFontCI8) {
            PayloadTexture palette;
            // The 256 colours are stored as a 16 x 16 texture, repeated for each frame.
            palette.type = kTextureRgba16;
            palette.width = 16;
            palette.height = 16;
            palette.image = font.palette;
            entries.push_back({ frame + "_TLUT", TextureEntry(palette) });
        }
    }
    entries.push_back({ path, SpriteEntry(sprite) });
}

void WriteFontArchive(const std::filesystem::path& zip, const std::map<uint32_t, FontFixture>& fonts,
                      std::vector<ZipEntry> extra) {
    std::vector<AssetTableRow> rows;
    for (const auto& [id, font] : fonts) {
        // The id is in upper-case hexadecimal: 1772 gives ASSET_6EC_SPRITE.
        const std::string path = fmt::format("assets/sprite/ASSET_{:X}_SPRITE", id);
        rows.push_back({ id, path });
        // extra is the function's own copy, so the caller's list does not grow.
        AddFontEntries(extra, path, font);
    }
    extra.push_back({ kAssetTablePath, AssetTableEntry(rows) });
    WriteZip(zip, extra);
}

} // namespace qztest

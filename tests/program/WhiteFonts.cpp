/*
 * Appends each font's entries to the caller's assets and a row pairing its id with the same path,
 * keeping what both vectors already hold.
 */
#include "WhiteFonts.h"

#include "support/FontArchive.h"

#include <string>

namespace qztest {

void AddWhiteFonts(std::vector<ZipEntry>& assets, std::vector<AssetTableRow>& rows) {
    constexpr int kGlyphs = 100;
    for (const uint32_t id : { 1770u, 1771u, 1772u, 1773u }) {
        FontFixture font;
        font.format = kFontRGBA32;
        font.glyphs.assign(kGlyphs, { 8, 8, std::string(4, '\xFF') });
        const std::string path = "assets/sprite/FONT_" + std::to_string(id);
        AddFontEntries(assets, path, font);
        rows.push_back({ id, path });
    }
    FontFixture tint;
    tint.format = kFontRGBA16;
    // Two bytes make one RGBA16 pixel, where the RGBA32 glyphs above take four.
    tint.glyphs = { { 8, 8, std::string(2, '\xFF') } };
    AddFontEntries(assets, "assets/sprite/TEXT_TINT", tint);
    rows.push_back({ 1800, "assets/sprite/TEXT_TINT" });
}

} // namespace qztest

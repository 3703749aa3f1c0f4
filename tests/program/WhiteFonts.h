#pragma once
// The game's fonts (small, large, extended and the large letters) with glyphs of solid
// 32-bit white, and the default colour texture that tints such glyphs, white: every
// printed character shows as a white block.
#include "support/AssetTable.h"
#include "support/ZipFixture.h"

#include <vector>

namespace qztest {

void AddWhiteFonts(std::vector<ZipEntry>& assets, std::vector<AssetTableRow>& rows);

} // namespace qztest

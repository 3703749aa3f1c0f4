/*
 * Puts solid cyan portraits into a test archive, then finds the chosen box in a window picture:
 * yellow frames give bands of rows, and the one band holding undimmed cyan is the selection.
 */
#include "PauseMenuPicture.h"

#include "support/SolidSprite.h"

namespace qztest {
namespace {

// Portraits 4 to 7 of the main page (return, exit, totals, save and quit) show
// sprites 2031, 2070, 2061 and 2069.
constexpr uint32_t kMainPagePortraitSprites[] = { 2031, 2070, 2061, 2069 };
constexpr uint16_t kCyanTexel = 0x07FF;

} // namespace

void AddPauseMenuPortraits(std::vector<AssetTableRow>& rows, std::vector<ZipEntry>& assets) {
    for (const uint32_t id : kMainPagePortraitSprites) {
        AddSolidSpriteEntries(assets, SpriteAssetPath(id), 32, kCyanTexel);
        rows.push_back({ id, SpriteAssetPath(id) });
    }
}

std::vector<RowBand> PauseMenuBands(const WindowPicture& picture) {
    return RowBandsOf(picture, kPauseBoxFrame);
}

int PauseMenuSelectedBand(const WindowPicture& picture) {
    const auto bands = PauseMenuBands(picture);
    int selected = -1;
    for (size_t i = 0; i < bands.size(); i++) {
        bool bright = false;
        // The bottom row is included and the full width is searched, so cyan beside a box counts
        // too; one exact match ends both loops.
        for (int y = bands[i].top; y <= bands[i].bottom && !bright; y++) {
            for (int x = 0; x < picture.width && !bright; x++) {
                bright = picture.At(x, y) == kPortraitCyan;
            }
        }
        // With bands 1 and 3 bright, selected is already 1 when i reaches 3, so the result is -1.
        if (bright && selected >= 0) {
            return -1;
        }
        selected = bright ? static_cast<int>(i) : selected;
    }
    return selected;
}

} // namespace qztest

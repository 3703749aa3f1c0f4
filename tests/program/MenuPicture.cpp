/*
 * Finds the menu by colour alone, keeping no state between calls. MenuOf must settle the bar under
 * the header row first, because the sidebar's bar is judged only on the rows beneath it. BoxOfIn
 * and RowBandsIn clip their region to the picture, so a region may reach past its edges.
 */
#include "MenuPicture.h"

#include <algorithm>

namespace qztest {

namespace {

constexpr Rgb kWhite { 255, 255, 255 };

// Whether at least nine tenths of the row is white.
bool IsBarRow(const WindowPicture& picture, int y) {
    int white = 0;
    for (int x = 0; x < picture.width; x++) {
        white += picture.At(x, y) == kWhite ? 1 : 0;
    }
    // At 640 pixels wide, 576 white ones pass and 575 do not.
    return white * 10 >= picture.width * 9;
}

// Whether the column is white over at least half of the rows below the bar.
bool IsBarColumn(const WindowPicture& picture, int x, int below) {
    int white = 0;
    for (int y = below; y < picture.height; y++) {
        white += picture.At(x, y) == kWhite ? 1 : 0;
    }
    return white * 2 >= picture.height - below;
}

} // namespace

std::optional<MenuLayout> MenuOf(const WindowPicture& picture) {
    MenuLayout layout { -1, -1, -1, picture.width, picture.height };
    // Only the first run of white rows counts: with a bar on rows 50 to 53, row 54 fails the test
    // and the loop ends at 55.
    for (int y = 0; y < picture.height && (layout.barTop < 0 || layout.barBottom == y - 1); y++) {
        if (IsBarRow(picture, y)) {
            layout.barTop = layout.barTop < 0 ? y : layout.barTop;
            layout.barBottom = y;
        }
    }
    if (layout.barTop < 0) {
        return std::nullopt;
    }
    for (int x = 0; x < picture.width / 2; x++) {
        if (IsBarColumn(picture, x, layout.barBottom + 1)) {
            // Overwritten along the first run of white columns, so it ends as the run's right
            // edge.
            layout.sidebarBarRight = x;
        } else if (layout.sidebarBarRight >= 0) {
            break;
        }
    }
    if (layout.sidebarBarRight < 0) {
        return std::nullopt;
    }
    return layout;
}

Box BoxOfIn(const WindowPicture& picture, Rgb colour, const Box& region) {
    // Starts inside out, so the first match sets all four sides; without a match, right and bottom
    // stay -1.
    Box box { picture.width, picture.height, -1, -1 };
    for (int y = std::max(region.top, 0); y <= std::min(region.bottom, picture.height - 1); y++) {
        for (int x = std::max(region.left, 0); x <= std::min(region.right, picture.width - 1); x++) {
            if (picture.At(x, y) == colour) {
                box = { std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y) };
            }
        }
    }
    return box;
}

std::vector<RowBand> RowBandsIn(const WindowPicture& picture, Rgb colour, const Box& region) {
    std::vector<RowBand> bands;
    for (int y = std::max(region.top, 0); y <= std::min(region.bottom, picture.height - 1); y++) {
        bool holds = false;
        for (int x = std::max(region.left, 0); x <= std::min(region.right, picture.width - 1) && !holds; x++) {
            holds = picture.At(x, y) == colour;
        }
        // Colour on rows 3, 4 and 7 gives the bands 3-4 and 7-7.
        if (holds && !bands.empty() && bands.back().bottom == y - 1) {
            bands.back().bottom = y;
        } else if (holds) {
            bands.push_back({ y, y });
        }
    }
    return bands;
}

} // namespace qztest

#pragma once
// Where the port menu lies in a picture of the program's window: its white bar under
// the header row and the white bar right of the sidebar.
#include "ProgramHarness.h"

#include <optional>
#include <vector>

namespace qztest {

// The header's search box, and the menu's buttons and boxes, in the default theme.
inline constexpr Rgb kMenuSearchBox { 0, 37, 122 };
inline constexpr Rgb kMenuThemeButton { 0, 61, 204 };

struct MenuLayout {
    // The top and bottom rows of the bar under the header row.
    int barTop, barBottom;
    // The right column of the bar right of the sidebar.
    int sidebarBarRight;
    int width, height;

    // Right of the sidebar and below the header.
    Box Content() const { return { sidebarBarRight + 1, barBottom + 1, width - 1, height - 1 }; }
};

// Nothing when the picture shows no menu.
std::optional<MenuLayout> MenuOf(const WindowPicture& picture);

// The smallest box around the pixels of a colour inside the region.
Box BoxOfIn(const WindowPicture& picture, Rgb colour, const Box& region);
// The runs of rows of the region holding the colour, top to bottom.
std::vector<RowBand> RowBandsIn(const WindowPicture& picture, Rgb colour, const Box& region);

} // namespace qztest

#pragma once
// The mod lists' table on the mod menu's page, in a picture of the program's window:
// its two columns and the Edit button above it.
#include "MenuPicture.h"

#include <utility>

namespace qztest {

inline constexpr Rgb kModMenuButton = kMenuThemeButton;
// The header row of the mod lists' table, dimmed until the lists are edited.
inline constexpr Rgb kModTableHeader { 48, 48, 51 };
inline constexpr Rgb kDimmedModTableHeader { 29, 29, 31 };

// Whether the picture shows the mod menu's page with its lists not being edited.
bool ShowsModMenuPage(const WindowPicture& picture);
// Whether the picture shows the mod lists being edited: buttons in the enabled column.
bool ShowsEditedModLists(const WindowPicture& picture);
// The two columns of the mod lists below their header row while they are edited:
// enabled, then disabled.
std::pair<Box, Box> ModListColumns(const WindowPicture& picture);
// The Edit button of a page ShowsModMenuPage: the last button above the lists; empty
// when there is none.
Box ModListsEditButton(const WindowPicture& page);

} // namespace qztest

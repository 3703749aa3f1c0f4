/*
 * Finds the mod table and its Edit button by colour, searching the menu's content box for the
 * header row and placing the columns and button from it.
 */
#include "ModListsPicture.h"

namespace qztest {

bool ShowsModMenuPage(const WindowPicture& picture) {
    const auto menu = MenuOf(picture);
    return menu.has_value() && BoxOfIn(picture, kDimmedModTableHeader, menu->Content()).Area() > 0;
}

bool ShowsEditedModLists(const WindowPicture& picture) {
    return MenuOf(picture).has_value() && BoxOfIn(picture, kModMenuButton, ModListColumns(picture).first).Area() > 0;
}

// Needs a picture that shows a menu; ShowsEditedModLists checks for one before calling.
std::pair<Box, Box> ModListColumns(const WindowPicture& picture) {
    const Box header = BoxOfIn(picture, kModTableHeader, MenuOf(picture)->Content());
    const int middle = (header.left + header.right) / 2;
    // A header from 100 to 300 gives columns 102 to 198 and 202 to 298.
    return { { header.left + 2, header.bottom + 2, middle - 2, picture.height - 4 },
             { middle + 2, header.bottom + 2, header.right - 2, picture.height - 4 } };
}

Box ModListsEditButton(const WindowPicture& page) {
    const Box content = MenuOf(page)->Content();
    const Box header = BoxOfIn(page, kDimmedModTableHeader, content);
    const auto bands = RowBandsIn(page, kModMenuButton, { content.left, content.top, content.right, header.top - 1 });
    if (bands.empty()) {
        return { 0, 0, -1, -1 };
    }
    // The lowest band lies nearest the table; searching it again gives the button's left and right
    // edges.
    return BoxOfIn(page, kModMenuButton, { content.left, bands.back().top, content.right, bands.back().bottom });
}

} // namespace qztest

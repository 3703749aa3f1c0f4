#pragma once
// The program's notices (its notifications) in a picture of its window.
#include "WindowPicture.h"

namespace qztest {

// A notification's text is light grey, its box black at half opacity; over the black
// of the game and the menu's black, the only grey is a notice's (the scaled glyphs'
// edges blend, so a shade counts by its hue).
bool IsNoticeText(Rgb pixel);

// The notices shown: the runs of rows holding notice text, a run ending at a gap
// taller than a wrapped line leaves (the notices stack with a margin between them).
int NoticesShown(const WindowPicture& picture);

} // namespace qztest

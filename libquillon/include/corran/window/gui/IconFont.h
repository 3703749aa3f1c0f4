#pragma once
// The icon font built into the program: glyphs U+F000 to U+F2E0, merged into every
// font of the GUI.
#include <cstddef>

extern const unsigned char gIconFontData[];
extern const size_t gIconFontDataSize;

#pragma once
// Colours compared channel by channel. Found by argument lookup, so beside ColorRGB in
// the global namespace.
#include "corran/color.h"

inline bool operator==(const ColorRGB& a, const ColorRGB& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

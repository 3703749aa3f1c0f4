#pragma once
// Where a window opens: the saved geometry comes from the configuration file, which
// may hold any number, so it is brought onto the displays before the window opens.
#include <cstdint>
#include <vector>

namespace Yarro {

struct WindowRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    bool operator==(const WindowRect&) const = default;
};

// The smallest window opened from a saved geometry (smaller displays give their size).
constexpr int32_t kMinWindowWidth = 320;
constexpr int32_t kMinWindowHeight = 240;

// The saved rectangle made to fit the display it overlaps most (the first display
// when it overlaps none): its size between the minimum and the display's, and its
// position inside the display. Without displays the rectangle is only given the
// minimum size.
WindowRect FitWindowToDisplays(WindowRect saved, const std::vector<WindowRect>& displays);

} // namespace Yarro

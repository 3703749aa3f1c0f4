/*
 * Fits a saved window rectangle to the displays present now, choosing the display it overlaps most
 * and then limiting first its size and then its position to that display.
 */
#include "yarro/backends/gfx_window_placement.h"

#include <algorithm>

namespace Yarro {

namespace {

// The sums are 64-bit because a position plus a side can exceed 32 bits. Rectangles that merely
// touch overlap by 0.
int64_t Overlap(const WindowRect& a, const WindowRect& b) {
    const int64_t left = std::max<int64_t>(a.x, b.x);
    const int64_t right = std::min<int64_t>(static_cast<int64_t>(a.x) + a.width, static_cast<int64_t>(b.x) + b.width);
    const int64_t top = std::max<int64_t>(a.y, b.y);
    const int64_t bottom =
        std::min<int64_t>(static_cast<int64_t>(a.y) + a.height, static_cast<int64_t>(b.y) + b.height);
    return right > left && bottom > top ? (right - left) * (bottom - top) : 0;
}

// The minimum gives way on a smaller display: minimum 320 with 200 available gives 200. The result
// is at least 1.
int32_t FitSide(int32_t side, int32_t minimum, int32_t available) {
    const int32_t least = std::min(minimum, std::max(available, 1));
    return std::clamp(side, least, std::max(available, least));
}

int32_t FitStart(int32_t start, int32_t side, int32_t areaStart, int32_t areaSide) {
    // The last start at which the window still fits: area 0 to 1920 and side 800 give 1120, so a
    // start of 1500 becomes 1120.
    const int64_t last = static_cast<int64_t>(areaStart) + areaSide - side;
    return static_cast<int32_t>(std::clamp<int64_t>(start, areaStart, std::max<int64_t>(last, areaStart)));
}

} // namespace

WindowRect FitWindowToDisplays(WindowRect saved, const std::vector<WindowRect>& displays) {
    if (displays.empty()) {
        saved.width = std::max(saved.width, kMinWindowWidth);
        saved.height = std::max(saved.height, kMinWindowHeight);
        return saved;
    }
    // Stays the first display if none overlaps; ties go to the earlier one.
    const WindowRect* display = &displays.front();
    int64_t best = 0;
    for (const WindowRect& candidate : displays) {
        const int64_t overlap = Overlap(saved, candidate);
        if (overlap > best) {
            best = overlap;
            display = &candidate;
        }
    }
    WindowRect fitted;
    fitted.width = FitSide(saved.width, kMinWindowWidth, display->width);
    fitted.height = FitSide(saved.height, kMinWindowHeight, display->height);
    fitted.x = FitStart(saved.x, fitted.width, display->x, display->width);
    fitted.y = FitStart(saved.y, fitted.height, display->y, display->height);
    return fitted;
}

} // namespace Yarro

// The saved window geometry brought onto the displays before the window opens.
#include "yarro/backends/gfx_window_placement.h"

#include <gtest/gtest.h>

#include <limits>

namespace Yarro {

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of WindowRect. Failures then show the rectangle in readable form.
void PrintTo(const WindowRect& r, std::ostream* out) {
    *out << r.width << "x" << r.height << " at " << r.x << "," << r.y;
}

} // namespace Yarro

namespace window_placement_test {

namespace {

using Yarro::FitWindowToDisplays;
using Yarro::WindowRect;

struct PlacementCase {
    const char* name;
    WindowRect saved;
    WindowRect expected;
};

// Two displays side by side, the second smaller.
const std::vector<WindowRect> kDisplays = { { 0, 0, 1920, 1040 }, { 1920, 0, 1280, 720 } };

class WindowPlacementTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(WindowPlacementTest, TheWindowFitsTheDisplayItOverlapsMost) {
    EXPECT_EQ(FitWindowToDisplays(GetParam().saved, kDisplays), GetParam().expected);
}

// At these limits x + width does not fit in 32 bits, so the "Extremes" case also checks that the
// overlap is worked out without overflow.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// Size is settled first, between 320 x 240 and the display, then position. The second display ends
// at x 3200 and y 720, so a 640 x 480 window hanging off it moves to 3200 - 640 = 2560 and 720 -
// 480 = 240. A window that overlaps no display goes to the first.
INSTANTIATE_TEST_SUITE_P(
    Saved, WindowPlacementTest,
    testing::Values(PlacementCase { "Unchanged", { 100, 100, 640, 480 }, { 100, 100, 640, 480 } },
                    PlacementCase { "OnTheSecondDisplay", { 2000, 50, 640, 480 }, { 2000, 50, 640, 480 } },
                    PlacementCase { "TooWide", { 100, 100, 100000, 480 }, { 0, 100, 1920, 480 } },
                    PlacementCase { "NegativeHeight", { 100, 100, 640, -20 }, { 100, 100, 640, 240 } },
                    PlacementCase { "Tiny", { 100, 100, 1, 1 }, { 100, 100, 320, 240 } },
                    PlacementCase { "TooLargeForTheSecond", { 2100, 100, 1600, 900 }, { 1920, 0, 1280, 720 } },
                    PlacementCase { "HangingOffTheRight", { 3000, 600, 640, 480 }, { 2560, 240, 640, 480 } },
                    PlacementCase { "OutsideEveryDisplay", { -5000, -5000, 640, 480 }, { 0, 0, 640, 480 } },
                    PlacementCase { "Extremes", { kMax, kMin, kMax, kMin }, { 0, 0, 1920, 240 } }),
    [](const testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

TEST(WindowPlacement, WithoutDisplaysOnlyTheMinimumSizeIsKept) {
    // With no display there is no upper limit: width 10 grows to 320, while height 100000 and the
    // position stay.
    EXPECT_EQ(FitWindowToDisplays({ 5, 6, 10, 100000 }, {}), (WindowRect { 5, 6, 320, 100000 }));
}

TEST(WindowPlacement, ADisplaySmallerThanTheMinimumGivesItsSize) {
    // The display's size wins over the 320 x 240 minimum, so the lower limit must not exceed the
    // upper one.
    EXPECT_EQ(FitWindowToDisplays({ 0, 0, 640, 480 }, { { 0, 0, 200, 100 } }), (WindowRect { 0, 0, 200, 100 }));
}

} // namespace

}  // namespace window_placement_test

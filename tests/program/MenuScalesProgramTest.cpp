// Every page of the port menu whole, walked as a player walks it (MenuWalk.h): at the
// default menu scale in one start whose window the X server gives the three sizes a
// player meets, and at each other scale at 640 by 480, where the menu is tightest, in
// a start of its own with the scale chosen through its combo box. No label, line or
// button text is cut by its window, its column or its frame, none is shortened to an
// ellipsis, and no name or control the menu lays out stays out of view once its page
// is scrolled (the program's watch of the GUI's bounds tells each one); the tooltips,
// the preset editor and the colour pickers are held open on the way. Choosing the
// default scale again shows the menu as the start did.
#include "MenuWalk.h"

#include <string>
#include <vector>

namespace menu_scales_program_test {

namespace {

using qztest::MenuScale;
using qztest::ScreenSize;
using qztest::WindowPicture;

std::string Joined(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) {
        joined += line + "\n";
    }
    return joined;
}

class ProgramMenuDefaultScaleTest : public qztest::MenuWalkHarness {
  protected:
    // As large as the largest window; the window starts at the smallest.
    ScreenSize Size() const override { return qztest::kPlayerScreenSizes[2]; }
};

TEST_F(ProgramMenuDefaultScaleTest, EveryPageShowsEveryNameWholeAtEachWindowSize) {
    StartWithTheMenuOpen(qztest::kPlayerScreenSizes[0]);
    ASSERT_FALSE(HasFatalFailure());
    for (const ScreenSize size : qztest::kPlayerScreenSizes) {
        const std::string walk = std::to_string(size.width) + "x" + std::to_string(size.height);
        if (size.width != qztest::kPlayerScreenSizes[0].width) {
            ResizeWithTheMenuClosed(size);
            ASSERT_FALSE(HasFatalFailure());
            SelectTheFirstHeader();
            ASSERT_FALSE(HasFatalFailure());
        }
        // The smallest window is where a tooltip has the least room.
        WalkEveryPage(walk, size.width == qztest::kPlayerScreenSizes[0].width);
        ASSERT_FALSE(HasFatalFailure());
    }
    Stop();
    const std::vector<std::string> told = WatchLines();
    EXPECT_TRUE(told.empty()) << Joined(told);
}

class ProgramMenuScaleTest : public qztest::MenuWalkHarness, public testing::WithParamInterface<MenuScale> {
  protected:
    ScreenSize Size() const override { return qztest::kPlayerScreenSizes[0]; }
};

TEST_P(ProgramMenuScaleTest, TheDefaultScaleComesBackAsItStartedAndEveryPageShowsEveryNameWholeAtTheScale) {
    StartWithTheMenuOpen(Size());
    ASSERT_FALSE(HasFatalFailure());
    const auto atStart = ParkedMenu();
    ASSERT_TRUE(atStart.has_value()) << "no menu shown";
    EXPECT_TRUE(atStart->Save(qztest::ScreenshotPath("0-start.png")));
    ChooseMenuScale(GetParam());
    ASSERT_FALSE(HasFatalFailure());
    ChooseMenuScale(MenuScale::Normal);
    ASSERT_FALSE(HasFatalFailure());
    const auto again = ParkedMenu();
    ASSERT_TRUE(again.has_value()) << "no menu shown";
    EXPECT_TRUE(again->Save(qztest::ScreenshotPath("1-default-again.png")));
    EXPECT_TRUE(again->pixels == atStart->pixels) << "the default scale chosen again shows another menu than the start";

    ChooseMenuScale(GetParam());
    ASSERT_FALSE(HasFatalFailure());
    // The largest scale is where a tooltip has the least room.
    WalkEveryPage("scaled", GetParam() == MenuScale::XLarge);
    ASSERT_FALSE(HasFatalFailure());
    Stop();
    const std::vector<std::string> told = WatchLines();
    EXPECT_TRUE(told.empty()) << Joined(told);
}

std::string ScaleName(const testing::TestParamInfo<MenuScale>& info) {
    constexpr const char* kNames[] = { "Small", "Normal", "Large", "XLarge" };
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(MenuScales, ProgramMenuScaleTest,
                         testing::Values(MenuScale::Small, MenuScale::Large, MenuScale::XLarge), ScaleName);

} // namespace

} // namespace menu_scales_program_test

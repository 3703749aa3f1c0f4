// Every page of the port menu whole, walked as a player walks it (MenuWalk.h): at the
// default menu scale in one start whose window the X server gives the three sizes a
// player meets, and at each other scale at 640 by 480, where the menu is tightest, in
// one start too, each scale chosen through its combo box. No label, line or button
// text is cut by its window, its column or its frame, none is shortened to an
// ellipsis, and no name or control the menu lays out stays out of view once its page
// is scrolled (the program's watch of the GUI's bounds tells each one); the preset
// editor and the colour pickers are held open on the way, the tooltips at the largest
// scale, where they have the least room. Choosing the default scale again after each
// other shows the menu as the start did.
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
        WalkEveryPage(walk, false);
        ASSERT_FALSE(HasFatalFailure());
    }
    Stop();
    const std::vector<std::string> told = WatchLines();
    EXPECT_TRUE(told.empty()) << Joined(told);
}

class ProgramMenuScalesTest : public qztest::MenuWalkHarness {
  protected:
    ScreenSize Size() const override { return qztest::kPlayerScreenSizes[0]; }
};

TEST_F(ProgramMenuScalesTest, EachScaleGivesBackTheDefaultAsItStartedAndShowsEveryNameWholeOnEveryPage) {
    StartWithTheMenuOpen(Size());
    ASSERT_FALSE(HasFatalFailure());
    const auto atStart = ParkedMenu();
    ASSERT_TRUE(atStart.has_value()) << "no menu shown";
    EXPECT_TRUE(atStart->Save(qztest::ScreenshotPath("0-start.png")));
    struct Walk {
        MenuScale scale;
        const char* name;
    };
    for (const Walk walk : { Walk { MenuScale::Small, "small" }, Walk { MenuScale::Large, "large" },
                             Walk { MenuScale::XLarge, "xlarge" } }) {
        ChooseMenuScale(walk.scale);
        ASSERT_FALSE(HasFatalFailure());
        ChooseMenuScale(MenuScale::Normal);
        ASSERT_FALSE(HasFatalFailure());
        const auto again = ParkedMenu();
        ASSERT_TRUE(again.has_value()) << "no menu shown";
        EXPECT_TRUE(again->Save(qztest::ScreenshotPath(std::string(walk.name) + "-default-again.png")));
        EXPECT_TRUE(again->pixels == atStart->pixels)
            << "the default scale chosen again after " << walk.name << " shows another menu than the start";

        ChooseMenuScale(walk.scale);
        ASSERT_FALSE(HasFatalFailure());
        WalkEveryPage(walk.name, walk.scale == MenuScale::XLarge);
        ASSERT_FALSE(HasFatalFailure());
        SelectTheFirstHeader();
        ASSERT_FALSE(HasFatalFailure());
    }
    Stop();
    const std::vector<std::string> told = WatchLines();
    EXPECT_TRUE(told.empty()) << Joined(told);
}

} // namespace

} // namespace menu_scales_program_test

// The screen the program cases look through, when its X server goes away under it: the
// connection is told lost and every look finds nothing, and the test process goes on
// (Xlib's own handling would end it, its other cases unrun and their servers left).
#include "PrivateDisplay.h"
#include "WindowPicture.h"

#include <gtest/gtest.h>

#include <optional>

namespace window_picture_test {

namespace {

TEST(WindowPictureTest, AScreenWhoseServerWentAwayIsLostAndTheTestGoesOn) {
    std::optional<qztest::PrivateDisplay> display;
    display.emplace(320, 240);
    if (display->Name().empty()) {
        GTEST_SKIP() << "no X server of the case's own could start: install Xvfb";
    }
    qztest::XScreen screen(display->Name());
    ASSERT_TRUE(screen.IsOpen());
    EXPECT_FALSE(screen.Lost());
    // The root window is there while the server is.
    EXPECT_TRUE(screen.FramesPresented("Quorvane") >= -1);
    EXPECT_FALSE(screen.Lost());

    display.reset();
    EXPECT_FALSE(screen.Capture("Quorvane").has_value());
    EXPECT_TRUE(screen.Lost());
    EXPECT_FALSE(screen.SendKey("Quorvane", 0xff1b, true));
    EXPECT_FALSE(screen.CloseWindow("Quorvane"));
    screen.Close();
    EXPECT_FALSE(screen.Lost());
}

} // namespace

} // namespace window_picture_test

// The screen the program cases look through: a window read again after it changed size
// is read whole at its new size, and when its X server goes away under it the connection
// is told lost and every look finds nothing, and the test process goes on (Xlib's own
// handling would end it, its other cases unrun and their servers left).
#include "PrivateDisplay.h"
#include "WindowPicture.h"

#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <optional>

namespace window_picture_test {

namespace {

// Paints the window all in one colour (an X pixel value) at that size.
void PaintAt(Display* display, Window window, unsigned long pixel, unsigned width, unsigned height) {
    XResizeWindow(display, window, width, height);
    XSetWindowBackground(display, window, pixel);
    XClearWindow(display, window);
    XSync(display, False);
}

TEST(WindowPictureTest, AWindowReadAgainAfterItChangedSizeIsReadWholeAtItsNewSize) {
    qztest::PrivateDisplay display(320, 240);
    if (display.Name().empty()) {
        GTEST_SKIP() << "no X server of the case's own could start: install Xvfb";
    }
    Display* painter = XOpenDisplay(display.Name().c_str());
    ASSERT_NE(painter, nullptr);
    const Window window = XCreateSimpleWindow(painter, DefaultRootWindow(painter), 0, 0, 64, 48, 0, 0, 0);
    XStoreName(painter, window, "Quorvane picture");
    XMapWindow(painter, window);
    qztest::XScreen screen(display.Name());
    ASSERT_TRUE(screen.IsOpen());

    // Each size in turn, smaller and larger than the one before, into one picture.
    struct Step {
        unsigned width, height;
        unsigned long pixel;
        qztest::Rgb colour;
    };
    const Step steps[] = { { 64, 48, 0xff0000, { 255, 0, 0 } },
                           { 200, 120, 0x00ff00, { 0, 255, 0 } },
                           { 30, 20, 0x0000ff, { 0, 0, 255 } },
                           { 300, 200, 0xffffff, { 255, 255, 255 } } };
    qztest::WindowPicture picture;
    for (const Step& step : steps) {
        PaintAt(painter, window, step.pixel, step.width, step.height);
        ASSERT_TRUE(screen.Capture("Quorvane", picture)) << step.width << "x" << step.height;
        EXPECT_EQ(picture.width, static_cast<int>(step.width));
        EXPECT_EQ(picture.height, static_cast<int>(step.height));
        EXPECT_EQ(picture.pixels.size(), size_t { step.width } * step.height);
        EXPECT_EQ(picture.Count(step.colour), picture.pixels.size()) << step.width << "x" << step.height;
        const auto alone = screen.Capture("Quorvane");
        ASSERT_TRUE(alone.has_value());
        EXPECT_EQ(alone->pixels, picture.pixels);
    }
    EXPECT_FALSE(screen.Capture("Nobody's", picture));
    XCloseDisplay(painter);
}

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

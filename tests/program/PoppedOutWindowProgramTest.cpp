// A tool window left open from an earlier run, at the player's window sizes: the
// gamepad mapper, whose default size is larger than the smaller screens, opens whole
// inside the program's window.
#include "SizedScreen.h"

#include "support/Files.h"
#include "support/ProjectPaths.h"

#include <csignal>
#include <filesystem>
#include <string>

namespace popped_out_window_program_test {

namespace {

using qztest::Box;
using qztest::Rgb;
using qztest::WindowPicture;

// The focused title bar of a window in the GUI's default colours, the border around
// it, and the border along the rest of the window over its background.
constexpr Rgb kTitleBar { 41, 74, 122 };
constexpr Rgb kTitleBorder { 75, 92, 125 };
constexpr Rgb kBorder { 62, 62, 71 };

size_t CountInRow(const WindowPicture& picture, int y, int left, int right, Rgb colour) {
    size_t count = 0;
    for (int x = left; x <= right; x++) {
        count += picture.At(x, y) == colour ? 1 : 0;
    }
    return count;
}

// The focused window's frame, its border included, when the whole frame shows: the
// title bar's border on both sides and above it, and the border along the bottom
// below the left side's. Empty when an edge lies past the picture.
Box WholeFrameOf(const WindowPicture& picture) {
    const Box none { 0, 0, -1, -1 };
    const Box title = qztest::BoxOf(picture, kTitleBar);
    const Box frame { title.left - 1, title.top - 1, title.right + 1, -1 };
    if (title.Area() == 0 || frame.left < 0 || frame.top < 0 || frame.right >= picture.width) {
        return none;
    }
    for (int y = title.top; y <= title.bottom; y++) {
        if (picture.At(frame.left, y) != kTitleBorder || picture.At(frame.right, y) != kTitleBorder) {
            return none;
        }
    }
    if (picture.At((title.left + title.right) / 2, frame.top) != kTitleBorder) {
        return none;
    }
    int bottom = -1;
    for (int y = title.bottom + 1; y < picture.height; y++) {
        bottom = picture.At(frame.left, y) == kBorder ? y : bottom;
    }
    const int inside = title.right - title.left + 1;
    if (bottom < 0 || CountInRow(picture, bottom, title.left, title.right, kBorder) * 10 < size_t(inside) * 9) {
        return none;
    }
    return { frame.left, frame.top, frame.right, bottom };
}

class ProgramPoppedOutWindowTest : public qztest::SizedScreenHarness {};

TEST_P(ProgramPoppedOutWindowTest, TheGamepadMapperOpensWholeInsideTheWindow) {
    std::filesystem::copy_file(qztest::BuildPath("src/quorvane.v2k"), "quorvane.v2k",
                               std::filesystem::copy_options::overwrite_existing);
    qztest::WriteFile("quorvane.cfg.json",
                      R"({"CVars": {"gOpenWindows": {"GamepadMapper": 1}}, )" + WindowMember() + "}");
    Start();
    ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");
    ASSERT_TRUE(WaitForPicture([](const WindowPicture& shown) { return qztest::BoxOf(shown, kTitleBar).Area() > 0; }))
        << WaitFailure();
    const auto shown = CaptureAfter(5);
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->Save(qztest::ScreenshotPath("mapper.png")));
    const Box frame = WholeFrameOf(*shown);
    EXPECT_GT(frame.Area(), 0) << "the window's frame runs past the screen's edge";
    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ProgramPoppedOutWindowTest, testing::ValuesIn(qztest::kPlayerScreenSizes),
                         qztest::ScreenSizeName);

} // namespace

}  // namespace popped_out_window_program_test

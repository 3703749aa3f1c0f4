// The occlusion debugger in the running program under Xvfb: opened and switched on from
// the configuration over a flat map whose floor is drawn through cull commands, it lists
// those commands and writes the force-draw set to the log.
#include "CheckeredFlatMap.h"
#include "ProgramHarness.h"

#include "support/Files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <algorithm>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace occlusion_debug_program_test {

namespace {

// The focused title bar of a window in the GUI's default colours.
constexpr qztest::Rgb kTitleBar { 41, 74, 122 };
// A button in the menu's gray, which nothing else in the picture has.
constexpr qztest::Rgb kButton { 115, 115, 115 };

bool NearColour(qztest::Rgb a, qztest::Rgb b) {
    const auto near = [](uint8_t x, uint8_t y) { return std::abs(int { x } - int { y }) <= 10; };
    return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b);
}

// A point inside the last button the window draws: the right end of its lowest row of
// buttons (rows holding at least 60% of the button pixels the fullest row holds, which
// the table's small check boxes never do). The buttons start a new row where the window
// is too narrow for them side by side.
std::optional<std::pair<int, int>> LastButton(const qztest::WindowPicture& picture) {
    std::vector<size_t> counts(picture.height, 0);
    for (int y = 0; y < picture.height; y++) {
        for (int x = 0; x < picture.width; x++) {
            counts[y] += NearColour(picture.At(x, y), kButton) ? 1 : 0;
        }
    }
    const size_t fullest = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    if (fullest == 0) {
        return std::nullopt;
    }
    const auto isButtonRow = [&](int y) { return counts[y] * 10 >= fullest * 6; };
    int bottom = picture.height - 1;
    while (!isButtonRow(bottom)) {
        bottom--;
    }
    int top = bottom;
    while (top > 0 && isButtonRow(top - 1)) {
        top--;
    }
    const int row = (top + bottom) / 2;
    for (int x = picture.width - 1; x >= 0; x--) {
        if (NearColour(picture.At(x, row), kButton)) {
            return std::make_pair(x - 8, row);
        }
    }
    return std::nullopt;
}

class ProgramOcclusionDebugTest : public qztest::ProgramHarness {};

TEST_F(ProgramOcclusionDebugTest, TheWindowListsTheFlatMapsCullCommandsAndDumpsTheSet) {
    const qztest::GameArchiveParts map = qztest::CheckeredFlatMapParts({ .withPlayer = true, .cullCommands = true });
    WriteGameArchive(map.rows, map.assets);
    qztest::WriteFile("quorvane.cfg.json", R"({"CVars": {"gOpenWindows": {"OcclusionDebug": 1},
        "gDeveloperTools": {"OcclusionDebug": {"Active": 1}}}})");
    Start();
    ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");
    const auto shown = WaitForPicture(
        [](const qztest::WindowPicture& shown) { return shown.Count(kTitleBar) > 0 && qztest::ShowsTheLightTiles(shown); });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(shown.has_value()) << WaitFailure() << qztest::ReadFile("logs/Quorvane.log");
    // A window that sizes itself to its content moves whole onto the screen in the
    // frame after it first shows, over the whole of the smallest one.
    const auto picture = CaptureAfter(5);
    ASSERT_TRUE(picture.has_value());
    EXPECT_GT(picture->Count(kTitleBar), 0u);
    EXPECT_TRUE(picture->Save(qztest::ScreenshotPath("occlusion-debugger.png")));

    // "Dump force-draw set to log" writes the (empty) set of the map.
    const auto button = LastButton(*picture);
    ASSERT_TRUE(button.has_value()) << "no button in the picture" << ": " << WaitFailure();
    const auto [x, y] = *button;
    ASSERT_TRUE(mScreen.MovePointer("Quorvane", x, y));
    LetLooksPass(5);
    ASSERT_TRUE(mScreen.PressButton(true));
    LetLooksPass(5);
    ASSERT_TRUE(mScreen.PressButton(false));
    // Bounded by looks rather than by the program standing still: a missed click must
    // not leave the test waiting on a running program.
    (void)WaitForPicture(
        [](const qztest::WindowPicture&) {
            return qztest::ReadFile("logs/Quorvane.log").find("[OcclusionDebug] map 0x") != std::string::npos;
        },
        100);
    const std::string log = qztest::ReadFile("logs/Quorvane.log");
    EXPECT_TRUE(std::regex_search(log, std::regex(R"(\[OcclusionDebug\] map 0x[0-9A-F]+: OPA \{\} XLU \{\})"))) << log;
    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);
}

} // namespace

}  // namespace occlusion_debug_program_test

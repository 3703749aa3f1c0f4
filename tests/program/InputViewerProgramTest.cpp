// The input viewer in the running program with the port archive the build packs, at
// the player's window sizes: its pad shows at the bottom right over the flat map, and
// the keyboard's A lights the pad's A button.
#include "CheckeredFlatMap.h"
#include "SizedScreen.h"

#include "support/Files.h"
#include "support/ProjectPaths.h"

#include <X11/keysym.h>

#include <csignal>
#include <filesystem>
#include <string>

namespace input_viewer_program_test {

namespace {

using qztest::Rgb;
using qztest::WindowPicture;

// The pad's body and its A button lit, as the build draws them.
constexpr Rgb kPadBody { 70, 74, 84 };
constexpr Rgb kALit { 70, 110, 230 };
// The pad picture is 320 by 200 pixels; its body fills well over a third of it.
constexpr size_t kBodyPixels = 320 * 200 / 3;
// The A button's face, less its blended rim.
constexpr size_t kAPixels = 300;

class ProgramInputViewerTest : public qztest::SizedScreenHarness {};

TEST_P(ProgramInputViewerTest, ThePadOfThePortArchiveShowsAndLightsItsAButton) {
    std::filesystem::copy_file(qztest::BuildPath("src/quorvane.v2k"), "quorvane.v2k",
                               std::filesystem::copy_options::overwrite_existing);
    const qztest::GameArchiveParts map = qztest::CheckeredFlatMapParts();
    WriteGameArchive(map.rows, map.assets);
    qztest::WriteFile("quorvane.cfg.json",
                      R"({"CVars": {"gOpenWindows": {"InputViewer": 1}}, )" + WindowMember() + "}");
    Start();
    ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");

    const auto idle = WaitForPicture([](const WindowPicture& shown) { return shown.Count(kPadBody) >= kBodyPixels; });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(idle.has_value()) << "the pad never showed: " << WaitFailure();
    EXPECT_TRUE(idle->Save(qztest::ScreenshotPath("pad.png")));
    EXPECT_EQ(idle->width, GetParam().width);
    EXPECT_EQ(idle->height, GetParam().height);
    const qztest::Box body = qztest::BoxOf(*idle, kPadBody);
    // At the bottom right, whole.
    EXPECT_GT(body.right, idle->width * 3 / 4);
    EXPECT_LT(body.right, idle->width - 20);
    EXPECT_GT(body.bottom, idle->height * 3 / 4);
    EXPECT_LT(body.bottom, idle->height - 20);
    EXPECT_GT(body.left, idle->width / 3);
    EXPECT_GT(body.top, idle->height / 3);
    EXPECT_EQ(idle->Count(kALit), 0u);

    // X is the keyboard's A.
    const auto pressed = HoldKeyUntil(XK_x, [](const WindowPicture& shown) { return shown.Count(kALit) >= kAPixels; });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(pressed.has_value()) << "the A button never lit: " << WaitFailure();
    EXPECT_TRUE(pressed->Save(qztest::ScreenshotPath("a-pressed.png")));
    const qztest::Box lit = qztest::BoxOf(*pressed, kALit);
    EXPECT_GE(lit.left, body.left);
    EXPECT_LE(lit.right, body.right);
    EXPECT_GE(lit.top, body.top);
    EXPECT_LE(lit.bottom, body.bottom);
    EXPECT_EQ(qztest::ReadFile("logs/Quorvane.log").find("Input viewer: no picture"), std::string::npos);

    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ProgramInputViewerTest, testing::ValuesIn(qztest::kPlayerScreenSizes),
                         qztest::ScreenSizeName);

} // namespace

}  // namespace input_viewer_program_test

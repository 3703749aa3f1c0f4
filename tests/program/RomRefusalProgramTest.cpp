// A file refused for "Generate Romhack from ROM" at the player's window sizes: picked
// in the program's own browser through the Romhack Menu, a file larger than any ROM is
// told on the screen with its reason, where the browser used to close on nothing.
#include "ModListsPicture.h"
#include "SizedScreen.h"

#include "support/Files.h"
#include "support/ProjectPaths.h"

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rom_refusal_program_test {

namespace {

namespace fs = std::filesystem;
using qztest::Box;
using qztest::WindowPicture;

constexpr const char* kConfig = "quorvane.cfg.json";
// The title bar of the GUI's pop-ups in its active colour.
constexpr qztest::Rgb kPopupTitleBar { 41, 74, 122 };
// A menu the last run left open shows within the first frames of the window.
constexpr int kLooksForAReopenedMenu = 20;

std::string Log() {
    return qztest::ReadFile("logs/Quorvane.log");
}

// A pop-up centred in the window other than the file browser, which stands a tenth of
// the window in on each side (a question wraps its words at most of the window's
// width, so it may be as wide as the browser or wider).
bool ShowsCentredPopup(const WindowPicture& picture) {
    const Box bar = qztest::BoxOf(picture, kPopupTitleBar);
    const bool browser =
        std::abs(bar.left - picture.width / 10) <= 2 && std::abs(bar.right - picture.width * 9 / 10) <= 2;
    return bar.Area() > 0 && !browser && bar.left < picture.width / 2 && bar.right > picture.width / 2;
}

// The leftmost run of the colour along row y of the box: the first of the buttons
// side by side there; empty when there is none.
Box FirstRunOnRow(const WindowPicture& picture, qztest::Rgb colour, const Box& box, int y) {
    int left = -1;
    for (int x = box.left; x <= box.right; x++) {
        const bool held = picture.At(x, y) == colour;
        if (held && left < 0) {
            left = x;
        } else if (!held && left >= 0) {
            return { left, y, x - 1, y };
        }
    }
    return left < 0 ? Box { 0, 0, -1, -1 } : Box { left, y, box.right, y };
}

// The runs of rows of the box holding white text, top to bottom (the glyphs' edges
// blend into the background, their cores are near white).
std::vector<qztest::RowBand> WhiteTextRows(const WindowPicture& picture, const Box& box) {
    std::vector<qztest::RowBand> rows;
    bool inRow = false;
    for (int y = box.top; y <= box.bottom; y++) {
        bool held = false;
        for (int x = box.left; x <= box.right && !held; x++) {
            const qztest::Rgb pixel = picture.At(x, y);
            held = pixel.r >= 220 && pixel.g >= 220 && pixel.b >= 220;
        }
        if (held && inRow) {
            rows.back().bottom = y;
        } else if (held) {
            rows.push_back({ y, y });
        }
        inRow = held;
    }
    return rows;
}

class ProgramRomRefusalTest : public qztest::SizedScreenHarness {};

TEST_P(ProgramRomRefusalTest, AFileLargerThanAnyRomIsToldWithItsReason) {
    const auto [width, height] = GetParam();
    fs::copy_file(qztest::BuildPath("src/quorvane.v2k"), "quorvane.v2k", fs::copy_options::overwrite_existing);
    // Listed first in the browser's listing of the home, before the program's folders.
    fs::create_directories("a-roms");
    qztest::WriteFile("a-roms/large.z64", "");
    fs::resize_file("a-roms/large.z64", (64u << 20) + 1);
    qztest::WriteFile(kConfig, R"({"CVars": {"gSettings": {"Menu": {"ActiveHeader": "Settings", )"
                               R"("SettingsSidebarSection": "Romhack Menu"}}}, )" +
                                   WindowMember() + "}");
    Start();
    ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << Log();
    const auto reopened = WaitForPicture(
        [](const WindowPicture& shown) { return qztest::MenuOf(shown).has_value(); }, kLooksForAReopenedMenu);
    if (!reopened.has_value()) {
        TapKey(XK_Escape);
    }
    EXPECT_TRUE(mScreen.MovePointer("Quorvane", 2, height - 2));
    const auto page = WaitForPicture(qztest::ShowsModMenuPage);
    ASSERT_GT(mPid, 0) << "the program ended\n" << Log();
    ASSERT_TRUE(page.has_value()) << "the Romhack Menu never showed: " << WaitFailure();
    EXPECT_TRUE(page->Save(qztest::ScreenshotPath("1-romhack-menu.png")));

    // "Generate Romhack from ROM" is the page's second button, below the one that
    // pops the page out; its question's first button, "Select ROM", opens the browser.
    const Box content = qztest::MenuOf(*page)->Content();
    const auto bands = qztest::RowBandsIn(*page, qztest::kMenuThemeButton, content);
    ASSERT_GE(bands.size(), 2u);
    const Box generate =
        qztest::BoxOfIn(*page, qztest::kMenuThemeButton, { content.left, bands[1].top, content.right, bands[1].bottom });
    ClickAt((generate.left + generate.right) / 2, (generate.top + generate.bottom) / 2);
    const auto question = WaitForPicture(ShowsCentredPopup);
    ASSERT_TRUE(question.has_value()) << "the question never showed: " << WaitFailure();
    EXPECT_TRUE(question->Save(qztest::ScreenshotPath("2-question.png")));
    const Box bar = qztest::BoxOf(*question, kPopupTitleBar);
    const auto buttonRows = qztest::RowBandsIn(*question, qztest::kMenuThemeButton,
                                               { bar.left, bar.bottom + 1, bar.right, height - 1 });
    ASSERT_FALSE(buttonRows.empty());
    const int buttonY = (buttonRows.back().top + buttonRows.back().bottom) / 2;
    const Box select = FirstRunOnRow(*question, qztest::kMenuThemeButton, bar, buttonY);
    ASSERT_GT(select.Area(), 0);
    ClickAt((select.left + select.right) / 2, buttonY);

    // The browser's first folder, then the file in it: the row after ".." in the
    // listing (the browser stands a tenth of the window in; its listing's names begin
    // 245 pixels further, below the folder's path, 80 pixels down).
    const int nameLeft = width / 10 + 240;
    const auto secondRow = [&](const std::string& shot) -> std::optional<int> {
        LetLooksPass(5);
        const auto listing = CaptureAfter(1);
        if (!listing.has_value()) {
            return std::nullopt;
        }
        EXPECT_TRUE(listing->Save(qztest::ScreenshotPath(shot)));
        const auto rows = WhiteTextRows(*listing, { nameLeft, height / 10 + 80, width * 9 / 10 - 10, height - 1 });
        if (rows.size() < 2) {
            return std::nullopt;
        }
        return (rows[1].top + rows[1].bottom) / 2;
    };
    const auto folderRow = secondRow("3-browser.png");
    ASSERT_TRUE(folderRow.has_value()) << "no folder listed";
    ClickAt(nameLeft + 20, *folderRow);
    const auto fileRow = secondRow("4-folder.png");
    ASSERT_TRUE(fileRow.has_value()) << "no file listed";
    ClickAt(nameLeft + 20, *fileRow);

    ASSERT_TRUE(WaitForLog("more than the largest known ROM")) << Log();
    const auto told = WaitForPicture(ShowsCentredPopup);
    ASSERT_GT(mPid, 0) << "the program ended\n" << Log();
    ASSERT_TRUE(told.has_value()) << "the refusal was never told: " << WaitFailure();
    EXPECT_TRUE(told->Save(qztest::ScreenshotPath("5-refused.png")));

    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProgramRomRefusalTest, testing::ValuesIn(qztest::kPlayerScreenSizes),
                         qztest::ScreenSizeName);

} // namespace

} // namespace rom_refusal_program_test

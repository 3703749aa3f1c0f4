// The mod menu of the running program at the player's window sizes, reached with the
// keyboard and the pointer: a mod whose file name holds a line break and format
// directives is listed on one line, its line break written out.
#include "ModListsPicture.h"
#include "SizedScreen.h"

#include "support/Files.h"
#include "support/ProjectPaths.h"
#include "support/ZipFixture.h"

#include <X11/keysym.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <utility>

namespace mod_menu_names_program_test {

namespace {

using qztest::Box;
using qztest::WindowPicture;

// The page's pixels of text in the GUI's plain text colour, softened at glyph edges:
// grey from mid to white.
bool IsPlainText(qztest::Rgb colour) {
    return colour.r == colour.g && colour.g == colour.b && colour.r >= 100;
}

Box TextBoxIn(const WindowPicture& picture, const Box& region) {
    Box box { picture.width, picture.height, -1, -1 };
    for (int y = std::max(region.top, 0); y <= std::min(region.bottom, picture.height - 1); y++) {
        for (int x = std::max(region.left, 0); x <= std::min(region.right, picture.width - 1); x++) {
            if (IsPlainText(picture.At(x, y))) {
                box = { std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y) };
            }
        }
    }
    return box;
}

class ProgramModMenuNamesTest : public qztest::SizedScreenHarness {};

TEST_P(ProgramModMenuNamesTest, AForgedModNameIsListedOnOneLine) {
    std::filesystem::copy_file(qztest::BuildPath("src/quorvane.v2k"), "quorvane.v2k",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::create_directories("mods");
    qztest::WriteZip("mods/x\n[error] forged %n%s.v2k", { { "marks/forged", "mark" } });
    // The menu, closed, opens on the page of the mod menu.
    qztest::WriteFile("quorvane.cfg.json", R"({"CVars": {"gSettings": {"Menu": {"ActiveHeader": "Settings", )"
                                           R"("SettingsSidebarSection": "Mod Menu"}}}, )" +
                                               WindowMember() + "}");
    Start();
    ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");
    LetLooksPass(5);
    TapKey(XK_Escape);
    const auto page = WaitForPicture(qztest::ShowsModMenuPage);
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(page.has_value()) << "the mod menu's page never showed: " << WaitFailure();
    EXPECT_TRUE(page->Save(qztest::ScreenshotPath("1-page.png")));

    const Box edit = qztest::ModListsEditButton(*page);
    ASSERT_GT(edit.Area(), 0) << "no Edit button";
    ClickAt((edit.left + edit.right) / 2, (edit.top + edit.bottom) / 2);
    const auto editing = WaitForPicture(qztest::ShowsEditedModLists);
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(editing.has_value()) << "the lists never became editable: " << WaitFailure();
    EXPECT_TRUE(editing->Save(qztest::ScreenshotPath("2-editing.png")));

    // The mod's first button moves it across to the disabled list.
    const Box enabled = qztest::ModListColumns(*editing).first;
    const Box arrows = qztest::BoxOfIn(*editing, qztest::kModMenuButton, enabled);
    ClickAt(arrows.left + 6, (arrows.top + arrows.bottom) / 2);
    const auto moved = WaitForPicture([](const WindowPicture& shown) {
        if (!qztest::MenuOf(shown).has_value()) {
            return false;
        }
        const auto [enabledList, disabledList] = qztest::ModListColumns(shown);
        return qztest::BoxOfIn(shown, qztest::kModMenuButton, enabledList).Area() == 0 &&
               qztest::BoxOfIn(shown, qztest::kModMenuButton, disabledList).Area() > 0;
    });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(moved.has_value()) << "the mod never moved across: " << WaitFailure();
    EXPECT_TRUE(moved->Save(qztest::ScreenshotPath("3-moved.png")));

    // Its name right of its button stands on one line: lower than the button, where a
    // line break drawn as it stands would take a second line.
    const Box disabled = qztest::ModListColumns(*moved).second;
    const Box button = qztest::BoxOfIn(*moved, qztest::kModMenuButton, disabled);
    const Box name = TextBoxIn(*moved, { button.right + 2, button.top - 4, disabled.right, disabled.bottom });
    ASSERT_GT(name.Area(), 0) << "no name beside the button";
    EXPECT_LT(name.bottom - name.top + 1, button.bottom - button.top + 1) << "the name takes more than one line";
    EXPECT_GE(name.top, button.top);
    EXPECT_LE(name.bottom, button.bottom);
    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ProgramModMenuNamesTest, testing::ValuesIn(qztest::kPlayerScreenSizes),
                         qztest::ScreenSizeName);

} // namespace

}  // namespace mod_menu_names_program_test

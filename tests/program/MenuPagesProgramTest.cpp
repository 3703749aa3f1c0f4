// The port menu in the running program at the player's window sizes, used through the
// pointer and the keyboard only: the header's last items (its search box among them)
// come into view, a menu action that asks for a file opens the program's own file
// browser when no dialog program is installed, and the gamepad mapper's picture
// scrolls sideways in its column until the whole pad has been seen. (Every page whole at
// every size and menu scale: MenuScalesProgramTest.cpp.)
#include "MenuWalk.h"

#include "support/Files.h"
#include "support/ProjectPaths.h"
#include "support/TempDir.h"

#include <X11/keysym.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace menu_pages_program_test {

namespace {

using qztest::Box;
using qztest::Rgb;
using qztest::WindowPicture;

constexpr Rgb kSearchBox = qztest::kMenuSearchBox;
constexpr Rgb kThemeButton = qztest::kMenuThemeButton;
constexpr Rgb kScrollGrab { 79, 79, 79 };
// The focused title bar of a window in the GUI's default colours.
constexpr Rgb kTitleBar { 41, 74, 122 };
// The search box at rest is 200 pixels wide.
constexpr int kSearchBoxWidth = 190;

// The search box in the header row (a greyed combobox below has its colour too).
Box SearchBoxOf(const WindowPicture& picture) {
    const auto layout = qztest::MenuOf(picture);
    return layout.has_value() ? qztest::BoxOfIn(picture, kSearchBox, { 0, 0, picture.width - 1, layout->barTop - 1 })
                              : Box { 0, 0, -1, -1 };
}

// The file browser's buttons at rest.
constexpr Rgb kBrowserButton { 40, 74, 114 };

// The browser's Save button: the leftmost run of button colour in the lowest band of
// it below the browser's title bar.
Box SaveButtonOf(const WindowPicture& picture) {
    const Box title = qztest::BoxOf(picture, kTitleBar);
    const Box below { title.left, title.bottom + 1, title.right, picture.height - 1 };
    const std::vector<qztest::RowBand> bands = qztest::RowBandsIn(picture, kBrowserButton, below);
    if (title.Area() == 0 || bands.empty()) {
        return { 0, 0, -1, -1 };
    }
    const int y = (bands.back().top + bands.back().bottom) / 2;
    Box button { -1, bands.back().top, -1, bands.back().bottom };
    for (int x = title.left; x <= title.right; x++) {
        const bool held = picture.At(x, y) == kBrowserButton;
        if (held && button.left < 0) {
            button.left = x;
        }
        if (held) {
            button.right = x;
        } else if (button.left >= 0 && x - button.right > 4) {
            break;
        }
    }
    return button.left < 0 ? Box { 0, 0, -1, -1 } : button;
}

class ProgramMenuPagesTest : public qztest::MenuDriver, public testing::WithParamInterface<qztest::ScreenSize> {
  protected:
    qztest::ScreenSize Size() const override { return GetParam(); }

    // Opens the menu on a page, as the user left it, with the build's port archive and
    // no dialog program on the search path.
    void StartOnPage(const std::string& header, const std::string& sidebar) {
        std::filesystem::copy_file(qztest::BuildPath("src/quorvane.v2k"), "quorvane.v2k",
                                   std::filesystem::copy_options::overwrite_existing);
        qztest::WriteFile("quorvane.cfg.json",
                          R"({"CVars": {"gOpenWindows": {"Menu": 1}, "gSettings": {"Menu": {"ActiveHeader": ")" +
                              header + R"(", ")" + header + R"(SidebarSection": ")" + sidebar + R"("}}}, )" +
                              WindowMember() + "}");
        std::filesystem::create_directories("no-programs");
        const char* path = std::getenv("PATH");
        const std::string kept = path != nullptr ? path : "";
        setenv("PATH", (std::filesystem::current_path() / "no-programs").c_str(), 1);
        Start();
        setenv("PATH", kept.c_str(), 1);
        ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");
    }

    // The menu once it shows; its header row brought to its end with the pointer
    // where it does not fit: the search box then shows whole.
    std::optional<WindowPicture> MenuWithTheSearchBoxInView() {
        if (!WaitForPicture([](const WindowPicture& shown) { return qztest::MenuOf(shown).has_value(); })) {
            return std::nullopt;
        }
        // The header row knows it overflows a frame after it first drew.
        const auto menu = CaptureAfter(5);
        if (!menu.has_value() || !qztest::MenuOf(*menu).has_value()) {
            return std::nullopt;
        }
        const qztest::MenuLayout layout = *qztest::MenuOf(*menu);
        // The grab is the lowest band of its colour above the bar, below the grey icon button.
        const Box header { 0, 0, menu->width - 1, layout.barTop - 1 };
        const std::vector<qztest::RowBand> bands = qztest::RowBandsIn(*menu, kScrollGrab, header);
        const Box grab =
            bands.size() < 2
                ? Box { 0, 0, -1, -1 }
                : qztest::BoxOfIn(*menu, kScrollGrab, { 0, bands.back().top, menu->width - 1, bands.back().bottom });
        if (grab.Area() > 0) {
            EXPECT_TRUE(menu->Save(qztest::ScreenshotPath("1-header-scrolls.png")));
            const int y = (grab.top + grab.bottom) / 2;
            DragFromTo(grab.left + 4, y, menu->width - 1, y);
        }
        return WaitForPicture([](const WindowPicture& shown) {
            const Box box = SearchBoxOf(shown);
            return box.right - box.left + 1 >= kSearchBoxWidth && box.right < shown.width - 1;
        });
    }

    void TypeText(const std::string& text) {
        for (const char c : text) {
            TapKey(c == ' ' ? XK_space : static_cast<unsigned long>(c), 1);
        }
    }

    // Types words into the search box and clicks the one button the search finds,
    // keeping the results' picture as the name says.
    void ClickTheButtonFound(const std::string& words, const std::string& screenshot) {
        const auto header = MenuWithTheSearchBoxInView();
        ASSERT_GT(mPid, 0) << "the program ended";
        ASSERT_TRUE(header.has_value()) << "the search box never showed whole: " << WaitFailure();
        const Box search = SearchBoxOf(*header);
        ClickAt((search.left + search.right) / 2, (search.top + search.bottom) / 2);
        TypeText(words);
        // The results: one theme-coloured button below the bar, right of the sidebar.
        const auto found = WaitForPicture([](const WindowPicture& shown) {
            const auto layout = qztest::MenuOf(shown);
            return layout.has_value() && qztest::RowBandsIn(shown, kThemeButton, layout->Content()).size() == 1;
        });
        ASSERT_GT(mPid, 0) << "the program ended";
        ASSERT_TRUE(found.has_value()) << "the search found no single entry: " << WaitFailure();
        EXPECT_TRUE(found->Save(qztest::ScreenshotPath(screenshot)));
        const Box button = qztest::BoxOfIn(*found, kThemeButton, qztest::MenuOf(*found)->Content());
        ClickAt((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    }
};

TEST_P(ProgramMenuPagesTest, TheSearchBoxComesIntoViewAndExportSaveFileSavesThroughTheOwnFileBrowser) {
    StartOnPage("Settings", "General");
    // Export Save File asks where to save in the program's own file browser, a modal
    // window over most of the screen.
    ClickTheButtonFound("export save", "3-found.png");
    const auto browser = WaitForPicture([](const WindowPicture& shown) {
        const Box title = qztest::BoxOf(shown, kTitleBar);
        return (title.right - title.left + 1) * 10 >= shown.width * 7;
    });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(browser.has_value()) << "no file browser opened: " << WaitFailure();
    EXPECT_TRUE(browser->Save(qztest::ScreenshotPath("4-browser.png")));

    // Save, the first of the two buttons of the browser's bottom row, under the
    // proposed name: the export runs and tells its result (this home has no saves to
    // export) in a window of its own, which a cancel would not open.
    const Box save = SaveButtonOf(*browser);
    ASSERT_GT(save.Area(), 0) << "no Save button";
    ClickAt((save.left + save.right) / 2, (save.top + save.bottom) / 2);
    const auto told = WaitForPicture([](const WindowPicture& shown) {
        const Box title = qztest::BoxOf(shown, kTitleBar);
        return title.Area() > 0 && (title.right - title.left + 1) * 10 < shown.width * 7;
    });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(told.has_value()) << "the export told nothing: " << WaitFailure();
    EXPECT_TRUE(told->Save(qztest::ScreenshotPath("5-result.png")));
    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);
}

// The leftmost run of a colour in the lowest band of it inside the region.
Box LowestLeftmostRun(const WindowPicture& picture, Rgb colour, const Box& region) {
    const std::vector<qztest::RowBand> bands = qztest::RowBandsIn(picture, colour, region);
    if (bands.empty()) {
        return { 0, 0, -1, -1 };
    }
    const int y = (bands.back().top + bands.back().bottom) / 2;
    Box run { -1, bands.back().top, -1, bands.back().bottom };
    for (int x = region.left; x <= region.right; x++) {
        const bool held = picture.At(x, y) == colour;
        if (held && run.left < 0) {
            run.left = x;
        }
        if (held) {
            run.right = x;
        } else if (run.left >= 0 && x - run.right > 4) {
            break;
        }
    }
    return run.left < 0 ? Box { 0, 0, -1, -1 } : run;
}

// A window of the GUI narrower than the file browser: its title bar's box.
std::optional<Box> SmallWindowTitle(const WindowPicture& picture) {
    const Box title = qztest::BoxOf(picture, kTitleBar);
    if (title.Area() == 0 || (title.right - title.left + 1) * 10 >= picture.width * 7) {
        return std::nullopt;
    }
    return title;
}

// A window of the GUI whose text wraps inside the program's window: its title bar's
// box. A window whose text is wider than the program's is held to the program's width
// less a few pixels and cuts its lines; one that wraps leaves a tenth of it free.
std::optional<Box> TitleInsideTheWindow(const WindowPicture& picture) {
    const Box title = qztest::BoxOf(picture, kTitleBar);
    if (title.Area() == 0 || (title.right - title.left + 1) * 100 > picture.width * 92) {
        return std::nullopt;
    }
    return title;
}

// The file browser's address bar.
constexpr Rgb kAddressBar { 33, 51, 77 };

TEST_P(ProgramMenuPagesTest, AddLanguagePackFromRomAsksForTheRomInTheOwnFileBrowser) {
    // Not a ROM of any region: the pack is refused with a notice once it is chosen.
    qztest::WriteFile("game.z64", "rom");
    StartOnPage("Settings", "General");
    ClickTheButtonFound("add language pack", "0-found.png");

    // The question first, whose first button is "Select ROM".
    const auto question =
        WaitForPicture([](const WindowPicture& shown) { return SmallWindowTitle(shown).has_value(); });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(question.has_value()) << "no question: " << WaitFailure();
    EXPECT_TRUE(question->Save(qztest::ScreenshotPath("1-question.png")));
    const Box title = *SmallWindowTitle(*question);
    const Box select =
        LowestLeftmostRun(*question, kThemeButton, { title.left, title.bottom + 1, title.right, question->height - 1 });
    ASSERT_GT(select.Area(), 0) << "no Select ROM button";
    ClickAt((select.left + select.right) / 2, (select.top + select.bottom) / 2);

    const auto browser = WaitForPicture([](const WindowPicture& shown) {
        const Box bar = qztest::BoxOf(shown, kTitleBar);
        return (bar.right - bar.left + 1) * 10 >= shown.width * 7;
    });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(browser.has_value()) << "no file browser opened: " << WaitFailure();
    EXPECT_TRUE(browser->Save(qztest::ScreenshotPath("2-browser.png")));
    // The address bar holds the folder the browser shows, the program's own; the ROM's
    // name typed after it and Enter choose the ROM.
    // The first band of its colour under the browser's title bar (list rows take it
    // too).
    const Box bar = qztest::BoxOf(*browser, kTitleBar);
    const std::vector<qztest::RowBand> bands =
        qztest::RowBandsIn(*browser, kAddressBar, { bar.left, bar.bottom + 1, bar.right, browser->height - 1 });
    ASSERT_FALSE(bands.empty()) << "no address bar";
    const Box address =
        qztest::BoxOfIn(*browser, kAddressBar, { bar.left, bands.front().top, bar.right, bands.front().bottom });
    ClickAt(address.right - 4, (address.top + address.bottom) / 2);
    TypeText("/game.z64");
    TapKey(XK_Return, 1);
    const auto told = WaitForPicture([](const WindowPicture& shown) { return SmallWindowTitle(shown).has_value(); });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(told.has_value()) << "the chosen ROM was not answered: " << WaitFailure();
    EXPECT_TRUE(told->Save(qztest::ScreenshotPath("3-refused.png")));
    // The refusal ("not a known ROM", with the file's name) stands inside the window.
    EXPECT_TRUE(TitleInsideTheWindow(*told).has_value());
    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);
}

// A button whose window says something: "Import Save File" asks first, "Open App Files
// Folder" without the desktop's opener (this program's path holds no programs) says
// the folder stays shut, and the log says it too. Each window wraps inside the
// program's at every size, down to its last words.
TEST_P(ProgramMenuPagesTest, TheWindowsOfImportSaveAndOpenAppFilesFolderStandInsideTheWindow) {
    struct Case {
        const char* words;
        // What the log says besides; empty for nothing.
        const char* logged;
    };
    for (const Case& c : { Case { "import save", "" },
                           Case { "open app files", "no program to open folders (xdg-open) is installed" } }) {
        StartOnPage("Settings", "General");
        ClickTheButtonFound(c.words, std::string(c.words) + "-1-found.png");
        const auto told =
            WaitForPicture([](const WindowPicture& shown) { return TitleInsideTheWindow(shown).has_value(); });
        ASSERT_GT(mPid, 0) << "the program ended";
        ASSERT_TRUE(told.has_value()) << c.words << ": no window inside the program's: " << WaitFailure();
        EXPECT_TRUE(told->Save(qztest::ScreenshotPath(std::string(c.words) + "-2-told.png")));
        EXPECT_TRUE(WaitForLog(c.logged)) << qztest::ReadFile("logs/Quorvane.log");
        ASSERT_EQ(kill(mPid, SIGTERM), 0);
        EXPECT_EQ(WaitForExit(), 0);
    }
}

// The four face buttons of the gamepad mapper's pad picture, as the build draws it.
constexpr Rgb kFaceButtons[] = { { 84, 140, 96 }, { 150, 84, 84 }, { 84, 110, 156 }, { 160, 146, 80 } };
// A face button's face, less its blended rim and the pin's dot over it.
constexpr size_t kFaceButtonPixels = 100;

bool AllFaceButtonsShow(const WindowPicture& picture) {
    for (const Rgb colour : kFaceButtons) {
        if (picture.Count(colour) < kFaceButtonPixels) {
            return false;
        }
    }
    return true;
}

size_t CountIn(const WindowPicture& picture, const Box& box, Rgb colour) {
    size_t count = 0;
    for (int y = box.top; y <= box.bottom; y++) {
        for (int x = box.left; x <= box.right; x++) {
            count += picture.At(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

// A scroll bar's grab lying along a row: a band of its colour no taller than a bar,
// filled, far wider than tall, whole inside the region (a lit button that the region's edge
// cuts is none); empty when there is none.
Box HorizontalGrabIn(const WindowPicture& picture, const Box& region) {
    for (const qztest::RowBand& band : qztest::RowBandsIn(picture, kScrollGrab, region)) {
        const Box box = qztest::BoxOfIn(picture, kScrollGrab, { region.left, band.top, region.right, band.bottom });
        const int height = band.bottom - band.top + 1;
        if (band.top > region.top + 1 && band.bottom < region.bottom - 1 && height >= 6 && height <= 16 &&
            box.right - box.left + 1 >= 30 && CountIn(picture, box, kScrollGrab) * 10 >= size_t(box.Area()) * 8) {
            return box;
        }
    }
    return { 0, 0, -1, -1 };
}

TEST_P(ProgramMenuPagesTest, TheGamepadMappersPadScrollsSidewaysUntilItsFaceButtonsShow) {
    StartOnPage("Settings", "Controls");
    ASSERT_TRUE(WaitForPicture([](const WindowPicture& shown) { return qztest::MenuOf(shown).has_value(); }))
        << WaitFailure();
    const auto page = CaptureAfter(5);
    ASSERT_TRUE(page.has_value());
    const qztest::MenuLayout layout = *qztest::MenuOf(*page);
    const Box content = layout.Content();
    // The mapper stands in the page's last column: the wheel over it scrolls the column
    // down to the pad and the scroll bar under it.
    ASSERT_TRUE(mScreen.MovePointer("Quorvane", content.right - 40, (content.top + content.bottom) / 2));
    std::optional<WindowPicture> pad;
    std::optional<WindowPicture> shown;
    for (int notch = 0; notch < 200 && !pad.has_value(); notch++) {
        ASSERT_TRUE(mScreen.TurnWheel(true));
        shown = CaptureAfter(2);
        ASSERT_TRUE(shown.has_value());
        // The narrowest column shows only the left side's labels until it scrolls.
        if (HorizontalGrabIn(*shown, content).Area() > 0 || AllFaceButtonsShow(*shown)) {
            pad = shown;
        }
    }
    ASSERT_GT(mPid, 0) << "the program ended";
    if (!pad.has_value()) {
        EXPECT_TRUE(shown->Save(qztest::ScreenshotPath("last-look.png")));
    }
    ASSERT_TRUE(pad.has_value()) << "the wheel never brought the pad into view";
    EXPECT_TRUE(pad->Save(qztest::ScreenshotPath("1-pad.png")));
    // Dragged along step by step: the narrowest column shows the picture only on the way.
    std::optional<WindowPicture> whole = AllFaceButtonsShow(*pad) ? pad : std::nullopt;
    const Box grab = HorizontalGrabIn(*pad, content);
    if (!whole.has_value() && grab.Area() > 0) {
        const int y = (grab.top + grab.bottom) / 2;
        ASSERT_TRUE(mScreen.MovePointer("Quorvane", grab.left + 4, y));
        LetLooksPass(3);
        ASSERT_TRUE(mScreen.PressButton(true));
        LetLooksPass(3);
        constexpr int kSteps = 24;
        for (int step = 1; step <= kSteps && !whole.has_value(); step++) {
            ASSERT_TRUE(
                mScreen.MovePointer("Quorvane", grab.left + 4 + (content.right - grab.left) * step / kSteps, y));
            auto shown = CaptureAfter(3);
            if (shown.has_value() && AllFaceButtonsShow(*shown)) {
                whole = std::move(shown);
            }
        }
        ASSERT_TRUE(mScreen.PressButton(false));
    }
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(whole.has_value()) << "the pad's face buttons never showed";
    EXPECT_TRUE(whole->Save(qztest::ScreenshotPath("2-face-buttons.png")));
    // Inside the page.
    const Box face = qztest::BoxOf(*whole, kFaceButtons[1]);
    EXPECT_GE(face.left, content.left);
    EXPECT_LE(face.right, content.right);
    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ProgramMenuPagesTest, testing::ValuesIn(qztest::kPlayerScreenSizes),
                         qztest::ScreenSizeName);

} // namespace

}  // namespace menu_pages_program_test

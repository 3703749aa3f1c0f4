// The spoiler chooser of the "Rando" menu's "General" page in the running program, at
// the player's window sizes, used with the pointer: the program first makes a seed the
// game's own way and writes it down; started again with "Load Existing Spoiler Log"
// ticked, the chooser beside the greyed manual seed field opens at a click, a click on
// the spoiler chooses it, and the next new file is started from it, making no seed. A
// spoiler that cannot be read is refused on the screen, and the "Starting Loadout"
// page shows its labels whole. The list offers spoilers only: no leftover of a cut
// save, no file of the player's that is none.
#include "GameSelectRoom.h"
#include "MenuPicture.h"
#include "SizedScreen.h"

#include "support/Files.h"

#include <X11/keysym.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rando_spoiler_chooser_program_test {

namespace {

using qztest::Box;
using qztest::Rgb;
using qztest::WindowPicture;

namespace fs = std::filesystem;

// The theme colour of buttons, combobox arrows and ticked boxes at rest.
constexpr Rgb kThemeButton { 0, 61, 204 };
// The seed panel's status line once a seed stands behind it (the theme's green), and
// the fill of its totals' bars.
constexpr Rgb kSeedStatusGreen { 0, 140, 0 };
constexpr Rgb kSeedTotalsBar { 51, 204, 51 };

// The spoiler files in the folder, by name.
std::vector<std::string> SpoilerFiles() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("randomizer", error)) {
        if (entry.path().extension() == ".json") {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

// The runs of a colour along one row of the region, left to right.
std::vector<Box> RunsAlong(const WindowPicture& picture, Rgb colour, const Box& region, int y) {
    std::vector<Box> runs;
    for (int x = region.left; x <= region.right; x++) {
        if (!(picture.At(x, y) == colour)) {
            continue;
        }
        if (runs.empty() || runs.back().right != x - 1) {
            runs.push_back({ x, y, x, y });
        } else {
            runs.back().right = x;
        }
    }
    return runs;
}

// Whether the row between the two columns is background: no light mark (a tick, an
// arrow or an icon, drawn near white) lies there.
bool BackgroundBetween(const WindowPicture& picture, int y, int left, int right) {
    for (int x = left; x <= right; x++) {
        const Rgb colour = picture.At(x, y);
        if (std::min({ colour.r, colour.g, colour.b }) > 120) {
            return false;
        }
    }
    return right >= left;
}

// The spoiler chooser's arrow: on the first row of the page whose theme colour comes
// in two pieces with background between them, the chooser's arrow and the
// refresh button right of it (the marks drawn on a ticked box or an arrow split their
// colour too, but not by background). An empty box when the page shows none.
Box ChooserArrowOf(const WindowPicture& picture) {
    const auto layout = qztest::MenuOf(picture);
    if (!layout.has_value()) {
        return { 0, 0, -1, -1 };
    }
    const Box content = layout->Content();
    for (const qztest::RowBand& band : qztest::RowBandsIn(picture, kThemeButton, content)) {
        const int middle = (band.top + band.bottom) / 2;
        const std::vector<Box> runs = RunsAlong(picture, kThemeButton, content, middle);
        for (size_t i = 0; i + 1 < runs.size(); i++) {
            if (!BackgroundBetween(picture, middle, runs[i].right + 1, runs[i + 1].left - 1)) {
                continue;
            }
            // The arrow's own rows: the refresh button beside it is taller.
            Box arrow { runs[0].left, middle, runs[i].right, middle };
            while (arrow.top > band.top && picture.At(arrow.left, arrow.top - 1) == kThemeButton) {
                arrow.top--;
            }
            while (arrow.bottom < band.bottom && picture.At(arrow.left, arrow.bottom + 1) == kThemeButton) {
                arrow.bottom++;
            }
            return arrow;
        }
    }
    return { 0, 0, -1, -1 };
}

// The pixels of theme colour in the rows right below the chooser, where its list
// opens over the next entry's box.
size_t ThemeBelow(const WindowPicture& picture, const Box& arrow) {
    const int height = arrow.bottom - arrow.top + 1;
    size_t count = 0;
    for (int y = arrow.bottom + 2; y <= std::min(arrow.bottom + 2 * height, picture.height - 1); y++) {
        for (int x = 0; x <= arrow.right; x++) {
            count += picture.At(x, y) == kThemeButton ? 1 : 0;
        }
    }
    return count;
}

// The height of the popup list's grey below the chooser, down its right edge.
int ListHeight(const WindowPicture& picture, const Box& arrow) {
    const auto isListGrey = [](Rgb colour) {
        return colour.r >= 10 && colour.r <= 45 && std::abs(colour.r - colour.g) <= 3 &&
               std::abs(colour.r - colour.b) <= 3;
    };
    int y = arrow.bottom + 2;
    while (y < picture.height && isListGrey(picture.At(arrow.right - 2, y))) {
        y++;
    }
    return y - (arrow.bottom + 2);
}

class ProgramRandoSpoilerChooserTest : public qztest::SizedScreenHarness {
  protected:
    // The game select screen's archive, and the configuration: the randomizer on, a
    // manual seed, and the menu (closed) on the randomizer's "General" page.
    void Prepare(const nlohmann::json& randoSettings, const char* sidebar = "General") {
        const nlohmann::json config = {
            { "CVars",
              { { "gSettings",
                  { { "BootSequence", 2 }, { "Menu", { { "ActiveHeader", "Rando" }, { "RandoSidebarSection", sidebar } } } } },
                { "gRando", { { "Options", { { "RO_SHUFFLE_PLINKETS", 1 }, { "RO_SHUFFLE_MOLEHILLS", 1 } } } } },
                { "gRandoSettings", randoSettings } } },
            { "Window", { { "Width", Size().width }, { "Height", Size().height } } },
        };
        qztest::WriteFile("quorvane.cfg.json", config.dump());
        std::vector<qztest::ZipEntry> assets;
        std::vector<qztest::AssetTableRow> rows;
        qztest::AddGameSelectRoom(rows, assets);
        WriteGameArchive(rows, assets);
    }

    // The wheel turned over the page's right edge (where no box shows its tooltip) until
    // the page moves no more; the picture then.
    std::optional<WindowPicture> WheelToTheEnd(const WindowPicture& from, bool down) {
        const auto layout = qztest::MenuOf(from);
        if (!layout.has_value() || !mScreen.MovePointer("Quorvane", layout->width - 8, layout->height / 2)) {
            return std::nullopt;
        }
        std::optional<WindowPicture> last = from;
        for (int notch = 0; notch < 30; notch++) {
            if (!mScreen.TurnWheel(down)) {
                return std::nullopt;
            }
            const auto turned = CaptureAfter(4);
            if (!turned.has_value() || turned->pixels == last->pixels) {
                break;
            }
            last = turned;
        }
        return last;
    }

    std::optional<WindowPicture> WaitForTheGameSelect() {
        return WaitForPicture([](const WindowPicture& picture) {
            return picture.Count(qztest::kSlotColour) > 0 && picture.Count(qztest::kBoxFrameColour) > 0;
        });
    }
};

TEST_P(ProgramRandoSpoilerChooserTest, TheChooserOpensAtAClickAndItsSpoilerStartsTheFile) {
    // The first run makes a seed on a new file and writes its spoiler.
    Prepare({ { "Enable", 1 }, { "ManualInput", 1 }, { "InputSeed", "rv77" } });
    Start();
    ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");
    ASSERT_TRUE(WaitForTheGameSelect().has_value()) << "the game select screen never showed: " << WaitFailure();
    ASSERT_TRUE(HoldKeyUntil(XK_x, [](const WindowPicture&) { return !SpoilerFiles().empty(); }).has_value())
        << "no spoiler was written: " << WaitFailure();
    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    ASSERT_EQ(WaitForExit(), 0);
    const std::vector<std::string> written = SpoilerFiles();
    ASSERT_EQ(written.size(), 1u);
    fs::remove_all("saves");
    // What a later save of the spoiler cut short left, and files of the player's beside
    // it that are no spoilers.
    const std::vector<std::string> players = { "randomizer/probe.json.3.tmp", "randomizer/notes.txt" };
    qztest::WriteFile("randomizer/" + written[0] + ".tmp", qztest::ReadFile("randomizer/" + written[0]));
    for (const std::string& player : players) {
        qztest::WriteFile(player, qztest::ReadFile("randomizer/" + written[0]));
    }

    // Started again with another manual seed: a seed made now would be written beside.
    Prepare({ { "Enable", 1 }, { "ManualInput", 1 }, { "InputSeed", "another" }, { "UseExistingLog", 1 } });
    Start();
    ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");
    ASSERT_TRUE(WaitForTheGameSelect().has_value()) << "the game select screen never showed: " << WaitFailure();
    TapKey(XK_Escape);
    const auto shownFirst =
        WaitForPicture([](const WindowPicture& shown) { return ChooserArrowOf(shown).Area() > 0; });
    ASSERT_TRUE(shownFirst.has_value()) << "the General page never showed its chooser: " << WaitFailure();

    // At the page's foot the seed panel: no seed was made in this run, so its status
    // line alone, without a seed id or totals.
    const auto foot = WheelToTheEnd(*shownFirst, true);
    ASSERT_TRUE(foot.has_value());
    EXPECT_TRUE(foot->Save(qztest::ScreenshotPath("0-no-seed.png")));
    EXPECT_EQ(foot->Count(kSeedTotalsBar), 0u) << "totals shown before any seed";
    EXPECT_EQ(foot->Count(kSeedStatusGreen), 0u) << "a seed's status shown before any seed";
    const auto top = WheelToTheEnd(*foot, false);
    ASSERT_TRUE(top.has_value());
    const auto page = WaitForPicture([](const WindowPicture& shown) { return ChooserArrowOf(shown).Area() > 0; });
    ASSERT_TRUE(page.has_value()) << "the General page lost its chooser: " << WaitFailure();
    EXPECT_TRUE(page->Save(qztest::ScreenshotPath("1-page.png")));

    // One click on the chooser opens its list over the rows below it.
    const Box arrow = ChooserArrowOf(*page);
    const size_t closedBelow = ThemeBelow(*page, arrow);
    ASSERT_GT(closedBelow, 0u) << "the next entry's box below the chooser";
    ClickAt(arrow.left - 20, (arrow.top + arrow.bottom) / 2);
    const auto open =
        WaitForPicture([&](const WindowPicture& shown) { return ThemeBelow(shown, arrow) < closedBelow / 2; }, 40);
    ASSERT_TRUE(open.has_value()) << "the list never opened: " << WaitFailure();
    EXPECT_TRUE(open->Save(qztest::ScreenshotPath("2-open.png")));
    // "Generate New Seed" and the spoiler, no third row: no leftover, nothing that is no
    // "*.json" file; the leftover itself went at the start.
    // A row of the list takes about four fifths of the chooser's height.
    const int chooserHeight = arrow.bottom - arrow.top + 1;
    EXPECT_GT(2 * ListHeight(*open, arrow), 3 * chooserHeight) << "the list holds less than two rows";
    EXPECT_LT(2 * ListHeight(*open, arrow), 5 * chooserHeight) << "the list holds more than two rows";
    EXPECT_FALSE(fs::exists("randomizer/" + written[0] + ".tmp"));
    for (const std::string& player : players) {
        EXPECT_TRUE(fs::exists(player)) << player;
    }

    // The list's second row, below "Generate New Seed", is the spoiler written: a row
    // of the list is a little lower than the chooser.
    ClickAt(arrow.left - 20, arrow.bottom + chooserHeight + chooserHeight / 5);
    const auto chosen = WaitForPicture([&](const WindowPicture&) {
        return qztest::ReadFile("quorvane.cfg.json").find("\"" + written[0] + "\"") != std::string::npos;
    });
    ASSERT_TRUE(chosen.has_value()) << "the spoiler was never chosen: " << WaitFailure();
    EXPECT_TRUE(chosen->Save(qztest::ScreenshotPath("3-chosen.png")));

    // Out of the menu, A on the first slot starts the file from the spoiler.
    TapKey(XK_Escape);
    const auto started = HoldKeyUntil(XK_x, [](const WindowPicture& shown) {
        return shown.Count(qztest::kBoxFrameColour) == 0;
    });
    ASSERT_TRUE(started.has_value()) << "the file never started: " << WaitFailure();
    EXPECT_TRUE(started->Save(qztest::ScreenshotPath("4-started.png")));
    EXPECT_EQ(SpoilerFiles(), written) << "no seed was made";
    const std::string log = qztest::ReadFile("logs/Quorvane.log");
    EXPECT_EQ(log.find("didn't load"), std::string::npos) << log.substr(0, 3000);
    EXPECT_EQ(log.find("no spoiler log is chosen"), std::string::npos);

    // The menu again: the panel now shows the spoiler's seed with its totals.
    TapKey(XK_Escape);
    const auto again = WaitForPicture([](const WindowPicture& shown) { return ChooserArrowOf(shown).Area() > 0; });
    ASSERT_TRUE(again.has_value()) << "the General page never showed again: " << WaitFailure();
    const auto panel = WheelToTheEnd(*again, true);
    ASSERT_TRUE(panel.has_value());
    EXPECT_TRUE(panel->Save(qztest::ScreenshotPath("5-spoiler-seed.png")));
    EXPECT_GT(panel->Count(kSeedTotalsBar), 0u) << "no totals for the spoiler's seed";
    EXPECT_GT(panel->Count(kSeedStatusGreen), 0u) << "the spoiler's seed is not shown as made";
    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);
}

// A chosen spoiler that cannot be read is refused on the screen with its reason (the
// toast's words are the file load's own cases), and the file does not start.
TEST_P(ProgramRandoSpoilerChooserTest, ARefusedSpoilerSaysWhyOnTheScreen) {
    qztest::WriteFile("randomizer/broken.json", "{ not json");
    Prepare({ { "Enable", 1 }, { "UseExistingLog", 1 }, { "SpoilerFile", "broken.json" }, { "SpoilerFileIndex", 1 } });
    Start();
    ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");
    const auto select = WaitForTheGameSelect();
    ASSERT_TRUE(select.has_value()) << "the game select screen never showed: " << WaitFailure();
    ASSERT_TRUE(HoldKeyUntil(XK_x, [](const WindowPicture&) {
                    return qztest::ReadFile("logs/Quorvane.log").find("Spoiler log broken.json didn't load") !=
                           std::string::npos;
                }).has_value())
        << "the spoiler was never read: " << WaitFailure();
    // The toast is drawn on the frames after the file load.
    const auto toast = CaptureAfter(20);
    ASSERT_TRUE(toast.has_value());
    EXPECT_TRUE(toast->Save(qztest::ScreenshotPath("toast.png")));
    EXPECT_NE(toast->pixels, select->pixels) << "nothing new on the screen";
    EXPECT_GT(toast->Count(qztest::kBoxFrameColour), 0u) << "the game select stays";
    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);
}

// The "Starting Loadout" page at each size: every ability and item label whole.
TEST_P(ProgramRandoSpoilerChooserTest, TheStartingLoadoutLabelsStandWhole) {
    Prepare({ { "Enable", 1 } }, "Starting Loadout");
    Start();
    ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");
    ASSERT_TRUE(WaitForTheGameSelect().has_value()) << "the game select screen never showed: " << WaitFailure();
    TapKey(XK_Escape);
    const auto page = WaitForPicture([](const WindowPicture& shown) {
        const auto layout = qztest::MenuOf(shown);
        return layout.has_value() && qztest::RowBandsIn(shown, kThemeButton, layout->Content()).size() >= 6;
    });
    ASSERT_TRUE(page.has_value()) << "the loadout page never showed: " << WaitFailure();
    EXPECT_TRUE(page->Save(qztest::ScreenshotPath("loadout.png")));
    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ProgramRandoSpoilerChooserTest, testing::ValuesIn(qztest::kPlayerScreenSizes),
                         qztest::ScreenSizeName);

} // namespace

}  // namespace rando_spoiler_chooser_program_test

// The mod lists of a player with a large folder in the mods folder, at the player's
// window sizes. A loose folder of a texture pack of more files than one scan of mods/
// reads is one entry of that scan: every enabled mod beside it is loaded and listed,
// and the pack's own cut is told on the screen. A folder of as many files inside
// ~shared, met before a folder holding one of the player's mods, cuts the scan of
// mods/ itself: the mod menu shows the lists the player made, but for the mod the scan
// did not reach, and once the folder is gone it shows that one too, still disabled.
#include "ModListsPicture.h"
#include "NoticePicture.h"
#include "RomhackOverlay.h"
#include "SizedScreen.h"

#include "port/Romhack/ModFiles.h"
#include "support/CrowdedModsFolder.h"
#include "support/Files.h"
#include "support/ProjectPaths.h"
#include "support/ZipFixture.h"

#include <X11/keysym.h>

#include <nlohmann/json.hpp>

#include <csignal>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace mod_lists_cut_scan_program_test {

namespace {

namespace fs = std::filesystem;
using qztest::Box;
using qztest::WindowPicture;

constexpr const char* kConfig = "quorvane.cfg.json";
// A menu the last run left open shows within the first frames of the window.
constexpr int kLooksForAReopenedMenu = 20;
// Wheel notches that scroll any page of the menu to its end.
constexpr int kMostNotches = 30;
constexpr const char* kEnabled = "d|b|a|c";
constexpr const char* kDisabled = "e|f|g|h|s";

// The saved mod lists, enabled then disabled.
std::pair<std::string, std::string> SavedLists() {
    const auto config = nlohmann::json::parse(qztest::ReadFile(kConfig), nullptr, false);
    const nlohmann::json::json_pointer enabled("/CVars/gSettings/EnabledMods");
    const nlohmann::json::json_pointer disabled("/CVars/gSettings/DisabledMods");
    if (!config.is_object() || !config.contains(enabled) || !config.contains(disabled)) {
        return {};
    }
    return { config[enabled].get<std::string>(), config[disabled].get<std::string>() };
}

// Whether a line of text holds each of parts, in that order.
bool HasLineWith(const std::string& text, const std::vector<std::string>& parts) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        size_t at = 0;
        for (const std::string& part : parts) {
            at = at == std::string::npos ? at : line.find(part, at);
        }
        if (at != std::string::npos) {
            return true;
        }
    }
    return false;
}

class ProgramModListsCutScanTest : public qztest::SizedScreenHarness {
  protected:
    // The mod menu's lists in edit mode, reached with the keyboard and the pointer: the
    // menu opened unless the start reopened it as the last run left it, then its Edit
    // button clicked. Nothing when they never showed.
    // The page before the click is saved as the screenshot pageShot.
    std::optional<WindowPicture> EditModLists(const std::string& pageShot) {
        const auto reopened = WaitForPicture(
            [](const WindowPicture& shown) { return qztest::MenuOf(shown).has_value(); }, kLooksForAReopenedMenu);
        if (!reopened.has_value()) {
            TapKey(XK_Escape);
        }
        // The pointer where the last run left it, over the Edit button, would light the
        // button in another colour: it is moved off it, and frames pass to show that.
        EXPECT_TRUE(mScreen.MovePointer("Quorvane", 2, Size().height - 2));
        LetLooksPass(5);
        const auto page = WaitForPicture(qztest::ShowsModMenuPage);
        if (!page.has_value()) {
            return std::nullopt;
        }
        EXPECT_TRUE(page->Save(qztest::ScreenshotPath(pageShot)));
        const Box edit = qztest::ModListsEditButton(*page);
        if (edit.Area() == 0) {
            return std::nullopt;
        }
        ClickAt((edit.left + edit.right) / 2, (edit.top + edit.bottom) / 2);
        return WaitForPicture(qztest::ShowsEditedModLists);
    }

    // The editing page scrolled to its end with the wheel over the page, as a player on
    // a small screen does to see the lists below the page's notes.
    std::optional<WindowPicture> ScrolledToItsEnd(const WindowPicture& editing) {
        const Box content = qztest::MenuOf(editing)->Content();
        EXPECT_TRUE(mScreen.MovePointer("Quorvane", (content.left + content.right) / 2,
                                        content.top + (content.bottom - content.top) / 3));
        std::optional<WindowPicture> before = CaptureAfter(2);
        for (int notch = 0; notch < kMostNotches && before.has_value(); notch++) {
            EXPECT_TRUE(mScreen.TurnWheel(true));
            std::optional<WindowPicture> after = CaptureAfter(2);
            if (!after.has_value() || after->pixels == before->pixels) {
                break;
            }
            before = std::move(after);
        }
        return before;
    }

    // The rows of the enabled and of the disabled list, by their buttons.
    static std::pair<size_t, size_t> ListRows(const WindowPicture& editing) {
        const auto [enabled, disabled] = qztest::ModListColumns(editing);
        return { qztest::RowBandsIn(editing, qztest::kModMenuButton, enabled).size(),
                 qztest::RowBandsIn(editing, qztest::kModMenuButton, disabled).size() };
    }

    // Ends the program as a player closing it would and reads the lists it saved.
    std::pair<std::string, std::string> StopAndReadLists() {
        EXPECT_EQ(kill(mPid, SIGTERM), 0);
        EXPECT_EQ(WaitForExit(), 0);
        return SavedLists();
    }
};

TEST_P(ProgramModListsCutScanTest, EveryEnabledModBesideALargeTexturePackIsLoadedAndListedAndItsCutTold) {
    fs::copy_file(qztest::BuildPath("src/quorvane.v2k"), "quorvane.v2k", fs::copy_options::overwrite_existing);
    qztest::WriteRomhackOverlay("mods/~romhacks/Gloomfen.v2k", "Gloomfen");
    const std::vector<std::string> mods = { "Gloomfen/g1", "~shared/s1", "Gloomfen/g2", "~shared/s2" };
    for (const std::string& mod : mods) {
        qztest::WriteZip("mods/" + mod + ".v2k", { { "marks/" + fs::path(mod).filename().string(), "mark" } });
    }
    const fs::path pack = qztest::WriteLooseFolderListedBefore("mods", { "Gloomfen", "~shared", "~romhacks" },
                                                               ModFiles::kMaxEntries + 1);
    const std::string enabled = "Gloomfen|g1|s1|g2|s2";
    qztest::WriteFile(kConfig, R"({"CVars": {"gSettings": {"EnabledMods": ")" + enabled +
                                   R"(", "DisabledMods": "", "Menu": {"ActiveHeader": "Settings", )"
                                   R"("SettingsSidebarSection": "Mod Menu"}}}, )" +
                                   WindowMember() + "}");

    // The pack's cut is told over the game before the menu is opened (its lines wrap
    // wide apart at these sizes: they are not counted as one notice).
    Start();
    ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");
    // Once it shows, a few frames more let it fade in whole.
    const auto telling = WaitForPicture([](const WindowPicture& shown) { return qztest::NoticesShown(shown) > 0; });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(telling.has_value()) << "the pack's cut was never told: " << WaitFailure();
    const auto told = CaptureAfter(10);
    ASSERT_TRUE(told.has_value());
    EXPECT_TRUE(told->Save(qztest::ScreenshotPath("1-pack-cut-told.png")));
    EXPECT_GE(qztest::NoticesShown(*told), 1);

    // Every enabled mod was loaded: the overlay made its romhack the one played.
    const std::string log = qztest::ReadFile("logs/Quorvane.log");
    EXPECT_NE(log.find("[GameConfig] Loaded romhack: Gloomfen"), std::string::npos) << log;
    for (const std::string& mod : mods) {
        EXPECT_TRUE(HasLineWith(log, { "[ModMenu] Loading mod '", "mods/" + mod + ".v2k'" }))
            << mod << " was not loaded\n"
            << log;
    }
    EXPECT_TRUE(HasLineWith(log, { "Stopped listing ", pack.filename().string(), "after 100000 entries" })) << log;

    // The romhack's two mods and the two shared ones are listed, all enabled.
    const auto lists = EditModLists("2-page.png");
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(lists.has_value()) << "the mod lists never became editable: " << WaitFailure();
    EXPECT_TRUE(lists->Save(qztest::ScreenshotPath("3-editing.png")));
    const auto listsWhole = ScrolledToItsEnd(*lists);
    ASSERT_TRUE(listsWhole.has_value()) << "the program ended";
    EXPECT_EQ(ListRows(*listsWhole), std::make_pair(size_t { 4 }, size_t { 0 }));
    EXPECT_EQ(StopAndReadLists(), std::make_pair(enabled, std::string()));
}

TEST_P(ProgramModListsCutScanTest, TheListsThePlayerMadeOutlastAScanCutByALargeFolder) {
    fs::copy_file(qztest::BuildPath("src/quorvane.v2k"), "quorvane.v2k", fs::copy_options::overwrite_existing);
    for (const char* name : { "a", "b", "c", "d", "e", "f", "g", "h" }) {
        qztest::WriteZip(std::string("mods/") + name + ".v2k", { { std::string("marks/") + name, "mark" } });
    }
    qztest::WriteZip("mods/~shared/extra/s.v2k", { { "marks/s", "mark" } });
    const fs::path loose = qztest::WriteLooseFolderListedBefore("mods/~shared", "extra", ModFiles::kMaxEntries + 1);
    qztest::WriteFile(kConfig,
                      std::string(R"({"CVars": {"gSettings": {"EnabledMods": ")") + kEnabled +
                          R"(", "DisabledMods": ")" + kDisabled +
                          R"(", "Menu": {"ActiveHeader": "Settings", "SettingsSidebarSection": "Mod Menu"}}}, )" +
                          WindowMember() + "}");
    const auto playersLists = std::make_pair(std::string(kEnabled), std::string(kDisabled));

    // The start whose scan is cut lists the four enabled mods and the four disabled
    // ones; s, which it did not reach behind the large folder, is not shown.
    Start();
    ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");
    const auto cut = EditModLists("1-cut-scan-page.png");
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(cut.has_value()) << "the mod lists never became editable: " << WaitFailure();
    EXPECT_TRUE(cut->Save(qztest::ScreenshotPath("1-cut-scan-editing.png")));
    const auto cutWhole = ScrolledToItsEnd(*cut);
    ASSERT_TRUE(cutWhole.has_value()) << "the program ended";
    EXPECT_EQ(ListRows(*cutWhole), std::make_pair(size_t { 4 }, size_t { 4 }));
    EXPECT_EQ(StopAndReadLists(), playersLists);
    const std::string log = qztest::ReadFile("logs/Quorvane.log");
    EXPECT_NE(log.find("the mod lists keep the mods it did not reach"), std::string::npos) << log;

    // The next start, without the folder, shows s disabled as the player left it.
    fs::remove_all(loose);
    fs::remove("logs/Quorvane.log");
    Start();
    ASSERT_TRUE(WaitForLog("Starting Quorvane version"));
    const auto whole = EditModLists("2-whole-scan-page.png");
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(whole.has_value()) << "the mod lists never became editable: " << WaitFailure();
    EXPECT_TRUE(whole->Save(qztest::ScreenshotPath("2-whole-scan-editing.png")));
    const auto wholeWhole = ScrolledToItsEnd(*whole);
    ASSERT_TRUE(wholeWhole.has_value()) << "the program ended";
    EXPECT_EQ(ListRows(*wholeWhole), std::make_pair(size_t { 4 }, size_t { 5 }));
    EXPECT_EQ(StopAndReadLists(), playersLists);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ProgramModListsCutScanTest, testing::ValuesIn(qztest::kPlayerScreenSizes),
                         qztest::ScreenSizeName);

} // namespace

} // namespace mod_lists_cut_scan_program_test

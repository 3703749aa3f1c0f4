// What the player is told of the settings file in the running program, at the window
// sizes a player meets: a file that does not parse is kept aside and told once on the
// screen while the game plays on; saves that keep failing are told once, however many
// changes the player makes with the pointer and the keys.
#include "BootMapModel.h"
#include "NoticePicture.h"
#include "ProgramHarness.h"
#include "SizedScreen.h"

#include "support/Files.h"
#include "support/TemporaryNames.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <X11/keysym.h>

#include <algorithm>
#include <csignal>
#include <fmt/format.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace settings_notices_program_test {

namespace {

namespace fs = std::filesystem;
using qztest::NoticesShown;
using qztest::Rgb;
using qztest::WindowPicture;

constexpr const char* kConfig = "quorvane.cfg.json";
constexpr Rgb kYellow { 255, 255, 0 };

size_t CountOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        count++;
    }
    return count;
}

std::string Log() {
    return qztest::ReadFile("logs/Quorvane.log");
}

// The settings files kept aside in the home.
std::vector<fs::path> KeptAside() {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("quorvane.cfg_invalid_", 0) == 0 && entry.path().extension() == ".json") {
            found.push_back(entry.path());
        }
    }
    return found;
}

// The program over a game whose boot map draws a yellow rectangle.
template <typename Harness> class OverTheBootMap : public Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure()) {
            return;
        }
        Harness::WriteGameArchive(
            { { qztest::kBootMapModelId, "assets/models/BOOT_MAP" } },
            qztest::BootMapModelEntries("assets/models/BOOT_MAP", { 73, 27, 145, 80, 255, 255, 0 }));
    }
};

class ProgramSettingsSetAsideTest : public OverTheBootMap<qztest::SizedScreenHarness> {};

// A settings file cut short (the half-written file a crash leaves). It holds no window
// size the program could read, so the window opens at its default size, 640 by 480;
// on a larger screen the player then maximizes it.
TEST_P(ProgramSettingsSetAsideTest, ASettingsFileThatDoesNotParseIsKeptAsideAndToldOnce) {
    const qztest::ScreenSize size = GetParam();
    const std::string cut = R"({"Window": {"Width": 1280, "Height": 720}, "CVars": {"gSettings": {"Boot)";
    qztest::WriteFile(kConfig, cut);
    Start();
    ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << Log();
    const auto opened = WaitForPicture([&](const WindowPicture& shown) { return shown.Count(kYellow) > 0; });
    ASSERT_GT(mPid, 0) << "the program ended\n" << Log();
    ASSERT_TRUE(opened.has_value()) << "the game never showed: " << WaitFailure();
    EXPECT_EQ(opened->width, 640);
    if (size.width != opened->width) {
        ASSERT_TRUE(mScreen.MaximizeWindow("Quorvane"));
    }
    const auto told = WaitForPicture([&](const WindowPicture& shown) {
        return shown.width == size.width && shown.height == size.height && shown.Count(kYellow) > 0 &&
               NoticesShown(shown) > 0;
    });
    ASSERT_TRUE(told.has_value()) << "the notice never showed over the game: " << WaitFailure();
    EXPECT_TRUE(told->Save(qztest::ScreenshotPath("1-told.png")));
    EXPECT_EQ(NoticesShown(*told), 1);

    const std::vector<fs::path> aside = KeptAside();
    ASSERT_EQ(aside.size(), 1u) << Log();
    EXPECT_EQ(qztest::ReadFile(aside[0]), cut);
    const std::string log = Log();
    EXPECT_EQ(CountOf(log, "Moved the unreadable config file"), 1u) << log;

    // The notice goes in its time and does not come back while the game plays on.
    const auto gone = WaitForPicture(
        [&](const WindowPicture& shown) { return shown.Count(kYellow) > 0 && NoticesShown(shown) == 0; });
    ASSERT_TRUE(gone.has_value()) << "the notice stayed: " << WaitFailure();
    EXPECT_TRUE(gone->Save(qztest::ScreenshotPath("2-gone.png")));
    const auto again = WaitForPicture([](const WindowPicture& shown) { return NoticesShown(shown) > 0; }, 100);
    EXPECT_FALSE(again.has_value()) << "the notice came back";
    ASSERT_GT(mPid, 0) << "the program ended\n" << Log();

    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);
    EXPECT_TRUE(nlohmann::json::accept(qztest::ReadFile(kConfig))) << qztest::ReadFile(kConfig);
    ASSERT_EQ(KeptAside().size(), 1u);
    EXPECT_EQ(qztest::ReadFile(aside[0]), cut);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProgramSettingsSetAsideTest, testing::ValuesIn(qztest::kPlayerScreenSizes),
                         qztest::ScreenSizeName);

// Where the General page puts a box to tick at one window size: "Menu Controller
// Navigation" at 640 by 480, "Search Input Autofocus" at the larger sizes.
struct Layout {
    int width, height;
    int boxX, boxY;
};

constexpr const char* kFailedSave = "to save config: ";

class ProgramFailingSavesTest : public OverTheBootMap<qztest::SizedDisplayHarness>,
                                public testing::WithParamInterface<Layout> {
  protected:
    qztest::ScreenSize Size() const override { return { GetParam().width, GetParam().height }; }

    // Waits until the log tells of count failed saves in all.
    bool WaitForFailedSaves(size_t count, int maxLooks = kMaxLooks) {
        return WaitForPicture([&](const WindowPicture&) { return CountOf(Log(), kFailedSave) >= count; }, maxLooks)
            .has_value();
    }

    // Clicks the box until the log tells of count failed saves in all: each click that
    // lands ticks or unticks it, and each change is a save. False after a few clicks
    // that changed nothing.
    bool ClickTheBoxUntilFailedSaves(size_t count) {
        for (int click = 0; click < 8; click++) {
            ClickAt(GetParam().boxX, GetParam().boxY);
            if (WaitForFailedSaves(count, 30)) {
                return true;
            }
        }
        return false;
    }

    // The menu's box is blue; closed, the game shows there, black or yellow.
    bool MenuShown(const WindowPicture& picture) const {
        const Rgb box = picture.At(GetParam().boxX, GetParam().boxY);
        return box.b >= 128 && box.r < 96;
    }
};

// Folders stand at every name a save may write its temporary file under, so every save
// fails, as on a read-only home or a full disk (the tests run as root, past permission
// bits).
TEST_P(ProgramFailingSavesTest, SavesThatKeepFailingAreToldOnce) {
    const Layout layout = GetParam();
    const std::string config = fmt::format(R"({{"Window": {{"Width": {}, "Height": {}}}, "CVars": {{"gSettings":
        {{"Menu": {{"ActiveHeader": "Settings", "SettingsSidebarSection": "General"}}}}}}}})",
                                           layout.width, layout.height);
    qztest::WriteFile(kConfig, config);
    qztest::HoldTemporaryNames("quorvane.cfg.json");
    Start();
    ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << Log();
    const auto game = WaitForPicture(
        [&](const WindowPicture& shown) { return shown.width == layout.width && shown.Count(kYellow) > 0; });
    ASSERT_GT(mPid, 0) << "the program ended\n" << Log();
    ASSERT_TRUE(game.has_value()) << WaitFailure();

    // The menu opened and closed with Escape, each a save.
    const size_t before = CountOf(Log(), kFailedSave);
    TapKey(XK_Escape);
    ASSERT_TRUE(WaitForFailedSaves(before + 1)) << Log();
    TapKey(XK_Escape);
    ASSERT_TRUE(WaitForFailedSaves(before + 2)) << Log();
    const auto told = WaitForPicture([&](const WindowPicture& shown) {
        return !MenuShown(shown) && shown.Count(kYellow) > 0 && NoticesShown(shown) > 0;
    });
    ASSERT_TRUE(told.has_value()) << "the failing saves were never told: " << WaitFailure();
    EXPECT_TRUE(told->Save(qztest::ScreenshotPath("1-told.png")));
    EXPECT_EQ(NoticesShown(*told), 1) << "told at each save";
    EXPECT_NE(Log().find("Could not open \"./quorvane.cfg.json.16.tmp\" to save config: File exists"),
              std::string::npos)
        << Log();

    // Gone in its time, it does not come back for the saves that fail after it: the
    // menu opened, a box ticked and unticked, the menu closed.
    const auto gone = WaitForPicture(
        [&](const WindowPicture& shown) { return !MenuShown(shown) && NoticesShown(shown) == 0; }, 2000);
    ASSERT_TRUE(gone.has_value()) << "the notice stayed: " << WaitFailure();
    EXPECT_TRUE(gone->Save(qztest::ScreenshotPath("2-gone.png")));
    TapKey(XK_Escape);
    const auto menu = WaitForPicture([&](const WindowPicture& shown) { return MenuShown(shown); });
    ASSERT_TRUE(menu.has_value()) << "the menu did not open: " << WaitFailure();
    ASSERT_TRUE(ClickTheBoxUntilFailedSaves(CountOf(Log(), kFailedSave) + 2)) << Log();
    const size_t clicked = CountOf(Log(), kFailedSave);
    TapKey(XK_Escape);
    ASSERT_TRUE(WaitForFailedSaves(clicked + 1)) << Log();
    const auto again = WaitForPicture(
        [&](const WindowPicture& shown) { return !MenuShown(shown) && NoticesShown(shown) > 0; }, 100);
    EXPECT_FALSE(again.has_value()) << "told again";
    if (again.has_value()) {
        EXPECT_TRUE(again->Save(qztest::ScreenshotPath("3-told-again.png")));
    }
    ASSERT_GT(mPid, 0) << "the program ended\n" << Log();

    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);
    EXPECT_EQ(qztest::ReadFile(kConfig), config);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProgramFailingSavesTest,
                         testing::Values(Layout { 640, 480, 287, 181 }, Layout { 1280, 720, 287, 407 },
                                         Layout { 1920, 1080, 405, 461 }),
                         [](const testing::TestParamInfo<Layout>& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

} // namespace

}  // namespace settings_notices_program_test

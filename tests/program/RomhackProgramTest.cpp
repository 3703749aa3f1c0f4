// The program started over romhack overlays in its mods folder: the start-up
// functions read one overlay's game configuration and name the romhack in the log,
// and two overlays at once are both refused with a pop-up. A language pack that
// carries a game configuration is no overlay.
#include "BootMapModel.h"
#include "ProgramHarness.h"
#include "RomhackOverlay.h"
#include "SizedScreen.h"

#include "support/Files.h"
#include "support/GameInstall.h"

#include "factories/qz64/GameConfig.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace romhack_program_test {

namespace {

class ProgramRomhackTest : public qztest::ProgramHarness {};

using qztest::WriteRomhackOverlay;

// An overlay archive directly in the mods folder: enabled as a new mod, loaded and
// named at start-up.
TEST_F(ProgramRomhackTest, AnOverlayInTheModsFolderIsLoadedAndNamedAtStartUp) {
    WriteRomhackOverlay(std::filesystem::path("mods") / "Gloomfen.v2k", "Gloomfen");
    Start();
    EXPECT_TRUE(WaitForLog("[GameConfig] Loaded romhack: Gloomfen")) << qztest::ReadFile("logs/Quorvane.log");
    if (!Ended()) {
        ASSERT_EQ(kill(mPid, SIGTERM), 0);
    }
    EXPECT_EQ(WaitForExit(), 0);
}

TEST_F(ProgramRomhackTest, TwoOverlaysAreBothRefusedWithAConflictPopup) {
    WriteRomhackOverlay(std::filesystem::path("mods") / "~romhacks" / "Gloomfen.v2k", "Gloomfen");
    WriteRomhackOverlay(std::filesystem::path("mods") / "~romhacks" / "Brackwater.v2k", "Brackwater");
    Start();
    ASSERT_TRUE(WaitForLog("[ModMenu] Quarantining 'Gloomfen'")) << qztest::ReadFile("logs/Quorvane.log");
    ASSERT_TRUE(WaitForLog("[ModMenu] Quarantining 'Brackwater'")) << qztest::ReadFile("logs/Quorvane.log");
    // The popup's title bar in the GUI's active title colour, at the window's centre.
    const qztest::Rgb titleBar { 41, 74, 122 };
    const auto picture = WaitForPicture([&](const qztest::WindowPicture& shown) {
        const qztest::Box box = qztest::BoxOf(shown, titleBar);
        return box.Area() > 0 && box.left < shown.width / 2 && box.right > shown.width / 2;
    });
    ASSERT_TRUE(picture.has_value()) << WaitFailure();
    EXPECT_TRUE(picture->Save(qztest::ScreenshotPath("conflict.png")));
    const qztest::Box box = qztest::BoxOf(*picture, titleBar);
    EXPECT_LT(box.left, picture->width / 2);
    EXPECT_GT(box.right, picture->width / 2);

    const std::string log = qztest::ReadFile("logs/Quorvane.log");
    EXPECT_EQ(log.find("[ModMenu] Loading mod"), std::string::npos) << log;
    EXPECT_EQ(log.find("[GameConfig] Loaded romhack"), std::string::npos) << log;
    if (!Ended()) {
        ASSERT_EQ(kill(mPid, SIGTERM), 0);
    }
    EXPECT_EQ(WaitForExit(), 0);
}

// --hack picks one of several overlays: it alone is enabled, loaded and named, so the
// overlays do not conflict.
TEST_F(ProgramRomhackTest, TheHackOptionLoadsTheNamedOverlayAlone) {
    WriteRomhackOverlay(std::filesystem::path("mods") / "~romhacks" / "Gloomfen.v2k", "Gloomfen");
    WriteRomhackOverlay(std::filesystem::path("mods") / "~romhacks" / "Brackwater.v2k", "Brackwater");
    Start({ "--hack", "Brackwater" });
    EXPECT_TRUE(WaitForLog("[GameConfig] Loaded romhack: Brackwater")) << qztest::ReadFile("logs/Quorvane.log");
    const std::string log = qztest::ReadFile("logs/Quorvane.log");
    EXPECT_EQ(log.find("[ModMenu] Quarantining"), std::string::npos) << log;
    EXPECT_EQ(log.find("[GameConfig] Loaded romhack: Gloomfen"), std::string::npos) << log;
    if (!Ended()) {
        ASSERT_EQ(kill(mPid, SIGTERM), 0);
    }
    EXPECT_EQ(WaitForExit(), 0);
}

TEST_F(ProgramRomhackTest, TheModMenuWindowShowsTheModsLoadedAtStartUp) {
    for (const char* name : { "alpha", "beta" }) {
        qztest::WriteZip(std::filesystem::path("mods") / (std::string(name) + ".v2k"), { { "entry", name } });
    }
    WriteRomhackOverlay(std::filesystem::path("mods") / "~romhacks" / "Gloomfen.v2k", "Gloomfen");
    qztest::WriteFile("quorvane.cfg.json", R"({"CVars": {"gOpenWindows": {"ModMenu": 1},
        "gSettings": {"EnabledMods": "alpha|beta", "DisabledMods": "Gloomfen"}}})");
    Start();
    ASSERT_TRUE(WaitForLog("[ModMenu] Loading mod")) << qztest::ReadFile("logs/Quorvane.log");
    const qztest::Rgb titleBar { 41, 74, 122 };
    const auto picture = WaitForPicture([&](const qztest::WindowPicture& shown) { return shown.Count(titleBar) > 0; });
    ASSERT_TRUE(picture.has_value()) << WaitFailure();
    EXPECT_TRUE(picture->Save(qztest::ScreenshotPath("mod-menu.png")));
    const std::string log = qztest::ReadFile("logs/Quorvane.log");
    const size_t alpha = log.find("[ModMenu] Loading mod '");
    EXPECT_NE(log.find("alpha.v2k", alpha), std::string::npos) << log;
    EXPECT_LT(log.find("alpha.v2k", alpha), log.find("beta.v2k", alpha)) << "loaded in list order";
    EXPECT_EQ(log.find("Gloomfen.v2k'"), std::string::npos) << "the disabled overlay stays out";
    if (!Ended()) {
        ASSERT_EQ(kill(mPid, SIGTERM), 0);
    }
    EXPECT_EQ(WaitForExit(), 0);
}

class ProgramLanguagePackTest : public qztest::SizedScreenHarness {};

// A language pack carrying a game configuration and an entry of its own named after
// the boot map model's id: the game still draws the base game's boot map (yellow),
// never the pack's (magenta), and plays no romhack.
TEST_P(ProgramLanguagePackTest, APackWithAGameConfigurationRepointsNoAssetOfTheGame) {
    const auto [width, height] = GetParam();
    const qztest::Rgb yellow { 255, 255, 0 };
    const qztest::Rgb magenta { 255, 0, 255 };
    WriteGameArchive({ { qztest::kBootMapModelId, "assets/models/BOOT_MAP" } },
                     qztest::BootMapModelEntries("assets/models/BOOT_MAP", { 73, 27, 145, 80, 255, 255, 0 }));
    std::vector<qztest::ZipEntry> pack =
        qztest::BootMapModelEntries("assets/models/ASSET_149E_MAP", { 73, 27, 145, 80, 255, 0, 255 });
    QZ64::GameConfigData config;
    config.romName = "Brackwater";
    const auto blob = QZ64::WriteGameConfig(config);
    pack.push_back({ "assets/aGameConfig", std::string(blob.begin(), blob.end()) });
    std::filesystem::create_directories("mods/~lang");
    qztest::WriteZip("mods/~lang/fr.v2k", pack);
    qztest::WriteFile("quorvane.cfg.json", "{" + WindowMember() + "}");
    Start();
    const auto picture = WaitForPicture(
        [&](const qztest::WindowPicture& shown) { return shown.width == width && shown.Count(yellow) > 0; });
    ASSERT_TRUE(picture.has_value()) << "the base game's boot map never showed: " << WaitFailure()
                                     << qztest::ReadFile("logs/Quorvane.log");
    EXPECT_TRUE(picture->Save(qztest::ScreenshotPath(std::to_string(width) + "x" + std::to_string(height) + ".png")));
    EXPECT_EQ(picture->height, height);
    EXPECT_EQ(picture->Count(magenta), 0u) << "the pack's entry stands in for the boot map";
    const std::string log = qztest::ReadFile("logs/Quorvane.log");
    EXPECT_EQ(log.find("Re-pointed"), std::string::npos) << log;
    EXPECT_EQ(log.find("[GameConfig] Loaded romhack"), std::string::npos) << log;
    if (!Ended()) {
        ASSERT_EQ(kill(mPid, SIGTERM), 0);
    }
    EXPECT_EQ(WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ProgramLanguagePackTest, testing::ValuesIn(qztest::kPlayerScreenSizes),
                         qztest::ScreenSizeName);

} // namespace

}  // namespace romhack_program_test

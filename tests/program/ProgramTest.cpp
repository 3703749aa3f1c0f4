// The program itself, started in a prepared folder with synthetic "quorvane.v2k" and
// "qz.v2k" (its shader templates come from "y3d.v2k" beside the executable): it opens
// its real window (Xvfb), presents the game's frames, runs until the window is asked to
// close, and ends cleanly. An interrupt or a termination signal reaches the window as
// a quit request, the same path as the window's close button.
#include "BootMapModel.h"
#include "ProgramHarness.h"
#include "WindowPicture.h"

#include "support/AssetTable.h"
#include "support/Files.h"
#include "support/FlatMapSetup.h"
#include "support/GameInstall.h"
#include "support/SyntheticRom.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"
#include "support/ZipFixture.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace program_test {

namespace {

namespace fs = std::filesystem;

using qztest::BoxOf;
using qztest::CpuTicks;
using qztest::ProgramHarness;

class ProgramTest : public ProgramHarness, public testing::WithParamInterface<int> {};

class ProgramGuiTest : public ProgramTest {};

TEST_P(ProgramTest, PresentsTheGamesFramesAndQuitsCleanlyWhenAskedToClose) {
    // The map the game boots into has a model in the archive: its display list fills
    // a rectangle of the game's 292 by 216 screen with yellow. Scaled to the 640 by
    // 480 window, its edges fall on whole pixels: x 160 to 319, y 60 to 179.
    const qztest::FillRectangle fill { 73, 27, 145, 80, 255, 255, 0 };
    WriteGameArchive({ { qztest::kBootMapModelId, "assets/models/BOOT_MAP" } },
                     qztest::BootMapModelEntries("assets/models/BOOT_MAP", fill));
    // Where the window has no picture of its own yet, it shows the root's white.
    mScreen.WhitenRoot();
    Start();
    ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");
    // The window opened before the banner: the choice of its back-end is saved.
    const std::string startConfig = qztest::ReadFile("quorvane.cfg.json");
    EXPECT_NE(startConfig.find("\"Name\": \"OpenGL\""), std::string::npos) << startConfig;
    // The audio device opened with the window.
    EXPECT_NE(qztest::ReadFile("logs/Quorvane.log").find("SDL Audio initialized: 2 channels, 22000 Hz"),
              std::string::npos);

    // The game's frames, drawn through the generated shaders and scaled to the window:
    // the map model's rectangle in yellow over black, and no other colour, while both
    // loops turn. A frame that draws nothing is black throughout.
    const qztest::Rgb yellow { 255, 255, 0 };
    const qztest::Rgb black { 0, 0, 0 };
    for (int look = 0; look < 5; look++) {
        const auto picture = WaitForPicture([&](const qztest::WindowPicture& shown) {
            return shown.Count(yellow) > 0 && shown.Count(yellow) + shown.Count(black) == shown.pixels.size();
        });
        ASSERT_GT(mPid, 0) << "the program ended";
        ASSERT_TRUE(picture.has_value()) << "the window never showed" << ": " << WaitFailure();
        EXPECT_EQ(picture->width, 640);
        EXPECT_EQ(picture->height, 480);
        const qztest::Box box = BoxOf(*picture, yellow);
        ASSERT_GT(picture->Count(yellow), 0u) << "look " << look << ": " << picture->Count(black) << " pixels black, "
                                              << picture->Count({ 255, 255, 255 }) << " the root's white";
        // The rectangle, whole and where the screen's scale puts it.
        EXPECT_EQ(picture->Count(yellow), static_cast<size_t>(box.Area())) << "look " << look;
        EXPECT_EQ(box.left, 160) << "look " << look;
        EXPECT_EQ(box.top, 60) << "look " << look;
        EXPECT_EQ(box.right, 319) << "look " << look;
        EXPECT_EQ(box.bottom, 179) << "look " << look;
        EXPECT_EQ(picture->Count(yellow) + picture->Count(black), picture->pixels.size()) << "look " << look;
        LetLooksPass(5);
    }
    ASSERT_EQ(kill(mPid, GetParam()), 0);

    const int status = WaitForExit();
    ASSERT_NE(status, -1) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The geometry of the moment of exit is saved.
    const std::string config = qztest::ReadFile("quorvane.cfg.json");
    EXPECT_NE(config.find("\"Width\": 640"), std::string::npos) << config;
    // Shaders, archives and start-up all went well: no line of the log is an error but
    // the sound banks' absence (the test's archive carries none).
    const std::string log = qztest::ReadFile("logs/Quorvane.log");
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("] [error] ") != std::string::npos) {
            EXPECT_NE(line.find("[Audio] soundfont descriptor '"), std::string::npos) << line;
        }
    }
    EXPECT_EQ(log.find("] [critical] "), std::string::npos) << log;
}

// The GUI shell draws over the game: with the stats window open from the
// configuration, its title bar (the GUI's default colour for a focused title) stands
// where a new window is placed, 60 pixels in from the window's corner.
TEST_F(ProgramGuiTest, DrawsTheStatsWindowOverTheGame) {
    qztest::WriteFile("quorvane.cfg.json", R"({"CVars": {"gOpenWindows": {"Stats": 1}}})");
    Start();
    ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");

    const qztest::Rgb titleBar { 41, 74, 122 };
    const auto picture =
        WaitForPicture([&](const qztest::WindowPicture& shown) { return shown.Count(titleBar) > 0; });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(picture.has_value()) << WaitFailure();
    int left = picture->width;
    int top = picture->height;
    for (int y = 0; y < picture->height; y++) {
        for (int x = 0; x < picture->width; x++) {
            if (picture->pixels[static_cast<size_t>(y * picture->width + x)] == titleBar) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
        }
    }
    // The title's fill starts inside the window's one-pixel border.
    EXPECT_EQ(left, 61);
    EXPECT_EQ(top, 61);
    // Around the window the game's black picture stays.
    EXPECT_EQ(picture->pixels[0], (qztest::Rgb { 0, 0, 0 }));
    EXPECT_GT(picture->Count({ 0, 0, 0 }), picture->pixels.size() / 2);
    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_NE(WaitForExit(), -1);
}

// The program on a flat map: the boot map's model, its setup with the entrance the
// player starts at, and the player's model. The game asks for the setup and the
// player's model while it starts the map (without them the asset layer reports both
// ids missing); here it loads each from the archive, reports none missing or
// unreadable, places the player at the entrance and draws it over the map.
class ProgramFlatMapTest : public ProgramHarness {};

TEST_F(ProgramFlatMapTest, BootsIntoTheFlatMapAndDrawsThePlayerAtItsEntrance) {
    // The map's model fills the lower half of the screen with green; the player's, a
    // small rectangle above it with magenta. Both draw whatever the camera, so the
    // player's colour shows exactly when the game placed and drew the player.
    const qztest::FillRectangle ground { 0, 108, 291, 215, 0, 255, 0 };
    const qztest::FillRectangle player { 140, 90, 151, 100, 255, 0, 255 };
    std::vector<qztest::ZipEntry> assets = qztest::BootMapModelEntries("assets/models/BOOT_MAP", ground);
    for (qztest::ZipEntry& entry : qztest::BootMapModelEntries("assets/models/PLAYER", player)) {
        assets.push_back(std::move(entry));
    }
    // The boot map's model claims no extent, so the map's cube grid spans cubes -1 to 1
    // on x and y and only cube 1 on z: the entrance lies in a cube of that grid.
    assets.push_back(qztest::FlatMapSetupEntry("assets/maps/BOOT_MAP_SETUP", { 1, 0, 0, 1500 }));
    WriteGameArchive({ { qztest::kBootMapModelId, "assets/models/BOOT_MAP" },
                       { qztest::kPlayerModelId, "assets/models/PLAYER" },
                       { qztest::kBootMapSetupId, "assets/maps/BOOT_MAP_SETUP" } },
                     assets);
    Start();
    ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");
    const qztest::Rgb green { 0, 255, 0 };
    const qztest::Rgb magenta { 255, 0, 255 };
    const auto picture = WaitForPicture(
        [&](const qztest::WindowPicture& shown) { return shown.Count(green) > 0 && shown.Count(magenta) > 0; });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(picture.has_value()) << "the window never showed" << ": " << WaitFailure();
    EXPECT_GT(picture->Count(green), 0u);
    EXPECT_GT(picture->Count(magenta), 0u) << "the player was not drawn";
    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);
    const std::string log = qztest::ReadFile("logs/Quorvane.log");
    for (const uint32_t id : { qztest::kBootMapSetupId, qztest::kPlayerModelId }) {
        EXPECT_EQ(log.find("invalid asset id " + std::to_string(id) + " "), std::string::npos) << log;
        EXPECT_EQ(log.find("[ResourceManager(" + std::to_string(id) + ")]"), std::string::npos) << log;
    }
    EXPECT_EQ(log.find("[QZ64:MAP]"), std::string::npos) << log;
}

// A language pack whose shader template inflates to hundreds of megabytes: the entry
// declares more than a template may hold, so it is refused before a byte is inflated,
// the program draws the game's frames with the templates it has, and a termination
// signal still ends it cleanly.
class ProgramHostilePackTest : public ProgramHarness {};

TEST_F(ProgramHostilePackTest, AnOversizedShaderTemplateIsRefusedAndTheProgramDrawsAndEnds) {
    const qztest::FillRectangle fill { 73, 27, 145, 80, 255, 255, 0 };
    WriteGameArchive({ { qztest::kBootMapModelId, "assets/models/BOOT_MAP" } },
                     qztest::BootMapModelEntries("assets/models/BOOT_MAP", fill));
    fs::create_directories("mods/~lang");
    qztest::WriteZip("mods/~lang/hostile.v2k",
                     { { "shaders/opengl/default.shader.glsl", std::string(size_t { 32 } << 20, ' ') } });
    ASSERT_LT(fs::file_size("mods/~lang/hostile.v2k"), size_t { 1 } << 20);
    Start();
    ASSERT_TRUE(WaitForLog("Loading base language pack")) << qztest::ReadFile("logs/Quorvane.log");

    const qztest::Rgb yellow { 255, 255, 0 };
    for (int look = 0; look < 3; look++) {
        const auto picture = WaitForPicture([&](const qztest::WindowPicture& shown) { return shown.Count(yellow) > 0; });
        ASSERT_GT(mPid, 0) << "the program ended";
        ASSERT_TRUE(picture.has_value() && picture->Count(yellow) > 0) << "look " << look << ": the game was not drawn\n"
                                                                 << qztest::ReadFile("logs/Quorvane.log");
        LetLooksPass(5);
    }
    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    const int status = WaitForExit();
    ASSERT_NE(status, -1) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string log = qztest::ReadFile("logs/Quorvane.log");
    EXPECT_NE(log.find("Refusing file shaders/opengl/default.shader.glsl in zip archive"), std::string::npos) << log;
}

class ProgramExtractionTest : public ProgramTest {};

// Started with a ROM's path and no game archive, the program extracts the ROM into
// "qz.v2k" in its home (the extraction configuration there names the synthetic ROM)
// and then asks whether to go on, which the window's close answers by ending the
// program. Started again, it boots with that archive without asking and without
// extracting again.
TEST_F(ProgramExtractionTest, ExtractsTheRomGivenOnTheCommandLineThenBootsWithItsArchive) {
    fs::remove("qz.v2k");
    qztest::WriteExtractableRom(qztest::SyntheticRom(), "my rom.z64");
    Start({ "my rom.z64" });
    ASSERT_TRUE(qztest::WaitUntil([&] { return fs::exists("qz.v2k") || Ended(); }, [&] { return CpuTicks(mPid); }));
    ASSERT_GT(mPid, 0) << "the program ended before the archive appeared; exit status " << mStatus;
    const auto entries = qztest::ReadZipByName("qz.v2k");
    ASSERT_TRUE(entries.contains("portVersion"));
    EXPECT_EQ(entries.at("portVersion"), qztest::PortVersionBytes(1, 2, 2));
    EXPECT_TRUE(entries.contains("main/blob"));
    EXPECT_FALSE(fs::exists("qz.v2k.tmp"));
    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    const int status = WaitForExit();
    ASSERT_NE(status, -1) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const std::string archive = qztest::ReadFile("qz.v2k");
    // The first run wrote its start-up line before the extraction: the wait below is
    // for the second run's.
    fs::remove("logs/Quorvane.log");
    Start();
    ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");
    const auto picture = WaitForPicture({ 0, 0, 0 });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(picture.has_value()) << "the window never showed" << ": " << WaitFailure();
    EXPECT_EQ(picture->Count({ 0, 0, 0 }), picture->pixels.size());
    EXPECT_EQ(qztest::ReadFile("qz.v2k"), archive);
    EXPECT_TRUE(fs::is_directory("mods/~lang"));
    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);
}

// Rows of the picture that are white over nine tenths of the width or more.
int WhiteRows(const qztest::WindowPicture& picture) {
    const qztest::Rgb white { 255, 255, 255 };
    int rows = 0;
    for (int y = 0; y < picture.height; y++) {
        const auto row = picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width;
        const auto count = std::count(row, row + picture.width, white);
        rows += count * 10 >= picture.width * 9 ? 1 : 0;
    }
    return rows;
}

// The port menu over the game's black picture: its white bar under the header row
// runs across the window (the menu's block fills a window this small). An
// Escape key event shows the menu; a second one hides it again.
TEST_F(ProgramGuiTest, EscapeShowsThePortMenuAndASecondEscapeHidesIt) {
    Start();
    ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");
    const auto blank = WaitForPicture({ 0, 0, 0 });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(blank.has_value()) << WaitFailure();
    EXPECT_EQ(WhiteRows(*blank), 0);

    // Each press is held until the picture answers, so that a frame sees the key down,
    // and the release is seen by frames of its own before the next press. The menu: its
    // bar over the dark background. The game alone: black throughout. A capture taken
    // while the window is being presented may show neither.
    const auto showsMenu = [](const qztest::WindowPicture& picture) {
        return WhiteRows(picture) >= 3 && picture.Count({ 0, 0, 0 }) > picture.pixels.size() / 2;
    };
    const auto showsGameAlone = [](const qztest::WindowPicture& picture) {
        return picture.Count({ 0, 0, 0 }) == picture.pixels.size();
    };

    const auto shown = HoldKeyUntil(XK_Escape, showsMenu);
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(shown.has_value()) << WaitFailure();
    EXPECT_GE(WhiteRows(*shown), 3) << "the bar is four pixels high";
    EXPECT_GT(shown->Count({ 0, 0, 0 }), shown->pixels.size() / 2) << "the menu's dark background";
    LetLooksPass(3);

    const auto hidden = HoldKeyUntil(XK_Escape, showsGameAlone);
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(hidden.has_value()) << WaitFailure();
    EXPECT_EQ(WhiteRows(*hidden), 0);
    EXPECT_EQ(hidden->Count({ 0, 0, 0 }), hidden->pixels.size()) << "the game's black picture alone";
    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_NE(WaitForExit(), -1);
}

// Where the program is when its display goes away.
enum class DisplayLossMoment { FirstQuestion, Menu, Game };

// The program on a virtual X server of its own, which the test ends under it: at the
// first question (no game archive yet), with the port menu open, or in the game, the
// program notices, says so in its log, saves its configuration and ends with status 0,
// instead of being ended by the X library's exit() under its running threads.
class ProgramDisplayLossTest : public ProgramHarness, public testing::WithParamInterface<DisplayLossMoment> {
  protected:
    // The program's window picture once check accepts it; nothing when the program
    // ended or stood still first.
    std::optional<qztest::WindowPicture> WaitForPictureWhere(
        const std::function<bool(const qztest::WindowPicture&)>& check) {
        std::optional<qztest::WindowPicture> shown;
        (void)qztest::WaitUntil(
            [&] {
                if (Ended()) {
                    return true;
                }
                auto picture = mScreen.Capture("Quorvane");
                if (picture.has_value() && check(*picture)) {
                    shown = std::move(picture);
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                return false;
            },
            [&] { return CpuTicks(mPid); });
        return shown;
    }
};

TEST_P(ProgramDisplayLossTest, ClosesInOrderWhenTheDisplayGoesAway) {
    const auto isBlack = [](const qztest::WindowPicture& picture) {
        return picture.Count({ 0, 0, 0 }) == picture.pixels.size();
    };
    switch (GetParam()) {
        case DisplayLossMoment::FirstQuestion: {
            fs::remove("qz.v2k");
            Start();
            // The question is drawn over the cleared frame: more than one colour.
            const auto asked = WaitForPictureWhere([](const qztest::WindowPicture& picture) {
                return !picture.pixels.empty() && picture.Count(picture.pixels.front()) != picture.pixels.size();
            });
            ASSERT_GT(mPid, 0) << "the program ended";
            ASSERT_TRUE(asked.has_value()) << WaitFailure();
            break;
        }
        case DisplayLossMoment::Menu: {
            Start();
            ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");
            ASSERT_TRUE(WaitForPictureWhere(isBlack).has_value());
            ASSERT_TRUE(mScreen.SendKey("Quorvane", XK_Escape, true));
            const auto menu = WaitForPictureWhere([](const qztest::WindowPicture& picture) {
                return WhiteRows(picture) >= 3 && picture.Count({ 0, 0, 0 }) > picture.pixels.size() / 2;
            });
            ASSERT_GT(mPid, 0) << "the program ended";
            ASSERT_TRUE(menu.has_value()) << WaitFailure();
            break;
        }
        case DisplayLossMoment::Game:
            Start();
            ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");
            ASSERT_TRUE(WaitForPictureWhere(isBlack).has_value());
            ASSERT_GT(mPid, 0) << "the program ended";
            break;
    }

    EndDisplay();

    const int status = WaitForExit();
    ASSERT_NE(status, -1) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string log = qztest::ReadFile("logs/Quorvane.log");
    EXPECT_NE(log.find("[error] The connection to the display was lost; closing"), std::string::npos) << log;
    const std::string config = qztest::ReadFile("quorvane.cfg.json");
    EXPECT_NE(config.find("\"Width\": 640"), std::string::npos) << config;
}

INSTANTIATE_TEST_SUITE_P(Moments, ProgramDisplayLossTest,
                         testing::Values(DisplayLossMoment::FirstQuestion, DisplayLossMoment::Menu,
                                         DisplayLossMoment::Game),
                         [](const testing::TestParamInfo<DisplayLossMoment>& info) {
                             switch (info.param) {
                                 case DisplayLossMoment::FirstQuestion:
                                     return std::string("AtTheFirstQuestion");
                                 case DisplayLossMoment::Menu:
                                     return std::string("InTheMenu");
                                 case DisplayLossMoment::Game:
                                     return std::string("InTheGame");
                             }
                             return std::string();
                         });

INSTANTIATE_TEST_SUITE_P(Signals, ProgramTest, testing::Values(SIGINT, SIGTERM),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGINT ? "Interrupt" : "Termination");
                         });

} // namespace

}  // namespace program_test

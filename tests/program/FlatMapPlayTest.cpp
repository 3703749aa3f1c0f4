// The program played on a flat map under Xvfb, by keys sent to its window as the
// keyboard would: the map's model is a checkered floor that is also its ground, the
// player's a magenta box, both drawn in world space through the game's camera.
#include "BootMapModel.h"
#include "ProgramHarness.h"

#include "support/Files.h"
#include "support/FlatMapSetup.h"

#include "core2/gc/section.h"

#include <X11/keysym.h>

#include <csignal>

namespace {

using qztest::Box;
using qztest::BoxOf;
using qztest::Rgb;
using qztest::WindowPicture;

constexpr Rgb kLightTile { 0, 255, 0 };
constexpr Rgb kDarkTile { 0, 0, 255 };
constexpr Rgb kPlayer { 255, 0, 255 };

class ProgramFlatMapPlayTest : public qztest::ProgramHarness {
  protected:
    // A floor of 16 by 16 tiles of 250 units, the entrance 500 units in from its centre;
    // further assets as given.
    void StartOnCheckeredFloor(std::vector<qztest::AssetTableRow> moreRows = {},
                               std::vector<qztest::ZipEntry> moreAssets = {}) {
        std::vector<qztest::ZipEntry> assets =
            qztest::WorldModelEntries("assets/models/BOOT_MAP", qztest::CheckeredFloor(250, 16, kLightTile, kDarkTile));
        for (qztest::ZipEntry& entry :
             qztest::WorldModelEntries("assets/models/PLAYER", qztest::Block(-40, -40, 40, 40, 120, kPlayer))) {
            assets.push_back(std::move(entry));
        }
        assets.push_back(qztest::FlatMapSetupEntry("assets/maps/BOOT_MAP_SETUP", { 1, 0, 0, 500 }));
        std::vector<qztest::AssetTableRow> rows = { { qztest::kBootMapModelId, "assets/models/BOOT_MAP" },
                                                    { qztest::kPlayerModelId, "assets/models/PLAYER" },
                                                    { qztest::kBootMapSetupId, "assets/maps/BOOT_MAP_SETUP" } };
        rows.insert(rows.end(), moreRows.begin(), moreRows.end());
        assets.insert(assets.end(), moreAssets.begin(), moreAssets.end());
        WriteGameArchive(rows, assets);
        Start();
        ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");
    }

    // The first picture of the player that the next look shows again: the player stands
    // and the camera has settled.
    std::optional<WindowPicture> WaitForStillPlayer() {
        std::optional<WindowPicture> previous;
        return WaitForPicture([&](const WindowPicture& picture) {
            const bool still = previous.has_value() && picture.Count(kPlayer) > 0 && picture.pixels == previous->pixels;
            previous = picture;
            return still;
        });
    }

    void Quit() {
        ASSERT_EQ(kill(mPid, SIGTERM), 0);
        EXPECT_EQ(WaitForExit(), 0);
    }
};

// Pushed forward (the W key), the stick walks the player away from the camera: its
// feet rise on the screen and the floor shows where it stood.
TEST_F(ProgramFlatMapPlayTest, WalksThePlayerAwayWhenTheStickIsPushedForward) {
    ASSERT_TRUE(mScreen.IsOpen()) << "no display; run the tests under xvfb-run";
    StartOnCheckeredFloor();
    const auto standing = WaitForStillPlayer();
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(standing.has_value()) << "the window never showed";
    const Box before = BoxOf(*standing, kPlayer);
    ASSERT_GT(before.Area(), 0) << "the player was not drawn";
    EXPECT_TRUE(standing->Save(qztest::ScreenshotPath("1-standing.png")));

    // The floor holds the player up: it still stands there a moment later.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto later = WaitForStillPlayer();
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ(BoxOf(*later, kPlayer), before) << "the player did not stand on the floor";

    constexpr int kRise = 12;
    const auto walked = HoldKeyUntil(XK_w, [&](const WindowPicture& picture) {
        const Box now = BoxOf(picture, kPlayer);
        return now.Area() > 0 && now.bottom <= before.bottom - kRise;
    });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(walked.has_value());
    EXPECT_TRUE(walked->Save(qztest::ScreenshotPath("2-walked.png")));
    const Box after = BoxOf(*walked, kPlayer);
    ASSERT_GT(after.Area(), 0) << "the player left the picture";
    EXPECT_LE(after.bottom, before.bottom - kRise) << "the player's feet did not rise on the screen";
    // Where the player's feet stood, the floor shows now.
    size_t feet = 0;
    for (int x = before.left; x <= before.right; x++) {
        if (standing->At(x, before.bottom) == kPlayer) {
            feet++;
            const Rgb now = walked->At(x, before.bottom);
            EXPECT_TRUE(now == kLightTile || now == kDarkTile) << "x " << x;
        }
    }
    EXPECT_GT(feet, 0u);
    Quit();
    const std::string log = qztest::ReadFile("logs/Quorvane.log");
    EXPECT_EQ(log.find("[QZ64:MAP]"), std::string::npos) << log;
}

// With the levitation cheat in the configuration, holding L (the E key) lifts the
// player off the floor: its box rises on the screen while the key is held.
TEST_F(ProgramFlatMapPlayTest, LevitationCheatLiftsThePlayerWhileLIsHeld) {
    ASSERT_TRUE(mScreen.IsOpen()) << "no display; run the tests under xvfb-run";
    qztest::WriteFile("quorvane.cfg.json", R"({"CVars": {"gEnhancements": {"Cheats": {"Levitate": 1}}}})");
    StartOnCheckeredFloor();
    const auto standing = WaitForStillPlayer();
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(standing.has_value()) << "the window never showed";
    const Box before = BoxOf(*standing, kPlayer);
    ASSERT_GT(before.Area(), 0) << "the player was not drawn";
    EXPECT_TRUE(standing->Save(qztest::ScreenshotPath("1-standing.png")));

    constexpr int kRise = 12;
    const auto lifted = HoldKeyUntil(XK_e, [&](const WindowPicture& picture) {
        const Box now = BoxOf(picture, kPlayer);
        return now.Area() > 0 && now.bottom <= before.bottom - kRise;
    });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(lifted.has_value()) << "the player never rose";
    EXPECT_TRUE(lifted->Save(qztest::ScreenshotPath("2-lifted.png")));
    EXPECT_LE(BoxOf(*lifted, kPlayer).bottom, before.bottom - kRise);
    Quit();
}

constexpr Rgb kBoxFrame { 255, 255, 0 };

// The runs of rows that hold the boxes' yellow, top to bottom.
std::vector<qztest::RowBand> YellowBands(const WindowPicture& picture) {
    return qztest::RowBandsOf(picture, kBoxFrame);
}

// START (the space key) in play opens the pause menu: its main page shows the boxes of
// three items (the fourth, the exit to the hub, stands off the screen) over the game,
// one under the other. START again leaves it and the game alone shows again.
TEST_F(ProgramFlatMapPlayTest, StartOpensThePauseMenuAndStartAgainLeavesIt) {
    ASSERT_TRUE(mScreen.IsOpen()) << "no display; run the tests under xvfb-run";
    // The game pauses only in a map that belongs to a level.
    if (map_level_of(qztest::kBootMap) == 0) {
        GTEST_SKIP() << "the boot map belongs to no level in this build's map-to-level table";
    }
    StartOnCheckeredFloor(
        { { qztest::kZoomBoxFrameModelId, "assets/models/BOX_FRAME" } },
        qztest::WorldModelEntries("assets/models/BOX_FRAME", qztest::Panel(-60, -12, 60, 12, kBoxFrame)));
    const auto playing = WaitForStillPlayer();
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(playing.has_value()) << "the window never showed";
    EXPECT_TRUE(YellowBands(*playing).empty());
    EXPECT_TRUE(playing->Save(qztest::ScreenshotPath("1-playing.png")));

    // The game takes START only some time into play: until then a press is tried again.
    // The menu counts as shown once its boxes have slid in and stand still.
    std::optional<WindowPicture> previous;
    const auto showsMenu = [&](const WindowPicture& picture) {
        const bool still = previous.has_value() && picture.pixels == previous->pixels;
        previous = picture;
        return still && YellowBands(picture).size() == 3;
    };
    std::optional<WindowPicture> paused;
    for (int press = 0; press < 20 && !(paused.has_value() && YellowBands(*paused).size() == 3) && !Ended(); press++) {
        ASSERT_TRUE(mScreen.SendKey("Quorvane", XK_space, true));
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        ASSERT_TRUE(mScreen.SendKey("Quorvane", XK_space, false));
        paused = WaitForPicture(showsMenu, 40);
    }
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(paused.has_value());
    EXPECT_TRUE(paused->Save(qztest::ScreenshotPath("2-paused.png")));
    const auto bands = YellowBands(*paused);
    ASSERT_EQ(bands.size(), 3u) << "the main page's boxes did not show";
    // The boxes stand at screen y 55, 90 and 125 of the game's 216 lines: 35 lines
    // apart, which the window's 480 rows scale to some 78.
    for (size_t i = 1; i < bands.size(); i++) {
        const int step = (bands[i].top + bands[i].bottom - bands[i - 1].top - bands[i - 1].bottom) / 2;
        EXPECT_NEAR(step, 35 * 480 / 216, 3) << "box " << i;
    }
    // The game stays behind the menu.
    EXPECT_GT(paused->Count(kPlayer), 0u);

    const auto resumed = HoldKeyUntil(XK_space, [](const WindowPicture& picture) {
        return YellowBands(picture).empty() && picture.Count(kPlayer) > 0;
    });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(resumed.has_value());
    EXPECT_TRUE(resumed->Save(qztest::ScreenshotPath("3-resumed.png")));
    EXPECT_TRUE(YellowBands(*resumed).empty()) << "the menu stayed";
    Quit();
}

} // namespace

// The program played on a flat map under Xvfb, by keys sent to its window as the
// keyboard would: the map's model is a checkered floor that is also its ground, the
// player's a magenta box, both drawn in world space through the game's camera.
#include "BootMapModel.h"
#include "CheckeredFlatMap.h"
#include "PauseMenuPicture.h"
#include "ProgramHarness.h"
#include "WhiteFonts.h"

#include "support/Files.h"
#include "support/FlatMapSetup.h"
#include "support/SolidSprite.h"

#include "factories/qz64/GameConfig.h"

#include "core2/gc/pausemenu.h"
#include "core2/gc/section.h"

#include <X11/keysym.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace flat_map_play_test {

namespace {

using qztest::Box;
using qztest::BoxOf;
using qztest::Rgb;
using qztest::WindowPicture;

constexpr Rgb kLightTile = qztest::kFlatMapLightTile;
constexpr Rgb kDarkTile = qztest::kFlatMapDarkTile;
constexpr Rgb kPlayer = qztest::kFlatMapPlayer;

class ProgramFlatMapPlayTest : public qztest::ProgramHarness {
  protected:
    // A floor of 16 by 16 tiles of 250 units, the entrance 500 units in from its centre;
    // further assets as given.
    void StartOnCheckeredFloor(std::vector<qztest::AssetTableRow> moreRows = {},
                               std::vector<qztest::ZipEntry> moreAssets = {},
                               const std::vector<qztest::FlatMapProp>& props = {}) {
        qztest::GameArchiveParts map = qztest::CheckeredFlatMapParts({ .withPlayer = true, .props = props });
        map.rows.insert(map.rows.end(), moreRows.begin(), moreRows.end());
        map.assets.insert(map.assets.end(), moreAssets.begin(), moreAssets.end());
        WriteGameArchive(map.rows, map.assets);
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

    // START (the space key) pressed until the pause menu shows boxes standing still; the
    // game takes START only some time into play.
    std::optional<WindowPicture> OpenPauseMenu(size_t boxes) {
        std::optional<WindowPicture> previous;
        const auto shows = [&](const WindowPicture& picture) {
            const bool still = previous.has_value() && picture.pixels == previous->pixels;
            previous = picture;
            return still && qztest::PauseMenuBands(picture).size() == boxes;
        };
        std::optional<WindowPicture> paused;
        const auto shown = [&] { return paused.has_value() && qztest::PauseMenuBands(*paused).size() == boxes; };
        for (int press = 0; press < 20 && !shown() && !Ended(); press++) {
            TapKey(XK_space);
            paused = WaitForPicture(shows, 40);
        }
        return shown() ? paused : std::nullopt;
    }

    void Quit() {
        ASSERT_EQ(kill(mPid, SIGTERM), 0);
        EXPECT_EQ(WaitForExit(), 0);
    }

    // The width of the last picture looked at.
    int mWidth = 0;
};

// Pushed forward (the W key), the stick walks the player away from the camera: its
// feet rise on the screen and the floor shows where it stood.
TEST_F(ProgramFlatMapPlayTest, WalksThePlayerAwayWhenTheStickIsPushedForward) {
    StartOnCheckeredFloor();
    const auto standing = WaitForStillPlayer();
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(standing.has_value()) << "the window never showed" << ": " << WaitFailure();
    const Box before = BoxOf(*standing, kPlayer);
    ASSERT_GT(before.Area(), 0) << "the player was not drawn";
    EXPECT_TRUE(standing->Save(qztest::ScreenshotPath("1-standing.png")));

    // The floor holds the player up: it still stands there a moment later.
    LetLooksPass(10);
    const auto later = WaitForStillPlayer();
    ASSERT_TRUE(later.has_value()) << WaitFailure();
    EXPECT_EQ(BoxOf(*later, kPlayer), before) << "the player did not stand on the floor";

    constexpr int kRise = 12;
    const auto walked = HoldKeyUntil(XK_w, [&](const WindowPicture& picture) {
        const Box now = BoxOf(picture, kPlayer);
        return now.Area() > 0 && now.bottom <= before.bottom - kRise;
    });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(walked.has_value()) << WaitFailure();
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

// A sprite prop of the map, 64 texels of yellow shown at 2.5 times their size, stands
// beside the player's start: the world's prop draw takes it through the asset fetch and
// its prepared sprite, and it shows beside the player.
TEST_F(ProgramFlatMapPlayTest, ASpritePropOfTheMapShowsBesideThePlayer) {
    constexpr int32_t kIndex = 7;
    constexpr uint32_t kSpriteId = 1394 + kIndex;
    constexpr Rgb kSpriteYellow { 255, 255, 0 };
    std::vector<qztest::ZipEntry> sprite;
    qztest::AddSolidSpriteEntries(sprite, qztest::SpriteAssetPath(kSpriteId), 64, 0xFFC1);
    StartOnCheckeredFloor({ { kSpriteId, qztest::SpriteAssetPath(kSpriteId) } }, sprite,
                          { qztest::FlatMapSpriteProp(kIndex, 200, 80, 500, 250) });
    const auto standing = WaitForStillPlayer();
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(standing.has_value()) << "the window never showed" << ": " << WaitFailure();
    EXPECT_TRUE(standing->Save(qztest::ScreenshotPath("sprite-prop.png")));
    const Box player = BoxOf(*standing, kPlayer);
    ASSERT_GT(player.Area(), 0) << "the player was not drawn";
    const Box prop = BoxOf(*standing, kSpriteYellow);
    ASSERT_GT(prop.Area(), 0) << "the sprite prop was not drawn";
    // 160 units across against the player's 80: wider than the player, and square.
    EXPECT_GT(prop.right - prop.left, player.right - player.left);
    EXPECT_NEAR(prop.right - prop.left, prop.bottom - prop.top, (prop.right - prop.left) / 4 + 2);
    EXPECT_TRUE(prop.right < player.left || prop.left > player.right) << "beside the player, not over it";
    Quit();
}

// A loose mod folder laid out like a romhack overlay: its game configuration, a model
// at the player's own entry and another under a name of its own that carries the
// player's asset id. The folder is no overlay, so the game stays the base game and
// boots into the flat map, where the folder's model at the player's entry stands in
// for the player as any mod's does, and the entry named after the id re-points nothing.
TEST_F(ProgramFlatMapPlayTest, ALooseOverlayFolderReplacesThePlayerOnTheFlatMap) {
    constexpr Rgb kReplacement { 0, 255, 255 };
    constexpr Rgb kRepointed { 255, 255, 0 };
    const std::filesystem::path folder = "mods/lookalike";
    QZ64::GameConfigData config;
    config.romName = "Lookalike";
    const auto blob = QZ64::WriteGameConfig(config);
    qztest::WriteFile(folder / "assets/aGameConfig", std::string(blob.begin(), blob.end()));
    for (const auto& [path, colour] : { std::pair { "assets/models/PLAYER", kReplacement },
                                        std::pair { "assets/models/ASSET_34E_LOOKALIKE", kRepointed } }) {
        for (const qztest::ZipEntry& entry :
             qztest::WorldModelEntries(path, qztest::Block(-40, -40, 40, 40, 120, colour))) {
            qztest::WriteFile(folder / entry.name, entry.bytes);
        }
    }
    StartOnCheckeredFloor();
    const auto standing = WaitForPicture([&](const WindowPicture& picture) {
        return picture.Count(kReplacement) > 0 && picture.Count(kLightTile) > 0 && picture.Count(kDarkTile) > 0;
    });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(standing.has_value()) << "the flat map was not drawn: " << WaitFailure() << "\n"
                                      << qztest::ReadFile("logs/Quorvane.log");
    EXPECT_TRUE(standing->Save(qztest::ScreenshotPath("replaced-player.png")));
    EXPECT_EQ(standing->Count(kPlayer), 0u) << "the archive's player was drawn";
    EXPECT_EQ(standing->Count(kRepointed), 0u) << "the entry named after the id stood in for the player";
    const std::string log = qztest::ReadFile("logs/Quorvane.log");
    EXPECT_EQ(log.find("[GameConfig] Loaded romhack"), std::string::npos) << log;
    EXPECT_EQ(log.find("Re-pointed"), std::string::npos) << log;
    Quit();
}

// With the mirrored world on, the world is drawn flipped left to right: the sprite
// prop beside the player shows at the mirrored x of a plain run's, and the player's
// box stays on the picture's centre line.
TEST_F(ProgramFlatMapPlayTest, MirroredWorldDrawsThePropAtTheMirroredX) {
    constexpr int32_t kIndex = 7;
    constexpr uint32_t kSpriteId = 1394 + kIndex;
    constexpr Rgb kSpriteYellow { 255, 255, 0 };
    // The boxes of the player and the prop once the player stands still and the prop
    // shows where `placed` wants it.
    const auto run = [&](const char* config, const char* screenshot, const auto& placed) -> std::pair<Box, Box> {
        qztest::WriteFile("quorvane.cfg.json", config);
        std::vector<qztest::ZipEntry> sprite;
        qztest::AddSolidSpriteEntries(sprite, qztest::SpriteAssetPath(kSpriteId), 64, 0xFFC1);
        StartOnCheckeredFloor({ { kSpriteId, qztest::SpriteAssetPath(kSpriteId) } }, sprite,
                              { qztest::FlatMapSpriteProp(kIndex, 200, 80, 500, 250) });
        std::optional<WindowPicture> previous;
        const auto standing = WaitForPicture([&](const WindowPicture& picture) {
            const bool still = previous.has_value() && picture.Count(kPlayer) > 0 && picture.pixels == previous->pixels;
            previous = picture;
            return still && placed(picture.width, BoxOf(picture, kSpriteYellow));
        });
        if (!standing.has_value()) {
            ADD_FAILURE() << screenshot << ": the prop never stood still where the mode puts it: " << WaitFailure();
            return {};
        }
        EXPECT_TRUE(standing->Save(qztest::ScreenshotPath(screenshot)));
        mWidth = standing->width;
        const std::pair<Box, Box> boxes { BoxOf(*standing, kPlayer), BoxOf(*standing, kSpriteYellow) };
        Quit();
        return boxes;
    };
    const auto [plainPlayer, plainProp] =
        run("{}", "plain.png", [](int, const Box& prop) { return prop.Area() > 0; });
    ASSERT_GT(plainProp.Area(), 0) << "the sprite prop was not drawn";
    const auto [mirroredPlayer, mirroredProp] = run(
        R"({"CVars": {"gEnhancements": {"Modes": {"MirroredWorld": {"Mode": 1}}}}})", "mirrored.png",
        [&](int width, const Box& prop) { return prop.Area() > 0 && std::abs(prop.left - (width - 1 - plainProp.right)) <= 3; });
    ASSERT_GT(mirroredProp.Area(), 0) << "the mirrored sprite prop was not drawn";
    ASSERT_GT(mirroredPlayer.Area(), 0) << "the mirrored player was not drawn";
    const int last = mWidth - 1;
    EXPECT_NEAR(mirroredProp.left, last - plainProp.right, 3);
    EXPECT_NEAR(mirroredProp.right, last - plainProp.left, 3);
    EXPECT_NEAR(mirroredProp.top, plainProp.top, 3);
    EXPECT_NEAR(mirroredPlayer.left, last - plainPlayer.right, 3);
    EXPECT_NEAR(mirroredPlayer.right, last - plainPlayer.left, 3);
}

// With the levitation cheat in the configuration, holding L (the E key) lifts the
// player off the floor: its box rises on the screen while the key is held.
TEST_F(ProgramFlatMapPlayTest, LevitationCheatLiftsThePlayerWhileLIsHeld) {
    qztest::WriteFile("quorvane.cfg.json", R"({"CVars": {"gEnhancements": {"Cheats": {"Levitate": 1}}}})");
    StartOnCheckeredFloor();
    const auto standing = WaitForStillPlayer();
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(standing.has_value()) << "the window never showed" << ": " << WaitFailure();
    const Box before = BoxOf(*standing, kPlayer);
    ASSERT_GT(before.Area(), 0) << "the player was not drawn";
    EXPECT_TRUE(standing->Save(qztest::ScreenshotPath("1-standing.png")));

    constexpr int kRise = 12;
    const auto lifted = HoldKeyUntil(XK_e, [&](const WindowPicture& picture) {
        const Box now = BoxOf(picture, kPlayer);
        return now.Area() > 0 && now.bottom <= before.bottom - kRise;
    });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(lifted.has_value()) << "the player never rose" << ": " << WaitFailure();
    EXPECT_TRUE(lifted->Save(qztest::ScreenshotPath("2-lifted.png")));
    EXPECT_LE(BoxOf(*lifted, kPlayer).bottom, before.bottom - kRise);
    Quit();
}

// START (the space key) in play opens the pause menu: its main page shows the boxes of
// three items (the fourth, the exit to the hub, stands off the screen) over the game,
// one under the other. START again leaves it and the game alone shows again.
TEST_F(ProgramFlatMapPlayTest, StartOpensThePauseMenuAndStartAgainLeavesIt) {
    // The game pauses only in a map that belongs to a level.
    if (map_level_of(qztest::kBootMap) == 0) {
        GTEST_SKIP() << "the boot map belongs to no level in this build's map-to-level table";
    }
    StartOnCheckeredFloor(
        { { qztest::kZoomBoxFrameModelId, "assets/models/BOX_FRAME" } },
        qztest::WorldModelEntries("assets/models/BOX_FRAME", qztest::Panel(-60, -12, 60, 12, qztest::kPauseBoxFrame)));
    const auto playing = WaitForStillPlayer();
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(playing.has_value()) << "the window never showed" << ": " << WaitFailure();
    EXPECT_TRUE(qztest::PauseMenuBands(*playing).empty());
    EXPECT_TRUE(playing->Save(qztest::ScreenshotPath("1-playing.png")));

    // The game takes START only some time into play: until then a press is tried again.
    // The menu counts as shown once its boxes have slid in and stand still.
    std::optional<WindowPicture> previous;
    const auto showsMenu = [&](const WindowPicture& picture) {
        const bool still = previous.has_value() && picture.pixels == previous->pixels;
        previous = picture;
        return still && qztest::PauseMenuBands(picture).size() == 3;
    };
    std::optional<WindowPicture> paused;
    for (int press = 0; press < 20 && !(paused.has_value() && qztest::PauseMenuBands(*paused).size() == 3) && !Ended();
         press++) {
        TapKey(XK_space);
        paused = WaitForPicture(showsMenu, 40);
    }
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(paused.has_value()) << WaitFailure();
    EXPECT_TRUE(paused->Save(qztest::ScreenshotPath("2-paused.png")));
    const auto bands = qztest::PauseMenuBands(*paused);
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
        return qztest::PauseMenuBands(picture).empty() && picture.Count(kPlayer) > 0;
    });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(resumed.has_value()) << WaitFailure();
    EXPECT_TRUE(resumed->Save(qztest::ScreenshotPath("3-resumed.png")));
    EXPECT_TRUE(qztest::PauseMenuBands(*resumed).empty()) << "the menu stayed";
    Quit();
}

// The way back to the lair switched on in the configuration: the boot map's level has
// no exit that leads to the lair, so its pause menu keeps the game's three boxes, as it
// does with the option off.
TEST_F(ProgramFlatMapPlayTest, TheWayBackToTheLairStaysHiddenInALevelWithoutOne) {
    const int32_t level = map_level_of(qztest::kBootMap);
    if (level == 0) {
        GTEST_SKIP() << "the boot map belongs to no level in this build's map-to-level table";
    }
    ASSERT_FALSE(level >= 1 && level <= 11 && level != 6 && pausemenu_level_has_exit(level))
        << "the boot map's level has a way back to the lair";
    const char* configs[] = { "{}", R"({"CVars": {"gEnhancements": {"Gameplay": {"ReturnToLair": 1}}}})" };
    for (const char* config : configs) {
        qztest::WriteFile("quorvane.cfg.json", config);
        StartOnCheckeredFloor({ { qztest::kZoomBoxFrameModelId, "assets/models/BOX_FRAME" } },
                              qztest::WorldModelEntries("assets/models/BOX_FRAME",
                                                        qztest::Panel(-60, -12, 60, 12, qztest::kPauseBoxFrame)));
        ASSERT_TRUE(WaitForStillPlayer().has_value()) << "the window never showed" << ": " << WaitFailure();
        const auto paused = OpenPauseMenu(3);
        ASSERT_GT(mPid, 0) << "the program ended";
        ASSERT_TRUE(paused.has_value()) << config << ": the menu did not show three boxes";
        EXPECT_TRUE(paused->Save(qztest::ScreenshotPath(config[1] == '}' ? "menu-off.png" : "menu-on.png")));
        Quit();
    }
}

// The pause menu's totals pages and back, while frame pacing draws several frames for
// each game frame: each page change rebuilds the large font's recoloured glyphs (the
// totals pages tint them by world) while the frames still drawn name the old ones. The
// program runs with the address sanitizer, so a glyph freed under a drawn frame ends it.
TEST_F(ProgramFlatMapPlayTest, ThePauseMenusTotalsPagesAndBackRunOn) {
    if (map_level_of(qztest::kBootMap) == 0) {
        GTEST_SKIP() << "the boot map belongs to no level in this build's map-to-level table";
    }
    std::vector<qztest::AssetTableRow> rows = { { qztest::kZoomBoxFrameModelId, "assets/models/BOX_FRAME" } };
    std::vector<qztest::ZipEntry> assets =
        qztest::WorldModelEntries("assets/models/BOX_FRAME", qztest::Panel(-60, -12, 60, 12, qztest::kPauseBoxFrame));
    qztest::AddPauseMenuPortraits(rows, assets);
    qztest::AddWhiteFonts(assets, rows);
    qztest::WriteFile("quorvane.cfg.json", R"({"CVars": {"gSettings": {"InterpolationFPS": 120}}})");
    StartOnCheckeredFloor(rows, assets);
    ASSERT_TRUE(WaitForStillPlayer().has_value()) << "the window never showed" << ": " << WaitFailure();

    // A page counts as shown once its boxes have slid in and stand still. At 120 frames
    // a second the program presents each game frame four times, so the page must stand
    // still over more presented frames than that: a highlight still fading from one game
    // frame to the next is not yet still.
    const auto showsBoxes = [&](size_t boxes) {
        constexpr int kStillLooks = 8;
        struct Still {
            std::optional<WindowPicture> previous;
            int looks = 0;
        };
        auto still = std::make_shared<Still>();
        return [boxes, still](const WindowPicture& picture) {
            const bool same = still->previous.has_value() && picture.pixels == still->previous->pixels;
            still->looks = same ? still->looks + 1 : 0;
            still->previous = picture;
            return still->looks >= kStillLooks && qztest::PauseMenuBands(picture).size() == boxes;
        };
    };
    std::optional<WindowPicture> main;
    for (int press = 0; press < 20 && !(main.has_value() && qztest::PauseMenuBands(*main).size() == 3) && !Ended();
         press++) {
        TapKey(XK_space);
        main = WaitForPicture(showsBoxes(3), 40);
    }
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(main.has_value() && qztest::PauseMenuBands(*main).size() == 3) << "the pause menu did not open" << ": " << WaitFailure();
    EXPECT_TRUE(main->Save(qztest::ScreenshotPath("1-main.png")));

    // The selected box is the highlighted one, its portrait at full brightness; on the
    // way down to the totals the cursor may pass the exit to the hub, off the screen (no
    // box highlighted). A held key moves the cursor again every few game frames, and a
    // loaded machine may let the program run many before the test sees the move and
    // lets go; so each move is a short press, looked at once the page stands still. How
    // many game frames a press spans depends on the machine's pace, so its length is
    // found as it goes: doubled when no game frame saw it, halved when it moved the
    // cursor past the totals (which the next press walks back).
    const auto settled = [&] { return WaitForPicture(showsBoxes(3)); };
    auto onTotals = WaitForPicture([still = showsBoxes(3)](const WindowPicture& picture) {
        return still(picture) && qztest::PauseMenuSelectedBand(picture) == 0;
    });
    ASSERT_TRUE(onTotals.has_value() && qztest::PauseMenuSelectedBand(*onTotals) == 0)
        << "the main page did not settle with the first box highlighted";
    constexpr int kTotalsBand = 1;
    int pressFrames = 8;
    for (int press = 0; press < 40 && onTotals.has_value() && qztest::PauseMenuSelectedBand(*onTotals) != kTotalsBand;
         press++) {
        const int from = qztest::PauseMenuSelectedBand(*onTotals);
        PressKeyForFrames(from > kTotalsBand ? XK_w : XK_s, pressFrames);
        ASSERT_GT(mPid, 0) << "the program ended moving the cursor";
        onTotals = settled();
        const int to = onTotals.has_value() ? qztest::PauseMenuSelectedBand(*onTotals) : from;
        if (to == from) {
            pressFrames = std::min(pressFrames * 2, 64);
        } else if (to > kTotalsBand || (from > kTotalsBand && to != kTotalsBand)) {
            pressFrames = std::max(pressFrames / 2, 1);
        }
    }
    ASSERT_TRUE(onTotals.has_value() && qztest::PauseMenuSelectedBand(*onTotals) == kTotalsBand)
        << "the cursor did not reach the totals: "
        << (onTotals.has_value() ? "band " + std::to_string(qztest::PauseMenuSelectedBand(*onTotals)) : WaitFailure());
    const auto totals = HoldKeyUntil(XK_x, showsBoxes(4));
    ASSERT_GT(mPid, 0) << "the program ended on the totals page";
    ASSERT_TRUE(totals.has_value()) << WaitFailure();
    EXPECT_TRUE(totals->Save(qztest::ScreenshotPath("2-totals.png")));
    ASSERT_EQ(qztest::PauseMenuBands(*totals).size(), 4u) << "the totals page did not show";

    // Right and left switch the world the totals are of, then B goes back to the main page.
    for (const unsigned long key : { XK_d, XK_d, XK_a }) {
        TapKey(key);
        const auto switched = WaitForPicture(showsBoxes(4));
        ASSERT_GT(mPid, 0) << "the program ended switching worlds";
        ASSERT_TRUE(switched.has_value()) << WaitFailure();
    }
    const auto back = HoldKeyUntil(XK_c, showsBoxes(3));
    ASSERT_GT(mPid, 0) << "the program ended leaving the totals";
    ASSERT_TRUE(back.has_value() && qztest::PauseMenuBands(*back).size() == 3) << "the main page did not come back" << ": " << WaitFailure();
    EXPECT_TRUE(back->Save(qztest::ScreenshotPath("3-back.png")));

    // START leaves the menu; the game runs on.
    const auto resumed = HoldKeyUntil(XK_space, [](const WindowPicture& picture) {
        return qztest::PauseMenuBands(picture).empty() && picture.Count(kPlayer) > 0;
    });
    ASSERT_GT(mPid, 0) << "the program ended leaving the menu";
    ASSERT_TRUE(resumed.has_value() && qztest::PauseMenuBands(*resumed).empty()) << "the menu stayed" << ": " << WaitFailure();
    LetLooksPass(40);
    ASSERT_FALSE(Ended()) << "the program ended after the menu";
    Quit();
}

} // namespace

}  // namespace flat_map_play_test

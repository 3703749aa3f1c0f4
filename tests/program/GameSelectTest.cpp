// The program booted into the game select screen (the port's boot setting 2) under
// Xvfb: a room whose three slot actors share one model, an orange block, and whose two
// zoom boxes (the summary low on the left, the instructions at the top right) show
// their frame model, a yellow panel, and their text in white blocks. The stick (the D
// key) chooses another slot, and the camera glides to it.
#include "BootMapModel.h"
#include "GameSelectRoom.h"
#include "PauseMenuPicture.h"
#include "ProgramHarness.h"

#include "support/Files.h"

#include <X11/keysym.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <filesystem>

namespace game_select_test {

namespace {

using qztest::Box;
using qztest::BoxOf;
using qztest::Rgb;
using qztest::WindowPicture;

constexpr Rgb kSlot = qztest::kSlotColour;
constexpr Rgb kBoxFrame = qztest::kBoxFrameColour;

// Text pixels: white, or the grey of a box that is not highlighted.
size_t TextPixelsInRows(const WindowPicture& picture, int top, int bottom) {
    size_t count = 0;
    for (int y = std::max(top, 0); y <= std::min(bottom, picture.height - 1); y++) {
        for (int x = 0; x < picture.width; x++) {
            const Rgb pixel = picture.At(x, y);
            count += pixel.r == pixel.g && pixel.g == pixel.b && pixel.r >= 100 ? 1 : 0;
        }
    }
    return count;
}

class ProgramGameSelectTest : public qztest::ProgramHarness {
  protected:
    // The room: a floor, and the three slot actors each below the point the camera
    // looks at for its slot; further assets as given.
    void StartInTheRoom(std::vector<qztest::AssetTableRow> moreRows = {},
                        std::vector<qztest::ZipEntry> moreAssets = {}) {
        qztest::WriteFile("quorvane.cfg.json", R"({"CVars": {"gSettings": {"BootSequence": 2}}})");
        std::vector<qztest::ZipEntry> assets;
        std::vector<qztest::AssetTableRow> rows;
        qztest::AddGameSelectRoom(rows, assets);
        rows.insert(rows.end(), moreRows.begin(), moreRows.end());
        assets.insert(assets.end(), moreAssets.begin(), moreAssets.end());
        WriteGameArchive(rows, assets);
        Start();
        ASSERT_TRUE(WaitForLog("Starting Quorvane version"));
    }

    // The first picture with a slot actor and both boxes that stays the same while the
    // program runs on for kRestingCpuTicks of its own time (the camera and the boxes have
    // come to rest) and that passes also. Two equal looks alone prove nothing on a loaded
    // machine: a program that got no time in between drew nothing new.
    template <typename Also> std::optional<WindowPicture> WaitForRestingScreen(Also also) {
        std::optional<WindowPicture> since;
        int64_t sinceTicks = 0;
        return WaitForPicture(
            [&](const WindowPicture& picture) {
                const int64_t ticks = qztest::CpuTicks(mPid);
                if (!since.has_value() || picture.pixels != since->pixels) {
                    since = picture;
                    sinceTicks = ticks;
                    return false;
                }
                return ticks - sinceTicks >= kRestingCpuTicks && picture.Count(kSlot) > 0 &&
                       qztest::RowBandsOf(picture, kBoxFrame).size() == 2 && also(picture);
            },
            kRestingLooks);
    }

    // The program's time (clock ticks) an unchanged picture must last: a good many of
    // its frames, which draw the room in software.
    static constexpr int64_t kRestingCpuTicks = 25;
    // A starved program takes more looks to come to rest; the stall guard still ends a
    // wait on a program that stands still.
    static constexpr int kRestingLooks = 4 * kMaxLooks;
};

// The boxes of a picture: {left band's box, right band's box}.
std::pair<Box, Box> BoxesOf(const WindowPicture& picture) {
    WindowPicture left = picture;
    WindowPicture right = picture;
    for (int y = 0; y < picture.height; y++) {
        for (int x = 0; x < picture.width; x++) {
            (x < picture.width / 2 ? right : left).pixels[static_cast<size_t>(y * picture.width + x)] = {};
        }
    }
    return { BoxOf(left, kBoxFrame), BoxOf(right, kBoxFrame) };
}

// Whether the instructions are typed in the top quarter and the summary under its box.
bool ShowsBothTexts(const WindowPicture& picture) {
    const Box summary = BoxesOf(picture).first;
    return TextPixelsInRows(picture, 0, picture.height / 4) > 0 &&
           TextPixelsInRows(picture, summary.bottom + 1, picture.height - 1) > 0;
}

TEST_F(ProgramGameSelectTest, ShowsASlotWithItsBoxesAndTheStickGlidesAlongTheRow) {
    StartInTheRoom();
    // The boxes slide in before their text is typed: the picture waited for has both.
    const auto first = WaitForRestingScreen(ShowsBothTexts);
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(first.has_value()) << "the window never showed" << ": " << WaitFailure();
    EXPECT_TRUE(first->Save(qztest::ScreenshotPath("1-game-select.png")));
    ASSERT_GT(first->Count(kSlot), 0u) << "no slot actor in view";
    const auto [summary, instructions] = BoxesOf(*first);
    ASSERT_GT(summary.Area(), 0) << "the summary box did not show";
    ASSERT_GT(instructions.Area(), 0) << "the instruction box did not show";
    // The instructions stand at the top of the screen (y 10), the summary low on the
    // left (y 160).
    EXPECT_LT(instructions.bottom, summary.top);
    EXPECT_LT(instructions.top, first->height / 4);
    EXPECT_GT(summary.top, first->height / 2);
    // The instructions are typed in the top quarter; the summary ("GAME 1: EMPTY")
    // under its box.
    EXPECT_GT(TextPixelsInRows(*first, 0, first->height / 4), 0u) << "no instructions";
    EXPECT_GT(TextPixelsInRows(*first, summary.bottom + 1, first->height - 1), 0u) << "no summary";
    const Box slotBefore = BoxOf(*first, kSlot);

    // Right from slot 0 is slot 2: the camera glides to the third actor, which it sees
    // from farther away.
    const auto next =
        HoldKeyUntil(XK_d, [&](const WindowPicture& picture) { return BoxOf(picture, kSlot) != slotBefore; });
    ASSERT_GT(mPid, 0) << "the program ended";
    const auto moved = WaitForRestingScreen(
        [&](const WindowPicture& picture) { return BoxOf(picture, kSlot) != slotBefore && ShowsBothTexts(picture); });
    ASSERT_TRUE(next.has_value()) << WaitFailure();
    ASSERT_TRUE(moved.has_value()) << WaitFailure();
    EXPECT_TRUE(moved->Save(qztest::ScreenshotPath("2-next-slot.png")));
    const Box slotAfter = BoxOf(*moved, kSlot);
    EXPECT_NE(slotAfter, slotBefore);
    EXPECT_LT(slotAfter.Area(), slotBefore.Area());
    // The summary is rebuilt for the new slot; both boxes show again where they stood.
    EXPECT_EQ(BoxesOf(*moved), BoxesOf(*first));
    EXPECT_GT(TextPixelsInRows(*moved, summary.bottom + 1, moved->height - 1), 0u) << "no summary";

    // The key let go brings the stick back to the centre; right again reaches slot 1,
    // the end of the row, whose actor the camera sees from yet another place.
    const auto again =
        HoldKeyUntil(XK_d, [&](const WindowPicture& picture) { return BoxOf(picture, kSlot) != slotAfter; });
    ASSERT_GT(mPid, 0) << "the program ended";
    const auto last = WaitForRestingScreen([&](const WindowPicture& picture) {
        const Box slot = BoxOf(picture, kSlot);
        return slot != slotAfter && slot != slotBefore && ShowsBothTexts(picture);
    });
    ASSERT_TRUE(again.has_value()) << WaitFailure();
    ASSERT_TRUE(last.has_value()) << WaitFailure();
    EXPECT_TRUE(last->Save(qztest::ScreenshotPath("3-last-slot.png")));
    EXPECT_NE(BoxOf(*last, kSlot), slotAfter);
    EXPECT_NE(BoxOf(*last, kSlot), slotBefore);

    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);
}

} // namespace

namespace {

constexpr Rgb kPlayer { 255, 0, 255 };
constexpr Rgb kLightTile { 0, 0, 255 };

// Game 1's file as an earlier run left it, written by hand: a game in the starting area
// with notes, creatures and consumables kept.
constexpr const char* kGameOneFile = R"({"savedItems": {"zorbleTokens": 0, "eggs": 0, "redFeathers": 0,
    "goldFeathers": 0, "plinketTotal": 0},
  "corran": {"fileType": 0, "noteRetention": {"4": [9, 8, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0],
                                               "12": [0, 128, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]},
             "wimbitRetention": {"3": 5, "31": 6},
             "consumableRetention": {"2": [[1, 1, 1], [3, -3, 3]], "10": [[2, 2, 2, 4]]}}})";

// The pause menu's main page: return, totals and save-and-quit in three boxes (the
// exit to the hub stands off the screen between the first two).
constexpr int kSaveAndQuitBand = 2;

nlohmann::json RetentionOf(const std::string& path) {
    const nlohmann::json doc = nlohmann::json::parse(qztest::ReadFile(path));
    return { { "noteRetention", doc["corran"]["noteRetention"] },
             { "wimbitRetention", doc["corran"]["wimbitRetention"] },
             { "consumableRetention", doc["corran"]["consumableRetention"] } };
}

// A game chosen on the game select screen (A is the X key) starts in its map; its
// pause menu's save and quit writes its file again, and the notes, creatures and
// consumables it kept are in the new file as they were.
TEST_F(ProgramGameSelectTest, AGameLoadedFromItsSlotIsSavedWithWhatItKept) {
    qztest::WriteFile("saves/file1.json", kGameOneFile);
    const auto written = std::filesystem::last_write_time("saves/file1.json");
    std::vector<qztest::ZipEntry> assets;
    std::vector<qztest::AssetTableRow> rows;
    qztest::AddStartingMap(rows, assets, { 0, 255, 0 }, kLightTile, kPlayer);
    qztest::AddPauseMenuPortraits(rows, assets);
    StartInTheRoom(rows, assets);
    ASSERT_TRUE(WaitForRestingScreen(ShowsBothTexts).has_value()) << "the game select screen never showed";

    const auto playing = HoldKeyUntil(
        XK_x, [](const WindowPicture& picture) { return picture.Count(kPlayer) > 0 && picture.Count(kLightTile) > 0; });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(playing.has_value() && playing->Count(kPlayer) > 0) << "the game did not start in its map" << ": " << WaitFailure();
    EXPECT_TRUE(playing->Save(qztest::ScreenshotPath("4-game-loaded.png")));

    // The game takes START only some time into play: until then a press is tried again.
    std::optional<WindowPicture> previous;
    const auto showsMenu = [&](const WindowPicture& picture) {
        const bool still = previous.has_value() && picture.pixels == previous->pixels;
        previous = picture;
        return still && qztest::PauseMenuBands(picture).size() == 3;
    };
    std::optional<WindowPicture> paused;
    for (int press = 0; press < 20 && !(paused.has_value() && showsMenu(*paused)) && !Ended(); press++) {
        (void)HoldKeyUntil(XK_space,
                           [&](const WindowPicture& picture) { return !qztest::PauseMenuBands(picture).empty(); });
        paused = WaitForPicture(showsMenu, 40);
    }
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(paused.has_value() && qztest::PauseMenuBands(*paused).size() == 3) << "the pause menu did not open" << ": " << WaitFailure();

    // Down to save and quit, one held key per move, then A.
    std::optional<WindowPicture> menu = paused;
    for (int move = 0;
         move < 8 && menu.has_value() && qztest::PauseMenuSelectedBand(*menu) != kSaveAndQuitBand && !Ended(); move++) {
        const int band = qztest::PauseMenuSelectedBand(*menu);
        (void)HoldKeyUntil(XK_s, [&](const WindowPicture& picture) {
            const int shown = qztest::PauseMenuSelectedBand(picture);
            return shown >= 0 && shown != band;
        });
        previous.reset();
        menu = WaitForPicture(showsMenu, 60);
    }
    ASSERT_TRUE(menu.has_value() && qztest::PauseMenuSelectedBand(*menu) == kSaveAndQuitBand)
        << "save and quit was not reached";
    EXPECT_TRUE(menu->Save(qztest::ScreenshotPath("5-save-and-quit.png")));
    // A asks "ARE YOU SURE?" in the chosen box, whose text is typed again: it is held
    // until the picture changes from the menu at rest. A pressed once more saves and
    // leaves; a press while the question is still typed may only finish it, so A is
    // tapped until the file is written.
    const WindowPicture chosen = *menu;
    const auto asking =
        HoldKeyUntil(XK_x, [&](const WindowPicture& picture) { return picture.pixels != chosen.pixels; });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(asking.has_value() && asking->pixels != chosen.pixels) << "no question was asked" << ": " << WaitFailure();
    EXPECT_TRUE(asking->Save(qztest::ScreenshotPath("6-are-you-sure.png")));
    const auto fileWritten = [&] { return std::filesystem::last_write_time("saves/file1.json") != written; };
    for (int tap = 0; tap < 20 && !fileWritten() && !Ended(); tap++) {
        TapKey(XK_x);
        (void)WaitForPicture([&](const WindowPicture&) { return fileWritten(); }, 60);
    }
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(fileWritten()) << "the game was not saved";

    const nlohmann::json expected = nlohmann::json::parse(kGameOneFile)["corran"];
    const nlohmann::json saved = RetentionOf("saves/file1.json");
    for (const char* key : { "noteRetention", "wimbitRetention", "consumableRetention" }) {
        EXPECT_EQ(saved[key], expected[key]) << key;
    }
    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);
}

} // namespace

}  // namespace game_select_test

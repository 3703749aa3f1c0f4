// A saved game's retention blocks under Xvfb: the program boots into the game select
// with a slot file that holds collected notes, creatures and consumables; the keyboard
// chooses the game, the pause menu's "save and quit" saves it, and the slot file the
// save writes holds the same blocks.
#include "BootMapModel.h"
#include "ProgramHarness.h"
#include "WhiteFonts.h"

#include "support/Files.h"
#include "support/FlatMapSetup.h"
#include "support/SolidSprite.h"

#include "core2/gc/section.h"

#include <X11/keysym.h>
#include <nlohmann/json.hpp>

#include <csignal>

namespace {

using nlohmann::json;
using qztest::Rgb;
using qztest::WindowPicture;

constexpr Rgb kSlot { 255, 128, 0 };
constexpr Rgb kBoxFrame { 255, 255, 0 };
constexpr Rgb kStartFloor { 255, 0, 0 };
constexpr Rgb kPortraitCyan { 0, 255, 255 };
constexpr uint16_t kCyanTexel = 0x07FF;

constexpr uint32_t kRoomModelId = 5282;
constexpr uint32_t kRoomSetupId = 1820 + 145;
constexpr uint32_t kSlotModelId = 1330;
constexpr uint16_t kSlotActors[3] = { 405, 406, 407 };
// A file starts on map 1 at entrance 18, whose node id is 259.
constexpr int32_t kStartMap = 1;
constexpr uint32_t kStartMapModelId = 5327;
constexpr uint32_t kStartMapSetupId = 1820 + kStartMap;
constexpr uint16_t kStartEntranceNode = 259;
// The pause menu's portraits (return, exit, totals, save and quit); the save's box is
// the third one shown.
constexpr uint32_t kPortraitSprites[] = { 2031, 2070, 2061, 2069 };
constexpr int kSaveAndQuitBand = 2;

// Game 1's file, written by hand: what a file must hold, and the three blocks.
const json kRetention = json::parse(R"({
    "noteRetention": {"1": [0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 128],
                      "37": [255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1]},
    "wimbitRetention": {"5": 9, "11": 31},
    "consumableRetention": {"1": [[-100, 200, 300], [10, 20, -30, 2]], "37": [[1, 2, 3]]}
})");

json SlotFile() {
    json doc = json::parse(R"({"savedItems": {"zorbleTokens": 0, "eggs": 0, "redFeathers": 0, "goldFeathers": 0,
        "plinketTotal": 0}, "corran": {"fileType": 0, "fileCreatedAt": 77}})");
    doc["corran"].update(kRetention);
    return doc;
}

std::vector<qztest::RowBand> YellowBands(const WindowPicture& picture) {
    return qztest::RowBandsOf(picture, kBoxFrame);
}

// The band of the one box whose portrait shows at full brightness; -1 when none or several.
int SelectedBand(const WindowPicture& picture) {
    const auto bands = YellowBands(picture);
    int selected = -1;
    for (size_t i = 0; i < bands.size(); i++) {
        bool bright = false;
        for (int y = bands[i].top; y <= bands[i].bottom && !bright; y++) {
            for (int x = 0; x < picture.width && !bright; x++) {
                bright = picture.At(x, y) == kPortraitCyan;
            }
        }
        if (bright && selected >= 0) {
            return -1;
        }
        selected = bright ? static_cast<int>(i) : selected;
    }
    return selected;
}

class ProgramRetentionTest : public qztest::ProgramHarness {
  protected:
    void StartInTheGameSelect() {
        qztest::WriteFile("quorvane.cfg.json", R"({"CVars": {"gSettings": {"BootSequence": 2}}})");
        qztest::WriteFile("saves/file1.json", SlotFile().dump(4));
        std::vector<qztest::ZipEntry> assets = qztest::WorldModelEntries(
            "assets/models/ROOM", qztest::CheckeredFloor(250, 16, { 0, 255, 0 }, { 0, 0, 255 }));
        for (auto parts :
             { qztest::WorldModelEntries("assets/models/SLOT", qztest::Block(-60, -60, 60, 60, 150, kSlot)),
               qztest::WorldModelEntries("assets/models/BOX_FRAME", qztest::Panel(-60, -12, 60, 12, kBoxFrame)),
               qztest::WorldModelEntries("assets/models/START",
                                         qztest::CheckeredFloor(250, 16, kStartFloor, kStartFloor)) }) {
            assets.insert(assets.end(), parts.begin(), parts.end());
        }
        assets.push_back(qztest::FlatMapSetupEntry(
            "assets/maps/ROOM_SETUP", std::vector<qztest::EntryPoint> { { kSlotActors[0], -435, 150, -159 },
                                                                        { kSlotActors[1], 444, 100, -356 },
                                                                        { kSlotActors[2], 55, 100, -905 } }));
        assets.push_back(
            qztest::FlatMapSetupEntry("assets/maps/START_SETUP", qztest::EntryPoint { kStartEntranceNode, 0, 0, 500 }));
        std::vector<qztest::AssetTableRow> rows = { { kRoomModelId, "assets/models/ROOM" },
                                                    { kSlotModelId, "assets/models/SLOT" },
                                                    { qztest::kZoomBoxFrameModelId, "assets/models/BOX_FRAME" },
                                                    { kRoomSetupId, "assets/maps/ROOM_SETUP" },
                                                    { kStartMapModelId, "assets/models/START" },
                                                    { kStartMapSetupId, "assets/maps/START_SETUP" } };
        for (const uint32_t id : kPortraitSprites) {
            qztest::AddSolidSpriteEntries(assets, qztest::SpriteAssetPath(id), 32, kCyanTexel);
            rows.push_back({ id, qztest::SpriteAssetPath(id) });
        }
        qztest::AddWhiteFonts(assets, rows);
        WriteGameArchive(rows, assets);
        Start();
        ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");
    }

    // Presses a key for a few frames and lets it go.
    void Tap(unsigned long keysym) {
        EXPECT_TRUE(mScreen.SendKey("Quorvane", keysym, true));
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        EXPECT_TRUE(mScreen.SendKey("Quorvane", keysym, false));
    }

    // A test of pictures that passes once the picture stands still and passes also.
    template <typename Also> static auto Still(Also also) {
        auto previous = std::make_shared<std::optional<WindowPicture>>();
        return [also, previous](const WindowPicture& picture) {
            const bool still = previous->has_value() && picture.pixels == (*previous)->pixels;
            *previous = picture;
            return still && also(picture);
        };
    }
};

TEST_F(ProgramRetentionTest, AGameChosenAndSavedKeepsItsRetentionBlocks) {
    ASSERT_TRUE(mScreen.IsOpen()) << "no display; run the tests under xvfb-run";
    ASSERT_EQ(map_level_of(kStartMap), 11) << "the pause menu saves in the levels only";
    StartInTheGameSelect();
    const auto room = WaitForPicture(Still([](const WindowPicture& p) { return p.Count(kSlot) > 0; }));
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(room.has_value() && room->Count(kSlot) > 0) << "the game select never showed";
    EXPECT_TRUE(room->Save(qztest::ScreenshotPath("1-game-select.png")));

    // A (the X key) chooses game 1; its file starts on the start map.
    std::optional<WindowPicture> playing;
    for (int press = 0; press < 10 && !(playing.has_value() && playing->Count(kStartFloor) > 0) && !Ended();
         press++) {
        Tap(XK_x);
        playing = WaitForPicture([](const WindowPicture& p) { return p.Count(kStartFloor) > 0; }, 100);
    }
    ASSERT_GT(mPid, 0) << "the program ended starting the game";
    ASSERT_TRUE(playing.has_value() && playing->Count(kStartFloor) > 0)
        << "the game did not start: " << qztest::ReadFile("logs/Quorvane.log");
    EXPECT_TRUE(playing->Save(qztest::ScreenshotPath("2-playing.png")));

    // START opens the pause menu once the game takes it.
    std::optional<WindowPicture> menu;
    const auto mainPage = [](const WindowPicture& p) { return YellowBands(p).size() == 3; };
    for (int press = 0; press < 20 && !(menu.has_value() && mainPage(*menu)) && !Ended(); press++) {
        Tap(XK_space);
        menu = WaitForPicture(Still(mainPage), 40);
    }
    ASSERT_GT(mPid, 0) << "the program ended opening the pause menu";
    ASSERT_TRUE(menu.has_value() && mainPage(*menu)) << "the pause menu did not open";

    // Down to "save and quit" (each move held until the picture answers), then A.
    auto onSave = WaitForPicture(Still([](const WindowPicture& p) { return SelectedBand(p) >= 0; }));
    for (int move = 0; move < 8 && onSave.has_value() && SelectedBand(*onSave) != kSaveAndQuitBand; move++) {
        const WindowPicture before = *onSave;
        const unsigned long key = SelectedBand(before) > kSaveAndQuitBand ? XK_w : XK_s;
        (void)HoldKeyUntil(key, [&](const WindowPicture& p) { return p.pixels != before.pixels; });
        onSave = WaitForPicture(Still(mainPage));
    }
    ASSERT_TRUE(onSave.has_value() && SelectedBand(*onSave) == kSaveAndQuitBand) << "the cursor did not reach it";
    EXPECT_TRUE(onSave->Save(qztest::ScreenshotPath("3-save-and-quit.png")));
    const std::string before = qztest::ReadFile("saves/file1.json");
    Tap(XK_x);
    ASSERT_TRUE(qztest::WaitUntil([&] { return Ended() || qztest::ReadFile("saves/file1.json") != before; },
                                  [&] { return qztest::CpuTicks(mPid); }));
    ASSERT_GT(mPid, 0) << "the program ended saving";

    const json saved = json::parse(qztest::ReadFile("saves/file1.json"));
    ASSERT_TRUE(saved.contains("corran")) << saved.dump();
    for (const char* block : { "noteRetention", "wimbitRetention", "consumableRetention" }) {
        EXPECT_EQ(saved["corran"][block], kRetention[block]) << block;
    }
    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);
}

} // namespace

// The playthrough's script played by the program itself under Xvfb ("--script"): its
// pad frames drive the game from the game select screen into a new game in game 2,
// past the intro, through the starting area with its first lesson skipped, into the hub
// and by its warp into world 1 (this archive's hub has no picture, podium or door)
// past its row of eggs, call the move teacher up for the egg lesson, shoot the totem
// with eggs for its piece and "SAVE AND QUIT" from the pause menu (its question
// answered), on a game archive whose maps carry the nodes of the headless playthrough's
// maps. Each map's floor has colours of its own and the player is a magenta block, so
// the pictures tell where the game is; leaving the starting area saves game 2, and
// quitting saves the piece and the lesson into it. A script that is not one is refused
// before the window opens.
#include "BootMapModel.h"
#include "DialogTexts.h"
#include "GameSelectRoom.h"
#include "PauseMenuPicture.h"
#include "ProgramHarness.h"

#include "support/Files.h"
#include "support/FlatMapSetup.h"
#include "support/PlaythroughScript.h"
#include "support/WorldKit.h"

#include "core2/world/cubegrid.h"
#include "support/ProjectPaths.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace playthrough_program_test {

namespace {

using qztest::Rgb;
using qztest::WindowPicture;

constexpr Rgb kPlayer { 255, 0, 255 };
constexpr Rgb kStartLight { 0, 255, 0 };
constexpr Rgb kStartDark { 0, 0, 255 };
constexpr Rgb kHubLight { 255, 0, 0 };
constexpr Rgb kHubDark { 128, 0, 0 };
constexpr Rgb kWorldLight { 128, 128, 255 };
constexpr Rgb kWorldDark { 64, 64, 255 };
constexpr Rgb kWhite { 255, 255, 255 };
// The pause menu's texts: the chosen item's and the others'.
constexpr Rgb kItemText { 248, 248, 248 };
constexpr Rgb kOtherItemText { 124, 124, 124 };

constexpr int32_t kIntroMap = 133;
constexpr int32_t kHubMap = 105;
constexpr int32_t kWorldMap = 2;
constexpr uint32_t kSetupBase = 1820;
constexpr uint32_t kHubModelId = 5363;
constexpr uint32_t kWorldModelId = 5290;
// The text that explains the first egg picked up.
constexpr uint32_t kFirstEggText = 3486;
// The move teacher's egg lesson, its reminder, the health he tops up and his summaries
// of world 1's moves.
constexpr uint32_t kTeacherTexts[] = { 2887, 2891, 3385, 2894, 3384 };
// The trigger id of a thrown egg's marker, which sets the totem's trigger off.
constexpr uint8_t kEggTriggerId = 9;

NodeProp WarpTrigger(int32_t warp, Vec3i at) {
    NodeProp trigger = qztest::KitNode(3, warp, at, 200);
    trigger.triggerId = static_cast<uint8_t>(marker_kind_trigger_id(0));
    return trigger;
}

// The cubes of the world kit's flat map: -2..1 on x and z, -1..0 on y.
qztest::ZipEntry FlatSetup(const std::string& path, const std::vector<NodeProp>& nodes) {
    return qztest::FlatMapSetupEntry(path, nodes, { -2, -1, -2 }, { 1, 0, 1 });
}

class ProgramPlaythroughTest : public qztest::ProgramHarness {
  protected:
    // The game select's room, the intro's and the starting area's maps (one model), the
    // hub and world 1, the player and the pause menu's portraits.
    void WriteArchive() {
        std::vector<qztest::AssetTableRow> rows;
        std::vector<qztest::ZipEntry> assets;
        qztest::AddGameSelectRoom(rows, assets);
        qztest::AddPauseMenuPortraits(rows, assets);
        std::vector<uint32_t> texts = { kFirstEggText };
        texts.insert(texts.end(), std::begin(kTeacherTexts), std::end(kTeacherTexts));
        qztest::AddDialogTexts(rows, assets, texts);
        const auto add = [&](uint32_t id, const std::string& path, std::vector<qztest::ZipEntry> entries) {
            assets.insert(assets.end(), entries.begin(), entries.end());
            rows.push_back({ id, path });
        };
        add(qztest::kStartMapModelId, "assets/models/START",
            qztest::WorldModelEntries("assets/models/START", qztest::WideMapModel(kStartLight, kStartDark)));
        add(kHubModelId, "assets/models/HUB",
            qztest::WorldModelEntries("assets/models/HUB", qztest::CheckeredFloor(250, 16, kHubLight, kHubDark)));
        add(kWorldModelId, "assets/models/WORLD",
            qztest::WorldModelEntries("assets/models/WORLD", qztest::WideMapModel(kWorldLight, kWorldDark)));
        const auto player =
            qztest::WorldModelEntries("assets/models/PLAYER", qztest::Block(-40, -40, 40, 40, 120, kPlayer));
        add(qztest::kPlayerModelId, "assets/models/PLAYER", player);
        rows.push_back({ qztest::kPlayerLowDetailModelId, "assets/models/PLAYER" });

        // The starting area: the first lesson's teacher beside the entrance the intro
        // leads to, the way to the hub ahead.
        NodeProp teacher = qztest::KitSpawn(299, { 200, 0, 0 });
        teacher.flags = static_cast<uint16_t>((teacher.flags & ~0x1FFu) | 1);
        add(qztest::kStartMapSetupId, "assets/maps/START_SETUP",
            { FlatSetup("assets/maps/START_SETUP", { qztest::KitEntryPoint(map_entrance_nodeprop_id(18), { 0, 0, 0 }),
                                                     teacher, WarpTrigger(86, { 0, 0, 1500 }) }) });
        add(kSetupBase + kIntroMap, "assets/maps/INTRO_SETUP", { FlatSetup("assets/maps/INTRO_SETUP", {}) });
        add(kSetupBase + kHubMap, "assets/maps/HUB_SETUP",
            { FlatSetup("assets/maps/HUB_SETUP",
                        { qztest::KitEntryPoint(1, { 0, 0, -600 }), WarpTrigger(23, { 0, 0, 1200 }) }) });
        // World 1: a row of eggs on the way in, the move teacher of the egg lesson (10)
        // in his hill beside where the walk stops, and the totem ahead with its
        // controller.
        NodeProp controller = qztest::KitSpawn(17, { 0, 0, 0 });
        controller.linkWord = 5;
        NodeProp totem = qztest::KitNode(3, 0, { 0, 80, 0 }, 150);
        totem.triggerId = kEggTriggerId;
        std::vector<NodeProp> world = { controller, qztest::KitEntryPoint(1, { 0, 0, -1500 }, 0), totem,
                                        qztest::KitNode(6, 890, { 150, 0, -850 }, 10) };
        for (int32_t n = 0; n < 24; n++) {
            world.push_back(qztest::KitSpawn(82, { 0, 0, -1460 + 20 * n }));
        }
        add(kSetupBase + kWorldMap, "assets/maps/WORLD_SETUP", { FlatSetup("assets/maps/WORLD_SETUP", world) });
        WriteGameArchive(rows, assets);
    }

    // The first picture that shows the player on a floor of the colour.
    std::optional<WindowPicture> WaitForPlayerOn(Rgb floor) {
        return WaitForPicture(
            [&](const WindowPicture& picture) { return picture.Count(kPlayer) > 0 && picture.Count(floor) > 0; },
            kLongWait);
    }

    // Whether a dialog's zoom box (its frame a yellow panel) shows.
    static bool ShowsDialogBox(const WindowPicture& picture) {
        return !qztest::RowBandsOf(picture, qztest::kBoxFrameColour).empty();
    }
    // Whether a dialog's zoom box shows with the player.
    static bool ShowsDialog(const WindowPicture& picture) {
        return picture.Count(kPlayer) > 0 && ShowsDialogBox(picture);
    }

    // Whether the HUD shows a counter: its digits, white blocks of the white fonts, in
    // the picture's top quarter, above the floor's horizon.
    static bool ShowsHud(const WindowPicture& picture) {
        for (int y = 0; y < picture.height / 4; y++) {
            for (int x = 0; x < picture.width; x++) {
                if (picture.At(x, y) == kWhite) {
                    return true;
                }
            }
        }
        return false;
    }

    // Loads under the sanitizers and the software renderer take long.
    static constexpr int kLongWait = 3000;
};

TEST_F(ProgramPlaythroughTest, TheScriptPlaysANewGameFromTheGameSelectToAPieceSavedInWorldOne) {
    qztest::WriteFile("quorvane.cfg.json", R"({"CVars": {"gSettings": {"BootSequence": 2},
        "gEnhancements": {"Cutscenes": {"StartSkipIntro": 1}}}})");
    const qztest::PlaythroughScript script = qztest::MakePlaythroughScript();
    qztest::WriteFile("playthrough.pad", script.text);
    WriteArchive();
    Start({ "--script", "playthrough.pad" });
    ASSERT_TRUE(WaitForLog(fmt::format("[Script] playing {} steps ({} frames)", script.steps, script.mostFrames)))
        << qztest::ReadFile("logs/Quorvane.log");

    const auto select =
        WaitForPicture([](const WindowPicture& picture) { return picture.Count(qztest::kSlotColour) > 0; }, kLongWait);
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(select.has_value() && select->Count(qztest::kSlotColour) > 0) << "the game select never showed" << ": " << WaitFailure();
    EXPECT_TRUE(select->Save(qztest::ScreenshotPath("1-game-select.png")));

    const auto start = WaitForPlayerOn(kStartDark);
    ASSERT_GT(mPid, 0) << "the program ended on the way to the starting area";
    ASSERT_TRUE(start.has_value() && start->Count(kPlayer) > 0) << "the starting area never showed the player" << ": " << WaitFailure();
    EXPECT_TRUE(start->Save(qztest::ScreenshotPath("2-starting-area.png")));
    const auto hub = WaitForPlayerOn(kHubLight);
    ASSERT_GT(mPid, 0) << "the program ended on the way to the hub";
    ASSERT_TRUE(hub.has_value() && hub->Count(kPlayer) > 0) << "the hub never showed the player" << ": " << WaitFailure();
    EXPECT_TRUE(hub->Save(qztest::ScreenshotPath("3-hub.png")));
    EXPECT_TRUE(std::filesystem::exists("saves/file2.json")) << "leaving the starting area did not save game 2";

    // The picture closes in on world 1; the player shows once it has.
    const auto world = WaitForPlayerOn(kWorldLight);
    ASSERT_GT(mPid, 0) << "the program ended on the way to world 1";
    ASSERT_TRUE(world.has_value() && world->Count(kPlayer) > 0) << "world 1 never showed the player" << ": " << WaitFailure();
    EXPECT_TRUE(world->Save(qztest::ScreenshotPath("4-world-1.png")));
    // The first egg picked up on the way in is explained in a dialog, and the HUD counts
    // the eggs.
    const auto egg = WaitForPicture(
        [](const WindowPicture& picture) { return ShowsDialog(picture) && ShowsHud(picture); }, kLongWait);
    ASSERT_GT(mPid, 0) << "the program ended in world 1";
    ASSERT_TRUE(egg.has_value()) << WaitFailure();
    EXPECT_TRUE(egg->Save(qztest::ScreenshotPath("4-world-1-first-egg.png")));
    EXPECT_TRUE(ShowsDialog(*egg)) << "the first egg showed no dialog box";
    EXPECT_TRUE(ShowsHud(*egg)) << "the HUD counted no egg";
    EXPECT_GT(egg->Count(kWorldLight), 0u) << "the dialog did not show in world 1";

    // The explanation read, B at the hill calls the teacher up for the egg lesson.
    const auto read =
        WaitForPicture([](const WindowPicture& picture) { return !ShowsDialogBox(picture); }, kLongWait);
    ASSERT_TRUE(read.has_value()) << "the first egg's dialog never closed" << ": " << WaitFailure();
    // His camera looks at him from beside his hill (the map has no scenery there); his
    // box carries his portrait.
    const auto lesson = WaitForPicture(
        [](const WindowPicture& picture) {
            return ShowsDialog(picture) && qztest::RowBandsOf(picture, qztest::kBoxFrameColour).size() == 1 &&
                   picture.Count(qztest::kPortraitCyan) > 0;
        },
        kLongWait);
    ASSERT_GT(mPid, 0) << "the program ended at the teacher's hill";
    ASSERT_TRUE(lesson.has_value()) << "the teacher never spoke" << ": " << WaitFailure();
    EXPECT_TRUE(lesson->Save(qztest::ScreenshotPath("5-world-1-egg-lesson.png")));

    // Eggs shot at the totem from the front give its piece; the pause menu's last item,
    // "SAVE AND QUIT", saves game 2 and leaves world 1.
    const auto quitting = WaitForPicture(
        [](const WindowPicture& picture) {
            const std::vector<qztest::RowBand> boxes = qztest::PauseMenuBands(picture);
            return boxes.size() > 1 && qztest::PauseMenuSelectedBand(picture) == static_cast<int>(boxes.size()) - 1;
        },
        kLongWait);
    ASSERT_GT(mPid, 0) << "the program ended in world 1";
    ASSERT_TRUE(quitting.has_value()) << "the pause menu never showed its last item chosen" << ": " << WaitFailure();
    EXPECT_TRUE(quitting->Save(qztest::ScreenshotPath("6-pause-save-and-quit.png")));
    // A asks "ARE YOU SURE?" in the chosen box alone: the other items' grey texts are
    // gone, the question is typed in white; two looks alike once it is typed out.
    std::vector<Rgb> typed;
    const auto asking = WaitForPicture(
        [&typed](const WindowPicture& picture) {
            if (qztest::PauseMenuBands(picture).size() < 2 || picture.Count(kItemText) == 0 ||
                picture.Count(kOtherItemText) > 0 || !ShowsHud(picture) || picture.Count(kPlayer) == 0) {
                typed.clear();
                return false;
            }
            const bool same = picture.pixels == typed;
            typed = picture.pixels;
            return same;
        },
        kLongWait);
    ASSERT_GT(mPid, 0) << "the program ended in the pause menu";
    ASSERT_TRUE(asking.has_value()) << "SAVE AND QUIT asked nothing" << ": " << WaitFailure();
    EXPECT_TRUE(asking->Save(qztest::ScreenshotPath("7-are-you-sure.png")));
    ASSERT_TRUE(WaitForLog("playthrough.pad finished after"));
    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);

    const nlohmann::json saved = nlohmann::json::parse(qztest::ReadFile("saves/file2.json"), nullptr, false);
    ASSERT_TRUE(saved.is_object()) << "game 2's file is not JSON";
    EXPECT_EQ(saved["savedItems"]["plinketTotal"], 1) << "the totem's piece was not saved";
    EXPECT_EQ(saved["abilities"]["learned"]["EGGS"], 1) << "the egg lesson was not saved";
}

// The program refuses a script that is not one, naming the file, the line and the
// fault, and opens no window.
TEST_F(ProgramPlaythroughTest, ABadScriptIsRefusedBeforeTheWindowOpens) {
    qztest::WriteFile("bad.pad", "60\n10 tap stick 80\n");
    const std::string program = (std::filesystem::path(qztest::BuildPath()) / "src" / "quorvane").string();
    const std::string command = "CORRAN_HOME='" + mDir.Path().string() + "' LSAN_OPTIONS=detect_leaks=0 '" + program +
                                "' --script bad.pad 2>&1";
    FILE* run = popen(command.c_str(), "r");
    ASSERT_NE(run, nullptr);
    std::string output;
    char buffer[256];
    while (fgets(buffer, sizeof(buffer), run) != nullptr) {
        output += buffer;
    }
    const int status = pclose(run);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(output, "Quorvane: the script " + (mDir.Path() / "bad.pad").string() +
                          " is refused: line 2: the stick takes two numbers from -128 to 127\n");
}

} // namespace

}  // namespace playthrough_program_test

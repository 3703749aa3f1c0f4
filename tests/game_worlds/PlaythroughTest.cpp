// One game played from a fresh home by the pad alone (Playthrough.h), saved and quit
// from the pause menu; a second process on the same home chooses the game again and
// finds what was played: the saved file and the game it loads hold every flag and item
// the trace changed. The first process's whole trace is compared line for line with the
// golden trace kept in golden/playthrough.trace (QZ_WRITE_GOLDEN=1 writes it anew).
#include "Playthrough.h"
#include "PlaythroughSave.h"

#include "core1/joy.h"
#include "core2/actor/abilityprogress.h"
#include "core2/gc/section.h"
#include "core2/lair/jigsawpicture.h"
#include "core2/map/gsworld.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "port/Controller/PadScript.h"
#include "support/Files.h"
#include "support/PlaythroughScript.h"
#include "support/ProjectPaths.h"
#include "support/RealPauseMenu.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace playthrough_test {

namespace {

using namespace playthrough;

std::filesystem::path GoldenPath() {
    return std::filesystem::path(qztest::SourcePath()) / "tests/game_worlds/golden/playthrough.trace";
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The second process: game 2 chosen again. Checks what the game holds, and that the file
// and the game it loaded hold every flag and item the first process's trace changed.
void LoadAndCheck(const std::filesystem::path& home, HubRoad road) {
    Player player(home, road);
    const std::vector<std::string> played = Lines(qztest::ReadFile(home / "playthrough.trace"));
    ASSERT_TRUE(player.Boot());
    ASSERT_TRUE(player.Wait("the game select settles", 60));
    ASSERT_TRUE(player.For("to the second game", 10, player.Tap(0, 80, 0)));
    ASSERT_TRUE(player.Until("the game starts", [] { return map_current_id() != kGameSelectMap; }, 300,
                             player.Tap(PAD_BIT_A)));
    ASSERT_TRUE(player.Wait("arrive", 30));
    // Not every move is known yet: the game goes on at the starting area's front.
    EXPECT_EQ(map_current_id(), kStartMap);
    EXPECT_EQ(map_current_entrance(), kStartEntrance);
    EXPECT_EQ(gamestate_item_get(ITEM_PLINKET_TOTAL), 1);
    // The notes of world 1 stay its score: the starting area's count starts at none.
    EXPECT_EQ(gamestate_item_get(ITEM_NOTES), 0);
    EXPECT_EQ(gamestate_level_score_get(map_level_of(kMountainMap)), kNotes) << "the notes collected in world 1";
    const nlohmann::json slot = nlohmann::json::parse(qztest::ReadFile(home / "saves/file2.json"));
    EXPECT_EQ(SaveMismatches(played, slot), std::vector<std::string> {});
    EXPECT_EQ(LoadedMismatches(played), std::vector<std::string> {});
    EXPECT_TRUE(flags_progress_get(kTutorialSkipped));
    for (const int32_t move : kStartingMoves) {
        EXPECT_EQ(ability_test_bit(move), 1) << move;
    }
    EXPECT_EQ(ability_test_bit(kEggAbility), 1);
    // The hub's piece stays in the mountain's picture, and the mountain stays open.
    EXPECT_EQ(hub_picture_is_complete(kMountainPicture), road == HubRoad::ThroughThePicture);
    EXPECT_EQ(flags_progress_get(kMountainOpen) != 0, road == HubRoad::ThroughThePicture);
}

// Runs body in a child process; answers whether it ended without a failure.
bool InChild(const std::function<void()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        body();
        std::fflush(nullptr);
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

TEST(PlaythroughTest, ANewGameIsPlayedToAPieceSavedAndLoadedBack) {
    qztest::TempDir home;
    const std::filesystem::path& path = home.Path();
    ASSERT_TRUE(InChild([&path] {
        const Played played = PlayAndSave(path);
        EXPECT_TRUE(played.finished);
        qztest::WriteFile(path / "playthrough.trace", Joined(played.trace));
    })) << "the first process failed";
    const std::vector<std::string> trace = Lines(qztest::ReadFile("playthrough.trace"));
    if (std::getenv("QZ_WRITE_GOLDEN") != nullptr) {
        qztest::WriteFile(GoldenPath(), Joined(trace));
    }
    ASSERT_TRUE(std::filesystem::exists("saves/file2.json")) << "game 2 was not saved";
    const std::vector<std::string> golden = Lines(qztest::ReadFile(GoldenPath()));
    const auto [at, want] = std::mismatch(trace.begin(), trace.end(), golden.begin(), golden.end());
    EXPECT_TRUE(at == trace.end() && want == golden.end())
        << "the trace differs from the golden trace at line " << (at - trace.begin()) + 1 << ": ran \""
        << (at != trace.end() ? *at : "(end)") << "\", golden \"" << (want != golden.end() ? *want : "(end)") << "\"";
    EXPECT_TRUE(InChild([&path] { LoadAndCheck(path, HubRoad::ThroughThePicture); }))
        << "the second process failed";
}

// The pad script the program plays (support/PlaythroughScript.h), played here as the
// controller through the game's controller reads, on the program's maps (their hub the
// warp alone): a new game in game 2 goes through the intro, the starting area and the
// hub into world 1, learns the egg lesson, shoots the
// totem, takes its piece and quits from the pause menu; a second process finds game 2
// as it was saved.
TEST(PlaythroughTest, TheProgramsScriptPlaysANewGameToAPieceSavedAndLoadedBack) {
    qztest::TempDir home;
    const std::filesystem::path& path = home.Path();
    ASSERT_TRUE(InChild([&path] {
        Player player(path, HubRoad::WarpAlone);
        qztest::RealPauseMenu pauseMenu;
        ASSERT_TRUE(player.Boot());
        const qztest::PlaythroughScript text = qztest::MakePlaythroughScript();
        std::string error;
        std::optional<PadScript> script = PadScript::Parse(text.text, error);
        ASSERT_TRUE(script.has_value()) << error;
        PadScript_Play(std::move(*script), "playthrough.pad");
        std::vector<int32_t> maps = { map_current_id() };
        for (int32_t frame = 0; frame < text.mostFrames; frame++) {
            ASSERT_TRUE(player.world.Step());
            if (map_current_id() != maps.back()) {
                maps.push_back(map_current_id());
            }
        }
        EXPECT_EQ(maps, (std::vector<int32_t> { kGameSelectMap, 133, kStartMap, 105, 2, 31 }));
        EXPECT_TRUE(flags_progress_get(kTutorialSkipped));
    })) << "the headless run failed";
    EXPECT_TRUE(std::filesystem::exists("saves/file2.json")) << "game 2 was not saved";
    EXPECT_TRUE(InChild([&path] { LoadAndCheck(path, HubRoad::WarpAlone); })) << "the second process failed";
}

} // namespace

}  // namespace playthrough_test

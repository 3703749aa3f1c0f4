// The game turned over headless on an empty map: boot on map 31, play, a pause opened
// by START after 0.6 seconds of play and closed by the pause menu, a map change by
// request, and a display list presented through the interpreter every drawn frame.
#include "core1/joy.h"
#include "core2/gameloop.h"
#include "core2/map/gsworld.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "support/GameLoopHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace {

using testing::ElementsAre;

std::mutex sTraceMutex;
std::vector<int32_t> sModes;

void RecordMode(void*) {
    std::lock_guard lock(sTraceMutex);
    sModes.push_back(gameloop_mode_get());
}

std::vector<int32_t> ModeTrace() {
    std::lock_guard lock(sTraceMutex);
    return sModes;
}

// Collapses runs of one mode into one entry.
std::vector<int32_t> Runs(const std::vector<int32_t>& modes) {
    std::vector<int32_t> runs;
    for (int32_t mode : modes) {
        if (runs.empty() || runs.back() != mode) {
            runs.push_back(mode);
        }
    }
    return runs;
}

TEST(HeadlessRunTest, PlaysPausesUnpausesAndChangesMap) {
    qztest::GameLoopHarness game;
    sModes.clear();
    EventSystemRegisterListener(PortEventIds::GameFrameUpdate, RecordMode, EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);

    game.Boot();
    EXPECT_EQ(gameloop_mode_get(), GAME_MODE_PLAY);
    EXPECT_EQ(map_current_id(), 31);
    EXPECT_EQ(qztest::SeamLog::Calls({ "OnMapLoad", "OnMapLoaded", "world_reset" }),
              (std::vector<std::string> { "world_reset(31)", "OnMapLoad(0, 31, 0)" }));

    // START early in play does not pause.
    ASSERT_TRUE(game.RunTurns(10));
    game.SetButtons(PAD_BIT_START);
    ASSERT_TRUE(game.RunTurns(1));
    game.SetButtons(0);
    ASSERT_TRUE(game.RunTurns(1));
    EXPECT_EQ(gameloop_mode_get(), GAME_MODE_PLAY);

    // Past 0.6 seconds it does.
    ASSERT_TRUE(game.RunTurns(10));
    game.SetButtons(PAD_BIT_START);
    ASSERT_TRUE(game.RunTurns(1));
    game.SetButtons(0);
    ASSERT_TRUE(game.RunTurns(3));
    EXPECT_EQ(gameloop_mode_get(), GAME_MODE_PAUSE);

    qztest::Seams().pauseMenuCloses = true;
    ASSERT_TRUE(game.RunTurns(2));
    EXPECT_EQ(gameloop_mode_get(), GAME_MODE_PLAY);

    game.OnGameThread([] { gameloop_map_change_request(32, 1, 0); });
    ASSERT_TRUE(game.RunTurns(3));
    EXPECT_EQ(map_current_id(), 32);
    EXPECT_EQ(map_current_entrance(), 1);
    EXPECT_EQ(gameloop_mode_get(), GAME_MODE_PLAY);

    EXPECT_EQ(qztest::SeamLog::Calls({ "OnMapLoad", "OnMapLoaded", "world_reset" }),
              (std::vector<std::string> { "world_reset(31)", "OnMapLoad(0, 31, 0)", "OnMapLoad(31, 32, 1)",
                                          "OnMapLoaded(31, 32, 1)" }));
    EXPECT_THAT(Runs(ModeTrace()), ElementsAre(3, 4, 3));

    // Every turn but the one that changed the map drew a frame, and every frame ran
    // through the interpreter without an unknown command.
    EXPECT_EQ(game.Turns(), 31);
    EXPECT_EQ(game.Presented(), 30);
    for (int commands : game.PresentedCommandCounts()) {
        EXPECT_GT(commands, 2);
    }
    EXPECT_THAT(game.UnknownCommandLines(), testing::IsEmpty());
}

} // namespace

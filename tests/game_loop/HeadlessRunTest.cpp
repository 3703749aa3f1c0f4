// The game turned over headless on an empty map: boot on map 31, play, a pause opened
// by START after 0.6 seconds of play and closed by the pause menu, a map change by
// request, and a display list presented through the interpreter every drawn frame.
#include "core1/init.h"
#include "core1/joy.h"
#include "core2/delaycall.h"
#include "core2/gameloop.h"
#include "core2/map/gsworld.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "support/GameLoopHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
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
    ASSERT_TRUE(game.RunTurns(8));
    ASSERT_TRUE(game.Press(PAD_BIT_START, 3));
    ASSERT_TRUE(game.RunTurns(1));
    EXPECT_EQ(gameloop_mode_get(), GAME_MODE_PLAY);

    // Past 0.6 seconds it does.
    ASSERT_TRUE(game.RunTurns(10));
    ASSERT_TRUE(game.Press(PAD_BIT_START, 3));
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
    EXPECT_EQ(game.Turns(), 33);
    EXPECT_EQ(game.Presented(), 32);
    for (int commands : game.PresentedCommandCounts()) {
        EXPECT_GT(commands, 2);
    }
    EXPECT_THAT(game.UnknownCommandLines(), testing::IsEmpty());
}

} // namespace

namespace {

std::atomic<int> sDelayedRuns { 0 };

void CountDelayedRun(void) {
    sDelayedRuns++;
}

// START after more than 0.6 seconds of play, and a few turns after it.
void PressStartAfterPlay(qztest::GameLoopHarness& game) {
    ASSERT_TRUE(game.RunTurns(25));
    ASSERT_TRUE(game.Press(PAD_BIT_START, 3));
    ASSERT_TRUE(game.RunTurns(3));
}

// Opens the pause.
void Pause(qztest::GameLoopHarness& game) {
    PressStartAfterPlay(game);
    ASSERT_EQ(gameloop_mode_get(), GAME_MODE_PAUSE);
}

TEST(PauseTest, PauseAndUnpauseSoundsMusicAndWorldUpdates) {
    qztest::GameLoopHarness game;
    game.Boot();
    qztest::SeamLog::Clear();
    Pause(game);
    EXPECT_FALSE(gsworld_update_enabled());
    EXPECT_THAT(qztest::SeamLog::Calls({ "sfx_play_packed", "music_all_fade_request", "music_slot5_set_track",
                                         "pausemenu_open" }),
                ElementsAre("sfx_play_packed(0x8CBFF8C9)", "music_all_fade_request(0, 2000, 3)",
                            "music_slot5_set_track(111)", "pausemenu_open"));

    qztest::SeamLog::Clear();
    qztest::Seams().pauseMenuCloses = true;
    ASSERT_TRUE(game.RunTurns(1));
    EXPECT_EQ(gameloop_mode_get(), GAME_MODE_PLAY);
    EXPECT_TRUE(gsworld_update_enabled());
    EXPECT_TRUE(gsworld_draw_enabled());
    EXPECT_THAT(qztest::SeamLog::Calls({ "sfx_play_packed", "music_all_fade_request", "music_slot5_stop",
                                         "pausemenu_free" }),
                ElementsAre("sfx_play_packed(0x731FF8C9)", "music_all_fade_request(-1, 2000, 3)", "music_slot5_stop",
                            "pausemenu_free"));
    // Entering play from the pause keeps the world state as it was.
    EXPECT_THAT(qztest::SeamLog::Calls({ "camera_set_world_state" }), testing::IsEmpty());
    EXPECT_EQ(gsworld_state_get(), WORLD_STATE_ACTIVE);
}

TEST(PauseTest, TheWorldStopsDrawingBehindTheHeldCaptureUntilThePauseEnds) {
    qztest::GameLoopHarness game;
    game.Boot();
    Pause(game);
    ASSERT_TRUE(game.RunTurns(3));
    EXPECT_FALSE(gsworld_draw_enabled()) << "the captured frame stands in for the world";

    qztest::Seams().pauseMenuCloses = true;
    ASSERT_TRUE(game.RunTurns(2));
    EXPECT_EQ(gameloop_mode_get(), GAME_MODE_PLAY);
    EXPECT_TRUE(gsworld_draw_enabled());

    // A second pause captures anew.
    qztest::Seams().pauseMenuCloses = false;
    Pause(game);
    ASSERT_TRUE(game.RunTurns(3));
    EXPECT_FALSE(gsworld_draw_enabled());
    EXPECT_THAT(game.UnknownCommandLines(), testing::IsEmpty());
}

TEST(PauseTest, DelayedCallsWaitThroughThePauseAndSurviveIt) {
    qztest::GameLoopHarness game;
    game.Boot();
    Pause(game);
    sDelayedRuns = 0;
    game.OnGameThread([] { delay_call(0.0f, CountDelayedRun); });
    ASSERT_TRUE(game.RunTurns(3));
    EXPECT_EQ(sDelayedRuns.load(), 0);

    qztest::Seams().pauseMenuCloses = true;
    ASSERT_TRUE(game.RunTurns(2));
    EXPECT_EQ(gameloop_mode_get(), GAME_MODE_PLAY);
    EXPECT_EQ(sDelayedRuns.load(), 1);
}

TEST(PauseTest, NoPauseWhileThePlayerIsNotInPlayOrOnLevelZero) {
    qztest::GameLoopHarness game;
    qztest::Seams().playerInPlay = false;
    game.Boot();
    PressStartAfterPlay(game);
    EXPECT_EQ(gameloop_mode_get(), GAME_MODE_PLAY);

    qztest::Seams().playerInPlay = true;
    qztest::Seams().levelOfMap[31] = 0;
    game.OnGameThread([] { gameloop_map_change_request_reset(31, 0, 0); });
    PressStartAfterPlay(game);
    EXPECT_EQ(gameloop_mode_get(), GAME_MODE_PLAY);
}

TEST(GameEndTest, StopRequestEndsTheGameAndUnloadsTheWorld) {
    qztest::GameLoopHarness game;
    game.Boot();
    ASSERT_TRUE(game.RunTurns(2));
    qztest::SeamLog::Clear();
    game.OnGameThread([] { gameloop_request_set(MODE_REQUEST_STOP); });
    ASSERT_TRUE(game.RunTurns(1));
    EXPECT_EQ(game_state_get(), CORE_STATE_STOPPED);
    EXPECT_EQ(gameloop_mode_get(), GAME_MODE_CHANGING_MAP);
    EXPECT_THAT(qztest::SeamLog::Calls({ "gsworld_unload", "level_leave_cleanup", "world_leave_level" }),
                ElementsAre("gsworld_unload", "level_leave_cleanup(0)", "world_leave_level"));
}

} // namespace

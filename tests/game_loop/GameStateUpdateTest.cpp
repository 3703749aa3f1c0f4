// The game state's per-frame rules: air by water state and level, the countdown timers
// (timer 0 of the bonus demo counts whole frames of 1/30 s) and each level's play time.
// Run without the game loop: the player is set up on the map in a state that swims, dives
// or stands; the seams answer the game mode and the current map.
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/state/gameloop.h"
#include "core2/state/gamestate.h"
#include "core2/map/world_reset.h"
#include "core2/hud/hudcounters.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/zv/movestate.h"
#include "core2/zv/playermodule.h"
#include "support/GameLoopHarness.h"
#include "support/GameStateFixture.h"
#include "support/PlayerOnMap.h"

#include <gtest/gtest.h>

namespace game_state_update_test {

namespace {

using qztest::Seams;

// A step that float arithmetic keeps exact: 64 frames make two seconds.
constexpr float kStep = 1.0f / 32;

class GameStateUpdateTest : public qztest::GameStateTest {
  protected:
    void SetUp() override {
        GameStateTest::SetUp();
        Seams().levelOfMap = { { 1, 1 }, { 90, 9 }, { 130, 12 }, { 140, 13 } };
        Seams().gameMode = GAME_MODE_PLAY;
        PlayerOnMap();
        hud_items_init();
        Enter(1);
    }
    void TearDown() override {
        Seams().gameMode.reset();
        Seams().currentMap.reset();
        Seams().levelOfMap.clear();
        frametime_reset();
        GameStateTest::TearDown();
    }

    // Resets the world into map's level and lets the first frame of the visit pass.
    void Enter(int32_t map) {
        Seams().currentMap = map;
        world_reset(map);
        frametime_set_step(kStep);
        gamestate_update();
    }

    void Frames(int count) {
        for (int i = 0; i < count; i++) {
            gamestate_update();
        }
    }

    // The player in play on the map. The movement states keep no handlers, so a state set
    // stays as set: these cases test the air and timer arithmetic for each state; the
    // player reaching those states by the pad is WaterAirTest's (game_worlds).
    static void PlayerOnMap() {
        qztest::StartPlayerOnMap();
        movestate_table_clear();
        movestate_set(kStanding);
    }

    static constexpr int32_t kStanding = 1;
    static constexpr int32_t kSwimming = 46;
    static constexpr int32_t kDiving = 43;

    // The HUD counter of timer shown, as the timer's first frame asks, and slid in.
    static void ShowCounter(int32_t timer) {
        hud_counter_show(timer);
        SlideIn(timer);
    }

    // HUD updates until the counter of timer is on the screen.
    static void SlideIn(int32_t timer) {
        for (int update = 0; update < 60 && !hud_counter_is_active(timer); update++) {
            hud_items_update();
        }
        ASSERT_TRUE(hud_counter_is_active(timer));
    }
};

TEST_F(GameStateUpdateTest, AirRefillsOnLandAndDropsUnderWater) {
    gamestate_item_set(ITEM_AIR, 1000);
    Frames(1);
    // (int)(1/32 x 60 x 100 x 1.1) = 206.
    EXPECT_EQ(gamestate_item_get(ITEM_AIR), 1206);
    movestate_set(kDiving);
    Frames(1);
    // (int)(1/32 x 60 x 1.1) = 2.
    EXPECT_EQ(gamestate_item_get(ITEM_AIR), 1204);
    // At the surface of an ordinary level air refills.
    movestate_set(kSwimming);
    Frames(1);
    EXPECT_EQ(gamestate_item_get(ITEM_AIR), 1410);
    gamestate_item_set(ITEM_AIR, 3500);
    Frames(1);
    EXPECT_EQ(gamestate_item_get(ITEM_AIR), 3600);
}

TEST_F(GameStateUpdateTest, TheWaterLevelDrainsAtTheSurfaceAndRefillsOnlyAfterTwoSecondsAshore) {
    Enter(90);
    gamestate_item_set(ITEM_AIR, 3000);
    movestate_set(kSwimming);
    Frames(1);
    EXPECT_EQ(gamestate_item_get(ITEM_AIR), 2998); // (int)(1/32 x 60 x 1.1) = 2
    movestate_set(kDiving);
    Frames(1);
    EXPECT_EQ(gamestate_item_get(ITEM_AIR), 2995); // (int)(1/32 x 60 x 2.1) = 3
    // Ashore the breath timer of two seconds runs out first: 64 frames of 1/32 s.
    movestate_set(kStanding);
    Frames(63);
    EXPECT_EQ(gamestate_item_get(ITEM_AIR), 2995);
    Frames(1);
    EXPECT_EQ(gamestate_item_get(ITEM_AIR), 3201);
}

TEST_F(GameStateUpdateTest, ALostLifeStopsTheAirRefill) {
    gamestate_item_set(ITEM_AIR, 1000);
    gamestate_item_set(ITEM_HEALTH, 0);
    Frames(1);
    EXPECT_EQ(gamestate_item_get(ITEM_AIR), 1000);
}

TEST_F(GameStateUpdateTest, AirIsLeftAloneWhileThePlayerIsNotInPlay) {
    gamestate_item_set(ITEM_AIR, 1000);
    player_visible_clear();
    Frames(1);
    EXPECT_EQ(gamestate_item_get(ITEM_AIR), 1000);
}

struct TimerCase {
    const char* name;
    int32_t mode;
    int32_t timer;
    float step;
    int32_t drop;
};

class TimerStep : public GameStateUpdateTest, public testing::WithParamInterface<TimerCase> {};

TEST_P(TimerStep, ARunningTimerWithAnActiveCounterDropsByItsStep) {
    const TimerCase& c = GetParam();
    Seams().gameMode = c.mode;
    ShowCounter(c.timer);
    gamestate_item_set(c.timer, 100);
    gamestate_item_set(ITEM_TIMER_RUNNING_0 + c.timer, 1);
    frametime_set_step(c.step);
    Frames(2);
    EXPECT_EQ(gamestate_item_get(c.timer), 100 - 2 * c.drop);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, TimerStep,
    testing::Values(TimerCase { "Timer0BonusDemoLongFrames", GAME_MODE_BONUS_DEMO, 0, 0.05f, 2 },
                    TimerCase { "Timer0BonusDemoShortFrames", GAME_MODE_BONUS_DEMO, 0, 0.01f, 2 },
                    TimerCase { "Timer0InPlay", GAME_MODE_PLAY, 0, 0.05f, 3 },
                    TimerCase { "Timer1BonusDemo", GAME_MODE_BONUS_DEMO, 1, 0.05f, 3 },
                    TimerCase { "Timer5ShortFramesDropNothing", GAME_MODE_PLAY, 5, 0.01f, 0 }),
    [](const testing::TestParamInfo<TimerCase>& info) { return std::string(info.param.name); });

TEST_F(GameStateUpdateTest, ATimerStopsAtZeroAndWaitsForItsCounter) {
    gamestate_item_set(0, 3);
    gamestate_item_set(ITEM_TIMER_RUNNING_0, 1);
    // Its counter is not shown yet: the frame shows it and the timer keeps its count.
    Frames(1);
    EXPECT_EQ(gamestate_item_get(0), 3);
    SlideIn(0);
    frametime_set_step(0.05f);
    Frames(2);
    EXPECT_EQ(gamestate_item_get(0), 0);
    EXPECT_EQ(gamestate_item_get(ITEM_TIMER_RUNNING_0), 0);
}

TEST_F(GameStateUpdateTest, GlobalFlag191HoldsTheTimers) {
    ShowCounter(2);
    gamestate_item_set(2, 50);
    gamestate_item_set(ITEM_TIMER_RUNNING_0 + 2, 1);
    flags_global_set(191, 1);
    Frames(3);
    EXPECT_EQ(gamestate_item_get(2), 50);
}

TEST_F(GameStateUpdateTest, PlayTimeCountsFromOneSecondIntoTheLevelsOwnEntry) {
    Frames(1);
    // 1/32 s is stored as the least counted time, one second.
    EXPECT_EQ(gamestate_level_time_get(1), 1);
    Frames(32);
    EXPECT_EQ(gamestate_level_time_get(1), 2);
}

TEST_F(GameStateUpdateTest, PlayTimeOfLevel12CountsForTheHubAndSomeFramesCountNothing) {
    const int32_t hubBefore = gamestate_level_time_get(6);
    Enter(130);
    Frames(64);
    EXPECT_GE(gamestate_level_time_get(6), hubBefore + 2);
    EXPECT_EQ(gamestate_level_time_get(12), 0);

    Enter(140); // level 13 is not counted
    Frames(64);
    EXPECT_EQ(gamestate_level_time_get(13), 0);

    Enter(1);
    const int32_t before = gamestate_level_time_get(1);
    Seams().gameMode = GAME_MODE_PAUSE;
    Frames(64);
    Seams().gameMode = GAME_MODE_PLAY;
    Seams().currentMap = 145;
    Frames(64);
    Seams().currentMap = 1;
    player_visible_clear();
    Frames(64);
    EXPECT_EQ(gamestate_level_time_get(1), before);
}

} // namespace

}  // namespace game_state_update_test

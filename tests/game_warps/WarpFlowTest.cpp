// Warps and demos through the running game: a warp trigger leads to its map, the lair
// entry's first visit, warps ignored while blocked and during demos, the attract demos
// in turn over synthetic recordings, and a demo left by START.
#include "core1/joy.h"
#include "core2/world/cube.h"
#include "core2/state/gameloop.h"
#include "core2/map/demo.h"
#include "core2/map/gsworld.h"
#include "core2/map/warp.h"
#include "core2/map/world_reset.h"
#include "core2/ch/shared_actors.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace warp_flow_test {

namespace {

NodeProp WarpTrigger(int32_t warpId) {
    NodeProp node = {};
    node.flags = static_cast<uint16_t>(3 << 9);
    node.actorId = static_cast<uint16_t>(warpId);
    return node;
}

// A recording of frames frames with the sticks still and no button.
std::vector<uint8_t> Recording(int frames) {
    std::vector<uint8_t> bytes(4 + 6 * static_cast<size_t>(frames), 0);
    for (int i = 0; i < frames; i++) {
        bytes[4 + 6 * i + 4] = 2;
    }
    return bytes;
}

class WarpFlowTest : public testing::Test {
  protected:
    void SetUp() override {
        game.Boot();
        ASSERT_EQ(map_current_id(), 31);
    }

    // Touches a trigger of the warp id on the game thread and lets the map change run.
    void TouchWarp(int32_t warpId) {
        game.OnGameThread([this, warpId] {
            trigger = WarpTrigger(warpId);
            warp_dispatch_trigger(&trigger, nullptr, 0);
        });
        ASSERT_TRUE(game.RunTurns(3));
    }

    // Starts the next attract demo, then replaces its (missing) recording by one of
    // frames frames.
    void NextDemo(int frames) {
        game.OnGameThread([] { demo_start_next(); });
        ASSERT_TRUE(game.RunTurns(1));
        game.OnGameThread([this, frames] {
            recording = Recording(frames);
            demo_input_open(recording.data(), static_cast<int32_t>(recording.size()));
        });
    }

    qztest::GameLoopHarness game;
    NodeProp trigger = {};
    std::vector<uint8_t> recording;
};

TEST_F(WarpFlowTest, AWarpTriggerLeadsToItsMapAndEntrance) {
    TouchWarp(5);
    EXPECT_EQ(map_current_id(), 26);
    EXPECT_EQ(map_current_entrance(), 2);
    EXPECT_EQ(gameloop_mode_get(), GAME_MODE_PLAY);
}

TEST_F(WarpFlowTest, TheLairEntryShowsTheIntroCutsceneOnlyTheFirstTime) {
    TouchWarp(301);
    EXPECT_EQ(map_current_id(), 130);
    EXPECT_EQ(map_current_entrance(), 4);
    TouchWarp(301);
    EXPECT_EQ(map_current_id(), 105);
    EXPECT_EQ(map_current_entrance(), 18);
}

TEST_F(WarpFlowTest, NoWarpIsTakenWhileWarpsAreBlocked) {
    game.OnGameThread([] { warps_block_set(1); });
    TouchWarp(5);
    EXPECT_EQ(map_current_id(), 31);
    // A map load clears the block.
    game.OnGameThread([] { gameloop_map_change_request(32, 0, 0); });
    ASSERT_TRUE(game.RunTurns(3));
    ASSERT_EQ(map_current_id(), 32);
    TouchWarp(5);
    EXPECT_EQ(map_current_id(), 26);
}

TEST_F(WarpFlowTest, DemosWithoutRecordingsPlayTheAttractRowsInTurnAndWrap) {
    // Each demo ends on its first frame (its recording holds nothing) and starts the
    // next row.
    qztest::SeamLog::Clear();
    game.OnGameThread([] { demo_start_next(); });
    ASSERT_TRUE(game.RunTurns(30));
    std::vector<int32_t> maps;
    for (const std::string& call : qztest::SeamLog::Calls({ "OnMapLoad" })) {
        int32_t previous = 0, map = 0, entrance = 0;
        ASSERT_EQ(std::sscanf(call.c_str(), "OnMapLoad(%d, %d, %d)", &previous, &map, &entrance), 3) << call;
        maps.push_back(map);
    }
    const std::vector<int32_t> rows = { 2, 34, 13, 28, 31, 6, 70, 52, 18, 31, 2 };
    ASSERT_GE(maps.size(), rows.size());
    maps.resize(rows.size());
    EXPECT_EQ(maps, rows);
}

TEST_F(WarpFlowTest, WarpTriggersDoNothingInADemo) {
    NextDemo(600);
    ASSERT_TRUE(game.RunTurns(2));
    ASSERT_EQ(gameloop_mode_get(), GAME_MODE_DEMO);
    ASSERT_EQ(map_current_id(), 2);
    TouchWarp(5);
    EXPECT_EQ(map_current_id(), 2);
    EXPECT_EQ(gameloop_mode_get(), GAME_MODE_DEMO);
}

TEST_F(WarpFlowTest, StartEndsADemoAtTheFileSelect) {
    NextDemo(600);
    ASSERT_TRUE(game.RunTurns(2));
    ASSERT_EQ(gameloop_mode_get(), GAME_MODE_DEMO);
    // START counts once the demo has run a second.
    ASSERT_TRUE(game.RunTurns(40));
    ASSERT_TRUE(game.Press(PAD_BIT_START, 3));
    ASSERT_TRUE(game.RunTurns(4));
    EXPECT_EQ(map_current_id(), 145);
    EXPECT_EQ(gameloop_mode_get(), GAME_MODE_PLAY);
    EXPECT_EQ(demo_position_get(), 0);
}

} // namespace

}  // namespace warp_flow_test

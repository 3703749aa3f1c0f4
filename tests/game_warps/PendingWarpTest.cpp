// The pending warp: requests to another map and back, same-map requests, the world
// openings (two set in one frame both happen, in table order), the accessors and the
// portal's guard.
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/state/gameloop.h"
#include "core2/gc/pendingwarp.h"
#include "core2/level/levelspecificflags.h"
#include "core2/hud/text_menus_hud.h"
#include "support/GameLoopHarness.h"
#include "support/LogCapture.h"
#include "WarpsFixture.h"

#include <gtest/gtest.h>

namespace qztest {
namespace pending_warp_test {

namespace {

// Drives the warp record through requests, updates and execution, and reads the outcome back from
// the pending map and the swap accessors. Time passes only when Wait ticks the delayed calls, and
// the player's map is whatever Seams().currentMap says, so a test changes that seam by hand to
// mimic an arrival. A request fills the record at once and its map change follows after the delay;
// execution sends the player back to the source map and empties the record. Each test starts on
// map 50 in play mode.
class PendingWarpTest : public WarpsTest {
  protected:
    void SetUp() override {
        WarpsTest::SetUp();
        frametime_set_step(1.0f / 30.0f);
        delaycall_init();
        warp_clear();
        transition_init();
        Seams().gameMode = GAME_MODE_PLAY;
        Seams().currentMap = 50;
    }
    void TearDown() override {
        delaycall_free();
        warp_clear();
        frametime_reset();
        Seams().currentMap.reset();
        Seams().gameMode.reset();
        WarpsTest::TearDown();
    }
    // Counts in the same 1/30 s as the frame step set in SetUp, so the two must change together.
    // Wait(0.6f) gives at least 18 ticks, enough to pass a 0.5 s delay.
    static void Wait(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 30.0f) {
            delaycall_update();
        }
    }
};

TEST_F(PendingWarpTest, AWarpToAnotherMapGoesThereAndItsExecutionReturnsWithTheCompletionFlag) {
    warp_request(0.5f, 110, 49, 10, 7, 123);
    EXPECT_EQ(warp_target_map_swap(-1), 110);
    EXPECT_EQ(warp_source_map(), 50);
    EXPECT_FALSE(warp_pending_is_current_map());
    Wait(0.6f);
    EXPECT_EQ(gameloop_pending_map_get(), 110);

    // The map change is only pending so far; setting the seam stands in for the arrival.
    Seams().currentMap = 110;
    EXPECT_TRUE(warp_pending_is_current_map());
    flags_global_set(30, 1);
    EXPECT_FALSE(warp_pending_is_current_map()) << "global flag 30 hides the pending warp";
    flags_global_set(30, 0);

    warp_execute();
    EXPECT_TRUE(flags_progress_get(123));
    EXPECT_TRUE(flags_global_get(33));
    EXPECT_EQ(warp_target_map_swap(-1), 0) << "the record is cleared";
    EXPECT_EQ(gameloop_pending_map_get(), 50);
}

TEST_F(PendingWarpTest, AWarpWhoseCameraScriptRowIsMissingStillReturnsAndSaysWhichRow) {
    // Row 122 ends with the warp after 1.3 s; row 77 does not exist.
    const struct {
        int32_t exit;
        bool returnsAtOnce;
    } cases[] = { { 77, true }, { 122, false } };
    for (const auto& c : cases) {
        LogCapture log;
        Seams().currentMap = 50;
        warp_request(0.5f, 110, c.exit, 10, 7, 123);
        Wait(0.6f);
        ASSERT_EQ(gameloop_pending_map_get(), 110);
        Seams().currentMap = 110;
        // The exit number also names the camera script row. A missing row must not strand the
        // player, so the return comes in this very call; row 122 leaves it to a delayed call.
        warp_arrival_update();
        EXPECT_EQ(gameloop_pending_map_get() == 50, c.returnsAtOnce) << c.exit;
        EXPECT_EQ(log.Contains("camera script row 77 does not exist"), c.returnsAtOnce) << c.exit << log.Text();
        Wait(1.4f);
        EXPECT_EQ(gameloop_pending_map_get(), 50) << c.exit << ": the warp has returned";
        EXPECT_TRUE(flags_progress_get(123)) << c.exit;
        EXPECT_EQ(warp_target_map_swap(-1), 0) << c.exit << ": nothing stays pending";
        // Without this reset the second case would find flag 123 already set and pass without its
        // own warp setting it.
        flags_progress_set(123, 0);
        delaycall_clear();
        warp_clear();
    }
}

TEST_F(PendingWarpTest, TheAccessorsAnswerTheOldValueAndKeepItForMinusOne) {
    // The 10 s delay never runs out because the test does not wait, so the record stays filled for
    // the accessors.
    warp_request(10.0f, 110, 49, 10, 7, 0);
    EXPECT_EQ(warp_exit_swap(-1), 49);
    // Answers the 49 it replaces; the next line reads the 52 stored here.
    EXPECT_EQ(warp_exit_swap(52), 49);
    EXPECT_EQ(warp_exit_swap(-1), 52);
    EXPECT_EQ(warp_kind_swap(21), 10);
    EXPECT_EQ(warp_kind2_swap(-1), 0);
    EXPECT_EQ(warp_timer_swap(3), 0);
    EXPECT_EQ(warp_timer_swap(-1), 3);
    warp_clear();
    EXPECT_EQ(warp_kind_swap(-1), 0);
}

TEST_F(PendingWarpTest, TwoWorldOpeningsSetInOneFrameBothHappenInTableOrder) {
    // Set in the reverse of the table's order, so the result below cannot come from the order of
    // setting.
    flags_level_set(33, 1);
    flags_level_set(28, 1);
    warp_update();
    EXPECT_EQ(warp_target_map_swap(-1), 105) << "the first row of the table goes first";
    EXPECT_EQ(warp_kind2_swap(-1), 526);
    EXPECT_EQ(warp_timer_swap(-1), 40);
    EXPECT_EQ(flags_level_get(28), 0);
    EXPECT_TRUE(flags_progress_get(40));
    // The level flag doubles as the queue: it stays set until its opening is taken up.
    EXPECT_NE(flags_level_get(33), 0) << "the second waits for the first";
    EXPECT_FALSE(flags_progress_get(45));

    warp_update();
    EXPECT_EQ(warp_target_map_swap(-1), 105) << "nothing overwrites the pending opening";

    // Empties the record while the seam still says map 50, so the next update is free to take the
    // second opening.
    warp_execute();
    warp_update();
    EXPECT_EQ(warp_target_map_swap(-1), 110);
    EXPECT_EQ(warp_kind2_swap(-1), 550);
    EXPECT_EQ(warp_timer_swap(-1), 18);
    EXPECT_EQ(flags_level_get(33), 0);
    EXPECT_TRUE(flags_progress_get(45));
}

TEST_F(PendingWarpTest, TheSecondOpeningWaitsUntilThePlayerIsBackOnTheSourceMap) {
    flags_level_set(28, 1);
    flags_level_set(33, 1);
    warp_update();
    Seams().currentMap = 105;
    // The record is empty now, but the player still stands on 105 and not on source map 50, which
    // alone must hold the second opening back.
    warp_execute();
    warp_update();
    EXPECT_EQ(warp_target_map_swap(-1), 0) << "nothing opens while the player is on the way back";
    Seams().currentMap = 50;
    warp_arrival_update();
    warp_update();
    EXPECT_EQ(warp_target_map_swap(-1), 110);
    EXPECT_EQ(warp_source_map(), 50);
}

TEST_F(PendingWarpTest, AnOpenedWorldDoesNotOpenAgain) {
    // Progress flag 40 marks this opening as done, so level flag 28 alone no longer starts it.
    flags_progress_set(40, 1);
    flags_level_set(28, 1);
    warp_update();
    EXPECT_EQ(warp_target_map_swap(-1), 0);
}

TEST_F(PendingWarpTest, ThePortalWarpsOnceUntilThePlayerLeavesTheQuizMaps) {
    Seams().currentMap = 142;
    portal_warp(128);
    EXPECT_TRUE(portal_warp_active());
    Wait(1.1f);
    const int32_t first = gameloop_pending_map_get();
    portal_warp(130);
    Wait(1.1f);
    EXPECT_EQ(gameloop_pending_map_get(), first) << "the guard holds the second warp back";
    warp_update();
    EXPECT_TRUE(portal_warp_active()) << "still on the quiz map";
    Seams().currentMap = 50;
    warp_update();
    EXPECT_FALSE(portal_warp_active());
}

} // namespace

}  // namespace pending_warp_test
} // namespace qztest

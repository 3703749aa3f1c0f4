// The harness's game thread is the game thread the program has: render work asked for
// there (the pause's frame capture among it) waits for the test thread to run it, as the
// program's main thread does, instead of running beside the presentation.
#include "port/Game.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <thread>

namespace game_thread_test {

namespace {

std::thread::id sRenderedOn;
bool sMarked = false;

void RecordRenderThread(void*) {
    sRenderedOn = std::this_thread::get_id();
}

TEST(GameThreadTest, RenderWorkAskedForOnTheGameThreadRunsOnTheTestThread) {
    qztest::GameLoopHarness game;
    game.Boot();
    sMarked = false;
    sRenderedOn = {};
    game.OnGameThread([] {
        sMarked = Game_IsGameThread();
        port_runOnRenderThread(RecordRenderThread, nullptr);
    });
    ASSERT_TRUE(game.RunTurns(1));
    EXPECT_TRUE(sMarked);
    EXPECT_EQ(sRenderedOn, std::this_thread::get_id());
    EXPECT_FALSE(Game_IsGameThread());
}

} // namespace

}  // namespace game_thread_test

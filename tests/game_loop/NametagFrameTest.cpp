// Name tags through the game's own frames: tags queued while the game draws the player
// are filed under every graphics task the game hands over, one entry per display-list
// buffer the game alternates between, each hand-off replacing its buffer's entry.
#include "core1/screen.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Nametag/Nametag.h"
#include "port/Nametag/NametagStore.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <atomic>

namespace nametag_frame_test {

namespace {

std::atomic<int> sPlayerDraws { 0 };

bool Project(const Vec3f* point, float* x, float* y) {
    *x = point->x;
    *y = point->y;
    return true;
}

// Stands in for the co-op puppets' draw, which queues one tag per remote player.
void QueuePuppetTag(void*) {
    sPlayerDraws++;
    Nametag_Queue(7, 100.0f, 50.0f, 0.0f, "Brannoc", 1.0f);
}

TEST(NametagFrameTest, TheGamesPlayerDrawFilesItsTagsUnderEveryHandedFrame) {
    qztest::GameLoopHarness game;
    game.Boot();
    game.OnGameThread([] {
        Nametag_SetProjector(Project);
        Nametag_SetScreenSize(screen_width, screen_height);
        EventSystemRegisterListener(PortEventIds::OnPlayerDraw, Nametag_OnPlayerDraw, EVENT_PRIORITY_HIGH, __FILE__,
                                    __LINE__);
        // Registered later at the same priority, so it runs first, as the puppet draw does.
        EventSystemRegisterListener(PortEventIds::OnPlayerDraw, QueuePuppetTag, EVENT_PRIORITY_HIGH, __FILE__,
                                    __LINE__);
    });
    ASSERT_TRUE(game.RunTurns(12));
    EXPECT_GE(sPlayerDraws.load(), 12);
    std::vector<NametagTag> queued;
    game.OnGameThread([&] { queued = Nametag_QueuedTags(); });
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].text, "Brannoc");
    EXPECT_EQ(queued[0].x, 100.0f);
    // The harness presents the tasks without taking their tags: the game's two frame
    // buffers each hold the tags of their last hand-off.
    EXPECT_EQ(Nametag_StoredFrameCount(), 2u);
    game.Shutdown();
    Nametag_Reset();
}

} // namespace

}  // namespace nametag_frame_test

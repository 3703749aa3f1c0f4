// The storybook and the shaman's reward scene, driven through the file select's and
// the shaman's questions and the frame event.
#include "RomhackFixture.h"

#include "core2/hud/plinketscore.h"
#include "core2/hud/zorblescore.h"
#include "support/FakeGameServices.h"

#include "libquillon/bridge/eventbridge.h"

namespace {

using qztest::Hack;
using Calls = std::vector<std::string>;

constexpr int32_t kBookToken = 18;
const ProximityDialogSpec kPages[] = { { -7500, 0, 0, 300, 2589, 138, 0, 0x8000, kBookToken, nullptr, 0, 0, 0 } };
const ProximityDialogMap kBookMaps[] = { { 55, kPages, 1, nullptr } };
const StorybookConfig kBook = { kBookMaps, 1, 40 << 8 | 2, kBookToken };

class SceneTest : public qztest::RomhackTest {
  protected:
    void TearDown() override {
        tokenscore_set_collected(kBookToken, false);
        puzzlepiece_clear_all();
        RomhackTest::TearDown();
    }
    static bool Ask(int32_t id, bool answer, std::initializer_list<uint64_t> extras) {
        return PortEnhancements_VanillaBehaviorSlots(id, answer ? 1 : 0, extras.begin(),
                                                     static_cast<int32_t>(extras.size()));
    }
    static void Frame() {
        PortEventArgs frame = {};
        EventSystemCallEvent(PortEventIds::GameFrameUpdate, &frame, __FILE__, __LINE__, "test");
    }

    qztest::FakeGameServices game;
};

TEST_F(SceneTest, AGameFileStartsInTheBookUntilItsTokenIsCollected) {
    EXPECT_EQ(Storybook_GetContinueCallback(), nullptr);
    Storybook_Register(&kBook);
    // A used slot would continue; the book starts it over.
    EXPECT_TRUE(Ask(108, false, { 1 }));
    game.map = 55;
    game.player = { -7400, 0, 0 };
    Frame();
    EXPECT_EQ(Hack().calls, (Calls { "dialog_start(2589, 139)" }));
    EXPECT_TRUE(tokenscore_is_collected(kBookToken));
    EXPECT_FALSE(Ask(108, false, { 1 }));
    // Continuing the file then warps to the book's continue destination.
    Hack().calls.clear();
    StorybookCallback resume = Storybook_GetContinueCallback();
    ASSERT_NE(resume, nullptr);
    resume();
    EXPECT_EQ(Hack().calls, (Calls { "map_warp(40, 2)" }));
}

TEST_F(SceneTest, TheShamanOffMap72ChangesThePlayersFormAsTheGameDoes) {
    ZorbleReward_Register();
    EXPECT_FALSE(ZorbleReward_IsInactive());
    EXPECT_EQ(ZorbleReward_GetDialogVariant(), 9);
    game.map = 71;
    Hack().transformTaken = true;
    EXPECT_TRUE(ZorbleReward_HandleTalk(3));
    Hack().transformTaken = false;
    EXPECT_FALSE(ZorbleReward_HandleTalk(4));
    EXPECT_EQ(Hack().calls, (Calls { "player_interrupt_transform(3)", "player_interrupt_transform(4)" }));
}

TEST_F(SceneTest, WithoutTheSceneTheShamanIsTheGamesOwn) {
    EXPECT_TRUE(ZorbleReward_IsInactive());
    EXPECT_EQ(ZorbleReward_GetDialogVariant(), 7);
    game.map = 72;
    EXPECT_FALSE(ZorbleReward_HandleTalk(2));
    EXPECT_EQ(Hack().calls, (Calls { "player_interrupt_transform(2)" }));
}

TEST_F(SceneTest, OnMap72TheSceneTakesOverAndItsPieceEndsIt) {
    ZorbleReward_Register();
    ZorbleReward_DropHutDialogs();
    game.map = 72;
    EXPECT_TRUE(ZorbleReward_HandleTalk(2));
    EXPECT_TRUE(Hack().calls.empty());
    // The scene's dialog waits for the player to stand still.
    Hack().moveState = 32;
    Frame();
    EXPECT_TRUE(Hack().calls.empty());
    Hack().moveState = 1;
    Frame();
    EXPECT_EQ(Hack().calls, (Calls { "dialog_start(2686, 2)" }));
    // Before the piece is held the hut grants as usual and its closing dialogs play.
    EXPECT_TRUE(Ask(79, true, {}));
    EXPECT_FALSE(Ask(52, false, { 3498 }));
    puzzlepiece_set(3, 1);
    Hack().calls.clear();
    EXPECT_FALSE(Ask(79, true, {}));
    EXPECT_EQ(Hack().calls, (Calls { "dialog_start(2689, 2)" }));
    EXPECT_EQ((game.flags[{ GAME_FLAG_PROGRESS, 146 }]), 1);
    EXPECT_EQ((game.flags[{ GAME_FLAG_PROGRESS, 220 }]), 1);
    EXPECT_TRUE(Ask(52, false, { 3498 }));
    EXPECT_TRUE(Ask(52, false, { 3499 }));
    EXPECT_FALSE(Ask(52, false, { 3500 }));
}

} // namespace

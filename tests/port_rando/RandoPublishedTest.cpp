// What the main thread reads of the randomizer: copies the game thread publishes, and
// the skipped mark it asks the game thread to make.
#include "port/Rando/RandoPublished.h"
#include "port/Rando/RandoState.h"

#include "port/GameThreadTasks.h"

#include <gtest/gtest.h>

#include <thread>

namespace rando_published_test {

namespace {

// Changes the live run and logic state and compares it with the copies handed to readers. SetUp
// publishes a run of one check, and each test then alters the live side, posts a mark or publishes
// again. The test's own thread plays the game thread: a posted mark waits in the task list until
// Drain runs it.
class RandoPublishedTest : public testing::Test {
  protected:
    void SetUp() override {
        RandoCheckState state {};
        state.checkId = RC_QV_NOTE_MOAT_EDGE_3;
        state.shuffled = true;
        Rando_RunState() = { state };
        Rando_PublishRunState();
    }

    void TearDown() override {
        // Left-over tasks run before the state is cleared, so no mark reaches the next test.
        GameThreadTaskList::Process().Drain();
        Rando_ClearRunState();
    }
};

TEST_F(RandoPublishedTest, TheCopyHandedOutStaysAsItWasWhenTheRunStateChanges) {
    const auto copy = Rando_PublishedRunState();
    Rando_RunState()[0].obtained = true;
    Rando_PublishRunState();
    ASSERT_EQ(copy->size(), 1u);
    EXPECT_FALSE((*copy)[0].obtained);
    // Publishing again hands out a new copy; the one already held is not written to.
    EXPECT_TRUE((*Rando_PublishedRunState())[0].obtained);
}

TEST_F(RandoPublishedTest, ASkippedMarkIsMadeOnTheGameThreadsNextTurn) {
    std::thread main([] { Rando_PostSkipped(RC_QV_NOTE_MOAT_EDGE_3, true); });
    // Joining first means the post has finished, so the unchanged marks below show that it only
    // queues.
    main.join();
    EXPECT_FALSE(Rando_RunState()[0].skipped);
    EXPECT_FALSE((*Rando_PublishedRunState())[0].skipped);

    GameThreadTaskList::Process().Drain();
    EXPECT_TRUE(Rando_RunState()[0].skipped);
    EXPECT_TRUE((*Rando_PublishedRunState())[0].skipped);

    Rando_PostSkipped(RC_QV_NOTE_MOAT_EDGE_3, false);
    // An id that no entry carries must leave the run unmarked.
    Rando_PostSkipped(RC_UNKNOWN, true);
    GameThreadTaskList::Process().Drain();
    EXPECT_FALSE((*Rando_PublishedRunState())[0].skipped);
}

TEST_F(RandoPublishedTest, TheLogicStateIsPublishedWithEachChecksName) {
    Rando_ResetLogicState();
    Rando_LogicState().checks[RC_ZM_PLINKET_WUBU].reachable = true;
    Rando_PublishLogicState();
    Rando_LogicState().checks[RC_ZM_PLINKET_WUBU].filled = true;
    const auto copy = Rando_PublishedLogicState();
    EXPECT_STREQ(copy->checks[RC_ZM_PLINKET_WUBU].name, "RC_ZM_PLINKET_WUBU");
    EXPECT_TRUE(copy->checks[RC_ZM_PLINKET_WUBU].reachable);
    EXPECT_FALSE(copy->checks[RC_ZM_PLINKET_WUBU].filled);
    // TearDown clears only the run state, so the logic state is reset and published here.
    Rando_ResetLogicState();
    Rando_PublishLogicState();
}

} // namespace

}  // namespace rando_published_test

// The core state and the frame tick: counting, state requests, the skipped controller
// read and the frame event.
#include "core1/gfxbuf.h"
#include "core1/init.h"
#include "core1/math_trig.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/GameShims.h"
#include "support/ContextFixture.h"
#include "support/ProcessClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace core_state_test {

namespace {

// Drives the core state machine one game_frame_tick at a time and checks what a tick counts,
// applies and raises. The fixture registers the two port events and hooks a counting listener to
// each, so a test reads the effect of a tick from sFrameUpdates and sControllerUpdates. Each test
// starts idle with the frame count and both counters at zero. A switch changes the state at once,
// while a request waits for the next tick.
int sFrameUpdates = 0;
int sControllerUpdates = 0;

void CountFrameUpdate(void* record) {
    // The record reaches the listener with handled still unset; this expectation runs on every
    // frame event of every test here.
    EXPECT_FALSE(static_cast<GameFrameUpdateArgs*>(record)->handled);
    sFrameUpdates++;
}

void CountControllerUpdate(void*) {
    sControllerUpdates++;
}

// Prepares the tables and buffers a tick uses, then the events, and only then enters the idle
// state.
class CoreStateTest : public qztest::ContextTest {
  protected:
    void SetUp() override {
        qztest::ManualProcessClock();
        // A running game draws every tick into the frame's buffers, and its first map's
        // camera placement reads the boot's tables.
        gfxbuf_init();
        math_asin_table_init();
        mContext.Get()->InitEventSystem();
        // The ids must be registered before listeners can be attached to them.
        PortEventIds::GameFrameUpdate = EventSystemRegisterEvent("GameFrameUpdate");
        PortEventIds::OnControllerUpdate = EventSystemRegisterEvent("OnControllerUpdate");
        EventSystemRegisterListener(PortEventIds::GameFrameUpdate, CountFrameUpdate, EVENT_PRIORITY_NORMAL, __FILE__,
                                    __LINE__);
        EventSystemRegisterListener(PortEventIds::OnControllerUpdate, CountControllerUpdate, EVENT_PRIORITY_NORMAL,
                                    __FILE__, __LINE__);
        game_state_switch(CORE_STATE_IDLE);
        game_frame_count_reset();
        // Cleared last, so that nothing raised during the setup is counted in a test.
        sFrameUpdates = 0;
        sControllerUpdates = 0;
    }
    void TearDown() override {
        // The ids are globals that outlive the fixture, so they are put back to none for whatever
        // runs next.
        PortEventIds::GameFrameUpdate = EVENT_ID_NONE;
        PortEventIds::OnControllerUpdate = EVENT_ID_NONE;
    }
};

TEST_F(CoreStateTest, RequestTakesEffectAtTheEndOfTheTick) {
    game_state_request(CORE_STATE_STOPPED);
    EXPECT_EQ(game_state_get(), CORE_STATE_IDLE);
    game_frame_tick();
    // The second tick shows that an applied request is used up and the state then stays put.
    EXPECT_EQ(game_state_get(), CORE_STATE_STOPPED);
    game_frame_tick();
    EXPECT_EQ(game_state_get(), CORE_STATE_STOPPED);
}

TEST_F(CoreStateTest, OnlyTheLastRequestOfATickIsApplied) {
    // The second request overwrites the first; there is no queue, so the GAME state is never
    // entered.
    game_state_request(CORE_STATE_GAME);
    game_state_request(CORE_STATE_BETWEEN);
    game_frame_tick();
    EXPECT_EQ(game_state_get(), CORE_STATE_BETWEEN);
}

TEST_F(CoreStateTest, RequestForIdleIsARealRequest) {
    // State 0 is stored as 1, so it is not mistaken for no request.
    game_state_switch(CORE_STATE_STOPPED);
    game_state_request(CORE_STATE_IDLE);
    game_frame_tick();
    EXPECT_EQ(game_state_get(), CORE_STATE_IDLE);
}

TEST_F(CoreStateTest, AppliedRequestClearsTheResetFlag) {
    // The flag survives a tick without a request and is cleared only by the tick that applies one.
    game_reset_in_progress_set(1);
    game_frame_tick();
    EXPECT_EQ(game_reset_in_progress_get(), 1);
    game_state_request(CORE_STATE_GAME);
    game_frame_tick();
    EXPECT_EQ(game_reset_in_progress_get(), 0);
    EXPECT_EQ(game_state_get(), CORE_STATE_GAME);
}

// The console's "reset" writes the request, the first map and the reset flag on the
// main thread while the game thread ticks: the last request is applied and clears the flag.
TEST_F(CoreStateTest, RequestsFromAnotherThreadAreAppliedByTheTick) {
    // Atomic because the console thread writes it while the test thread polls it.
    std::atomic<bool> done = false;
    std::thread console([&done] {
        for (int i = 0; i < 200; i++) {
            game_reset_in_progress_set(1);
            // Writes back the value just read, so the first map is exercised across threads
            // without being changed.
            game_first_map_set(game_first_map_get());
            // The last pass has i = 199, which is odd, so the final request is BETWEEN.
            game_state_request(i % 2 == 0 ? CORE_STATE_STOPPED : CORE_STATE_BETWEEN);
        }
        done = true;
    });
    while (!done) {
        game_frame_tick();
    }
    console.join();
    // The loop may end before a tick has seen the final request, so one more tick after the join
    // is needed to make the result certain.
    game_frame_tick();
    EXPECT_EQ(game_state_get(), CORE_STATE_BETWEEN);
    EXPECT_EQ(game_reset_in_progress_get(), 0);
}

TEST_F(CoreStateTest, UnknownStateIsStoredAndRunsNoGameWork) {
    // 7 is stored as it stands, without a range check, and the tick still raises the frame event
    // because the state is not idle.
    game_state_switch(7);
    EXPECT_EQ(game_state_get(), 7);
    game_frame_tick();
    EXPECT_EQ(sFrameUpdates, 1);
}

TEST_F(CoreStateTest, FrameCounterGrowsInEveryStateOutsidePause) {
    for (int32_t state : { CORE_STATE_IDLE, CORE_STATE_STOPPED, CORE_STATE_GAME, CORE_STATE_BETWEEN }) {
        game_state_switch(state);
        // Read after the switch, so the difference covers just the two ticks.
        const int32_t before = game_frame_count();
        game_frame_tick();
        game_frame_tick();
        EXPECT_EQ(game_frame_count(), before + 2) << "state " << state;
    }
}

TEST_F(CoreStateTest, MaskedCountAndReset) {
    for (int i = 0; i < 6; i++) {
        game_frame_tick();
    }
    EXPECT_EQ(game_frame_count(), 6);
    // The argument is a bit mask, not a divisor: 6 & 3 is 2 and 6 & 4 is 4, where remainders would
    // be 0 and 2.
    EXPECT_EQ(game_frame_count_masked(3), 2);
    EXPECT_EQ(game_frame_count_masked(4), 4);
    game_frame_count_reset();
    EXPECT_EQ(game_frame_count(), 0);
}

TEST_F(CoreStateTest, NoFrameEventWhileIdle) {
    game_frame_tick();
    game_frame_tick();
    EXPECT_EQ(sFrameUpdates, 0);
}

TEST_F(CoreStateTest, FrameEventEveryTickOutsideIdle) {
    for (int32_t state : { CORE_STATE_STOPPED, CORE_STATE_GAME, CORE_STATE_BETWEEN }) {
        game_state_switch(state);
        // Cleared after the switch, so each state is held to its own two ticks.
        sFrameUpdates = 0;
        game_frame_tick();
        game_frame_tick();
        EXPECT_EQ(sFrameUpdates, 2) << "state " << state;
    }
}

TEST_F(CoreStateTest, FrameEventFollowsTheSwitchOutOfIdle) {
    // The request is applied before the event, so the tick that leaves idle raises it.
    game_state_request(CORE_STATE_STOPPED);
    game_frame_tick();
    EXPECT_EQ(sFrameUpdates, 1);
    // Going back to idle is also applied before the event, so this tick raises none and the count
    // stays at 1.
    game_state_request(CORE_STATE_IDLE);
    game_frame_tick();
    EXPECT_EQ(sFrameUpdates, 1);
}

TEST_F(CoreStateTest, SkippedReadLeavesOnlyTheNextTickUnread) {
    game_frame_tick();
    EXPECT_EQ(sControllerUpdates, 1);
    // The skip is used up by one tick: the count stays at 1 on the next tick and reaches 2 on the
    // one after.
    pad_skip_next_update();
    game_frame_tick();
    EXPECT_EQ(sControllerUpdates, 1);
    game_frame_tick();
    EXPECT_EQ(sControllerUpdates, 2);
}

TEST_F(CoreStateTest, FirstMapFollowsTheBootSequence) {
    // Only boot sequence 2 starts at the file select; any other value gives the default map.
    EXPECT_EQ(game_first_map_get(), port_getBootSequence() == 2 ? FIRST_MAP_FILE_SELECT : FIRST_MAP_DEFAULT);
}

} // namespace

}  // namespace core_state_test

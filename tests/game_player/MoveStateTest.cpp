// The movement-state machine: the table of states, the switch with its exit and enter
// handlers, the per-frame update and the interrupt protocol.
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace move_state_test {

namespace {

// The handlers below capture nothing, so they report through this shared log, and SetUp empties it
// so that one test's entries never reach the next.
std::vector<std::string> sCalls;

// Reads the three state ids at the moment of the call, so a handler's entry shows what the machine
// reports in the middle of a switch, not after it.
void Record(const char* what) {
    sCalls.push_back(std::string(what) + " cur=" + std::to_string(movestate_current()) +
                     " prev=" + std::to_string(movestate_previous()) + " next=" + std::to_string(movestate_next()));
}

class MoveStateTest : public testing::Test {
  protected:
    // The table and the machine outlive a test, so both are put back here. Tests install their own
    // handlers after the load, on top of what it left in the slots.
    void SetUp() override {
        sCalls.clear();
        movestate_table_clear();
        movestate_reset();
        movestate_table_load();
    }
};

TEST_F(MoveStateTest, TheTableHoldsStatesOneTo165WithoutTheElevenGaps) {
    std::set<int32_t> ids;
    int32_t entries = 0;
    // An entry with id 0 ends the table. Entries are counted beside the set because a set swallows
    // duplicates: 165 ids less 11 gaps is 154, and a repeated id would raise only the count.
    for (const MoveStateDescriptor* d = kMoveStateDescriptors; d->id != 0; d++) {
        ids.insert(d->id);
        entries++;
    }
    const std::set<int32_t> gaps = { 11, 25, 71, 90, 92, 93, 101, 102, 131, 132, 144 };
    std::set<int32_t> expected;
    for (int32_t id = 1; id <= 165; id++) {
        if (gaps.count(id) == 0) {
            expected.insert(id);
        }
    }
    EXPECT_EQ(entries, 154);
    EXPECT_EQ(ids, expected);
}

TEST_F(MoveStateTest, ASwitchRunsTheOldExitWithNextThenTheNewEnterWithPrevious) {
    movestate_enter_fn_set(1, [] { Record("enter1"); });
    movestate_exit_fn_set(1, [] { Record("exit1"); });
    movestate_enter_fn_set(2, [] { Record("enter2"); });
    movestate_set(1);
    // The exit runs while 1 is still current and 2 is only announced as next. By the time the
    // enter runs, 2 is current, 1 is previous and next is back to 0.
    movestate_set(2);
    EXPECT_EQ(sCalls, (std::vector<std::string> { "enter1 cur=1 prev=0 next=0", "exit1 cur=1 prev=0 next=2",
                                                  "enter2 cur=2 prev=1 next=0" }));
    EXPECT_EQ(movestate_next(), 0);
}

TEST_F(MoveStateTest, SwitchingToTheCurrentStateRunsItsExitAndEnterAgainAndZeroKeepsIt) {
    movestate_enter_fn_set(3, [] { Record("enter3"); });
    movestate_exit_fn_set(3, [] { Record("exit3"); });
    movestate_set(3);
    // Asking for 0 must log nothing. If it counted as a switch, an exit3 entry with next=0 would
    // stand before the expected one with next=3.
    movestate_set(0);
    movestate_set(3);
    EXPECT_EQ(sCalls, (std::vector<std::string> { "enter3 cur=3 prev=0 next=0", "exit3 cur=3 prev=0 next=3",
                                                  "enter3 cur=3 prev=3 next=0" }));
}

TEST_F(MoveStateTest, TheUpdateRunsOnlyTheCurrentStatesHandler) {
    movestate_update_fn_set(4, [] { Record("update4"); });
    movestate_update_fn_set(5, [] { Record("update5"); });
    // No state has been entered yet, so this update must add nothing to the log.
    movestate_update();
    movestate_set(5);
    movestate_update();
    EXPECT_EQ(sCalls, (std::vector<std::string> { "update5 cur=5 prev=0 next=0" }));
}

TEST_F(MoveStateTest, AnInterruptAnswersWhatTheHandlerSetsAndZeroWithoutAHandler) {
    movestate_interrupt_fn_set(1, [] {
        movestate_interrupt_result_set(movestate_interrupt_id() == 31 ? MOVESTATE_HANDLED : MOVESTATE_REFUSED);
    });
    // This handler sets no result. Its answer must be MOVESTATE_NO_HANDLER, not the
    // MOVESTATE_REFUSED left by the previous interrupt.
    movestate_interrupt_fn_set(2, [] {});
    movestate_set(1);
    EXPECT_EQ(movestate_interrupt(31), MOVESTATE_HANDLED);
    EXPECT_EQ(movestate_interrupt(8), MOVESTATE_REFUSED);
    movestate_set(2);
    EXPECT_EQ(movestate_interrupt(31), MOVESTATE_NO_HANDLER);
}

TEST_F(MoveStateTest, TheInertStateRunsTheOldExitAndIgnoresInterrupts) {
    movestate_exit_fn_set(1, [] { Record("exit1"); });
    // State 1 would answer MOVESTATE_HANDLED, so the later MOVESTATE_NO_HANDLER proves that its
    // handler is no longer asked. The inert state is id 90, one of the gaps in the descriptor
    // table.
    movestate_interrupt_fn_set(1, [] { movestate_interrupt_result_set(MOVESTATE_HANDLED); });
    movestate_set(1);
    movestate_set(MOVESTATE_INERT);
    EXPECT_EQ(sCalls, (std::vector<std::string> { "exit1 cur=1 prev=0 next=90" }));
    EXPECT_EQ(movestate_interrupt(31), MOVESTATE_NO_HANDLER);
    EXPECT_EQ(movestate_current(), MOVESTATE_INERT);
}

TEST_F(MoveStateTest, SlotsOutsideTheTableAnswerNoneAndStoreNothing) {
    // 166 is one past the last state and -1 lies below the first, so both bounds are tried.
    movestate_enter_fn_set(166, [] { Record("never"); });
    movestate_enter_fn_set(-1, [] { Record("never"); });
    EXPECT_EQ(movestate_enter_fn(166), nullptr);
    EXPECT_EQ(movestate_interrupt_fn(-1), nullptr);
    movestate_set(166);
    EXPECT_TRUE(sCalls.empty());
}

TEST_F(MoveStateTest, TheStoredStateIsResetByANewGameAndItsTimersByALevelChange) {
    player_transform_set(3);
    player_saved_timer_a_set(4.0f);
    player_saved_timer_b_set(5.0f);
    player_saved_flag_set(1);
    // Clears the two timers only. The flag and the transform keep their values until the full
    // reset, which returns them to 0 and 1.
    player_saved_timers_clear();
    EXPECT_EQ(player_saved_timer_a_get(), 0.0f);
    EXPECT_EQ(player_saved_timer_b_get(), 0.0f);
    EXPECT_EQ(player_saved_flag_get(), 1);
    EXPECT_EQ(player_transform_get(), 3);
    player_stored_state_reset();
    EXPECT_EQ(player_saved_flag_get(), 0);
    EXPECT_EQ(player_transform_get(), 1);
}

} // namespace

}  // namespace move_state_test

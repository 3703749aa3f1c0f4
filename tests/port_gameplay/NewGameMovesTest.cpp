// What a new game gets: the lesson skipped (moves, honeycombs, progress, the starting
// world's time) and the quiz board's moves, at once or at the lair's release.
#include "GameplayFixture.h"

#include "core2/actor/abilityprogress.h"

#include <gtest/gtest.h>

namespace new_game_moves_test {

namespace {

using qztest::FakeGameServices;
using qztest::Gameplay;

// Raises the new-game and lair-release events and checks what the player is given. Moves are read
// from the fake services' write log, in order, while honeycombs, health and level time come from
// the game's own state. NewGame passes a zeroed skip flag and returns what the listeners left in
// it. The lesson skip and board setting 1 act during that event; setting 2 waits for the release.
class NewGameMovesTest : public qztest::GameplayTest {
  protected:
    int32_t NewGame() {
        int32_t skipIntro = 0;
        NewGameArgs args { false, &skipIntro };
        Raise(PortEventIds::OnNewGame, &args);
        return skipIntro;
    }
    void LairRelease() {
        PortEventArgs args {};
        Raise(PortEventIds::OnLairRelease, &args);
    }
    std::vector<int32_t> Learned() const {
        std::vector<int32_t> learned;
        for (const auto& write : mGame.abilityWrites) {
            // Writes that take a move away are passed over; order and repeats are kept, so a move
            // given twice would fail the comparison.
            if (write.learned == 1) {
                learned.push_back(write.ability);
            }
        }
        return learned;
    }
};

TEST_F(NewGameMovesTest, TheLessonSkipGivesWhatTheLessonWould) {
    Commit("gEnhancements.Gameplay.SkipQMTutorial", 1);
    // Health starts below the new maximum, so the 6 checked later shows a refill as well as the
    // raise.
    gamestate_item_set(ITEM_HEALTH, 5);
    EXPECT_EQ(NewGame(), 1) << "the intro is skipped";
    EXPECT_EQ(Learned(), (std::vector<int32_t> { 15, 4, 12, 11, 0, 10, 7, 8, 5 }));
    for (int32_t piece = 1; piece <= 24; piece++) {
        // Pieces 19 to 24 are the six the lesson gives; the first 18 must stay uncollected.
        EXPECT_EQ(bonuspiece_is_collected(piece), piece >= 19) << "honeycomb " << piece;
    }
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH_MAX), 6) << "six honeycombs raise the maximum by one";
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH), 6);
    EXPECT_EQ(mGame.flagWrites, (std::vector<FakeGameServices::FlagWrite> { { GAME_FLAG_PROGRESS, 189, 1 } }));
    EXPECT_EQ(gamestate_level_time_get(11), 122);
    EXPECT_NE(ability_hint_shown_test(0), 0) << "the tutorial moves' hints are shown";
}

TEST_F(NewGameMovesTest, TheLessonSkipStaysOffUnderARomhackOrWhenOff) {
    for (const auto& [on, romhack] : { std::pair { 0, false }, std::pair { 1, true } }) {
        Gameplay().romhack = romhack;
        Commit("gEnhancements.Gameplay.SkipQMTutorial", on);
        EXPECT_EQ(NewGame(), 0);
        EXPECT_TRUE(mGame.abilityWrites.empty());
        EXPECT_EQ(gamestate_level_time_get(11), 0);
    }
}

TEST_F(NewGameMovesTest, TheBoardsMovesLeaveOutEggsFlightAndInvulnerability) {
    Commit("gEnhancements.Gameplay.WexerQuimbleMoves", 1);
    NewGame();
    // The gaps are 6, 9 and 18, which leaves 17 of the 20 numbers from 0 to 19.
    const std::vector<int32_t> expected = { 0, 1, 2, 3, 4, 5, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 19 };
    EXPECT_EQ(Learned(), expected);
    // Move 9 is not among those learned, yet its hint still counts as shown.
    EXPECT_NE(ability_hint_shown_test(9), 0);
}

// With the console timing the moves wait for the release in the slot of the new game.
TEST_F(NewGameMovesTest, TheConsoleTimingGivesTheMovesAtTheReleaseOfTheNewGamesSlot) {
    Commit("gEnhancements.Gameplay.WexerQuimbleMoves", 2);
    // The slot has to be set before the new game, because the waiting moves are tied to the slot
    // in play at that moment.
    Gameplay().slot = 1;
    NewGame();
    EXPECT_TRUE(mGame.abilityWrites.empty()) << "nothing before the release";
    Gameplay().slot = 2;
    // A release in slot 2 must neither give the moves nor use them up, as slot 1 still receives
    // all 17 below.
    LairRelease();
    EXPECT_TRUE(mGame.abilityWrites.empty()) << "another slot gets nothing";
    Gameplay().slot = 1;
    LairRelease();
    EXPECT_EQ(Learned().size(), 17u);
    // Emptying the log leaves only what a second release would write, which must be nothing.
    mGame.abilityWrites.clear();
    LairRelease();
    EXPECT_TRUE(mGame.abilityWrites.empty()) << "the moves are given once";
}

} // namespace

}  // namespace new_game_moves_test

/*
 * Fills flags, items, puzzle pieces and bonus pieces with progress, calls gamestate_new_game_reset
 * once and checks that each is back at its starting value. A second test checks that no cutscene
 * skip is reported when nothing was pressed.
 */
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamefile.h"
#include "core2/state/gamestate.h"
#include "core2/hud/honeycombscore.h"
#include "core2/hud/plinketscore.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace new_game_test {

namespace {

class NewGameTest : public qztest::GameStateTest {};

TEST_F(NewGameTest, ANewGameClearsAllProgress) {
    flags_progress_set(185, 1);
    flags_global_set(101, 1);
    gamestate_item_set(ITEM_EGGS, 40);
    puzzlepiece_set(42, 1);
    // Piece 43 is marked as visited but not set, so the reset has to clear the visit record as
    // well as the piece array.
    puzzlepiece_visit_set(43, 1);
    bonuspiece_set(7, 1);

    gamestate_new_game_reset();

    EXPECT_FALSE(flags_progress_get(185));
    EXPECT_FALSE(flags_global_get(101));
    EXPECT_EQ(gamestate_item_get(ITEM_EGGS), 0);
    // Health and lives return to their starting counts, not to zero like the eggs.
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH), 5);
    EXPECT_EQ(gamestate_item_get(ITEM_LIVES), 3);
    EXPECT_FALSE(puzzlepiece_is_known(43));
    EXPECT_EQ(std::vector<uint8_t>(puzzlepiece_array_get(), puzzlepiece_array_get() + PLINKET_BYTES),
              std::vector<uint8_t>(PLINKET_BYTES, 0));
    EXPECT_EQ(bonuspiece_total(), 0);
}

TEST_F(NewGameTest, NoSkipWithoutStartPressed) {
    EXPECT_FALSE(cutscene_skip_pressed());
}

} // namespace

}  // namespace new_game_test

// The logic's rules read the game itself when no fake stands in: learned abilities,
// paid transformations and the token counter as the game keeps them.
#include "port/Rando/RandoLogicReach.h"
#include "port/Rando/RandoLogicRules.h"
#include "port/Rando/RandoLogicState.h"
#include "port/Rando/RandoRegion.h"

#include "core2/actor/abilityprogress.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/zv/movestate.h"

#include <gtest/gtest.h>

namespace rando_logic_game_test {

namespace {

// These tests change the game's global state directly, so the fixture clears it both before and
// after each one; otherwise a learned move or paid flag would open regions in the next test.
class RandoLogicGameTest : public testing::Test {
  protected:
    void SetUp() override {
        // This runs ahead of each test, so a unit's build() has to bear being called again in the
        // same process.
        for (const RandoWorldUnit& unit : Rando_WorldUnits()) {
            unit.build();
        }
        Reset();
    }
    void TearDown() override { Reset(); }

    static void Reset() {
        ability_reset();
        flags_progress_clear_all();
        gamestate_reset_all();
        player_stored_state_reset();
        // With seed making off, the rules look at the player's real form, which the pumpkin test
        // relies on.
        RandoLogic_SetGeneratingSeed(false);
        Rando_ResetLogicState();
    }

    // Walks from region 1 and counts the reachable checks among ids 1 to 128, both ends included.
    static int SwampReachable() {
        const int32_t start[] = { 1 };
        RandoLogic_ReachFrom(start);
        int count = 0;
        for (int32_t id = 1; id <= 128; id++) {
            count += Rando_LogicState().checks[id].reachable ? 1 : 0;
        }
        return count;
    }
};

TEST_F(RandoLogicGameTest, TheSwampOpensWithTheGamesOwnState) {
    // The wimbit plinket waits for the world's five wimbits in hand.
    EXPECT_EQ(SwampReachable(), 30);
    gamestate_item_set(28, 10);
    EXPECT_EQ(SwampReachable(), 92) << "ten shaman tokens pay for the crocodile";
    gamestate_reset_all();
    ability_learn_all();
    // The reset above took the ten tokens away, so the crocodile now opens by its paid flag alone.
    // 127 of the 128 checks open; the wimbit plinket is the one left.
    flags_progress_set(147, 1);
    EXPECT_EQ(SwampReachable(), 127);
}

TEST_F(RandoLogicGameTest, TheStartAreaOpensItsHoneycombsWithTheGamesAbilities) {
    const int32_t start[] = { 117 };
    RandoLogic_ReachFrom(start);
    EXPECT_FALSE(Rando_LogicState().regions[62].reached) << "no move learned";
    EXPECT_FALSE(Rando_LogicState().checks[1069].reachable);
    // This check is open with no move learned, which shows the walk did run and the two closed
    // results above come from their rules.
    EXPECT_TRUE(Rando_LogicState().checks[1072].reachable);
    ability_set(5, 1);
    RandoLogic_ReachFrom(start);
    EXPECT_TRUE(Rando_LogicState().checks[1069].reachable) << "climbing reaches the tree's honeycomb";
    EXPECT_FALSE(Rando_LogicState().checks[1068].reachable);
    // Ability 5 stays learned from above, so the walk below has nine moves in all.
    for (const int32_t move : { 15, 4, 12, 11, 0, 10, 7, 8 }) {
        ability_set(move, 1);
    }
    RandoLogic_ReachFrom(start);
    EXPECT_TRUE(Rando_LogicState().regions[62].reached) << "the start area's moves learned open the way";
}

TEST_F(RandoLogicGameTest, TheMansionsPumpkinIsTheGamesTokensPaidFlagAndForm) {
    // Each call walks afresh. Region 83 is reached as a start in the first calls and must be
    // closed again when a later walk starts from region 92, so results of an earlier walk cannot
    // linger.
    const auto reached = [](int32_t start, int32_t region) {
        const int32_t starts[] = { start };
        RandoLogic_ReachFrom(starts);
        return Rando_LogicState().regions[region].reached;
    };
    constexpr int32_t kGrounds = 83, kBarrel = 84, kWell = 92;
    gamestate_item_set(28, 19);
    EXPECT_FALSE(reached(kGrounds, kBarrel));
    gamestate_item_set(28, 20);
    EXPECT_TRUE(reached(kGrounds, kBarrel)) << "twenty shaman tokens pay for the pumpkin";
    gamestate_reset_all();
    // The reset put the token counter back to zero, so the flag alone has to open the barrel.
    flags_progress_set(145, 1);
    EXPECT_TRUE(reached(kGrounds, kBarrel)) << "the paid pumpkin needs no tokens";

    EXPECT_FALSE(reached(kWell, kGrounds)) << "a paid pumpkin is not the player's form";
    player_transform_set(3);
    EXPECT_TRUE(reached(kWell, kGrounds)) << "the player as the pumpkin leaves the well";
    // The form is still 3 and the flag is still set; the mode is the one thing changed, and it
    // turns the answer round.
    RandoLogic_SetGeneratingSeed(true);
    EXPECT_FALSE(reached(kWell, kGrounds)) << "a seed does not count on the player's form";
}

} // namespace

}  // namespace rando_logic_game_test

// The logic's rules read the game itself when no fake stands in: learned abilities,
// paid transformations and the token counter as the game keeps them.
#include "port/Rando/RandoLogicReach.h"
#include "port/Rando/RandoLogicState.h"
#include "port/Rando/RandoRegion.h"

#include "core2/actor/abilityprogress.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"

#include <gtest/gtest.h>

namespace {

class RandoLogicGameTest : public testing::Test {
  protected:
    void SetUp() override {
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
        Rando_ResetLogicState();
    }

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
    EXPECT_EQ(SwampReachable(), 31);
    gamestate_item_set(28, 10);
    EXPECT_EQ(SwampReachable(), 93) << "ten shaman tokens pay for the crocodile";
    gamestate_reset_all();
    ability_learn_all();
    flags_progress_set(147, 1);
    EXPECT_EQ(SwampReachable(), 128);
}

TEST_F(RandoLogicGameTest, TheStartAreaOpensItsHoneycombsWithTheGamesAbilities) {
    const int32_t start[] = { 117 };
    RandoLogic_ReachFrom(start);
    EXPECT_TRUE(Rando_LogicState().regions[62].reached) << "the lobby is always open";
    EXPECT_FALSE(Rando_LogicState().checks[1069].reachable);
    EXPECT_TRUE(Rando_LogicState().checks[1072].reachable);
    ability_set(5, 1);
    RandoLogic_ReachFrom(start);
    EXPECT_TRUE(Rando_LogicState().checks[1069].reachable) << "climbing reaches the tree's honeycomb";
    EXPECT_FALSE(Rando_LogicState().checks[1068].reachable);
}

} // namespace

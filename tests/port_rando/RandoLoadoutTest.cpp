// The starting loadout and the junk pick.
#include "port/Rando/RandoLoadout.h"

#include "core2/actor/abilityprogress.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "support/ContextFixture.h"
#include "support/FakeGameServices.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace rando_loadout_test {

namespace {

using AbilityWrite = qztest::FakeGameServices::AbilityWrite;

// The context is declared ahead of the fake game, so it is built first and torn down last in each
// test.
class RandoLoadoutTest : public testing::Test {
  protected:
    qztest::ContextScope mContext;
    qztest::FakeGameServices mGame;
};

TEST_F(RandoLoadoutTest, NothingChosenStillGrantsJumpHigherAndTheFirstNoteDoor) {
    Rando_ApplyLoadout();
    // The whole list is compared, so an extra, repeated or reordered write fails as well as a
    // missing one.
    EXPECT_EQ(mGame.abilityWrites, (std::vector<AbilityWrite> { { 10, 1 }, { 19, 1 } }));
    EXPECT_TRUE(mGame.itemFills.empty());
}

TEST_F(RandoLoadoutTest, ChosenAbilitiesAndItemsAreGrantedInIdOrder) {
    CVarSetInteger("gRandoSettings.Loadout.Abilities.Shimmerguard", 1);
    CVarSetInteger("gRandoSettings.Loadout.Abilities.BeakBarge", 1);
    CVarSetInteger("gRandoSettings.Loadout.Abilities.Flight", 0);
    CVarSetInteger("gRandoSettings.Loadout.Items.GoldFeathers", 1);
    CVarSetInteger("gRandoSettings.Loadout.Items.BlueEggs", 2);
    Rando_ApplyLoadout();
    // Shimmerguard was set before Beak Barge, yet 0 comes ahead of 18, and the fixed 10 and 19 are
    // merged into the same order. Flight, stored as 0, adds no write.
    EXPECT_EQ(mGame.abilityWrites, (std::vector<AbilityWrite> { { 0, 1 }, { 10, 1 }, { 18, 1 }, { 19, 1 } }));
    // A stored 2 chooses an item just as 1 does and still gives a single fill.
    EXPECT_EQ(mGame.itemFills, (std::vector<int32_t> { 13, 16 }));
}

TEST_F(RandoLoadoutTest, OnlyJunkOptionOnePicksJunk) {
    for (const int32_t option : { 0, 2, -1 }) {
        // No rebuild is called here, so the pick itself has to take up the option's present value.
        // At 1, with no kind of junk chosen, the health refill stands in.
        CVarSetInteger("gRando.Options.RO_SPAWN_JUNK", option);
        EXPECT_EQ(Rando_PickJunkItem(), kRandoNoJunk) << option;
    }
    CVarSetInteger("gRando.Options.RO_SPAWN_JUNK", 1);
    EXPECT_EQ(Rando_PickJunkItem(), kRandoJunkHealthRefill);
    EXPECT_EQ(Rando_JunkList(), (std::vector<int32_t> { kRandoJunkHealthRefill }));
}

TEST_F(RandoLoadoutTest, TheJunkListHoldsTheChosenKindsInObjectOrder) {
    CVarSetInteger("gRandoSettings.Junk.GoldFeathers", 1);
    CVarSetInteger("gRandoSettings.Junk.BlueEggs", 1);
    // The kinds are chosen but the option is not on, so the list stays empty; the same choices
    // fill it below once the option is 1.
    Rando_RebuildJunkList();
    EXPECT_TRUE(Rando_JunkList().empty());

    CVarSetInteger("gRando.Options.RO_SPAWN_JUNK", 1);
    Rando_RebuildJunkList();
    EXPECT_EQ(Rando_JunkList(), (std::vector<int32_t> { 82, 880 }));
    std::set<int32_t> picked;
    for (int i = 0; i < 64; i++) {
        picked.insert(Rando_PickJunkItem());
    }
    // Picks may repeat, so 64 of them may show both ids or just one. An id from outside the list
    // fails.
    EXPECT_TRUE(picked == std::set<int32_t>({ 82, 880 }) || picked == std::set<int32_t>({ 82 }) ||
                picked == std::set<int32_t>({ 880 }))
        << testing::PrintToString(picked);
    CVarSetInteger("gRando.Options.RO_SPAWN_JUNK", 0);
    Rando_RebuildJunkList();
    EXPECT_TRUE(Rando_JunkList().empty());
}

using RandoLoadoutInGame = qztest::GameStateTest;

TEST_F(RandoLoadoutInGame, TheGameLearnsTheTwoAbilitiesEveryFileHas) {
    ability_reset();
    // The test declares no fake, so the grants are read back from the game's own ability bits.
    Rando_ApplyLoadout();
    for (int32_t n = 0; n < 32; n++) {
        EXPECT_EQ(ability_test_bit(n), n == 10 || n == 19 ? 1 : 0) << n;
    }
    ability_reset();
}

} // namespace

}  // namespace rando_loadout_test

// The final battle's later phases played by the pad: the flight pad and the dives of
// phase 3 (after phase 2 played to its end), and the central pillar of phase 5 broken
// by eggs until the charge machine ends the fight.
#include "FightPad.h"

#include "core2/actor/actor_array.h"
#include "core2/state/flags_bitfield.h"

#include <gtest/gtest.h>

namespace fight_pad_phases_test {

namespace {

using fighttest::Fields;
using worldtest::PadPlay;

// Phase 2's end brings the flight pad; the player takes off from it and dives into her
// until four dives have struck and her shield scene's words start phase 4. (The kit
// serves no texts: a dialog closes on its own at once, so the scene's words end it
// before it raises her shield.)
TEST(FightPadPhasesTest, DivesFromTheFlightPadEndPhaseThree) {
    worldtest::WorldRun world(fighttest::PadBattlements(), fighttest::kBattlements);
    ASSERT_TRUE(fighttest::BootPastOpening(world));
    fighttest::ReadyThePlayer(world);
    fighttest::StartPhase(world, 2);
    PadPlay pad(world);
    ASSERT_TRUE(fighttest::PlayPhaseTwo(world, pad));
    ASSERT_TRUE(fighttest::PlayPhaseThree(world, pad));
    EXPECT_EQ(Fields().phase, 4);
    EXPECT_EQ(Fields().hitCount, 0) << "phase 4 counts from nothing";
}

// Phase 5 as the fourth statue's knock-down leaves it: the central pillar rises after
// her first volleys, the player breaks its four parts with eggs, and the charge machine
// it frees charges her ten times; she dies and the ending map is asked for, the defeat
// saved.
TEST(FightPadPhasesTest, EggsAtTheCentralPillarFreeTheMachineThatEndsTheFight) {
    worldtest::WorldRun world(fighttest::PadBattlements(), fighttest::kBattlements);
    ASSERT_TRUE(fighttest::BootPastOpening(world));
    fighttest::ReadyThePlayer(world);
    fighttest::StartPhase(world, 5);
    PadPlay pad(world);
    ASSERT_TRUE(fighttest::PlayPhaseFive(world, pad));
    EXPECT_EQ(worldtest::Logged("map_change("), std::vector<std::string>({ "map_change(135, 0, 1)" }));
    EXPECT_EQ(fight::TheArena().wimbitnatorHits, 10);
    EXPECT_TRUE(flags_progress_get(252));
}

// Phase 4: after her second volley the corner pillars rise; the player breaks each with
// eggs, each statue that climbs out flies into her, and the fourth knocks her down; she
// rises into phase 5. (Her knock-down removes the pillars, whose opened caps have faded
// out by then: the fight goes on with her still there.)
TEST(FightPadPhasesTest, FourStatuesKnockHerDownIntoPhaseFive) {
    worldtest::WorldRun world(fighttest::PadBattlements(), fighttest::kBattlements);
    ASSERT_TRUE(fighttest::BootPastOpening(world));
    fighttest::ReadyThePlayer(world);
    fighttest::StartPhase(world, 4);
    PadPlay pad(world);
    ASSERT_TRUE(fighttest::PlayPhaseFour(world, pad));
    ASSERT_NE(fighttest::Witch(), nullptr) << "she stays when the pillars go";
    for (int32_t slot = 0; slot < 4; slot++) {
        EXPECT_EQ(fight::TheArena().slots[slot], nullptr) << "the corner pillars go as she lies down";
    }
}

} // namespace

}  // namespace fight_pad_phases_test

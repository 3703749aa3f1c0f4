// A death in the final battle: the player, struck down by the witch's lobs while her
// corner pillars stand, is sent off the battlements, and the arena lets go of the
// pillars it held.
#include "FightPad.h"

#include "core2/gc/dialog.h"
#include "core2/map/gsworld.h"

#include <gtest/gtest.h>

namespace fight_death_test {

namespace {

using fighttest::kBattlements;

bool AnyPillarHeld() {
    for (int32_t slot = 0; slot < 4; slot++) {
        if (fight::TheArena().slots[slot] != nullptr) {
            return true;
        }
    }
    return false;
}

TEST(FightDeathTest, ADeathAfterThePillarsRoseLeavesNoSlotPointingAtThem) {
    worldtest::WorldRun world(fighttest::PadBattlements(), kBattlements);
    ASSERT_TRUE(fighttest::BootPastOpening(world));
    fighttest::ReadyThePlayer(world);
    fighttest::StartPhase(world, 4);
    // The player stands where he is and reads her words away; her lobs strike him until
    // he dies, and the game sends him off the map (to the exit her arena set).
    bool pillarsRose = false;
    ASSERT_TRUE(worldtest::PlayUntil(
        world,
        [&pillarsRose] {
            pillarsRose = pillarsRose || AnyPillarHeld();
            return map_current_id() != kBattlements;
        },
        9000, [&world](int32_t frame) { world.game.deck->SetPad(0, dialog_is_open() && frame % 6 < 2 ? PAD_BIT_A : 0); }))
        << "the player outlived her lobs (health " << gamestate_item_get(ITEM_HEALTH) << ")";
    ASSERT_TRUE(pillarsRose) << "he died before her pillars rose";
    ASSERT_TRUE(world.Step(2));
    EXPECT_FALSE(AnyPillarHeld());
    EXPECT_EQ(fight::TheArena().slots[fight::kArenaItemSlot], nullptr);
    EXPECT_EQ(fight::TheArena().shadow, nullptr);
    // What a partner's fight snapshot asks of a pillar before she is back: absent.
    uint8_t status = 0;
    world.game.OnGameThread([&status] { status = finalbattle_pillar_status(1); });
    EXPECT_EQ(status, 255);
}

} // namespace

}  // namespace fight_death_test

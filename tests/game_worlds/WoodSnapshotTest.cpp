// The seasons world across map changes within one visit: a caterpillar picked up stays
// gone, the flower and its visitor come back fresh from their nodes and read the
// season's flags again, and a restored door keeps its set-up but runs its once-steps
// again.
#include "PadPlay.h"
#include "WoodWorld.h"

#include "core2/state/flags_bitfield.h"
#include "core2/zzw/wood.h"

#include <gtest/gtest.h>

namespace wood_snapshot_test {

namespace {

using woodtest::kHub;
using woodtest::kSpring;
using woodtest::kSummer;

// Node ids 1 to 3 differ within the map because a reload pairs a saved actor with its node by this
// id. The caterpillar stands 2000 units off on both x and z, apart from the flower and the
// visitor.
std::shared_ptr<qztest::WorldKitMap> SummerMap() {
    auto kit = woodtest::Wide();
    woodtest::SpawnLinked(*kit, 674, { 2000, 0, 2000 }, 1);
    woodtest::SpawnLinked(*kit, 669, { 0, 0, 0 }, 2);
    woodtest::SpawnLinked(*kit, 670, { 300, 0, 0 }, 3);
    return kit;
}

TEST(WoodSnapshotTest, APickedUpCaterpillarStaysGoneWhileFlowerAndVisitorComeBackFresh) {
    worldtest::WorldRun world(woodtest::Wide(), kSpring);
    // The WorldRun constructor serves only the kit it was given, so the second map is added by
    // hand before the first change to it.
    qztest::Seams().kitMaps[kSummer] = SummerMap();
    ASSERT_TRUE(world.Boot());
    // Set while spring is still the current map, so that the summer actors find both flags when
    // they are created.
    world.game.OnGameThread([] {
        flags_progress_set(227, 1);
        flags_progress_set(230, 1);
    });
    ASSERT_TRUE(world.ChangeMap(kSummer));
    ASSERT_NE(actor_find_by_id(670), nullptr);
    worldtest::PutPlayer(world, actor_find_by_id(674)->position);
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return actor_find_by_id(674) == nullptr; }, 10, worldtest::ReadingTexts(world)));
    // State 3 is forced on before leaving: had the flower come back from a saved copy, it would
    // show 3 and not 1.
    world.game.OnGameThread([] { actor_state_play(actor_find_by_id(669), 3); });
    ASSERT_TRUE(world.ChangeMap(kSpring));
    // The visitor was there with 227 and 230 alone, so its absence on return has to come from this
    // flag, set while summer was not loaded.
    world.game.OnGameThread([] { flags_progress_set(228, 1); });
    ASSERT_TRUE(world.ChangeMap(kSummer));
    EXPECT_EQ(actor_find_by_id(674), nullptr) << "the picked-up caterpillar";
    EXPECT_EQ(worldtest::StateOf(669), 1) << "the flower starts afresh at its new stage";
    EXPECT_EQ(actor_find_by_id(670), nullptr) << "the visitor reads the summer flag again";
}

TEST(WoodSnapshotTest, ARestoredDoorKeepsItsSetUpAndLooksAtTheSeasonsFlagAgain) {
    auto hub = woodtest::Wide();
    woodtest::SpawnLinked(*hub, 365, { 0, 0, -3000 }, 4);
    woodtest::SpawnLinked(*hub, 364, { 0, 0, 0 }, 5);
    worldtest::WorldRun world(woodtest::Wide(), kSpring);
    qztest::Seams().kitMaps[kHub] = hub;
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.ChangeMap(kHub));
    // The state with flag 140 still clear, against which the second visit is compared.
    ASSERT_EQ(worldtest::StateOf(365), 1);
    ASSERT_TRUE(world.ChangeMap(kSpring));
    // Changed between the two visits to the hub, so a door that merely resumed its saved state
    // would still be in state 1.
    world.game.OnGameThread([] { flags_progress_set(140, 1); });
    ASSERT_TRUE(world.ChangeMap(kHub));
    const ActorRecord* door = actor_find_by_id(365);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(actor_state_get(door), 3);
    // The spawn node has y 0, so the whole 250 comes from the door's own steps.
    EXPECT_FLOAT_EQ(door->position.y, 250.0f);
    EXPECT_NE(door->optionWord & 0x400u, 0u) << "set-up bit 10 survives";
    EXPECT_NE(door->miscWord & ACTOR_MISC_ONCE, 0u) << "bit 27 was set again by the once-steps";
    EXPECT_EQ(worldtest::StateOf(364), 4);
}

} // namespace

}  // namespace wood_snapshot_test

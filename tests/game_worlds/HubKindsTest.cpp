// The hub's kinds: the seventy kinds it files at its map starts, the podiums' shared
// marker kind and the removal of a kind by its cheat flag.
#include "HubWorld.h"

#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/breakables.h"
#include "core2/actor/spawnable.h"
#include "core2/lair/lair.h"
#include "core2/level/world_actors.h"
#include "core2/state/flags_bitfield.h"

#include <gtest/gtest.h>

namespace hub_kinds_test {

namespace {

using hubtest::kHubMap;

// Returns the descriptor of a freshly spawned actor, or null when the spawn yields none. Callers
// use the null to tell that a kind is not filed on the current map.
const ActorDescriptor* Spawned(worldtest::WorldRun& world, int32_t actorId) {
    const ActorDescriptor* descriptor = nullptr;
    world.game.OnGameThread([&] {
        const Vec3i at = { 1500, 0, 1500 };
        if (ActorRecord* actor = spawnable_spawn(actorId, &at, 0)) {
            descriptor = actor->descriptor;
        }
    });
    // The step comes before the return, while the locals that the callback captured by reference
    // are still alive.
    EXPECT_TRUE(world.Step());
    return descriptor;
}

TEST(HubKindsTest, TheSeventyKindsAreFiledOnTheHubsMapsAlone) {
    worldtest::WorldRun world(hubtest::Floor(), kHubMap);
    // Both maps get the same bare floor as the boot map, so a difference in the filed kinds comes
    // from the map's number and not from its contents.
    qztest::Seams().kitMaps[106] = hubtest::Floor();
    qztest::Seams().kitMaps[31] = hubtest::Floor();
    ASSERT_TRUE(world.Boot());
    struct Row {
        int32_t actorId;
        int32_t markerKind;
        int32_t modelId;
        ActorUpdateFn update;
        MarkerDrawFn draw;
        uint16_t cheatFlag;
    };
    // Nine of the seventy kinds are checked in detail. The first two share marker kind 491 but
    // have different models, so the marker kind alone does not identify an actor. A cheatFlag of 0
    // stands for a kind without one.
    const Row rows[] = {
        { 951, 491, 1163, hub_podium_update, actor_draw_if_counter_zero, 0 },
        { 956, 491, 1336, hub_podium_update, actor_draw_if_counter_zero, 0 },
        { 526, 266, 1186, hub_entrance_update, actor_draw_mode1, 0 },
        { 530, 270, 1191, hub_entrance_update, actor_draw_mode1, 127 },
        { 564, 551, 1238, hub_entrance_update, actor_draw_mode1, 147 },
        { 741, 612, 1360, hub_entrance_update, actor_draw, 0 },
        { 515, 258, 1169, hub_note_door_update, hub_note_door_draw, 0 },
        { 560, 548, 1215, hub_cobweb_update, actor_draw, 136 },
        { 728, 624, 946, actor_setup_collectible_default, actor_draw_mode1, 0 },
    };
    for (const Row& row : rows) {
        const ActorDescriptor* descriptor = Spawned(world, row.actorId);
        ASSERT_NE(descriptor, nullptr) << row.actorId;
        EXPECT_EQ(descriptor->markerKind, row.markerKind) << row.actorId;
        EXPECT_EQ(descriptor->modelId, row.modelId) << row.actorId;
        EXPECT_EQ(descriptor->update, row.update) << row.actorId;
        EXPECT_EQ(descriptor->pathUpdate, actor_path_follow_update) << row.actorId;
        EXPECT_EQ(descriptor->draw, row.draw) << row.actorId;
        EXPECT_EQ(descriptor->updateRadius, 0) << "always updated: " << row.actorId;
        EXPECT_EQ(descriptor->removeFlag, row.cheatFlag) << row.actorId;
    }
    const int32_t filed = spawnable_count();
    ASSERT_TRUE(world.ChangeMap(106));
    // This compares totals, which may include kinds filed by others, so it is the equality that
    // counts and not the number itself.
    EXPECT_EQ(spawnable_count(), filed) << "every map of the hub files the same kinds";
    int32_t added = 0;
    // The seventy are measured as a difference around one direct call. The kinds are already filed
    // at this point, yet the count still grows by 70, so filing them again adds entries instead of
    // replacing the old ones.
    world.game.OnGameThread([&added] {
        const int32_t before = spawnable_count();
        overlay13_register_actors();
        added = spawnable_count() - before;
    });
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(added, 70);
    // This change comes after the second filing, so leaving the hub has to drop the doubled
    // entries too before 951 can fail to spawn.
    ASSERT_TRUE(world.ChangeMap(31));
    EXPECT_EQ(Spawned(world, 951), nullptr) << "the hub's kinds are not filed off the hub";
}

// Door 530 stands while only its cheat flag is set; once the cheat has been entered
// (global flag 101) it goes on the update that finds both set.
TEST(HubKindsTest, AKindWithACheatFlagGoesWhenTheFlagIsSetAfterTheCheatWasEntered) {
    auto kit = hubtest::Floor();
    kit->Node(qztest::KitSpawn(530, { 600, 0, 600 }));
    // Door 526 has no cheat flag and acts as the control: it has to outlive the removal of 530
    // under the same global flags.
    kit->Node(qztest::KitSpawn(526, { -600, 0, 600 }));
    worldtest::WorldRun world(kit, kHubMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    ASSERT_EQ(worldtest::LiveActors(530).size(), 1u);
    // Flag 127 is the removal flag listed for door 530 in the table above. Three updates with it
    // set and 101 still clear must leave the door standing.
    world.game.OnGameThread([] { flags_global_set(127, 1); });
    ASSERT_TRUE(world.Step(3));
    EXPECT_EQ(worldtest::LiveActors(530).size(), 1u);
    world.ClearTrace();
    world.game.OnGameThread([] { flags_global_set(101, 1); });
    ASSERT_TRUE(world.Step(1));
    EXPECT_TRUE(worldtest::LiveActors(530).empty());
    // The trace was cleared just before flag 101 was set, and the whole list is compared, so a
    // second removal, of this door or another actor, would fail here.
    EXPECT_EQ(world.TraceOf("remove"), std::vector<std::string> { "remove(530)" });
    EXPECT_EQ(worldtest::LiveActors(526).size(), 1u) << "a kind without a cheat flag stays";
    world.game.OnGameThread([] {
        flags_global_set(101, 0);
        flags_global_set(127, 0);
    });
}

} // namespace

}  // namespace hub_kinds_test

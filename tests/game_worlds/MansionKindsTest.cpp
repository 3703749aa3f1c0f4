// The mansion's kinds: the twenty-seven kinds the world files at its map starts, as a
// spawn by actor id finds them.
#include "MansionWorld.h"

#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/spawnable.h"
#include "core2/ch/breakables.h"
#include "core2/ch/creatures.h"
#include "core2/ch/sharedkinds.h"
#include "core2/level/world_actors.h"
#include "core2/zwm/mansion.h"

#include <gtest/gtest.h>

#include <vector>

namespace mansion_kinds_test {

namespace {

using mansiontest::kMansionMap;

// What a kind's descriptor must hold. secondUpdate is compared with the descriptor's pathUpdate,
// and anims says only whether there is a stateAnims table; the entries of some tables are checked
// in the later cases.
struct Row {
    int32_t actorId;
    int32_t markerKind;
    int32_t modelId;
    int32_t initialState;
    ActorUpdateFn update;
    ActorUpdateFn secondUpdate;
    MarkerDrawFn draw;
    bool anims;
};

// The second update of nearly every row. The exceptions are 57, which repeats its own update, 897,
// which has none, 961, which has one of its own, and 849, whose expected values are read from
// gSharedKind849 so that the row follows that descriptor.
const ActorUpdateFn kPath = actor_path_follow_update;

// In filing order.
const std::vector<Row> kRows = {
    { 265, 156, 973, 1, actor_setup_collectible_default, kPath, actor_draw_mode1, false },
    { 266, 157, 974, 1, overlay3_flag46_breakable_update, kPath, actor_draw_mode1, false },
    { 267, 158, 975, 1, actor_setup_collectible_default, kPath, actor_draw_mode1, false },
    { 268, 159, 976, 1, overlay3_topple_update, kPath, overlay3_topple_draw, false },
    { 269, 160, 977, 1, overlay3_topple_update, kPath, overlay3_topple_draw, false },
    { 510, 255, 1086, 1, overlay3_topple_update, kPath, overlay3_topple_draw, false },
    { 276, 162, 979, 1, overlay3_turning_wall_update, kPath, actor_draw_mode1, false },
    { 203, 154, 972, 1, actor_setup_collectible_default, kPath, actor_draw_mode1, false },
    { 401, 211, 1291, 1, overlay3_secret_item_prop_update, kPath, actor_draw_mode1, false },
    { 744, 291, 1216, 1, overlay3_collectible_update, kPath, actor_draw_mode1, false },
    { 745, 498, 1217, 1, overlay3_collectible_update, kPath, actor_draw_mode1, false },
    { 746, 499, 1218, 1, overlay3_collectible_update, kPath, actor_draw_mode1, false },
    { 613, 231, 1242, 1, overlay3_flag46_breakable_update, kPath, actor_draw_mode1, false },
    { 509, 254, 1085, 1, overlay3_flag_prop_update, kPath, actor_draw, true },
    { 57, 72, 1374, 0, overlay3_sleeper_update, overlay3_sleeper_update, overlay3_sleeper_draw, false },
    { 37, 52, 942, 1, overlay3_egg_receiver_update, kPath, actor_draw, true },
    { 58, 73, 2188, 0, overlay3_organ_ghost_update, kPath, overlay3_organ_ghost_draw, false },
    { 849, gSharedKind849.markerKind, gSharedKind849.modelId, gSharedKind849.initialState, gSharedKind849.update,
      gSharedKind849.pathUpdate, gSharedKind849.draw, gSharedKind849.stateAnims != nullptr },
    { 895, 594, 1305, 1, overlay3_toilet_update, kPath, actor_draw, true },
    { 897, 596, 1313, 0, overlay3_portrait_biter_update, nullptr, overlay3_portrait_biter_draw, false },
    { 898, 597, 1314, 1, overlay3_portrait_update, kPath, overlay3_portrait_draw, true },
    { 900, 599, 1319, 1, overlay3_portrait_update, kPath, overlay3_portrait_draw, true },
    { 901, 600, 1320, 1, overlay3_portrait_update, kPath, overlay3_portrait_draw, true },
    { 902, 601, 1321, 1, overlay3_portrait_update, kPath, overlay3_portrait_draw, true },
    { 903, 602, 1322, 1, overlay3_portrait_update, kPath, overlay3_portrait_draw, true },
    { 904, 603, 1323, 1, overlay3_portrait_update, kPath, overlay3_portrait_draw, true },
    { 961, 662, 1380, 1, hoverer_update, hoverer_path_update, actor_draw, true },
};

// The descriptor a spawn of the actor id finds, with the spawn flags it was made with.
struct Spawned {
    const ActorDescriptor* descriptor = nullptr;
    uint32_t spawnFlags = 0;
};

// Spawns the actor on the game thread, notes what it was made with and removes it again, so that
// no kind stays behind to act on the next one. When the id has no kind on the current map the
// result keeps its null descriptor, which is how a case tells that a kind is not filed.
Spawned SpawnOnce(worldtest::WorldRun& world, int32_t actorId) {
    Spawned spawned;
    world.game.OnGameThread([&] {
        const Vec3i at = { 1500, 0, 1500 };
        if (ActorRecord* actor = spawnable_spawn(actorId, &at, 0)) {
            // Both values are taken before the removal, as the record is not to be read after it.
            // The descriptor is kept as a pointer, and callers read through it once the actor is
            // gone.
            spawned = { actor->descriptor, actor->spawnFlags };
            actor_remove(actor->marker);
        }
    });
    // A frame runs after each spawn, so two spawns never share one. The check is an EXPECT because
    // gtest's ASSERT macros return without a value and cannot stand in a function that returns
    // one.
    EXPECT_TRUE(world.Step());
    return spawned;
}

TEST(MansionKindsTest, TheTwentySevenKindsAreFiledOnTheWorldsMapsAlone) {
    ASSERT_EQ(kRows.size(), 27u);
    worldtest::WorldRun world(mansiontest::Flat(), kMansionMap);
    // The second map has to be in the kit before ChangeMap asks for it further down.
    qztest::Seams().kitMaps[mansiontest::kOtherWorldMap] = mansiontest::Flat();
    ASSERT_TRUE(world.Boot());
    for (const Row& row : kRows) {
        const Spawned spawned = SpawnOnce(world, row.actorId);
        const ActorDescriptor* descriptor = spawned.descriptor;
        // Stops the case at the first kind that is not filed, since the checks below read through
        // the pointer.
        ASSERT_NE(descriptor, nullptr) << row.actorId;
        EXPECT_EQ(descriptor->actorId, row.actorId);
        EXPECT_EQ(descriptor->markerKind, row.markerKind) << row.actorId;
        EXPECT_EQ(descriptor->modelId, row.modelId) << row.actorId;
        EXPECT_EQ(descriptor->initialState, row.initialState) << row.actorId;
        EXPECT_EQ(descriptor->update, row.update) << row.actorId;
        EXPECT_EQ(descriptor->pathUpdate, row.secondUpdate) << row.actorId;
        EXPECT_EQ(descriptor->draw, row.draw) << row.actorId;
        EXPECT_EQ(descriptor->stateAnims != nullptr, row.anims) << row.actorId;
    }
    // Compared by address, not field by field: 846 must be the shared descriptor itself. It has no
    // row in the table because the mansion does not file it.
    EXPECT_EQ(SpawnOnce(world, 846).descriptor, &gSharedKind846) << "the critter is the level set-up's own";
    ASSERT_TRUE(world.ChangeMap(mansiontest::kOtherWorldMap));
    // Four ids stand for the rest here. The same spawn found each of them on the mansion's map
    // above, so a null now comes from the change of map and not from a wrong id.
    for (int32_t actorId : { 37, 58, 895, 901 }) {
        EXPECT_EQ(SpawnOnce(world, actorId).descriptor, nullptr) << actorId << " outside the mansion";
    }
}

// The tables are compared by address, so checking the entries once, through 898, covers the other
// portraits too. The ids jump from 898 to 900 because 899 is not among the rows.
TEST(MansionKindsTest, EveryPortraitSharesOneTableThatHoldsItsFirstStateStill) {
    worldtest::WorldRun world(mansiontest::Flat(), kMansionMap);
    ASSERT_TRUE(world.Boot());
    const ActorStateAnim* first = SpawnOnce(world, 898).descriptor->stateAnims;
    for (int32_t actorId = 900; actorId <= 904; actorId++) {
        EXPECT_EQ(SpawnOnce(world, actorId).descriptor->stateAnims, first) << actorId;
    }
    // Entries are indexed by state, and the portraits start in state 1. States 1 and 2 play the
    // same animation, 575, but a duration of 10000000 against 2 makes the first so slow that the
    // portrait looks still.
    EXPECT_EQ(first[1].animId, 575);
    EXPECT_FLOAT_EQ(first[1].duration, 10000000.0f);
    EXPECT_EQ(first[2].animId, 575);
    EXPECT_FLOAT_EQ(first[2].duration, 2.0f);
}

// Covers by sample what the table of rows leaves out: an update radius, single entries of the
// state tables and the spawn flags.
TEST(MansionKindsTest, TheRowsCarryTheirRadiiSpawnFlagsAndTables) {
    worldtest::WorldRun world(mansiontest::Flat(), kMansionMap);
    ASSERT_TRUE(world.Boot());
    const Spawned toilet = SpawnOnce(world, 895);
    EXPECT_EQ(toilet.descriptor->updateRadius, 1000);
    EXPECT_EQ(toilet.descriptor->stateAnims[1].animId, 568);
    EXPECT_FLOAT_EQ(toilet.descriptor->stateAnims[2].duration, 3.0f);
    const Spawned receiver = SpawnOnce(world, 37);
    EXPECT_EQ(receiver.descriptor->stateAnims[2].animId, 169);
    EXPECT_EQ(SpawnOnce(world, 509).descriptor->stateAnims[2].animId, 212);
    struct Flags {
        int32_t actorId;
        uint32_t spawnFlags;
    };
    // The flags are read from the spawned actor and compared as a whole word, so one bit too many
    // fails as surely as one missing. A kind whose flags are changed on purpose needs its number
    // here changed as well.
    for (const Flags& row : { Flags { 37, 0x100 }, Flags { 58, 0x20880 }, Flags { 510, 0x440 },
                              Flags { 897, 0x2800960 }, Flags { 903, 0x800040 }, Flags { 961, 0xA11A9 },
                              Flags { 744, 0x8600 }, Flags { 57, 0x18A0 } }) {
        EXPECT_EQ(SpawnOnce(world, row.actorId).spawnFlags, row.spawnFlags) << row.actorId;
    }
}

} // namespace

}  // namespace mansion_kinds_test

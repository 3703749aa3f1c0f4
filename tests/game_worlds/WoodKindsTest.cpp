// The seasons world's kinds: the fifty-one kinds it files at its map starts, as a spawn
// by actor id finds them, and its small actors: the props that stand at one fixed
// point, the prop that leaves with level flag 56 and the first-visit dialog.
#include "WoodWorld.h"

#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/spawnable.h"
#include "core2/ch/breakables.h"
#include "core2/level/levelspecificflags.h"
#include "core2/state/flags_bitfield.h"
#include "core2/zzw/wood.h"

#include <gtest/gtest.h>

#include <vector>

namespace wood_kinds_test {

namespace {

using woodtest::kSpring;

// One expected row per kind. The test spawns actorId and compares the remaining fields with the
// descriptor of the actor that comes out, so each value has to match what the world filed under
// that id, not merely the id's presence.
struct Row {
    int32_t actorId;
    int32_t markerKind;
    int32_t modelId;
    int32_t initialState;
    ActorUpdateFn update;
    // Compared with the descriptor's pathUpdate. Rows hold one of three things here: nullptr for a
    // kind that must have no second update, the kind's own update again (as the sprayer, 670,
    // has), or kPath.
    ActorUpdateFn secondUpdate;
    MarkerDrawFn draw;
    // Compared with the descriptor's carryFollow, despite the different name.
    float effectSize;
};

const ActorUpdateFn kPath = actor_path_follow_update;
const ActorUpdateFn kCollectible = actor_setup_collectible_default;

// In filing order.
const std::vector<Row> kRows = {
    { 664, 428, 1092, 0, hive_door_update, nullptr, actor_draw, 0.0f },
    { 666, 428, 1093, 0, hive_door_update, nullptr, actor_draw, 0.0f },
    { 665, 429, 1091, 0, hive_game_update, nullptr, actor_draw, 0.0f },
    { 667, 430, 1094, 0, hive_bee_update, nullptr, actor_draw, 1.0f },
    { 668, 431, 1094, 0, droniel_wander_update, nullptr, actor_draw, 1.0f },
    { 669, 432, 1095, 0, flower_update, nullptr, flower_draw, 1.0f },
    { 779, 450, 1251, 0, flower_bloom_update, nullptr, actor_draw, 1.0f },
    { 670, 433, 992, 0, sprayer_update, sprayer_update, sprayer_draw, 1.0f },
    { 672, 435, 1155, 0, fennow_egg_update, nullptr, fennow_egg_draw, 0.0f },
    { 673, 436, 1156, 0, fennow_nest_update, nullptr, fennow_nest_draw, 0.0f },
    { 674, 437, 1157, 0, caterpillar_update, nullptr, caterpillar_draw, 1.0f },
    { 675, 438, 1159, 0, fennow_adult_update, nullptr, fennow_adult_draw, 0.0f },
    { 782, 452, 1159, 0, fennow_leaving_update, fennow_leaving_update, fennow_leaving_draw, 0.0f },
    { 780, 451, 1252, 0, fennow_puff_update, nullptr, actor_draw, 0.0f },
    { 483, 307, 1326, 1, season_door_update, kPath, actor_draw_mode1, 0.0f },
    { 365, 305, 1326, 1, season_door_update, kPath, actor_draw_mode1, 0.0f },
    { 363, 303, 1326, 1, season_door_update, kPath, actor_draw_mode1, 0.0f },
    { 361, 301, 1326, 1, season_door_update, kPath, actor_draw_mode1, 0.0f },
    { 482, 306, 1269, 5, season_switch_update, kPath, actor_draw, 0.0f },
    { 364, 304, 1270, 5, season_switch_update, kPath, actor_draw, 0.0f },
    { 362, 302, 1271, 5, season_switch_update, kPath, actor_draw, 0.0f },
    { 360, 300, 1272, 5, season_switch_update, kPath, actor_draw, 0.0f },
    { 678, 441, 1282, 0, overlay10_family_a_update, nullptr, actor_draw, 0.0f },
    { 679, 442, 1283, 0, overlay10_family_b_update, nullptr, actor_draw, 2.0f },
    { 680, 443, 1282, 0, collector_update, collector_update, collector_draw, 1.2f },
    { 784, 454, 1281, 0, overlay10_house_occupant_update, nullptr, actor_draw, 0.0f },
    { 785, 455, 1122, 0, overlay10_house_occupant_update, nullptr, overlay10_house_draw, 0.0f },
    { 786, 456, 1123, 0, overlay10_house_occupant_update, nullptr, actor_draw, 0.0f },
    { 787, 457, 1124, 0, overlay10_house_occupant_update, nullptr, actor_draw, 0.0f },
    { 788, 458, 1282, 0, overlay10_house_occupant_update, nullptr, actor_draw, 2.0f },
    { 789, 459, 1165, 0, overlay10_house_occupant_update, nullptr, overlay10_house_draw, 0.0f },
    { 681, 444, 1166, 0, overlay10_actor_update_shared, nullptr, actor_draw, 0.8f },
    { 682, 445, 1167, 0, brixel_winter_update, nullptr, brixel_winter_draw, 2.2f },
    { 683, 446, 1167, 0, brixel_update, brixel_update, actor_draw, 2.2f },
    { 794, 462, 1167, 0, brixel_house_update, nullptr, brixel_house_draw, 2.2f },
    { 684, 447, 1168, 0, brixel_boulder_update, nullptr, actor_draw, 2.2f },
    { 489, 505, 1088, 1, snapping_plant_update, kPath, actor_draw, 0.0f },
    { 894, 593, 1286, 1, actor_defer_draw_uncollidable, kPath, actor_draw, 0.0f },
    { 607, 569, 1276, 1, kCollectible, kPath, actor_draw_mode1, 0.0f },
    { 608, 566, 1273, 1, kCollectible, kPath, actor_draw_mode1, 0.0f },
    { 609, 567, 1274, 1, kCollectible, kPath, actor_draw_mode1, 0.0f },
    { 610, 568, 1275, 1, kCollectible, kPath, actor_draw_mode1, 0.0f },
    { 885, 482, 1324, 1, overlay10_critter_update, kPath, overlay10_critter_draw, 1.0f },
    { 884, 483, 0, 0, overlay10_vacation_trigger_update, kPath, marker_model_draw_if_loaded, 0.0f },
    { 743, 611, 1304, 1, overlay10_flag56_prop_update, kPath, actor_draw_mode1, 0.0f },
    { 742, 579, 1331, 1, kCollectible, kPath, actor_draw_mode1, 0.0f },
    { 792, 460, 0, 0, overlay10_empty_update, nullptr, marker_model_draw_if_loaded, 0.0f },
    { 563, 542, 947, 1, actor_defer_draw_uncollidable, kPath, actor_draw_mode1, 0.0f },
    { 734, 619, 1329, 1, overlay10_fixed_prop_update, kPath, actor_draw_mode1, 0.0f },
    { 733, 620, 1342, 1, overlay10_fixed_prop_update, kPath, actor_draw_mode1, 0.0f },
    { 732, 621, 1343, 1, overlay10_fixed_prop_update, kPath, actor_draw_mode1, 0.0f },
};

// Finds the descriptor of a kind by spawning it and reading the new actor, then removing that
// actor in the same game-thread call so the kinds do not pile up over the run. Returns null when
// the spawn gives no actor, which is how a caller tells that an id is not filed on the current
// map.
const ActorDescriptor* SpawnedDescriptor(worldtest::WorldRun& world, int32_t actorId) {
    const ActorDescriptor* descriptor = nullptr;
    world.game.OnGameThread([&] {
        const Vec3i at = { -3000, 0, -3000 };
        if (ActorRecord* actor = spawnable_spawn(actorId, &at, 0)) {
            // The pointer has to be taken before the removal, since the actor record is not to be
            // read afterwards. Callers use the descriptor once its actor is gone, so they rely on
            // it outliving the actor.
            descriptor = actor->descriptor;
            actor_remove(actor->marker);
        }
    });
    // EXPECT rather than ASSERT, because a fatal gtest assertion can only be used in a function
    // that returns void.
    EXPECT_TRUE(world.Step());
    return descriptor;
}

TEST(WoodKindsTest, TheFiftyOneKindsAreFiledInOrderOnTheWorldsMapsAlone) {
    // Guards the table itself: a row dropped or added by mistake fails here, before the loop could
    // quietly check a shorter or longer list.
    ASSERT_EQ(kRows.size(), 51u);
    worldtest::WorldRun world(woodtest::Wide(), kSpring);
    // The other world's map has to be registered before the ChangeMap near the end of this test
    // asks for it.
    qztest::Seams().kitMaps[woodtest::kOtherWorldMap] = woodtest::Wide();
    ASSERT_TRUE(world.Boot());
    for (const Row& row : kRows) {
        const ActorDescriptor* descriptor = SpawnedDescriptor(world, row.actorId);
        // Fatal, because the checks below dereference the descriptor. The streamed actor id tells
        // which row failed, as the loop gives no other hint.
        ASSERT_NE(descriptor, nullptr) << row.actorId;
        EXPECT_EQ(descriptor->markerKind, row.markerKind) << row.actorId;
        EXPECT_EQ(descriptor->modelId, row.modelId) << row.actorId;
        EXPECT_EQ(descriptor->initialState, row.initialState) << row.actorId;
        EXPECT_EQ(descriptor->update, row.update) << row.actorId;
        EXPECT_EQ(descriptor->pathUpdate, row.secondUpdate) << row.actorId;
        EXPECT_EQ(descriptor->draw, row.draw) << row.actorId;
        EXPECT_FLOAT_EQ(descriptor->carryFollow, row.effectSize) << row.actorId;
    }
    // Fields the table has no column for are sampled on single kinds. These calls dereference
    // without a null check, which holds because the loop has just proved that 885 and 483 spawn on
    // this map.
    EXPECT_EQ(SpawnedDescriptor(world, 885)->updateRadius, 2500);
    EXPECT_EQ(SpawnedDescriptor(world, 483)->drawScale, 16384);
    const ActorStateAnim* critter = SpawnedDescriptor(world, 885)->stateAnims;
    ASSERT_NE(critter, nullptr);
    // Reading entries 4 and 5 needs a table of at least six state animations, so shortening the
    // critter's table would make these reads run past its end.
    EXPECT_EQ(critter[4].animId, 580);
    EXPECT_FLOAT_EQ(critter[5].duration, 1.6f);
    ASSERT_TRUE(world.ChangeMap(woodtest::kOtherWorldMap));
    // The same lookup that succeeded for 782 in the loop must now give null, so the kinds have to
    // go when the world is left.
    EXPECT_EQ(SpawnedDescriptor(world, 782), nullptr) << "an eagle of the wood outside the wood";
}

// The three nodes lie far apart, and none is at the expected point, so the props can only pass by
// being moved there by their own code.
TEST(WoodKindsTest, TheThreeFixedPropsStandAtOnePointWhereverTheirNodesAre) {
    auto kit = woodtest::Wide();
    kit->Spawn(734, { -2000, 0, 1000 }).Spawn(733, { 2500, 0, -700 }).Spawn(732, { 0, 0, 4000 });
    worldtest::WorldRun world(kit, kSpring);
    ASSERT_TRUE(world.Boot());
    // Positions are read after two steps, giving the props' update time to run.
    ASSERT_TRUE(world.Step(2));
    for (const int32_t id : { 734, 733, 732 }) {
        const ActorRecord* prop = actor_find_by_id(id);
        ASSERT_NE(prop, nullptr) << id;
        EXPECT_FLOAT_EQ(prop->position.x, 325.8f) << id;
        EXPECT_FLOAT_EQ(prop->position.y, 600.0f) << id;
        EXPECT_FLOAT_EQ(prop->position.z, 0.0f) << id;
        // The two marker words are tested by mask: the collidable bit must be clear, so the player
        // passes through the prop, while the deferred draw bit must be set. Other bits in either
        // word are left unchecked.
        EXPECT_EQ(prop->marker->slotWord & MARKER_COLLIDABLE, 0u) << id;
        EXPECT_NE(prop->marker->drawOptions & MARKER_DEFERRED_A, 0u) << id;
    }
}

TEST(WoodKindsTest, LevelFlag56TakesItsPropAway) {
    auto kit = woodtest::Wide();
    kit->Spawn(743, { -2000, 0, 1000 });
    worldtest::WorldRun world(kit, kSpring);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    // Proves the prop was there while the flag was clear. Without this, a prop that never spawned
    // would satisfy the final check as well.
    ASSERT_NE(actor_find_by_id(743), nullptr);
    world.game.OnGameThread([] { flags_level_set(56, 1); });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(actor_find_by_id(743), nullptr);
}

// Follows the trigger through its whole life: silent at a distance, one dialog up close, gone once
// global flag 19 is set, and still silent after the map is left and entered again.
TEST(WoodKindsTest, TheFirstVisitDialogComesOnceFromTheStartOfAGame) {
    auto kit = woodtest::Wide();
    kit->Spawn(884, { 0, 0, -107 });
    worldtest::WorldRun world(kit, kSpring);
    ASSERT_TRUE(world.Boot());
    // This is 400 units from the trigger's node, and no dialog may come. The next place, (100, 0,
    // 0), is about 146 units away, the root of 100 squared plus 107 squared, and must bring it.
    // The reach is therefore pinned only between those two distances.
    worldtest::PutPlayer(world, { 400.0f, 0.0f, -107.0f });
    ASSERT_TRUE(world.Step(5));
    EXPECT_FALSE(worldtest::Seen(world.TraceOf("dialog"), "dialog(3497)")) << "outside the circle";
    worldtest::PutPlayer(world, { 100.0f, 0.0f, 0.0f });
    ASSERT_TRUE(world.Step(3));
    // An exact count rather than Seen, as the player stays inside for three steps and a trigger
    // that asked again on each step would show up here.
    EXPECT_EQ(worldtest::CountOf(world.TraceOf("dialog"), "dialog(3497)"), 1u);
    EXPECT_TRUE(flags_global_get(19));
    world.game.OnGameThread([] { dialog_close(); });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(actor_find_by_id(884), nullptr) << "the trigger leaves once its flag is set";
    // Going to summer and back makes the spring map set up its nodes afresh, so the trigger's node
    // gets another chance with the flag already set.
    ASSERT_TRUE(world.ChangeMap(woodtest::kSummer));
    ASSERT_TRUE(world.ChangeMap(kSpring));
    worldtest::PutPlayer(world, { 0.0f, 0.0f, -107.0f });
    ASSERT_TRUE(world.Step(5));
    // The trace is not cleared in this test, so the count covers the run from its start: still 1
    // means the second visit added nothing, even with the player standing right on the node.
    EXPECT_EQ(worldtest::CountOf(world.TraceOf("dialog"), "dialog(3497)"), 1u);
}

} // namespace

}  // namespace wood_kinds_test

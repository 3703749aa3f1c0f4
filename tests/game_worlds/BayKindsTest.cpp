// The bay's kinds: the fifty-two kinds the world files at its map starts, as a spawn
// by actor id finds them.
#include "BayWorld.h"

#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/spawnable.h"
#include "core2/ch/breakables.h"
#include "core2/ch/shared_actors.h"
#include "core2/xqb/bay.h"

#include <gtest/gtest.h>

#include <vector>

namespace bay_kinds_test {

namespace {

using baytest::kBayMap;

// One row is compared field by field with the descriptor that a spawn of actorId hands back;
// secondUpdate stands against the descriptor's pathUpdate. A nullptr is an expectation too: the
// descriptor must hold no function in that place.
struct Row {
    int32_t actorId;
    int32_t markerKind;
    int32_t modelId;
    int32_t initialState;
    ActorUpdateFn update;
    ActorUpdateFn secondUpdate;
    MarkerDrawFn draw;
};

// Each row that names kPath also starts in state 1. The rows that start in state 0 have no second
// update, except 456, which has no first update and overlay8_swimmer_update as its second.
const ActorUpdateFn kPath = actor_path_follow_update;

// In filing order.
const std::vector<Row> kRows = {
    { 662, 426, 1083, 0, overlay8_bobbing_float_update, nullptr, actor_draw },
    { 370, 386, 1026, 0, overlay8_egg_toll_update, nullptr, marker_model_draw_if_loaded },
    { 371, 387, 1026, 0, overlay8_crane_switch_update, nullptr, marker_model_draw_if_loaded },
    { 372, 388, 1026, 0, overlay8_blast_switch_update, nullptr, marker_model_draw_if_loaded },
    { 663, 427, 1084, 0, overlay8_raft_update, nullptr, actor_draw },
    { 373, 389, 1027, 0, overlay8_engine_fan_update, nullptr, actor_draw },
    { 374, 390, 1028, 0, overlay8_engine_switch_update, nullptr, overlay8_engine_switch_draw },
    { 375, 391, 1030, 0, overlay8_propeller_update, nullptr, actor_draw },
    { 382, 398, 1030, 0, overlay8_propeller_update, nullptr, actor_draw },
    { 383, 399, 1031, 0, overlay8_propeller_update, nullptr, actor_draw },
    { 384, 400, 1032, 0, overlay8_propeller_update, nullptr, actor_draw },
    { 376, 392, 1036, 0, overlay8_turning_part_update, nullptr, actor_draw },
    { 377, 393, 1037, 0, overlay8_turning_part_update, nullptr, actor_draw },
    { 378, 394, 1038, 0, overlay8_turning_part_update, nullptr, actor_draw },
    { 379, 395, 1033, 0, overlay8_spinner_update, nullptr, actor_draw },
    { 380, 396, 1034, 0, overlay8_spinner_update, nullptr, actor_draw },
    { 381, 397, 1035, 0, overlay8_spinner_update, nullptr, actor_draw },
    { 443, 401, 1039, 0, overlay8_gear_update, nullptr, actor_draw },
    { 444, 402, 1040, 0, overlay8_gear_update, nullptr, actor_draw },
    { 445, 403, 1041, 0, overlay8_gear_update, nullptr, actor_draw },
    { 446, 404, 1042, 0, overlay8_button_update, nullptr, actor_draw },
    { 447, 405, 1043, 0, overlay8_lock_button_update, nullptr, overlay8_lock_button_draw },
    { 448, 406, 1044, 0, overlay8_lock_button_update, nullptr, overlay8_lock_button_draw },
    { 449, 407, 1045, 0, overlay8_lock_button_update, nullptr, overlay8_lock_button_draw },
    { 450, 42, 1046, 0, overlay8_horn_update, nullptr, overlay8_horn_draw },
    { 451, 43, 1046, 0, overlay8_horn_update, nullptr, overlay8_horn_draw },
    { 452, 44, 1046, 0, overlay8_horn_update, nullptr, overlay8_horn_draw },
    { 453, 45, 0, 0, overlay8_lock_update, nullptr, marker_model_draw_if_loaded },
    { 454, 46, 1049, 0, overlay8_snap_trap_update, nullptr, overlay8_snap_trap_draw },
    { 455, 47, 1051, 0, overlay8_return_switch_update, nullptr, actor_draw },
    { 456, 48, 1052, 0, nullptr, overlay8_swimmer_update, actor_draw },
    { 457, 49, 1053, 0, gFlag8Prop.update, nullptr, actor_draw },
    { 459, 409, 0, 0, overlay8_cutscene_trigger_update, nullptr, marker_model_draw_if_loaded },
    { 458, 408, 1054, 0, overlay8_idle_prop_update, nullptr, actor_draw },
    { 641, 417, 1064, 0, overlay8_box_boss_update, nullptr, overlay8_box_boss_draw },
    { 642, 418, 1064, 0, overlay8_box_boss_update, nullptr, overlay8_box_boss_draw },
    { 643, 419, 1064, 0, overlay8_box_boss_update, nullptr, overlay8_box_boss_draw },
    { 644, 420, 1064, 0, overlay8_box_boss_update, nullptr, overlay8_box_boss_draw },
    { 685, 448, 0, 0, overlay8_box_boss_spawner_update, nullptr, marker_model_draw_if_loaded },
    { 676, 439, 1164, 0, overlay8_hopper_update, nullptr, overlay8_hopper_draw },
    { 781, 439, 1164, 0, overlay8_hopper_update, nullptr, overlay8_hopper_draw },
    { 677, 440, 0, 0, overlay8_hopper_counter_update, nullptr, marker_model_draw_if_loaded },
    { 795, 466, 0, 0, overlay8_machine_sound_update, nullptr, marker_model_draw_if_loaded },
    { 796, 467, 0, 0, overlay8_machine_sound_update, nullptr, marker_model_draw_if_loaded },
    { 541, 263, 1171, 1, actor_setup_collectible_default, kPath, actor_draw_mode1 },
    { 540, 264, 1170, 1, actor_setup_collectible_default, kPath, actor_draw_mode1 },
    { 614, 557, 1210, 1, actor_setup_collectible_default, kPath, actor_draw_mode1 },
    { 615, 558, 1211, 1, actor_setup_collectible_default, kPath, actor_draw_mode1 },
    { 611, 559, 1243, 1, overlay8_far_prop_update, kPath, overlay8_far_prop_draw },
    { 612, 560, 1246, 1, overlay8_far_prop_update, kPath, overlay8_far_prop_draw },
    { 575, 565, 1250, 1, actor_setup_collectible_default, kPath, actor_draw_mode1 },
    { 399, 351, 1071, 1, overlay8_bonus_flag_prop_update, kPath, actor_draw },
};

TEST(BayKindsTest, TheFiftyTwoKindsAreFiledOnTheWorldsMapsAlone) {
    // The count is pinned first because the 52 - 9 below rests on it; a kind added to the table
    // has to change both.
    ASSERT_EQ(kRows.size(), 52u);
    worldtest::WorldRun world(baytest::Wide(), kBayMap);
    // The second map's kit is put in place before Boot, ready for the ChangeMap near the end of
    // the test.
    qztest::Seams().kitMaps[baytest::kOtherWorldMap] = baytest::Wide();
    ASSERT_TRUE(world.Boot());
    // Taken while the bay's kinds are filed, to be set against the count after the map change.
    const int32_t filed = spawnable_count();
    for (const Row& row : kRows) {
        // Null again for each row, so a spawn that returns nothing is caught by the ASSERT_NE
        // below instead of passing on the descriptor of the row before.
        const ActorDescriptor* descriptor = nullptr;
        world.game.OnGameThread([&] {
            const Vec3i at = { 1500, 0, 1500 };
            if (ActorRecord* actor = spawnable_spawn(row.actorId, &at, 0)) {
                // Only the descriptor pointer leaves the job, as the actor is removed on the next
                // line; the checks read it after the step and so rely on descriptors outliving
                // their actors.
                descriptor = actor->descriptor;
                actor_remove(actor->marker);
            }
        });
        ASSERT_TRUE(world.Step());
        ASSERT_NE(descriptor, nullptr) << row.actorId;
        // The id has to be checked along with the rest: 676 and 781 share marker kind 439, model
        // 1164, update and draw, so nothing else in the row tells them apart.
        EXPECT_EQ(descriptor->actorId, row.actorId);
        EXPECT_EQ(descriptor->markerKind, row.markerKind) << row.actorId;
        EXPECT_EQ(descriptor->modelId, row.modelId) << row.actorId;
        EXPECT_EQ(descriptor->initialState, row.initialState) << row.actorId;
        EXPECT_EQ(descriptor->update, row.update) << row.actorId;
        EXPECT_EQ(descriptor->pathUpdate, row.secondUpdate) << row.actorId;
        EXPECT_EQ(descriptor->draw, row.draw) << row.actorId;
        // Both sides are booleans, so one line covers two cases: kind 399 must have a state
        // animation table and the other fifty-one must have none.
        EXPECT_EQ(descriptor->stateAnims != nullptr, row.actorId == 399) << row.actorId;
    }
    ASSERT_TRUE(world.ChangeMap(baytest::kOtherWorldMap));
    // With B kinds filed on both maps, the count goes from B + 52 to B + 9, a drop of 43. A bay
    // kind left filed would make the drop smaller.
    EXPECT_EQ(filed - spawnable_count(), 52 - 9) << "world 1's nine kinds in place of the bay's";
    world.game.OnGameThread([] {
        const Vec3i at = { 0, 0, 0 };
        // The loop above has shown that 781 can be spawned in the bay, so finding no such actor
        // after this call shows that the kind went with its map.
        spawnable_spawn(781, &at, 0);
    });
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(actor_find_by_id(781), nullptr);
}

TEST(BayKindsTest, TheBonusFlagPropsSecondStatePlaysItsAnimation) {
    worldtest::WorldRun world(baytest::Wide(), kBayMap);
    ASSERT_TRUE(world.Boot());
    const ActorStateAnim* anims = nullptr;
    world.game.OnGameThread([&] {
        const Vec3i at = { 1500, 0, 1500 };
        if (ActorRecord* actor = spawnable_spawn(399, &at, 0)) {
            anims = actor->descriptor->stateAnims;
        }
    });
    ASSERT_TRUE(world.Step());
    // Has to stop the test on null, since the next lines index the table.
    ASSERT_NE(anims, nullptr);
    // The table is indexed by state. Kind 399 starts in state 1, whose entry has animation 0; the
    // entry of state 2 has animation 212.
    EXPECT_EQ(anims[1].animId, 0);
    EXPECT_EQ(anims[2].animId, 212);
    EXPECT_FLOAT_EQ(anims[2].duration, 0.15f);
}

} // namespace

}  // namespace bay_kinds_test

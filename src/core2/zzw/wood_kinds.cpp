// Zickle Zockle Wood's actor kinds, filed with the spawnable list at every map start
// of the world, in filing order.
#include "core2/zzw/wood.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/spawnable.h"
#include "core2/ch/breakables.h"
#include "core2/level/world_actors.h"

namespace {

// Starts the kind in state 0 with no animation table, and without a second update unless one is
// given. The initialiser is positional, so its values must keep the field order of
// ActorDescriptor.
constexpr ActorDescriptor Kind(int16_t markerKind, int16_t actorId, int16_t modelId, ActorUpdateFn update,
                               MarkerDrawFn draw, float effectSize = 0.0f, ActorUpdateFn secondUpdate = nullptr) {
    return { markerKind, actorId, modelId, 0, nullptr, update, secondUpdate, draw, 0, 0, effectSize, 0 };
}

// A kind that starts in state 1 and follows its spline path as its second update.
constexpr ActorDescriptor OnPath(int16_t markerKind, int16_t actorId, int16_t modelId, ActorUpdateFn update,
                                 MarkerDrawFn draw, const ActorStateAnim* anims = nullptr, float effectSize = 0.0f) {
    return { markerKind, actorId, modelId, 1, anims, update, actor_path_follow_update, draw, 0, 0, effectSize, 0 };
}

// The season doors differ only in marker kind and actor id. They share model 1326, start in state
// 1 and follow their path as the second update.
constexpr ActorDescriptor Door(int16_t markerKind, int16_t actorId) {
    return { markerKind, actorId, 1326, 1, nullptr, season_door_update, actor_path_follow_update, actor_draw_mode1,
             0, 16384, 0.0f, 0 };
}

// State 4 pressed (half a second), state 5 held still.
const ActorStateAnim kSwitchAnims[] = { { 0, 0.0f }, { 0, 0.0f },     { 0, 0.0f },
                                        { 0, 0.0f }, { 212, 0.5f }, { 212, 100000000.0f } };
// Switches start in state 5, the held entry of kSwitchAnims. Both used states name animation 212;
// the huge duration of state 5 makes its progress too slow to see.
constexpr ActorDescriptor Switch(int16_t markerKind, int16_t actorId, int16_t modelId) {
    return { markerKind, actorId, modelId, 5, kSwitchAnims, season_switch_update, actor_path_follow_update,
             actor_draw, 0, 0, 0.0f, 0 };
}

// Indexed by state. OnPath starts its kinds in state 1, so entry 0 only fills the place: the plant
// begins with animation 364 over 2 seconds, and state 2 plays 363 over 1.2.
const ActorStateAnim kPlantAnims[] = { { 0, 0.0f }, { 364, 2.0f }, { 363, 1.2f } };
const ActorStateAnim kDeferredAnims[] = { { 0, 0.0f }, { 564, 2.0f } };
// Eleven entries for states 0 to 10, several reusing animation 579 at another speed: 4 seconds in
// state 1, 0.7 in state 2, 1.5 in states 6 and 8. States 9 and 10 stretch it to a million seconds,
// which practically freezes it. Inserting an entry would shift the animation of every later state.
const ActorStateAnim kCritterAnims[] = { { 0, 0.0f },   { 579, 4.0f },       { 579, 0.7f },      { 581, 0.7f },
                                         { 580, 0.9f }, { 582, 1.6f },       { 579, 1.5f },      { 581, 0.5f },
                                         { 579, 1.5f }, { 579, 1000000.0f }, { 579, 1000000.0f } };

// Stands in the update column of the collectible rows. Through OnPath these kinds get path
// following as their second update.
constexpr ActorUpdateFn kCollectible = actor_setup_collectible_default;

// The spawn flags stay beside the descriptor because registration takes them as a separate
// argument.
struct Row {
    ActorDescriptor descriptor;
    uint32_t spawnFlags;
};

// Row order is the filing order. Actor ids tell rows apart where a marker kind repeats, as with
// 428 for actors 664 and 666. Some rows, such as the sprayer and the collector, name one function
// as both first and second update, so that function has to cope with both calls. The critter is
// written out in full because its 2500 goes in a field that the helpers above leave at 0. Model id
// 0 appears on the vacation trigger and on actor 792, both drawn with marker_model_draw_if_loaded.
const Row kRows[] = {
    { Kind(428, 664, 1092, hive_door_update, actor_draw), 0x80 },
    { Kind(428, 666, 1093, hive_door_update, actor_draw), 0x80 },
    { Kind(429, 665, 1091, hive_game_update, actor_draw), 0x180 },
    { Kind(430, 667, 1094, hive_bee_update, actor_draw, 1.0f), 0x200080C },
    { Kind(431, 668, 1094, droniel_wander_update, actor_draw, 1.0f), 0x888 },
    { Kind(432, 669, 1095, flower_update, flower_draw, 1.0f), 0x94C88 },
    { Kind(450, 779, 1251, flower_bloom_update, actor_draw, 1.0f), 0x84C88 },
    { Kind(433, 670, 992, sprayer_update, sprayer_draw, 1.0f, sprayer_update), 0x809A8 },
    { Kind(435, 672, 1155, fennow_egg_update, fennow_egg_draw), 0xC80 },
    { Kind(436, 673, 1156, fennow_nest_update, fennow_nest_draw), 0x84C2A },
    { Kind(437, 674, 1157, caterpillar_update, caterpillar_draw, 1.0f), 0x881 },
    { Kind(438, 675, 1159, fennow_adult_update, fennow_adult_draw), 0x80D80 },
    { Kind(452, 782, 1159, fennow_leaving_update, fennow_leaving_draw, 0.0f, fennow_leaving_update), 0xD80 },
    { Kind(451, 780, 1252, fennow_puff_update, actor_draw), 0x804 },
    { Door(307, 483), 0x400 },
    { Door(305, 365), 0x400 },
    { Door(303, 363), 0x400 },
    { Door(301, 361), 0x400 },
    { Switch(306, 482, 1269), 0x0 },
    { Switch(304, 364, 1270), 0x0 },
    { Switch(302, 362, 1271), 0x0 },
    { Switch(300, 360, 1272), 0x0 },
    { Kind(441, 678, 1282, overlay10_family_a_update, actor_draw), 0x989 },
    { Kind(442, 679, 1283, overlay10_family_b_update, actor_draw, 2.0f), 0x989 },
    { Kind(443, 680, 1282, collector_update, collector_draw, 1.2f, collector_update), 0x909 },
    { Kind(454, 784, 1281, overlay10_house_occupant_update, actor_draw), 0x80 },
    { Kind(455, 785, 1122, overlay10_house_occupant_update, overlay10_house_draw), 0x888 },
    { Kind(456, 786, 1123, overlay10_house_occupant_update, actor_draw), 0x888 },
    { Kind(457, 787, 1124, overlay10_house_occupant_update, actor_draw), 0x80 },
    { Kind(458, 788, 1282, overlay10_house_occupant_update, actor_draw, 2.0f), 0x988 },
    { Kind(459, 789, 1165, overlay10_house_occupant_update, overlay10_house_draw), 0x888 },
    { Kind(444, 681, 1166, overlay10_actor_update_shared, actor_draw, 0.8f), 0x880 },
    { Kind(445, 682, 1167, brixel_winter_update, brixel_winter_draw, 2.2f), 0x98A },
    { Kind(446, 683, 1167, brixel_update, actor_draw, 2.2f, brixel_update), 0x988 },
    { Kind(462, 794, 1167, brixel_house_update, brixel_house_draw, 2.2f), 0x988 },
    { Kind(447, 684, 1168, brixel_boulder_update, actor_draw, 2.2f), 0x80 },
    { OnPath(505, 489, 1088, snapping_plant_update, actor_draw, kPlantAnims), 0x8 },
    { OnPath(593, 894, 1286, actor_defer_draw_uncollidable, actor_draw, kDeferredAnims), 0x8 },
    { OnPath(569, 607, 1276, kCollectible, actor_draw_mode1), 0x0 },
    { OnPath(566, 608, 1273, kCollectible, actor_draw_mode1), 0x0 },
    { OnPath(567, 609, 1274, kCollectible, actor_draw_mode1), 0x0 },
    { OnPath(568, 610, 1275, kCollectible, actor_draw_mode1), 0x0 },
    { { 482, 885, 1324, 1, kCritterAnims, overlay10_critter_update, actor_path_follow_update, overlay10_critter_draw,
        2500, 0, 1.0f, 0 },
      0x2010121 },
    { { 483, 884, 0, 0, nullptr, overlay10_vacation_trigger_update, actor_path_follow_update,
        marker_model_draw_if_loaded, 0, 0, 0.0f, 0 },
      0x0 },
    { OnPath(611, 743, 1304, overlay10_flag56_prop_update, actor_draw_mode1), 0x400 },
    { OnPath(579, 742, 1331, kCollectible, actor_draw_mode1), 0x400 },
    { Kind(460, 792, 0, overlay10_empty_update, marker_model_draw_if_loaded), 0x80 },
    { OnPath(542, 563, 947, actor_defer_draw_uncollidable, actor_draw_mode1), 0x400 },
    { OnPath(619, 734, 1329, overlay10_fixed_prop_update, actor_draw_mode1), 0x400 },
    { OnPath(620, 733, 1342, overlay10_fixed_prop_update, actor_draw_mode1), 0x400 },
    { OnPath(621, 732, 1343, overlay10_fixed_prop_update, actor_draw_mode1), 0x400 },
};
// Adding or removing a row stops the build until this count is changed too. Only the number is
// checked, not order or repeated ids.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == 51, "the world files 51 kinds");

} // namespace

// Rows are taken by reference, so the descriptor address handed over points into the static table
// and stays valid after the loop; a by-value loop variable would give the address of a temporary
// copy. Every kind is created through actor_new, and what sets them apart lies in the descriptor
// and flags.
void overlay10_register_actors(void) {
    for (const Row& row : kRows) {
        spawnable_register(&row.descriptor, actor_new, row.spawnFlags);
    }
}

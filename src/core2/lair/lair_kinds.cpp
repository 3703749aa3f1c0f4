// The hub's 70 actor kinds, filed with the spawnable list at every map start of the
// hub, and the podium's draw that hides it.
#include "core2/lair/lair.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/spawnable.h"
#include "core2/ch/breakables.h"
#include "core2/lair/lair_internal.h"
#include "core2/level/world_actors.h"

namespace {

// Describes the hub's actor kinds as static rows and files them with the spawnable list. Each row
// joins a marker kind, actor id, model and starting state to the handlers that update and draw the
// actor, and kinds with animations also name a state table. Several kinds share one handler or
// table, so a change to either reaches all of them. overlay13_register_actors walks the rows in
// order and hands over pointers to their descriptors, which is why the rows live in static
// storage.
constexpr float kHeld = 100000000.0f;
// Used in the creature table alone, where kHeld serves the switch and minion tables. Both stand
// far above the ordinary figures here, which stay below 15.
constexpr float kLong = 1000000.0f;

// Shared by the switches, cobwebs, note doors, coffins, brick wall and final door, with the state
// number as the index. Each kind starts at its own place in the table: the cobwebs at 11 and 14,
// the coffins at 18 and 21, the final door at 25. An entry added in the middle would shift the
// later states and break both those starting numbers and the state constants in the handlers, so
// new ones belong at the end.
const ActorStateAnim kSwitchAnims[] = {
    { 0, 0.0f },     { 0, 0.0f },      { 212, 0.15f },  { 213, 0.5f },   { 0, 0.0f },     { 0, 0.0f },
    { 212, 0.15f },  { 213, 0.5f },    { 213, kHeld },  { 483, 0.73f },  { 483, kHeld },  { 496, 1.0f },
    { 497, 0.7f },   { 497, kHeld },   { 498, 1.0f },   { 499, 0.4f },   { 499, kHeld },  { 0, 0.0f },
    { 536, kHeld },  { 536, 1.0f },    { 536, kHeld },  { 565, kHeld },  { 565, kHeld },  { 565, 1.0f },
    { 565, kHeld },  { 625, kHeld },   { 625, 3.0f },   { 625, kHeld },
};
// Both cauldron kinds, actors 571 and 731, use this table and start in state 1, animation 531.
const ActorStateAnim kCauldronAnims[] = {
    { 0, 0.0f },   { 531, 2.66f }, { 530, 2.0f },   { 532, 6.4f },
    { 533, 3.4f }, { 534, 1.0f },  { 655, 5.167f }, { 656, 6.26f },
};
// States 1 and 3 play the same animation, 619, yet remain separate states that code can tell
// apart.
const ActorStateAnim kPellessaAnims[] = { { 0, 0.0f }, { 619, 4.0f }, { 620, 4.0f }, { 619, 4.0f } };
const ActorStateAnim kPageAnims[] = { { 0, 0.0f }, { 626, 0.8f } };
// One table for four creature kinds that differ in where they start: actor 964 in state 1, 967 in
// state 3, 968 in state 5 and 966 in state 0, which has no animation.
const ActorStateAnim kCreatureAnims[] = {
    { 0, 0.0f },   { 650, kLong }, { 650, 1.5f },  { 652, kLong }, { 652, 2.0f },
    { 469, kLong }, { 469, 0.25f }, { 654, 2.0f }, { 464, 3.0f },
};
// Six of these states reuse animation 621 with different figures, so the animation id alone does
// not tell which state a minion is in.
const ActorStateAnim kMinionAnims[] = {
    { 0, 0.0f },   { 621, 4.0f }, { 621, 0.7f }, { 623, 0.7f }, { 622, 0.9f },  { 624, 1.6f },
    { 621, 1.5f }, { 623, 0.5f }, { 621, 1.5f }, { 621, kHeld }, { 621, kHeld },
};
// States 2 and 5 hold equal entries, so the state number is needed to tell them apart.
const ActorStateAnim kHostAnims[] = { { 0, 0.0f },   { 651, 8.0f }, { 653, 0.5f },
                                      { 684, 3.0f }, { 685, 14.0f }, { 653, 0.5f } };
// The three refill kinds share their update and draw and all start in state 1; a table each lets
// that same state pick a different animation.
const ActorStateAnim kEggRefillAnims[] = { { 0, 0.0f }, { 616, 1.6f } };
const ActorStateAnim kRedRefillAnims[] = { { 0, 0.0f }, { 617, 1.6f } };
const ActorStateAnim kGoldRefillAnims[] = { { 0, 0.0f }, { 618, 1.6f } };

// The spawn flags sit beside the descriptor because spawnable_register takes them as a separate
// argument.
struct Row {
    ActorDescriptor descriptor;
    uint32_t spawnFlags;
};

// A row with the shared second update; an update radius of 0 updates the actor always.
constexpr Row Kind(uint32_t spawnFlags, int16_t markerKind, int16_t actorId, int16_t modelId, int16_t initialState,
                   const ActorStateAnim* anims, ActorUpdateFn update, MarkerDrawFn draw, uint16_t radius = 0,
                   float effectSize = 0.0f, uint16_t cheatFlag = 0, ActorUpdateFn pathUpdate = actor_path_follow_update) {
    // The values are matched to the descriptor's fields by position, so their order must follow
    // ActorDescriptor. The 0 after the radius is the same for every kind. As the trailing
    // arguments are positional too, a row that needs only a cheat flag still spells out the two
    // before it, as the first cobweb does with 0, 0.0f, 136. The host alone replaces the path
    // update, with hub_host_walk_update.
    return { { markerKind, actorId, modelId, initialState, anims, update, pathUpdate, draw, radius, 0, effectSize,
               cheatFlag },
             spawnFlags };
}

constexpr auto kDrawMode1 = actor_draw_mode1;
// Used by the spout, spark, sound trigger and guide. Three of them have model id 0; the spark has
// model 1355 but takes the same draw.
constexpr auto kHidden = marker_model_draw_if_loaded;

// In filing order.
const Row kRows[] = {
    Kind(0x18628, 548, 560, 1215, 11, kSwitchAnims, hub_cobweb_update, actor_draw, 0, 0.0f, 136),
    Kind(0x18608, 549, 561, 1237, 14, kSwitchAnims, hub_cobweb2_update, actor_draw, 0, 0.0f, 136),
    Kind(0x8600, 271, 531, 1192, 1, nullptr, hub_grate_update, kDrawMode1, 0, 0.0f, 128),
    Kind(0x96C0, 258, 515, 1169, 1, kSwitchAnims, hub_note_door_update, hub_note_door_draw),
    Kind(0x8600, 273, 533, 1188, 1, nullptr, hub_pipe_update, kDrawMode1),
    Kind(0x8600, 274, 534, 1189, 1, nullptr, hub_pipe_update, kDrawMode1),
    Kind(0x8600, 276, 536, 1190, 1, nullptr, hub_pipe3_update, kDrawMode1),
    Kind(0x8600, 556, 570, 1241, 1, nullptr, hub_advent_door_update, kDrawMode1),
    Kind(0x8600, 356, 601, 1287, 1, nullptr, hub_eye_left_update, kDrawMode1),
    Kind(0x8604, 357, 602, 1288, 1, nullptr, hub_eye_right_update, kDrawMode1),
    Kind(0x8600, 278, 538, 1196, 1, nullptr, hub_grille_update, kDrawMode1, 0, 0.0f, 130),
    Kind(0x8600, 279, 539, 1197, 1, nullptr, hub_hat_update, kDrawMode1, 0, 0.0f, 130),
    Kind(0x8600, 265, 525, 1185, 1, kSwitchAnims, hub_brick_wall_update, actor_draw, 0, 0.0f, 133),
    Kind(0x8600, 564, 574, 1249, 18, kSwitchAnims, hub_coffin_update, kDrawMode1),
    Kind(0x8600, 355, 600, 1297, 18, kSwitchAnims, hub_coffin_lid_update, hub_coffin_lid_draw, 0, 0.0f, 142),
    Kind(0x8608, 272, 532, 1195, 1, kSwitchAnims, overlay3_flag_prop_update, actor_draw),
    Kind(0x8608, 275, 535, 1193, 1, kSwitchAnims, hub_switch_map_flag, actor_draw),
    Kind(0x8608, 277, 537, 1194, 1, kSwitchAnims, hub_switch_map_flag, actor_draw),
    Kind(0x8608, 283, 545, 1205, 1, kSwitchAnims, hub_switch_bound, actor_draw),
    Kind(0x8608, 284, 546, 1202, 1, kSwitchAnims, hub_switch_bound, actor_draw),
    Kind(0x8608, 285, 547, 1200, 1, kSwitchAnims, hub_switch_bound, actor_draw),
    Kind(0x8608, 562, 572, 1208, 1, kSwitchAnims, hub_switch_bound, actor_draw),
    Kind(0x8600, 266, 526, 1186, 1, nullptr, hub_entrance_update, kDrawMode1),
    Kind(0x8600, 267, 527, 1204, 1, nullptr, hub_entrance_update, kDrawMode1, 0, 0.0f, 144),
    Kind(0x8600, 268, 528, 1198, 1, nullptr, hub_entrance_update, kDrawMode1, 0, 0.0f, 132),
    Kind(0x8600, 269, 529, 1187, 1, nullptr, hub_entrance_update, kDrawMode1),
    Kind(0x8600, 270, 530, 1191, 1, nullptr, hub_entrance_update, kDrawMode1, 0, 0.0f, 127),
    Kind(0x8600, 288, 550, 1212, 1, nullptr, hub_entrance_update, kDrawMode1, 0, 0.0f, 135),
    Kind(0x8600, 290, 552, 1214, 1, nullptr, hub_entrance_update, kDrawMode1, 0, 0.0f, 140),
    Kind(0x8600, 551, 564, 1238, 1, nullptr, hub_entrance_update, kDrawMode1, 0, 0.0f, 147),
    Kind(0x8600, 552, 565, 1239, 1, nullptr, hub_entrance_update, kDrawMode1, 0, 0.0f, 139),
    Kind(0x8600, 553, 566, 1240, 1, nullptr, hub_entrance_update, kDrawMode1, 0, 0.0f, 139),
    Kind(0x8600, 280, 542, 1201, 1, nullptr, hub_breakable_update, kDrawMode1, 0, 0.0f, 143),
    Kind(0x8600, 281, 543, 1206, 1, nullptr, hub_breakable_update, kDrawMode1, 0, 0.0f, 146),
    Kind(0x0, 282, 544, 1207, 1, nullptr, hub_breakable_update, kDrawMode1, 0, 0.0f, 145),
    Kind(0x8600, 286, 548, 1199, 1, nullptr, hub_breakable_update, kDrawMode1, 0, 0.0f, 131),
    Kind(0x8600, 287, 549, 1203, 1, nullptr, hub_breakable_update, kDrawMode1),
    Kind(0x28600, 289, 551, 1213, 1, nullptr, hub_breakable_update, actor_draw, 0, 0.0f, 137),
    Kind(0x97AA, 561, 571, 1247, 1, kCauldronAnims, hub_cauldron_update, hub_cauldron_draw, 0, 3.0f),
    Kind(0x87AA, 580, 731, 1104, 1, kCauldronAnims, hub_cauldron_update, hub_cauldron_draw, 0, 3.0f),
    Kind(0x8608, 352, 597, 1289, 21, kSwitchAnims, hub_lobby_coffin_update, actor_draw),
    Kind(0x8640, 381, 481, 1303, 1, nullptr, hub_crypt_gate_update, hub_crypt_gate_draw, 0, 0.0f, 141),
    Kind(0xA1480, 491, 951, 1163, 1, nullptr, hub_podium_update, actor_draw_if_counter_zero),
    Kind(0xA1480, 491, 956, 1336, 1, nullptr, hub_podium_update, actor_draw_if_counter_zero),
    Kind(0x140, 480, 840, 1337, 1, kPellessaAnims, hub_pellessa_update, actor_draw, 2000, 2.0f),
    Kind(0x0, 492, 887, 0, 0, nullptr, hub_spout_update, kHidden, 3000),
    Kind(0x44, 495, 955, 1355, 1, nullptr, hub_spark_update, kHidden),
    Kind(0x8608, 575, 582, 1332, 1, kSwitchAnims, overlay3_flag_prop_update, actor_draw),
    Kind(0x8680, 576, 583, 1162, 1, nullptr, hub_flight_pad_update, kDrawMode1),
    Kind(0x8608, 577, 584, 1344, 1, kSwitchAnims, hub_switch_bound, actor_draw),
    Kind(0xC680, 578, 585, 733, 1, nullptr, hub_jump_pad_update, kDrawMode1),
    Kind(0x1A0, 365, 469, 1359, 1, kPageAnims, hub_page_update, hub_page_draw, 2500, 1.2f),
    Kind(0x1A0, 366, 470, 1359, 1, kPageAnims, hub_page_update, hub_page_draw, 2500, 1.2f),
    Kind(0x1A0, 367, 471, 1359, 1, kPageAnims, hub_page_update, hub_page_draw, 2500, 1.2f),
    Kind(0x10C0, 368, 472, 1351, 1, kEggRefillAnims, hub_refill_update, hub_refill_draw, 0, 0.7f),
    Kind(0xC8, 369, 473, 1352, 1, kRedRefillAnims, hub_refill_update, hub_refill_draw, 0, 0.5f),
    Kind(0xC8, 370, 474, 1353, 1, kGoldRefillAnims, hub_refill_update, hub_refill_draw, 0, 0.5f),
    Kind(0x8608, 612, 741, 1360, 25, kSwitchAnims, hub_entrance_update, actor_draw),
    Kind(0x2010129, 490, 871, 1354, 1, kMinionAnims, hub_minion_update, actor_draw, 2500, 1.0f),
    Kind(0x2010129, 661, 959, 1377, 1, kMinionAnims, hub_minion_update, actor_draw, 2500, 1.0f),
    Kind(0x2010129, 497, 960, 1378, 1, kMinionAnims, hub_minion_update, actor_draw, 2500, 1.0f),
    Kind(0x80, 665, 963, 0, 0, nullptr, hub_sound_trigger_update, kHidden),
    Kind(0x400, 666, 964, 1375, 1, kCreatureAnims, hub_creature_update, actor_draw, 0, 3.0f),
    Kind(0x400, 666, 967, 1376, 3, kCreatureAnims, hub_creature_update, actor_draw, 0, 1.0f),
    Kind(0x400, 666, 966, 844, 0, kCreatureAnims, hub_creature_update, actor_draw, 0, 3.0f),
    Kind(0x0, 668, 969, 0, 0, nullptr, hub_guide_update, kHidden),
    Kind(0x80508, 667, 965, 1341, 1, kHostAnims, hub_host_update, hub_host_draw, 0, 3.0f, 0, hub_host_walk_update),
    Kind(0x500, 666, 968, 859, 5, kCreatureAnims, hub_creature_update, hub_creature_draw, 0, 1.0f),
    Kind(0x8602, 614, 739, 1379, 1, nullptr, hub_world_light_update, hub_world_light_draw),
    Kind(0x20000, 624, 728, 946, 1, nullptr, actor_setup_collectible_default, kDrawMode1),
};

} // namespace

void overlay13_register_actors(void) {
    // Spout positions belong to the map just left, so they are dropped before the new map's spouts
    // can run and collect their own.
    lair::SpoutsForget();
    for (const Row& row : kRows) {
        // The loop variable must stay a reference: with a copy, the pointer passed here would
        // refer to a local that is gone after the iteration.
        spawnable_register(&row.descriptor, actor_new, row.spawnFlags);
    }
}

// The draw of both podium kinds, 951 and 956. Only the low 10 bits of the animation word count: a
// word of 0x400 gives counter 0 and the podium is drawn, while 0x401 gives 1 and the display list
// pointers are left untouched.
void actor_draw_if_counter_zero(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    if (lair::Counter(marker_get_actor(marker)) == 0) {
        actor_draw(marker, gfx, mtx, vtx);
    }
}

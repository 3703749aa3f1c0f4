// Quasbi's Valley's actor kinds, filed with the spawnable list at every map start of
// the world, and the world block each map start clears.
#include "core2/qv/desert.h"
#include "core2/qv/desert_internal.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/spawnable.h"
#include "core2/ch/breakables.h"
#include "core2/level/world_actors.h"

namespace {

// The two kinds without code of their own have an all-zero state table.
const ActorStateAnim kNoAnims[] = { { 0, 0.0f }, { 0, 0.0f }, { 0, 0.0f }, { 0, 0.0f } };
// The statue: 1 waiting, 2 first-hit reaction, 3 opening, 4 held.
const ActorStateAnim kStatueAnims[] = {
    { 0, 0.0f }, { 324, 32000000.0f }, { 324, 0.95f }, { 325, 1.92f }, { 324, 32000000.0f },
};

// The lid and the coffin: 1 shut, 2 opening, 3 open, 4 shutting, 5 the coffin opening.
const ActorStateAnim kLidAnims[] = {
    { 0, 0.0f }, { 205, 8000000.0f }, { 205, 2.5f }, { 205, 8000000.0f }, { 205, 1.6f }, { 205, 4.5f },
};

// The hand: 1 hidden, 2 rising, 3 holding, 4 sinking back, 5 sinking away, 6 speaking;
// its sand cloud plays the matching animations of states 1 to 5.
const ActorStateAnim kHandAnims[] = {
    { 0, 0.0f }, { 197, 8000000.0f }, { 197, 1.6f }, { 199, 1.8f }, { 198, 0.55f }, { 200, 0.8f }, { 199, 1.8f },
};
// Rows are picked by state number, so row 0 is filler and 5 is the last valid state. Rows 2 to 5
// carry the same second value as the hand's rows of the same number (1.6, 1.8, 0.55, 0.8), which
// keeps cloud and hand in step; change both tables together. The hand's state 6 has no row here,
// so the cloud must not be put into it.
const ActorStateAnim kSandCloudAnims[] = {
    { 0, 0.0f }, { 229, 80000000.0f }, { 230, 1.6f }, { 229, 1.8f }, { 231, 0.55f }, { 232, 0.8f },
};

// The charmer: 1 tune, 2 rest, 3 charming, 4 waiting for the snake, 5 speaking. The
// snake: 1 down, 2 stirring, 3 about to rise, 4 rising, 5 up, 6 sinking. The basket
// creature: 1 in the basket, 2 popping, 3 held down. The pot: 1 still, 2 wobbling.
const ActorStateAnim kCharmerAnims[] = {
    { 0, 0.0f }, { 223, 4.5f }, { 227, 2.0f }, { 228, 1.95f }, { 206, 2.4f }, { 223, 4.5f },
};
// States 1, 3 and 6 share animation 209 and differ only in the second value: 800000 for the two
// still states against 1.6 for the sinking. Row order is state order, so a state inserted in the
// middle renumbers the ones after it.
const ActorStateAnim kSnakeAnims[] = {
    { 0, 0.0f }, { 209, 800000.0f }, { 226, 2.0f }, { 209, 800000.0f }, { 208, 6.0f }, { 207, 2.0f }, { 209, 1.6f },
};
// States 1 and 2 use the same animation, 354, with the second value halved from 5.0 to 2.5; only
// state 3 changes to another one.
const ActorStateAnim kBasketPopAnims[] = { { 0, 0.0f }, { 354, 5.0f }, { 354, 2.5f }, { 356, 1.0f } };
const ActorStateAnim kPotAnims[] = { { 0, 0.0f }, { 240, 80000000.0f }, { 240, 1.6f } };

// The flyer flies in state 1; the phantom's five states (moving, flickering out, waiting
// unseen, flickering in) play the same flight.
const ActorStateAnim kFlyerAnims[] = { { 0, 0.0f }, { 201, 2.0f } };
// The rows are equal so that a change of state keeps the flight animation. Stopping and restarting
// it is done through the controller mode instead: overlay4_phantom_update sets it to stopped on
// entering state 2 and back to looping when state 4 hands over to state 1.
const ActorStateAnim kPhantomAnims[] = {
    { 0, 0.0f }, { 201, 2.0f }, { 201, 2.0f }, { 201, 2.0f }, { 201, 2.0f }, { 201, 2.0f },
};

// The stomper: 1 home, 2 waking, 3 charging, 4 face-off, 5 stomp, 6 recovering, 7
// re-charge, 8 stopped, 9 smashed, 10 dying.
const ActorStateAnim kStomperAnims[] = {
    { 0, 0.0f },   { 233, 800000.0f }, { 233, 0.8f }, { 234, 1.0f }, { 234, 2.0f }, { 235, 0.8f },
    { 235, 800000.0f }, { 236, 1.2f }, { 239, 1.4f }, { 238, 1.4f }, { 238, 1.4f },
};

// The second update for kinds without path code of their own. A kind that steps its path itself,
// such as the flyer, names its own function in that slot instead.
const ActorUpdateFn kPath = actor_path_follow_update;

// The animation table comes last here, though it is fifth in the descriptor, so that kinds without
// one can leave it out and get null. A row that has one must spell out radius, draw scale and
// effect size even where they are zero, as the lid does with 2500, 0, 0.0f.
constexpr ActorDescriptor Kind(int16_t markerKind, int16_t actorId, int16_t modelId, int16_t initialState,
                               ActorUpdateFn update, ActorUpdateFn secondUpdate, MarkerDrawFn draw,
                               uint16_t radius = 0, uint16_t drawScale = 0, float effectSize = 0.0f,
                               const ActorStateAnim* anims = nullptr) {
    // The braces fill the descriptor by position, so this order must follow the field order of
    // ActorDescriptor.
    return { markerKind, actorId, modelId, initialState, anims, update, secondUpdate, draw, radius, drawScale,
             effectSize, 0 };
}

// The flags stay outside the descriptor because spawnable_register takes them as a separate
// argument. Numbers in the rows are also used by the actors' own code: path_flyers.cpp spawns its
// shadow as actor 290 and recognises it by marker kind 175, so that row and those constants must
// change together.
struct Row {
    ActorDescriptor descriptor;
    uint32_t spawnFlags;
};

// In filing order.
const Row kRows[] = {
    { Kind(500, 484, 1076, 1, overlay4_basket_pop_update, kPath, actor_draw, 2000, 0, 0.5f, kBasketPopAnims), 0x180 },
    { Kind(244, 327, 1000, 1, overlay4_gate_update, kPath, overlay4_gate_draw, 0, 256), 0x58A },
    { Kind(188, 302, 992, 0, nullptr, overlay4_quasbi1_update, overlay4_quasbi1_draw, 0, 1331), 0x9A8 },
    { Kind(189, 303, 995, 0, overlay4_quasbi1_load_update, kPath, actor_draw, 0, 1331), 0x880 },
    { Kind(190, 304, 996, 0, overlay4_boulder_update, kPath, overlay4_boulder_draw, 0, 1331), 0x80 },
    { Kind(191, 305, 992, 0, nullptr, overlay4_quasbi2_update, overlay4_quasbi2_draw, 0, 1331), 0xDA8 },
    { Kind(195, 309, 992, 0, nullptr, quasbi3_update, quasbi3_draw), 0x9A8 },
    { Kind(192, 306, 991, 0, overlay4_watcher_update, nullptr, overlay4_watcher_draw, 0, 1433, 2.0f), 0xD80 },
    { Kind(175, 290, 999, 1, overlay4_shadow_update, kPath, overlay4_shadow_draw, 2500), 0x4004 },
    { Kind(168, 282, 829, 1, overlay4_switch_lid_update, kPath, actor_draw, 2500, 0, 0.0f, kLidAnims), 0x448 },
    { Kind(571, 580, 829, 1, overlay4_coffin_update, kPath, actor_draw, 0, 0, 0.0f, kLidAnims), 0x48 },
    { Kind(169, 283, 989, 2, overlay4_charmer_update, kPath, actor_draw, 2500, 0, 1.6f, kCharmerAnims), 0x180 },
    { Kind(171, 285, 993, 1, overlay4_target_mover_update, overlay4_target_mover_path_update, actor_draw, 2500, 0,
           0.9f),
      0x80 },
    { Kind(176, 291, 988, 1, overlay4_stub_empty, overlay4_phantom_update, overlay4_phantom_draw, 0, 0, 0.0f,
           kPhantomAnims),
      0x4048 },
    { Kind(167, 281, 988, 1, overlay4_flyer_update, overlay4_flyer_path_update, overlay4_flyer_draw, 2500, 0, 0.0f,
           kFlyerAnims),
      0x4048 },
    { Kind(173, 288, 886, 1, overlay4_stomper_update, kPath, actor_draw, 0, 0, 0.0f, kStomperAnims), 0x10069 },
    { Kind(166, 280, 881, 1, overlay4_hand_update, kPath, actor_draw, 0, 0, 0.0f, kHandAnims), 0x48 },
    { Kind(172, 286, 997, 0, overlay4_sand_cloud_update, kPath, overlay4_sand_cloud_draw, 0, 0, 0.0f, kSandCloudAnims),
      0x8 },
    { Kind(187, 645, 998, 0, overlay4_water_gate_update, kPath, overlay4_skip_state1_draw), 0x80988 },
    { Kind(187, 646, 998, 0, overlay4_water_gate_update, kPath, overlay4_skip_state1_draw), 0x80988 },
    { Kind(187, 647, 998, 0, overlay4_water_gate_update, kPath, overlay4_skip_state1_draw), 0x80988 },
    { Kind(421, 648, 1026, 0, overlay4_plate_update, nullptr, marker_model_draw_if_loaded), 0x80 },
    { Kind(170, 284, 990, 1, overlay4_basket_snake_update, kPath, overlay4_basket_snake_draw, 2500, 0, 1.7f,
           kSnakeAnims),
      0x78A },
    { Kind(174, 289, 998, 1, overlay4_stub_empty, overlay4_pot_update, actor_draw, 2500, 0, 0.0f, kPotAnims), 0x518 },
    { Kind(249, 503, 1058, 1, overlay4_statue_update, kPath, actor_draw, 0, 0, 0.0f, kStatueAnims), 0x500 },
    { Kind(250, 504, 1059, 1, actor_defer_draw_uncollidable, kPath, actor_draw, 0, 256, 0.0f, kNoAnims), 0x500 },
    { Kind(251, 505, 1060, 1, actor_defer_draw_uncollidable, kPath, actor_draw, 0, 256, 0.0f, kNoAnims), 0x500 },
    { Kind(591, 892, 0, 0, overlay4_sand_puffs_update, kPath, marker_model_draw_if_loaded, 2000), 0x0 },
    { Kind(572, 581, 1301, 1, overlay4_coffin_prop_update, kPath, actor_draw), 0x408 },
    { Kind(461, 793, 0, 0, overlay4_water_room_update, nullptr, marker_model_draw_if_loaded), 0x0 },
    { Kind(468, 797, 1387, 0, overlay4_water_level_update, nullptr, overlay4_water_level_draw), 0x400 },
    { Kind(235, 109, 984, 1, actor_setup_collectible_default, overlay4_slab_update, actor_draw_far), 0x400 },
    { Kind(237, 320, 1023, 1, actor_setup_collectible_default, overlay4_lift_update, actor_draw_far), 0x400 },
    { Kind(240, 323, 985, 1, overlay4_rising_door_update, kPath, actor_draw_far), 0x400 },
    { Kind(239, 322, 987, 1, overlay4_timed_door_update, kPath, actor_draw_far), 0x400 },
    { Kind(248, 501, 985, 1, overlay4_drop_gate_update, kPath, actor_draw_far), 0x400 },
    { Kind(236, 319, 1024, 1, overlay4_flag3_timer_update, kPath, actor_draw), 0x8 },
    { Kind(241, 324, 983, 1, overlay4_flag5_marker_update, kPath, actor_draw), 0x8 },
    { Kind(242, 325, 1080, 1, overlay4_flag13_marker_update, kPath, actor_draw), 0x8 },
    { Kind(243, 326, 994, 1, overlay4_flag6_timer_update, kPath, actor_draw_mode1, 0, 1024), 0x400 },
    { Kind(570, 579, 1300, 1, overlay4_secret_egg_update, kPath, actor_draw_far), 0x400 },
};

} // namespace

// Files the rows from top to bottom, with actor_new as the creating function for each. Kinds with
// the same marker kind still need separate rows because their actor ids differ: the three water
// gates are all marker kind 187, with ids 645, 646 and 647.
void overlay4_register_actors(void) {
    // The loop must use a reference, as the descriptor's address is passed on: a copy would be
    // gone after its turn, while kRows lasts as long as the program.
    for (const Row& row : kRows) {
        spawnable_register(&row.descriptor, actor_new, row.spawnFlags);
    }
}

// Clears only the gate slots. The tile game of map 19 holds its own state and resets it in
// overlay4_map19_init.
void overlay4_reset_state(void) {
    desert::GateSlotsClear();
}

// Fills the first update slot of the phantom (291) and the pot (289), whose behaviour sits in
// their second update.
void overlay4_stub_empty(ActorRecord*) {}

// Draw function of the three water gates. They start in state 0 and so are drawn at first; state 1
// hides them while the actor lives on.
void overlay4_skip_state1_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    const ActorRecord* actor = marker_get_actor(marker);
    // The null test comes first because the state is read from the actor; a marker without an
    // actor draws nothing.
    if (actor != nullptr && actor_state_get(actor) != 1) {
        actor_draw(marker, gfx, mtx, vtx);
    }
}

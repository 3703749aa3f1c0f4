// Xandry Qoddle Bay's actor kinds, filed with the spawnable list at every map start of
// the world.
#include "core2/xqb/bay.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/spawnable.h"
#include "core2/ch/breakables.h"
#include "core2/ch/shared_actors.h"
#include "core2/level/world_actors.h"

namespace {

// Describes the world's actor kinds as two constant tables and hands them to the spawnable list.
// Kind fills a descriptor, and Hidden and OnPath are narrower forms of it that fix the draw
// function, or the starting state and second update. A table row pairs a descriptor with its spawn
// flags. overlay8_register_actors walks the first table, files the shared gFlag8Prop, then walks
// the second. Filing passes addresses into the tables, which is why they have static storage.
constexpr ActorDescriptor Kind(int16_t markerKind, int16_t actorId, int16_t modelId, ActorUpdateFn update,
                               MarkerDrawFn draw, int16_t initialState = 0, ActorUpdateFn secondUpdate = nullptr,
                               const ActorStateAnim* anims = nullptr) {
    // The parameters run in a different order from the descriptor's fields: the starting state and
    // the animation table come before the update functions here, so a change to either order has
    // to be matched by position. The four trailing zeros are the same for every kind built in this
    // file.
    return { markerKind, actorId, modelId, initialState, anims, update, secondUpdate, draw, 0, 0, 0.0f, 0 };
}

// A kind that draws nothing of its own: its collision model stays cached.
constexpr ActorDescriptor Hidden(int16_t markerKind, int16_t actorId, int16_t modelId, ActorUpdateFn update) {
    // Only the draw function is fixed here. The state stays 0, with no second update and no
    // animation table.
    return Kind(markerKind, actorId, modelId, update, marker_model_draw_if_loaded);
}

// A path-following kind that starts in state 1.
constexpr ActorDescriptor OnPath(int16_t markerKind, int16_t actorId, int16_t modelId, ActorUpdateFn update,
                                 MarkerDrawFn draw, const ActorStateAnim* anims = nullptr) {
    // Path following goes in the second update slot, which leaves the first for the kind's own
    // update. Starting in state 1 skips entry 0 of an animation table: the bonus flag prop starts
    // on { 0, 0.0f } and gets 212 in state 2.
    return Kind(markerKind, actorId, modelId, update, draw, 1, actor_path_follow_update, anims);
}

// The bonus flag prop: its second state plays animation 212.
const ActorStateAnim kBonusFlagAnims[] = { { 0, 0.0f }, { 0, 0.0f }, { 212, 0.15f } };

// This is kTurningFlags with bit 0x80 added. The two are written out separately, so a bit changed
// in one is not changed in the other.
constexpr uint32_t kMachineFlags = 0x6488;
constexpr uint32_t kTurningFlags = 0x6408;
constexpr uint32_t kLockFlags = 0x80;
// The 0x80 of kLockFlags plus 0x800. The horns and the idle prop of the second table share this
// value.
constexpr uint32_t kHornFlags = 0x880;
constexpr uint32_t kBoxFlags = 0xC2C;
constexpr uint32_t kHopperFlags = 0x2000889;
constexpr uint32_t kPathPropFlags = 0x8600;

// The flags sit beside the descriptor because spawnable_register takes them as a separate
// argument. A row may leave the first update null and supply the second instead, as the one for
// marker kind 48 does.
struct Row {
    ActorDescriptor descriptor;
    uint32_t spawnFlags;
};

// In filing order up to the shared map-flag prop; kRowsAfterShared follow it.
const Row kRows[] = {
    { Kind(426, 662, 1083, overlay8_bobbing_float_update, actor_draw), 0x4880 },
    { Hidden(386, 370, 1026, overlay8_egg_toll_update), 0x0 },
    { Hidden(387, 371, 1026, overlay8_crane_switch_update), 0x80 },
    { Hidden(388, 372, 1026, overlay8_blast_switch_update), 0x80 },
    { Kind(427, 663, 1084, overlay8_raft_update, actor_draw), 0x8004480 },
    { Kind(389, 373, 1027, overlay8_engine_fan_update, actor_draw), 0x80 },
    { Kind(390, 374, 1028, overlay8_engine_switch_update, overlay8_engine_switch_draw), 0x80 },
    { Kind(391, 375, 1030, overlay8_propeller_update, actor_draw), kMachineFlags },
    { Kind(398, 382, 1030, overlay8_propeller_update, actor_draw), kMachineFlags },
    { Kind(399, 383, 1031, overlay8_propeller_update, actor_draw), kMachineFlags },
    { Kind(400, 384, 1032, overlay8_propeller_update, actor_draw), kMachineFlags },
    { Kind(392, 376, 1036, overlay8_turning_part_update, actor_draw), kTurningFlags },
    { Kind(393, 377, 1037, overlay8_turning_part_update, actor_draw), kTurningFlags },
    { Kind(394, 378, 1038, overlay8_turning_part_update, actor_draw), kTurningFlags },
    { Kind(395, 379, 1033, overlay8_spinner_update, actor_draw), kTurningFlags },
    { Kind(396, 380, 1034, overlay8_spinner_update, actor_draw), kTurningFlags },
    { Kind(397, 381, 1035, overlay8_spinner_update, actor_draw), kTurningFlags },
    { Kind(401, 443, 1039, overlay8_gear_update, actor_draw), 0x400 },
    { Kind(402, 444, 1040, overlay8_gear_update, actor_draw), 0x400 },
    { Kind(403, 445, 1041, overlay8_gear_update, actor_draw), 0x400 },
    { Kind(404, 446, 1042, overlay8_button_update, actor_draw), 0x0 },
    { Kind(405, 447, 1043, overlay8_lock_button_update, overlay8_lock_button_draw), kLockFlags },
    { Kind(406, 448, 1044, overlay8_lock_button_update, overlay8_lock_button_draw), kLockFlags },
    { Kind(407, 449, 1045, overlay8_lock_button_update, overlay8_lock_button_draw), kLockFlags },
    { Kind(42, 450, 1046, overlay8_horn_update, overlay8_horn_draw), kHornFlags },
    { Kind(43, 451, 1046, overlay8_horn_update, overlay8_horn_draw), kHornFlags },
    { Kind(44, 452, 1046, overlay8_horn_update, overlay8_horn_draw), kHornFlags },
    { Hidden(45, 453, 0, overlay8_lock_update), kLockFlags },
    { Kind(46, 454, 1049, overlay8_snap_trap_update, overlay8_snap_trap_draw), 0x9AA },
    { Kind(47, 455, 1051, overlay8_return_switch_update, actor_draw), 0x80 },
    { Kind(48, 456, 1052, nullptr, actor_draw, 0, overlay8_swimmer_update), 0x8C8 },
};

// Kept apart from the rows because gFlag8Prop is filed by its own address and not through a Row.
constexpr uint32_t kSharedPropFlags = 0xC80;

// The box boss relies on marker kinds 417 to 420 and actor ids 641 to 644 running in step: it
// takes its size index as the kind minus 417, and a beaten box spawns its own id plus 1. Kind 439
// has two rows, ids 676 and 781, with the same model, functions and flags.
const Row kRowsAfterShared[] = {
    { Hidden(409, 459, 0, overlay8_cutscene_trigger_update), 0x80 },
    { Kind(408, 458, 1054, overlay8_idle_prop_update, actor_draw), kHornFlags },
    { Kind(417, 641, 1064, overlay8_box_boss_update, overlay8_box_boss_draw), kBoxFlags },
    { Kind(418, 642, 1064, overlay8_box_boss_update, overlay8_box_boss_draw), kBoxFlags },
    { Kind(419, 643, 1064, overlay8_box_boss_update, overlay8_box_boss_draw), kBoxFlags },
    { Kind(420, 644, 1064, overlay8_box_boss_update, overlay8_box_boss_draw), kBoxFlags },
    { Hidden(448, 685, 0, overlay8_box_boss_spawner_update), 0x80 },
    { Kind(439, 676, 1164, overlay8_hopper_update, overlay8_hopper_draw), kHopperFlags },
    { Kind(439, 781, 1164, overlay8_hopper_update, overlay8_hopper_draw), kHopperFlags },
    { Hidden(440, 677, 0, overlay8_hopper_counter_update), 0x80 },
    { Hidden(466, 795, 0, overlay8_machine_sound_update), 0x80 },
    { Hidden(467, 796, 0, overlay8_machine_sound_update), 0x80 },
    { OnPath(263, 541, 1171, actor_setup_collectible_default, actor_draw_mode1), 0x0 },
    { OnPath(264, 540, 1170, actor_setup_collectible_default, actor_draw_mode1), kPathPropFlags },
    { OnPath(557, 614, 1210, actor_setup_collectible_default, actor_draw_mode1), 0x0 },
    { OnPath(558, 615, 1211, actor_setup_collectible_default, actor_draw_mode1), 0x0 },
    { OnPath(559, 611, 1243, overlay8_far_prop_update, overlay8_far_prop_draw), kPathPropFlags },
    { OnPath(560, 612, 1246, overlay8_far_prop_update, overlay8_far_prop_draw), kPathPropFlags },
    { OnPath(565, 575, 1250, actor_setup_collectible_default, actor_draw_mode1), kPathPropFlags },
    { OnPath(351, 399, 1071, overlay8_bonus_flag_prop_update, actor_draw, kBonusFlagAnims), 0x8 },
};

} // namespace

void overlay8_register_actors(void) {
    // The loop variable has to be a reference, since the address of its descriptor is passed on
    // and the address of a copy would be dead after the pass.
    for (const Row& row : kRows) {
        spawnable_register(&row.descriptor, actor_new, row.spawnFlags);
    }
    spawnable_register(&gFlag8Prop, actor_new, kSharedPropFlags);
    for (const Row& row : kRowsAfterShared) {
        spawnable_register(&row.descriptor, actor_new, row.spawnFlags);
    }
}

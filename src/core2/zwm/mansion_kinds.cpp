// Zobbly Wemple Mansion's actor kinds, filed with the spawnable list at every map
// start of the world.
#include "core2/zwm/mansion.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/spawnable.h"
#include "core2/ch/breakables.h"
#include "core2/ch/creatures.h"
#include "core2/ch/sharedkinds.h"
#include "core2/level/world_actors.h"

namespace {

// Builds the descriptors of the world's actor kinds from static tables and hands them to the
// spawnable list. Kind and OnPath turn one line of arguments into a descriptor; a Row adds the
// spawn flags that go with it. overlay3_register_actors then walks the tables in order and passes
// the address of each descriptor along with actor_new. Those addresses point into the tables
// themselves, so the tables have to stay static. The shared kind and the path hoverer have
// descriptors of their own and are registered beside the tables.
constexpr ActorDescriptor Kind(int16_t markerKind, int16_t actorId, int16_t modelId, int16_t initialState,
                               ActorUpdateFn update, ActorUpdateFn secondUpdate, MarkerDrawFn draw,
                               const ActorStateAnim* anims = nullptr, uint16_t radius = 0) {
    // The initialiser is positional: anims goes before the updates here although it comes after
    // draw in the parameter list, where it can have a default.
    return { markerKind, actorId, modelId, initialState, anims, update, secondUpdate, draw, radius, 0, 0.0f, 0 };
}

// A kind that starts in state 1 and follows its path.
constexpr ActorDescriptor OnPath(int16_t markerKind, int16_t actorId, int16_t modelId, ActorUpdateFn update,
                                 MarkerDrawFn draw, const ActorStateAnim* anims = nullptr, uint16_t radius = 0) {
    // State 1 and the path follower as second update are the fixed parts; a kind that needs state
    // 0, another second update or none has to use Kind.
    return Kind(markerKind, actorId, modelId, 1, update, actor_path_follow_update, draw, anims, radius);
}

// The flag prop's hidden state (3) has no animation: its entry keeps the table's read
// of state 3 inside the table.
const ActorStateAnim kFlagPropAnims[] = { { 0, 0.0f }, { 0, 0.0f }, { 212, 0.15f }, { 0, 0.0f } };
// Indexed by state. The kind starts in state 1, so entry 0 only fills the place; states 1 and 2
// share animation 169.
const ActorStateAnim kReceiverAnims[] = { { 0, 0.0f }, { 169, 2.0f }, { 169, 2.0f } };
// Starts at entry 1 (568 at 0.8) and goes to 576 at 3.0 in state 2; a further state would need a
// further entry.
const ActorStateAnim kToiletAnims[] = { { 0, 0.0f }, { 568, 0.8f }, { 576, 3.0f } };
// The portraits hold their first state's animation still.
const ActorStateAnim kPortraitAnims[] = { { 0, 0.0f }, { 575, 10000000.0f }, { 575, 2.0f } };

// Common to the rows that use the topple update; actor 510 adds 0x400 to it, which gives 0x440.
constexpr uint32_t kTopple = 0x40;
constexpr uint32_t kPathProp = 0x8600;
// Contains the 0x40 bit of kTopple as well as 0x800000. Every portrait gets this value, so their
// table holds bare descriptors.
constexpr uint32_t kPortrait = 0x800040;

struct Row {
    ActorDescriptor descriptor;
    uint32_t spawnFlags;
};

// The organ's ghost (58) uses Kind to start in state 0: its first update places and poses it only
// when it finds that state. The sleeper (57) also starts in 0 and runs the same function as both
// updates.
const Row kRowsBeforePortraits[] = {
    { OnPath(156, 265, 973, actor_setup_collectible_default, actor_draw_mode1), 0x0 },
    { OnPath(157, 266, 974, overlay3_flag46_breakable_update, actor_draw_mode1), 0x0 },
    { OnPath(158, 267, 975, actor_setup_collectible_default, actor_draw_mode1), 0x0 },
    { OnPath(159, 268, 976, overlay3_topple_update, overlay3_topple_draw), kTopple },
    { OnPath(160, 269, 977, overlay3_topple_update, overlay3_topple_draw), kTopple },
    { OnPath(255, 510, 1086, overlay3_topple_update, overlay3_topple_draw), 0x400 | kTopple },
    { OnPath(162, 276, 979, overlay3_turning_wall_update, actor_draw_mode1), 0x0 },
    { OnPath(154, 203, 972, actor_setup_collectible_default, actor_draw_mode1), 0x0 },
    { OnPath(211, 401, 1291, overlay3_secret_item_prop_update, actor_draw_mode1), 0x0 },
    { OnPath(291, 744, 1216, overlay3_collectible_update, actor_draw_mode1), kPathProp },
    { OnPath(498, 745, 1217, overlay3_collectible_update, actor_draw_mode1), kPathProp },
    { OnPath(499, 746, 1218, overlay3_collectible_update, actor_draw_mode1), kPathProp },
    { OnPath(231, 613, 1242, overlay3_flag46_breakable_update, actor_draw_mode1), kPathProp },
    { OnPath(254, 509, 1085, overlay3_flag_prop_update, actor_draw, kFlagPropAnims), 0x8 },
    { Kind(72, 57, 1374, 0, overlay3_sleeper_update, overlay3_sleeper_update, overlay3_sleeper_draw), 0x18A0 },
    { OnPath(52, 37, 942, overlay3_egg_receiver_update, actor_draw, kReceiverAnims), 0x100 },
    { Kind(73, 58, 2188, 0, overlay3_organ_ghost_update, actor_path_follow_update, overlay3_organ_ghost_draw),
      0x20880 },
};

// The toilet is the one kind in these tables with a radius other than 0. The biter has no second
// update, so it follows no path.
const Row kRowsAfterTalker[] = {
    { OnPath(594, 895, 1305, overlay3_toilet_update, actor_draw, kToiletAnims, 1000), 0x108 },
    { Kind(596, 897, 1313, 0, overlay3_portrait_biter_update, nullptr, overlay3_portrait_biter_draw), 0x2800960 },
};

// The six portraits a biter may hang: 898, then 900 to 904.
const ActorDescriptor kPortraits[] = {
    OnPath(597, 898, 1314, overlay3_portrait_update, overlay3_portrait_draw, kPortraitAnims),
    OnPath(599, 900, 1319, overlay3_portrait_update, overlay3_portrait_draw, kPortraitAnims),
    OnPath(600, 901, 1320, overlay3_portrait_update, overlay3_portrait_draw, kPortraitAnims),
    OnPath(601, 902, 1321, overlay3_portrait_update, overlay3_portrait_draw, kPortraitAnims),
    OnPath(602, 903, 1322, overlay3_portrait_update, overlay3_portrait_draw, kPortraitAnims),
    OnPath(603, 904, 1323, overlay3_portrait_update, overlay3_portrait_draw, kPortraitAnims),
};

constexpr uint32_t kHovererFlags = 0xA11A9;

} // namespace

// Files 27 kinds: 17 rows, the shared kind, 2 rows, 6 portraits and the hoverer.
void overlay3_register_actors(void) {
    for (const Row& row : kRowsBeforePortraits) {
        // The loop variable must stay a reference: with a copy, the address passed on would be
        // that of a local that ends with each turn of the loop.
        spawnable_register(&row.descriptor, actor_new, row.spawnFlags);
    }
    // This kind has its place between the two groups of rows, which is why they are two tables.
    spawnable_register(&gSharedKind849, actor_new, 0);
    for (const Row& row : kRowsAfterTalker) {
        spawnable_register(&row.descriptor, actor_new, row.spawnFlags);
    }
    for (const ActorDescriptor& portrait : kPortraits) {
        spawnable_register(&portrait, actor_new, kPortrait);
    }
    spawnable_register(&gPathHoverer, actor_new, kHovererFlags);
}

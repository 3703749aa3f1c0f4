// Vorblequip Swamp's actor kinds, filed with the spawnable list at every map start of
// the world, and the numbered-object markers each map start forgets.
#include "core2/vqs/swamp.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/spawnable.h"
#include "core2/level/world_actors.h"

namespace {

// A static table holds a descriptor and spawn flags for each actor kind, and registering walks it
// in order, filing the rows with one shared constructor. Apart from that, a small array maps
// object numbers to markers. A setter fills it, a getter reads it, and the reset empties it so
// that a new map doesn't meet the last one's pointers.
constexpr float kHeld = 1000000.0f;

// The actor's state is the index into such a list, so entry 0 is there even for kinds that start
// in state 1, and a new state needs its entry at the matching place.
const ActorStateAnim kNumberedAnims[] = {
    { 0, 0.0f }, { 331, 33000000.0f }, { 331, 1.4f }, { 331, 33000000.0f }, { 331, 1.4f }, { 331, 2.0f }, { 331, 2.0f },
};
// Shared by the five egg rows, which differ in marker kind, actor id, model and effect size, from
// 6 down to 2.
const ActorStateAnim kEggAnims[] = { { 0, 0.0f }, { 0, 0.0f }, { 0, 0.0f }, { 267, 2.0f } };
// Follows the hut's states: 1 intact, 2 breaking on animation 78, 3 destroyed on the same
// animation with kHeld.
const ActorStateAnim kHutAnims[] = { { 0, 0.0f }, { 0, 0.0f }, { 78, 0.25f }, { 78, kHeld } };
const ActorStateAnim kGiantAnims[] = { { 0, 0.0f }, { 257, 7.5f }, { 258, 1.75f }, { 263, 1.75f } };
// The four part lists differ in the animation alone; states and timings agree, which lets one
// update function serve all four parts.
const ActorStateAnim kGiantPart1Anims[] = { { 0, 0.0f }, { 259, 8000000.0f }, { 259, 0.75f } };
const ActorStateAnim kGiantPart2Anims[] = { { 0, 0.0f }, { 260, 8000000.0f }, { 260, 0.75f } };
const ActorStateAnim kGiantPart3Anims[] = { { 0, 0.0f }, { 261, 8000000.0f }, { 261, 0.75f } };
const ActorStateAnim kGiantPart4Anims[] = { { 0, 0.0f }, { 262, 8000000.0f }, { 262, 0.75f } };
const ActorStateAnim kSwitchAnims[] = {
    { 0, 0.0f },   { 0, 0.0f },   { 212, 0.15f }, { 213, 0.5f }, { 0, 0.0f },
    { 0, 0.0f },   { 212, 0.15f }, { 213, 0.5f }, { 213, 100000000.0f },
};

// Fills the descriptor by position, so the order in the return must follow the struct's fields.
// Two of them are fixed at 0 and can't be chosen by a row.
constexpr ActorDescriptor Kind(int16_t markerKind, int16_t actorId, int16_t modelId, int16_t initialState,
                               const ActorStateAnim* anims, ActorUpdateFn update, ActorUpdateFn pathUpdate,
                               MarkerDrawFn draw, uint16_t drawScale, float effectSize) {
    return { markerKind, actorId, modelId, initialState, anims, update, pathUpdate, draw, 0, drawScale, effectSize, 0 };
}

// The singers share model, handlers and effect size and have no animation list or path handler;
// marker kind and actor id tell them apart.
constexpr ActorDescriptor Singer(int16_t markerKind, int16_t actorId) {
    return Kind(markerKind, actorId, 1017, 0, nullptr, choir_singer_update, nullptr, choir_singer_draw, 0, 1.5f);
}

struct Row {
    ActorDescriptor descriptor;
    uint32_t spawnFlags;
};

// In filing order.
const Row kRows[] = {
    { Kind(252, 506, 1061, 1, kNumberedAnims, overlay7_numbered_object_update, actor_path_follow_update,
           overlay7_numbered_object_draw, 0, 0.0f),
      0x88 },
    { Kind(193, 307, 885, 0, nullptr, overlay7_hopper_update, nullptr, overlay7_hopper_draw, 0, 1.0f), 0x20108A1 },
    { Kind(110, 91, 896, 1, kEggAnims, overlay7_egg_update, actor_path_follow_update, overlay7_egg_draw, 716, 6.0f),
      0x400 },
    { Kind(214, 237, 897, 1, kEggAnims, overlay7_egg_update, actor_path_follow_update, overlay7_egg_draw, 716, 5.0f),
      0x400 },
    { Kind(215, 238, 898, 1, kEggAnims, overlay7_egg_update, actor_path_follow_update, overlay7_egg_draw, 716, 4.0f),
      0x400 },
    { Kind(216, 239, 899, 1, kEggAnims, overlay7_egg_update, actor_path_follow_update, overlay7_egg_draw, 716, 3.0f),
      0x400 },
    { Kind(217, 240, 900, 1, kEggAnims, overlay7_egg_update, actor_path_follow_update, overlay7_egg_draw, 716, 2.0f),
      0x400 },
    { Kind(213, 12, 2008, 1, kHutAnims, overlay7_hut_update, actor_path_follow_update, overlay7_hut_draw, 0, 0.0f),
      0x0 },
    { Kind(108, 232, 1006, 1, kGiantAnims, overlay7_giant_update, actor_path_follow_update, actor_draw, 128, 0.0f),
      0x4000548 },
    { Kind(109, 233, 1007, 1, kGiantPart1Anims, overlay7_giant_part_update, actor_path_follow_update, actor_draw, 358,
           0.0f),
      0x400042C },
    { Kind(109, 234, 1008, 1, kGiantPart2Anims, overlay7_giant_part_update, actor_path_follow_update, actor_draw, 358,
           0.0f),
      0x400042C },
    { Kind(109, 235, 1009, 1, kGiantPart3Anims, overlay7_giant_part_update, actor_path_follow_update, actor_draw, 358,
           0.0f),
      0x400042C },
    { Kind(109, 236, 1010, 1, kGiantPart4Anims, overlay7_giant_part_update, actor_path_follow_update, actor_draw, 358,
           0.0f),
      0x400042C },
    { Kind(196, 310, 0, 0, nullptr, overlay7_battle_update, nullptr, marker_model_draw_if_loaded, 0, 0.0f), 0x81 },
    { Kind(197, 311, 901, 0, nullptr, overlay7_battler_update, nullptr, overlay7_battler_draw, 0, 1.0f), 0x20108A1 },
    { Kind(198, 312, 0, 0, nullptr, eatgame_update, nullptr, marker_model_draw_if_loaded, 0, 0.0f), 0x0 },
    { Kind(199, 313, 1014, 0, nullptr, nomlet_update, nullptr, nomlet_draw, 0, 0.0f), 0x880 },
    { Kind(200, 314, 883, 0, nullptr, mrdrasp_update, nullptr, mrdrasp_draw, 0, 0.0f), 0x9A2 },
    { Kind(410, 634, 1016, 0, nullptr, warbo_update, nullptr, actor_draw, 0, 2.5f), 0x888 },
    { Singer(411, 635), 0x9A8 },
    { Singer(412, 636), 0x9A8 },
    { Singer(413, 637), 0x9A8 },
    { Singer(414, 638), 0x9A8 },
    { Singer(415, 639), 0x9A8 },
    { Singer(416, 640), 0x9A8 },
    { Kind(218, 241, 781, 1, nullptr, overlay7_float_update, overlay7_float_update, overlay7_float_draw, 0, 0.0f),
      0x4000 },
    { Kind(220, 246, 919, 1, nullptr, overlay7_prop246_update, actor_path_follow_update, actor_draw, 0, 0.0f), 0x580 },
    { Kind(245, 334, 1013, 1, kSwitchAnims, overlay7_walkway_switch_update, actor_path_follow_update, actor_draw, 0,
           0.0f),
      0x8 },
    { Kind(253, 507, 1013, 1, kSwitchAnims, overlay7_maze_switch_update, actor_path_follow_update, actor_draw, 0,
           0.0f),
      0x8 },
};

// The pointers are borrowed, not owned; null means no marker has been set for that number since
// the last reset.
ActorMarker* sNumberedMarkers[OVERLAY7_NUMBERED_OBJECTS] = {};

bool NumberInRange(int32_t n) {
    return n >= 0 && n < OVERLAY7_NUMBERED_OBJECTS;
}

} // namespace

void overlay7_register_actors(void) {
    for (const Row& row : kRows) {
        // The list is handed the descriptor's address, which stays valid because the table lives
        // as long as the program.
        spawnable_register(&row.descriptor, actor_new, row.spawnFlags);
    }
}

void overlay7_reset_state(void) {
    // The loop variable must be a reference: with a plain copy the array would keep its old
    // pointers.
    for (ActorMarker*& marker : sNumberedMarkers) {
        marker = nullptr;
    }
}

// Null stands both for a number out of range and for an empty slot, so the result has to be tested
// before use.
ActorMarker* overlay7_numbered_marker_get(int32_t n) {
    return NumberInRange(n) ? sNumberedMarkers[n] : nullptr;
}

// A number out of range is dropped silently. Passing null empties the slot, and a second marker
// for the same number replaces the first.
void overlay7_numbered_marker_set(int32_t n, ActorMarker* marker) {
    if (NumberInRange(n)) {
        sNumberedMarkers[n] = marker;
    }
}

// Zorble's Mountain's actor kinds, filed with the spawnable list at every map start of
// the world, its reset at a new visit and the routing of its trigger props.
#include "core2/zm/mountain.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/spawnable.h"
#include "core2/level/world_actors.h"

namespace {

// Beside the 0.25 to 4.0 of the ordinary rows, a million makes the animation advance so slowly
// that the pose stands still.
constexpr float kHeld = 1000000.0f;

const ActorStateAnim kHutAnims[] = { { 0, 0.0f }, { 78, 0.25f }, { 78, kHeld } };
const ActorStateAnim kCritterAnims[] = {
    { 0, 0.0f },  { 98, 4.0f },  { 98, 0.7f }, { 99, 0.7f }, { 100, 0.9f },  { 148, 1.0f },
    { 98, 1.5f }, { 99, 0.5f },  { 98, 1.5f }, { 98, kHeld }, { 98, kHeld },
};
// The index of a row is the state number, so these nine rows serve states 0 to 8 of tamkoo.cpp: a
// throw, state 4, takes { 84, 1.4 }. Renumbering a state there means moving its row here.
const ActorStateAnim kTamkooAnims[] = {
    { 0, 0.0f },  { 81, 3.8f }, { 82, 1.0f },  { 83, 2.0f }, { 84, 1.4f },
    { 85, 0.4f }, { 86, 0.9f }, { 162, 1.6f }, { 82, 1.0f },
};
const ActorStateAnim kPibboAnims[] = { { 0, 0.0f }, { 92, 2.3f }, { 91, 0.67f }, { 93, 0.5f }, { 92, 2.3f } };

// Fills the descriptor by position and fixes its last field at 0. The two update functions share a
// type, as do radius and drawScale, so swapping either pair still compiles.
constexpr ActorDescriptor Kind(int16_t markerKind, int16_t actorId, int16_t modelId, int16_t initialState,
                               const ActorStateAnim* anims, ActorUpdateFn update, ActorUpdateFn pathUpdate,
                               MarkerDrawFn draw, uint16_t radius, uint16_t drawScale, float effectSize) {
    return { markerKind, actorId, modelId, initialState, anims,        update,
             pathUpdate, draw,    radius,  drawScale,    effectSize,   0 };
}

const ActorDescriptor kHut = Kind(81, 9, 2007, 0, kHutAnims, overlay6_hut_update, actor_path_follow_update,
                                  overlay6_hut_draw, 0, 256, 0.0f);
const ActorDescriptor kStump = Kind(149, 197, 968, 1, nullptr, overlay6_stump_update, actor_path_follow_update,
                                    actor_draw_mode1, 0, 0, 0.0f);
const ActorDescriptor kCritter = Kind(5, 6, 965, 1, kCritterAnims, overlay6_critter_update,
                                      actor_path_follow_update, actor_draw, 2500, 0, 1.0f);
const ActorDescriptor kTamkoo =
    Kind(7, 8, 860, 1, kTamkooAnims, tamkoo_update, actor_path_follow_update, actor_draw, 0, 819, 0.0f);
const ActorDescriptor kOrange = Kind(12, 20, 722, 1, nullptr, tamkoo_orange_update, actor_path_follow_update,
                                     tamkoo_orange_draw, 0, 0, 0.6f);
const ActorDescriptor kWubu =
    Kind(103, 17, 0, 3, nullptr, wubu_update, actor_path_follow_update, wubu_draw, 0, 0, 0.0f);
// Shares marker kind 103 with the kind above, so a lookup by marker kind cannot tell the two
// apart; the actor ids 17 and 89 can.
const ActorDescriptor kWubuSegment = Kind(103, 89, 742, 0, nullptr, wubu_segment_update, actor_path_follow_update,
                                          wubu_segment_draw, 0, 0, 0.0f);
const ActorDescriptor kOrangeTile = Kind(102, 87, 747, 0, nullptr, overlay6_orange_tile_update,
                                         actor_path_follow_update, actor_draw, 0, 0, 0.0f);
// The update slot is empty and pibbo_update sits in the path slot, where the other kinds have
// actor_path_follow_update. His own code therefore has to call actor_path_step.
const ActorDescriptor kPibbo = Kind(10, 15, 861, 1, kPibboAnims, nullptr, pibbo_update, actor_draw, 2500, 0, 0.8f);

struct Row {
    // Points at a file-scope constant, which lives as long as the program, so the pointer stays
    // good after registration.
    const ActorDescriptor* descriptor;
    uint32_t spawnFlags;
};

// In filing order.
constexpr Row kRows[] = {
    { &kHut, 0x400 },          { &kStump, 0x0 },        { &kCritter, 0x2000121 },
    { &kTamkoo, 0x2000160 },   { &kOrange, 0x0 },       { &kWubu, 0x0 },
    { &kWubuSegment, 0x4004 }, { &kOrangeTile, 0x40 },  { &kPibbo, 0x100 },
};

// The trigger props' handler numbers.
constexpr int32_t kTriggerTotem = 0;
// Handlers 2, 3 and 4 end in the same call and the number is not passed on, so the tile code has
// to find its tile by position.
constexpr int32_t kTriggerTileFirst = 2;
constexpr int32_t kTriggerTileLast = 4;

} // namespace

void overlay6_register_actors(void) {
    for (const Row& row : kRows) {
        spawnable_register(row.descriptor, actor_new, row.spawnFlags);
    }
}

void overlay6_reset_state(void) {
    overlay6_hut_counter_set(0);
}

// A handler number outside these, such as 1 or 5, falls through and does nothing.
void warpevent_world_b(int32_t warpId, NodeProp* trigger, ActorMarker* marker) {
    if (warpId == kTriggerTotem) {
        wubu_trigger_hit(trigger, marker);
    } else if (warpId >= kTriggerTileFirst && warpId <= kTriggerTileLast) {
        overlay6_tile_trigger(trigger, marker);
    }
}

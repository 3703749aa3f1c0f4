// Yorewick64: the hub's crypt gate made as another kind, a minion whose end leaves a
// refill pending and the collectible kind that gives it (item counter 20 emptied and
// the player put in movement state 65), two touch-table words, and, with note
// retention on, actor 147 never spawned; map 17 takes the underwater tint of map 3.
#include "port/Romhack/Specific/Yorewick64.h"

#include "core1/sfxplayer.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/breakables.h"
#include "core2/ch/touchtable.h"
#include "core2/fx/critter.h"
#include "core2/lair/lair.h"
#include "core2/lair/lair_internal.h"
#include "core2/state/gamestate.h"
#include "core2/zv/movestate.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Romhack/HackRegistrations.h"
#include "port/Romhack/HackShared.h"
#include "port/Romhack/Shared/HackListen.h"

#include <iterator>

namespace {

constexpr int32_t kSuppressedActor = 147;
constexpr int32_t kTintedMap = 17;
constexpr int32_t kTintKey = 3;

// The minion's end: state 5; its two sounds as it crosses phase 0.18.
constexpr int32_t kEndState = 5;
constexpr float kEndSoundPhase = 0.18f;
constexpr uint32_t kEndSounds[] = { 0x7FFB5802, 0x7FFB581F };
constexpr uint32_t kHearing = 1250u | 2500u << 16;

// The refill: item counter 20 emptied, movement state 65.
constexpr int32_t kRefillItem = 20;
constexpr MoveStateId kRefillState = 65;

// Touch-table words: the last of kind 497's row, the common word of kind 154's.
constexpr int32_t kMinionMarker = 497;
constexpr int32_t kMinionField = TOUCH_ROW_FIELDS - 1;
constexpr uint16_t kMinionWord = 0x7000;
constexpr int32_t kGivenMarker = 154;
constexpr int32_t kGivenField = 1;
constexpr uint16_t kGivenWord = 2052;

bool sRefillPending = false;
ListenerID sTintListener = LISTENER_ID_NONE;

const ActorPatch kPatches[] = {
    { 481, 381, 101, nullptr, nullptr },
    { 960, 497, ACTOR_PATCH_KEEP_MARKER, Yorewick64_MinionUpdate, nullptr },
    { 267, 158, ACTOR_PATCH_KEEP_MARKER, Yorewick64_RefillUpdate, nullptr },
    { 745, 498, ACTOR_PATCH_KEEP_MARKER, Yorewick64_GivenUpdate, nullptr },
};

void OnTint(void* event) {
    auto* args = static_cast<MapUnderwaterTintArgs*>(event);
    if (args->map == kTintedMap && args->tintMap != nullptr) {
        *args->tintMap = kTintKey;
    }
}

} // namespace

void Yorewick64_MinionUpdate(ActorRecord* actor) {
    if (lair::FirstUpdate(actor)) {
        hub_minion_configure(actor);
    }
    critter_update(actor);
    if (actor_state_get(actor) != kEndState) {
        return;
    }
    sRefillPending = true;
    if (actor_anim_crossed(actor, kEndSoundPhase)) {
        for (uint32_t sound : kEndSounds) {
            sfx_play_packed_at(sound, &actor->position, kHearing);
        }
    }
}

void Yorewick64_RefillUpdate(ActorRecord* actor) {
    actor_setup_collectible(actor);
    actor_touch_row_field_set(kMinionMarker, kMinionField, kMinionWord);
    if (sRefillPending) {
        gamestate_item_add(kRefillItem, -gamestate_item_get(kRefillItem));
        movestate_set(kRefillState);
        sRefillPending = false;
    }
}

void Yorewick64_GivenUpdate(ActorRecord* actor) {
    actor_setup_collectible(actor);
    actor_touch_row_field_set(kGivenMarker, kGivenField, kGivenWord);
}

bool Yorewick64_RefillPending(void) {
    return sRefillPending;
}

void Yorewick64_Forget(void) {
    sRefillPending = false;
}

void Yorewick64_Register(void) {
    HackShared_PatchActors(kPatches, static_cast<int32_t>(std::size(kPatches)));
    HackShared_SetSpawnSuppressedActor(kSuppressedActor);
    HackListen_On(&sTintListener, PortEventIds::MapUnderwaterTint, OnTint, HACK_LISTENER_PRIORITY);
}

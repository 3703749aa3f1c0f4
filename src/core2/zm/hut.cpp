// The smashable huts: a downward attack from above smashes one into rubble, and each
// smash of a visit pays the next loot of a fixed sequence (five bundles, then puzzle
// piece 5). In co-op the team shares the smashed huts and the loot count.
#include "core2/zm/mountain.h"

#include "core1/sfxplayer.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/shared_actors.h"
#include "core2/ch/spawnqueue.h"
#include "core2/fx/piecelist.h"
#include "core2/map/gsworld.h"
#include "core2/model/modelrender.h"
#include "core2/world/cube.h"
#include "core2/zv/player.h"
#include "core2/zv/playerpredicates.h"
#include "core2/zv/playerquery.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Network/KelstoGame.h"

#include <cmath>

namespace {

enum HutState {
    kIntact = 0,
    kCollapsing = 1,
    kRubble = 2,
};

constexpr int32_t kWorldActive = 2;
constexpr uint32_t kInitialised = 0x400u;
constexpr uint16_t kPropActive = 0x1000u;
// Behaviour asked whether a smashed hut leaves at once, without debris.
constexpr int32_t kHookHutVanishes = 125;
constexpr int32_t kPiece = 5;
constexpr int32_t kLootCount = 6;
constexpr float kLootRaise = 125.0f;
constexpr float kRubbleDrop = 160.0f;
// The loot of each smash index; the sixth hut pays the piece instead of its bundle.
constexpr int32_t kLootBundles[kLootCount] = { 0, 1, 2, 3, 6, 4 };
// The bundles a partner's smash offers again on a new visit.
constexpr bool kLootOfferedAgain[kLootCount] = { false, true, true, false, true, false };

int32_t sSmashCounter = 0;

bool Vanishes(ActorRecord* hut) {
    return PortEnhancements_VanillaBehavior(kHookHutVanishes, false, hut);
}

void QueueBundle(const ActorRecord* hut, int32_t index) {
    spawnqueue_add4(spawn_bundle_at, static_cast<uintptr_t>(kLootBundles[index]),
                    spawnqueue_float_word(hut->position.x), spawnqueue_float_word(hut->position.y + kLootRaise),
                    spawnqueue_float_word(hut->position.z));
}

int32_t CoopState(const ActorRecord* hut) {
    return HutSmash_GetState(static_cast<int32_t>(hut->position.x), static_cast<int32_t>(hut->position.y),
                             static_cast<int32_t>(hut->position.z));
}

void Rubble(ActorRecord* hut) {
    actor_state_play(hut, kRubble);
    hut->position.y -= kRubbleDrop;
}

void DebrisSpawn(uintptr_t hutMarker) {
    ActorRecord* hut = marker_get_actor(reinterpret_cast<ActorMarker*>(hutMarker));
    const Vec3f at = hut->position;
    if (ActorRecord* first = actor_spawn_at(75, &at, 0)) {
        const Vec3f next = first->position;
        actor_spawn_at(77, &next, 0);
    }
}

void SmashEffects(ActorRecord* hut) {
    sfx_play_id_volume(91, 22000);
    actor_state_play_from_start(hut, kCollapsing);
    actor_anim_mode_once(hut);
    if (!Vanishes(hut)) {
        spawnqueue_add1(DebrisSpawn, reinterpret_cast<uintptr_t>(hut->marker));
    }
    bundle_set_angle(hut->yaw);
}

// A pound from above smashes the hut as its slam reaches the roof (the ground probe finds
// the floor while the player still moves down).
bool PlayerSmashes(ActorRecord* hut) {
    Vec3f player;
    player_pos_get(&player);
    const Vec3f d = { player.x - hut->position.x, player.y - hut->position.y, player.z - hut->position.z };
    return d.y > 150.0f && player_attack_kind(hut->marker) == 1 && player_in_water_sinking() &&
           std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) < 350.0f;
}

void Smash(ActorRecord* hut) {
    const Vec3f loot = { hut->position.x, hut->position.y + kLootRaise, hut->position.z };
    SmashEffects(hut);
    const int32_t index = HutSmash_CountForLevel(sSmashCounter);
    if (index > 4) {
        fx_piece_spawn(kPiece, &loot);
    } else if (index >= 0) {
        QueueBundle(hut, index);
    }
    sSmashCounter = (sSmashCounter + 1) % kLootCount;
    HutSmash_OnSmash(static_cast<int32_t>(hut->position.x), static_cast<int32_t>(hut->position.y),
                     static_cast<int32_t>(hut->position.z), index);
}

// First frame: a hut the team smashed comes back as rubble (or not at all), offering
// some loot again.
bool FirstFrame(ActorRecord* hut) {
    marker_collidable_clear(hut);
    hut->optionWord |= kInitialised;
    const int32_t index = CoopState(hut);
    if (index < 0) {
        return false;
    }
    if (index < kLootCount && kLootOfferedAgain[index]) {
        QueueBundle(hut, index);
    }
    if (Vanishes(hut)) {
        actor_remove(hut->marker);
    } else {
        Rubble(hut);
    }
    return true;
}

} // namespace

int32_t overlay6_hut_counter_get(void) {
    return sSmashCounter;
}

void overlay6_hut_counter_set(int32_t value) {
    sSmashCounter = value;
}

void overlay6_hut_update(ActorRecord* actor) {
    if (gsworld_state_get() != kWorldActive) {
        return;
    }
    if (!(actor->optionWord & kInitialised) && FirstFrame(actor)) {
        return;
    }
    switch (actor_state_get(actor)) {
        case kIntact:
            if (PlayerSmashes(actor)) {
                Smash(actor);
            } else if (const int32_t index = CoopState(actor); index >= 0) {
                SmashEffects(actor);
                if (index <= 4) {
                    QueueBundle(actor, index);
                }
            }
            break;
        case kCollapsing:
            if (Vanishes(actor)) {
                actor_remove(actor->marker);
            } else if (actor->animator != nullptr && anim_controller_phase_get(actor->animator) > 0.99f) {
                anim_controller_blend_time_set(actor->animator, 0.0f);
                Rubble(actor);
            }
            break;
        default:
            break;
    }
}

void overlay6_hut_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    ActorRecord* actor = marker_get_actor(marker);
    const int32_t state = actor_state_get(actor);
    if (Prop* prop = marker->prop) {
        prop->flags = state == kIntact || state == kRubble ? (prop->flags | kPropActive) : (prop->flags & ~kPropActive);
    }
    if (state != kRubble) {
        model_draw_selector_set(1, 1);
    }
    actor_draw(marker, gfx, mtx, vtx);
}

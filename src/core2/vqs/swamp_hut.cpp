// The swamp's huts (actor 12) stand at six heights; the player breaks one by dropping
// onto its roof, which pays the loot of its height: a bundle, or puzzle piece 35 from
// the top hut. Team mates share the broken huts: a hut broken before the map loaded
// stands destroyed and offers its ordinary bundle again.
#include "core2/vqs/swamp.h"

#include "core1/music.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/spawnqueue.h"
#include "core2/fx/piecelist.h"
#include "core2/map/gsworld.h"
#include "core2/model/modelrender.h"
#include "core2/vqs/swamp_internal.h"
#include "core2/world/cube.h"
#include "core2/zv/player.h"
#include "core2/zv/playerpredicates.h"
#include "core2/zv/playerquery.h"
#include "port/Network/KelstoGame.h"

#include <algorithm>

namespace {

enum HutState {
    kIntact = 1,
    kBreaking = 2,
    kDestroyed = 3,
};

constexpr int32_t kWorldActive = 2;
constexpr uint16_t kPropActive = 0x1000u;
constexpr int32_t kPiece = 35;
constexpr int32_t kTopHut = 5;
constexpr float kLootRaise = 130.0f;

// The hut's index by its height: 0 for the lowest, 5 for the top one. A hut below
// the lowest height counts as the lowest.
int32_t Index(const ActorRecord* hut) {
    return std::max(static_cast<int32_t>((hut->position.y - 600.0f) / 430.0f), 0);
}

int32_t Bundle(int32_t index) {
    return index == 2 ? 11 : 10;
}

// The bundles that a hut broken before the map loaded offers again.
bool OfferedAgain(int32_t index) {
    return index == 0 || index == 1 || index == 3 || index == 4;
}

void PropActive(ActorRecord* hut, bool on) {
    if (Prop* prop = hut->marker->prop) {
        prop->flags = on ? (prop->flags | kPropActive) : (prop->flags & ~kPropActive);
    }
}

Vec3f LootAt(const ActorRecord* hut) {
    return { hut->position.x, hut->position.y + kLootRaise, hut->position.z };
}

void QueueBundle(const ActorRecord* hut, int32_t index) {
    const Vec3f at = LootAt(hut);
    spawnqueue_add4(spawn_bundle_at, static_cast<uintptr_t>(Bundle(index)), spawnqueue_float_word(at.x),
                    spawnqueue_float_word(at.y), spawnqueue_float_word(at.z));
}

int32_t CoopState(const ActorRecord* hut) {
    return HutSmash_GetState(static_cast<int32_t>(hut->position.x), static_cast<int32_t>(hut->position.y),
                             static_cast<int32_t>(hut->position.z));
}

// A pound from above breaks the hut as its slam reaches the roof (the ground probe finds
// the floor while the player still moves down).
bool PlayerBreaks(ActorRecord* hut) {
    Vec3f player;
    player_pos_get(&player);
    return player.y - hut->position.y > 150.0f && player_attack_kind(hut->marker) == 1 && player_in_water_sinking() &&
           swamp::Distance(player, hut->position) < 350.0f;
}

// The crash; the player's own break pays the loot, a partner's no piece.
void Break(ActorRecord* hut, bool own) {
    const int32_t index = Index(hut);
    creature::PlayPackedAt(hut, 91, 28000 / 32, 1023, 300, 3000);
    actor_state_play_from_start(hut, kBreaking);
    PropActive(hut, false);
    actor_anim_mode_once(hut);
    spawnqueue_add1(overlay7_hut_debris, reinterpret_cast<uintptr_t>(hut->marker));
    const Vec3f loot = LootAt(hut);
    if (index >= kTopHut) {
        music_track_play(45, 28000);
        if (own) {
            fx_piece_spawn(kPiece, &loot);
        }
    } else {
        QueueBundle(hut, index);
    }
    if (own) {
        HutSmash_OnSmash(static_cast<int32_t>(hut->position.x), static_cast<int32_t>(hut->position.y),
                         static_cast<int32_t>(hut->position.z), index);
    }
}

// First frame: a hut the team broke before stands destroyed.
bool FirstFrame(ActorRecord* hut) {
    marker_collidable_clear(hut);
    hut->optionWord |= swamp::kSetUp;
    const int32_t index = CoopState(hut);
    if (index < 0) {
        return false;
    }
    actor_state_set(hut, kDestroyed);
    PropActive(hut, false);
    if (OfferedAgain(index)) {
        QueueBundle(hut, index);
    }
    return true;
}

} // namespace

void overlay7_hut_debris(uintptr_t hutMarker) {
    ActorRecord* hut = swamp::Resolve(reinterpret_cast<ActorMarker*>(hutMarker));
    if (hut == nullptr) {
        return;
    }
    if (ActorRecord* first = actor_spawn_at(13, &hut->position, 0)) {
        const Vec3f next = first->position;
        actor_spawn_at(77, &next, 0);
    }
}

void overlay7_hut_update(ActorRecord* actor) {
    if (gsworld_state_get() != kWorldActive) {
        return;
    }
    if (!(actor->optionWord & swamp::kSetUp) && FirstFrame(actor)) {
        return;
    }
    switch (actor_state_get(actor)) {
        case kIntact:
            PropActive(actor, true);
            if (PlayerBreaks(actor)) {
                Break(actor, true);
            } else if (CoopState(actor) >= 0) {
                Break(actor, false);
            }
            break;
        case kBreaking:
            PropActive(actor, false);
            if (actor_anim_crossed(actor, 0.99f)) {
                actor_state_set(actor, kDestroyed);
            }
            break;
        default:
            PropActive(actor, false);
            break;
    }
}

void overlay7_hut_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr) {
        return;
    }
    const int32_t state = actor_state_get(actor);
    model_draw_selector_set(1, state == kIntact ? 1 : 0);
    if (state != kDestroyed) {
        actor_draw(marker, gfx, mtx, vtx);
    }
}

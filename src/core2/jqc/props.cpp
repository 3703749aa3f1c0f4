// The beach world's props: the pop-ups that rise from the sand on a fixed rhythm, the
// egg receiver that opens the way into the sandcastle after two eggs, the warp spot
// shown only to a holder of hidden item 5, and the plain scenery.
#include "core1/music.h"
#include "core1/stopnjubb.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_hits.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/breakables.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/spawnqueue.h"
#include "core2/fx/bursts.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/jqc/beach.h"
#include "core2/jqc/beach_internal.h"
#include "core2/level/levelspecificflags.h"
#include "core2/level/world_actors.h"
#include "core2/map/warp.h"
#include "core2/model/modelrender.h"
#include "core2/state/delaycall.h"
#include "core2/state/gameloop.h"
#include "core2/util/rand.h"
#include "core2/world/envobj.h"
#include "core2/zv/player.h"
#include "core2/zv/playermodule.h"
#include "core2/zv/playerquery.h"
#include "port/Enhancements/Events/PortEnhancements.h"

using namespace beach;

namespace {

// Behaviour ids of "VanillaBehavior": a pop-up's sand burst at a model node.
constexpr int32_t kHookPopupBurst = 27;

// Level flag set by the second egg. Once it is up, further eggs are ignored and a receiver set up
// later starts in its open state.
constexpr int32_t kWayOpen = 2;
// Raised together with kWayOpen, then cleared by the next first update of a receiver, which
// answers it by playing track 45 half a second later.
constexpr int32_t kOpeningScene = 5;
constexpr int32_t kGate = 300;
constexpr uint32_t kSandFlag = 0x8000000u;

// Pop-up local words: rest counter (0), top counter (1), pushed (2), bits (3).
constexpr int32_t kRest = 0;
// Rest and top counters are both compared with the same period, so a pop-up stays up as many
// updates as it stays down.
constexpr int32_t kTop = 1;
// 1 from the start of the rise until PopupDown clears it. Drawing reads it for the model
// selectors.
constexpr int32_t kPushed = 2;
constexpr int32_t kPopupBits = 3;
// Shares its word with kInitialised, in the pop-up and in the receiver alike, so the two bits must
// stay distinct.
constexpr uint32_t kHinted = 0x2u;

// Receiver local words: eggs (0), bits (1).
constexpr int32_t kEggs = 0;
constexpr int32_t kReceiverBits = 1;

// Puts a pop-up back at rest, both at setup and at the end of its descent. The rest counter needs
// no reset here because state 1 zeroes it on leaving.
void PopupDown(ActorRecord* actor) {
    actor_state_play_at(actor, 1, 0.2f, 1);
    marker_collidable_clear(actor);
    actor->local[kPushed] = 0;
}

// Spawns up to nine bursts, one at each of nodes 5 to 13. The hook is asked before each node, and
// a refusal ends the whole loop rather than skipping one node.
void PopupBursts(ActorRecord* actor) {
    const int32_t grey[4] = { 120, 120, 120, 255 };
    for (int32_t node = 5; node <= 13; node++) {
        const uint64_t extras[1] = { reinterpret_cast<uintptr_t>(actor) };
        if (!PortEnhancements_VanillaBehaviorSlots(kHookPopupBurst, 1, extras, 1)) {
            return;
        }
        Vec3f at = actor->position;
        marker_node_position(actor->marker, node, &at);
        fx_burst_spawn(&at, nullptr, grey, true, 0.4f, 50.0f, 180, 160, 0);
    }
}

// Belongs to the pop-up with spawn number 10, until puzzle piece 19 is collected. The player must
// stand in the ring between 160 and 320 units. The hinted bit is set only once dialog_start
// accepts, so a refused dialog is tried again on the next update.
void PopupHint(ActorRecord* actor) {
    if (SpawnNumber(actor) != 10 || (actor->local[kPopupBits] & kHinted) != 0 || puzzlepiece_is_collected(19)) {
        return;
    }
    if (actor_player_within(actor, 320.0f) && !actor_player_within(actor, 160.0f) && player_movement_class() == 0 &&
        dialog_start(2581, 0, nullptr, nullptr, nullptr, nullptr)) {
        actor->local[kPopupBits] |= kHinted;
    }
}

EnvAnimated* Gate() {
    return envobj_find_animated(kGate);
}

// The target -600 must match the one used in the receiver's first update, which passes 0 in place
// of 4 to put an already opened gate there.
void GateOpens() {
    if (EnvAnimated* gate = Gate()) {
        envobj_anim_start_sound_ex(gate, -600, 4.0f, 2, 10.0f);
    }
}

bool IsActor86(ActorRecord* actor, int32_t) {
    return actor != nullptr && ActorId(actor) == 86;
}

// Both ways of opening the gate schedule this one second later. The centre is a fixed spot in the
// world, not the receiver's position, and the filter limits the hit to actors with id 86.
void AreaHit() {
    const Vec3f centre = { 2500.0f, 250.0f, 4600.0f };
    actor_area_hit_anon(&centre, 2000.0f, 2, IsActor86);
}

// Adapts the music call to the 64-bit argument that delay_call_1 hands over.
void PlayDefault(uint64_t track) {
    music_track_play_default(static_cast<int32_t>(track));
}

void SpawnHook(uint64_t count) {
    player_spawn_hook(static_cast<uint8_t>(count));
}

// Callback of dialog 2600, run for the second egg. It looks the actor up again because it may be
// gone by then, and the scene goes on either way. State 2 keeps the update from opening the gate a
// second time. The delays run in parallel: camera 7 at 0.5, the area hit at 1.0, and at 2.5 the
// control lock is popped, the hook spawned and map 10 requested.
void ReceiverDone(ActorMarker* marker, int32_t, int8_t) {
    if (ActorRecord* actor = marker_get_actor(marker)) {
        actor_state_set(actor, 2);
    }
    GateOpens();
    delay_player_control(0.0f, PLAYER_CONTROL_LOCK_2);
    delay_player_control(2.5f, PLAYER_CONTROL_POP_LOCK);
    delay_static_camera(0.5f, 7);
    delay_call(1.0f, AreaHit);
    delay_call_1(2.5f, SpawnHook, 2);
    delay_call(2.5f, [] { gameloop_map_change_request(10, 0, 0); });
    music_map_suspend_location();
}

// At most one sound plays per update, since the crossings form one chain. Each of the three groups
// has its own base pitch and volume, with a small random shift in pitch.
void ReceiverSounds(ActorRecord* actor) {
    if (dialog_is_open()) {
        return;
    }
    if (actor_anim_crossed(actor, 0.83f)) {
        PlayAt(actor, 265, 0.775f + 0.05f * rand_unit(), 22000, 400.0f, 1000.0f);
    } else if (actor_anim_crossed(actor, 0.01f)) {
        PlayAt(actor, 265, 1.025f + 0.05f * rand_unit(), 18000, 400.0f, 1000.0f);
    } else if (actor_anim_crossed(actor, 0.15f) || actor_anim_crossed(actor, 0.34f) ||
               actor_anim_crossed(actor, 0.53f) || actor_anim_crossed(actor, 0.66f)) {
        PlayAt(actor, 265, 1.225f + 0.05f * rand_unit(), 14000, 400.0f, 1000.0f);
    }
}

// Runs later from the spawn queue, so the spawner is found again through its marker and nothing
// spawns if it has gone.
void Respawn735(uintptr_t marker) {
    ActorRecord* spawner = marker_get_actor(reinterpret_cast<ActorMarker*>(marker));
    if (spawner != nullptr) {
        actor_spawn_at(735, &spawner->position, static_cast<int32_t>(spawner->yaw));
    }
}

void Scenery(ActorRecord* actor) {
    if ((actor->local[0] & kInitialised) == 0) {
        actor->local[0] |= kInitialised;
        actor_defer_draw_uncollidable(actor);
    }
}

} // namespace

// Counted in updates, as the counters grow by one per call. An id outside the three gets 10000,
// which leaves it practically at rest.
int32_t overlay5_popup_period(int32_t actorId) {
    switch (actorId) {
        case 337:
            return 30;
        case 338:
            return 20;
        case 339:
            return 10;
        default:
            return 10000;
    }
}

// The cycle runs through state 1 (rest), 2 (rise), 3 (top) and 4 (descent), then PopupDown returns
// to 1. Setup ends in state 1 before the switch, so the first update already counts towards the
// rest.
void overlay5_popup_update(ActorRecord* actor) {
    const auto period = static_cast<uint32_t>(overlay5_popup_period(ActorId(actor)));
    PopupHint(actor);
    if ((actor->local[kPopupBits] & kInitialised) == 0) {
        actor->local[kPopupBits] |= kInitialised;
        actor->marker->prop->flags |= kPropCollisionActive;
        PopupDown(actor);
    }
    switch (actor_state_get(actor)) {
        case 1:
            // The counter is raised before the test: for actor 338, with a period of 20, the
            // twentieth update in this state starts the rise.
            if (++actor->local[kRest] >= period) {
                actor->local[kRest] = 0;
                actor_state_play_at(actor, 2, 0.2f, 1);
                actor->local[kPushed] = 1;
                PlayAt(actor, 107, 1.0f, 32000, 1250.0f, 2500.0f);
            }
            break;
        case 2:
            // Being near is not enough: the surface under the player must also carry the sand flag
            // before the interrupt is sent.
            if (actor_player_within(actor, 400.0f) && player_surface_flags_test(kSandFlag) != 0) {
                player_interrupt_marker36(10, actor->marker);
            }
            if (actor_anim_crossed(actor, 0.5f)) {
                actor_state_play_at(actor, 3, 0.5f, 1);
            }
            // Collision waits until the rise has passed 0.15 of its animation, and then stays on
            // through the top and the descent until PopupDown clears it.
            if (creature::Phase(actor) > 0.15f) {
                marker_collidable_set(actor);
            }
            break;
        case 3:
            if (++actor->local[kTop] >= period) {
                actor->local[kTop] = 0;
                actor_state_play_at(actor, 4, 0.5f, 1);
            }
            break;
        case 4:
        case 5:
            // A crossing of 0.99 without MARKER_SEEN is ignored, so the pop-up stays in this
            // state, still marked as pushed, until one happens with the bit set.
            if ((actor->marker->kindWord & MARKER_SEEN) != 0 && actor_anim_crossed(actor, 0.99f)) {
                PopupDown(actor);
                PlayAt(actor, 108, 1.0f, 32000, 1250.0f, 2500.0f);
                PopupBursts(actor);
            }
            break;
        default:
            break;
    }
}

// The selectors are set before actor_draw so that they apply to this model. A marker without an
// actor is drawn as not pushed.
void overlay5_popup_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    const ActorRecord* actor = marker_get_actor(marker);
    const int32_t pushed = actor != nullptr ? static_cast<int32_t>(actor->local[kPushed] & 0x3FFu) : 0;
    model_draw_selector_set(3, pushed);
    model_draw_selector_set(4, pushed);
    actor_draw(marker, gfx, mtx, vtx);
}

void overlay5_egg_receiver_update(ActorRecord* actor) {
    if ((actor->local[kReceiverBits] & kInitialised) == 0) {
        actor->local[kReceiverBits] |= kInitialised;
        actor->marker->prop->flags &= static_cast<uint16_t>(~kPropCollisionActive);
        // Cleared at once, so the track is scheduled for one arrival and not again on later
        // visits.
        if (flags_level_get(kOpeningScene)) {
            flags_level_set(kOpeningScene, 0);
            delay_call_1(0.5f, PlayDefault, 45);
        }
        // Restores the outcome from the level flag. Starting in state 2 also skips the opening
        // branch below, so an open gate is not animated again.
        const bool open = flags_level_get(kWayOpen) != 0;
        actor_state_set(actor, open ? 2 : 1);
        if (open) {
            if (EnvAnimated* gate = Gate()) {
                envobj_anim_start(gate, -600, 0.0f);
            }
        }
    }
    player_push_from(&actor->position, 100.0f, -20.0f, 100.0f);
    if (actor_state_get(actor) == 1) {
        // With fewer than two eggs here, the raised flag came from somewhere other than this
        // receiver's own count, so the gate opens without the dialog. After a second egg the count
        // is 2, and the opening is left to ReceiverDone.
        if (actor->local[kEggs] < 2 && flags_level_get(kWayOpen)) {
            GateOpens();
            delay_call(1.0f, AreaHit);
            actor_state_set(actor, 2);
        } else if ((actor->local[kReceiverBits] & kHinted) == 0 && actor_player_within(actor, 250.0f) &&
                   !actor_player_within(actor, 160.0f) && player_movement_class() == 0 &&
                   dialog_start(2586, 0, nullptr, nullptr, nullptr, nullptr)) {
            actor->local[kReceiverBits] |= kHinted;
        }
    }
    ReceiverSounds(actor);
}

// Returns true on every path, even when the egg is not counted. The first egg only plays the track
// and raises the count to 1; the second brings it to 2 and starts the opening.
bool overlay5_egg_receiver_take_egg(ActorMarker* marker) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr || flags_level_get(kWayOpen)) {
        return true;
    }
    music_track_play_default(43);
    actor->local[kEggs] = (actor->local[kEggs] + 1) & 0x3FFu;
    if (actor->local[kEggs] >= 2) {
        // Both flags go up before the dialog starts, so a third egg landing during it takes the
        // early return and cannot start the scene twice.
        flags_level_set(kWayOpen, 1);
        flags_level_set(kOpeningScene, 1);
        dialog_start(2600, 42, &actor->position.x, actor->marker, ReceiverDone, nullptr);
    }
    return true;
}

bool egg_hit_kind51(ActorMarker* target) {
    return overlay5_egg_receiver_take_egg(target);
}

// Whether the spot is active is decided once, on the first update, and stored in its height: 700
// when item 5 is held, otherwise -1000. Gaining the item later does not raise a spot already set
// up.
void overlay5_warp_spot_update(ActorRecord* actor) {
    if ((actor->local[0] & kInitialised) == 0) {
        actor->local[0] |= kInitialised;
        actor_setup_collectible(actor);
        // Moves the spot 41.2% of the way from its spawn point towards (8831, 13535). A spawn x of
        // 8000 becomes 8000 + 831 * 0.412, about 8342.
        actor->position.x += (8831.0f - actor->position.x) * 0.412f;
        actor->position.z += (13535.0f - actor->position.z) * 0.412f;
        actor->yaw = 199.0f;
        actor->position.y = secretitem_has(5, 0) ? 700.0f : -1000.0f;
    }
    // An exact comparison works because the height was assigned as this very constant.
    if (actor->position.y != 700.0f) {
        return;
    }
    Vec3f player;
    player_pos_get(&player);
    const float ax = player.x - 5542.0f;
    const float az = player.z - 8687.0f;
    const float bx = player.x - 6837.0f;
    const float bz = player.z - 12714.0f;
    // The player must be inside two circles at once, compared by squared distance: radius 310
    // (96100 is 310 squared) around the first point and 4200 around the second. The centres are
    // about 4230 apart, so the large circle cuts away part of the small one.
    if (player.y >= 695.0f && player.y < 1000.0f && ax * ax + az * az < 96100.0f &&
        bx * bx + bz * bz < 4200.0f * 4200.0f) {
        map_warp(143, 1);
    }
}

void overlay5_scenery_update(ActorRecord* actor) {
    Scenery(actor);
}

// The scale has to come before Scenery, which sets the initialised bit; after it, this branch
// would not be entered.
void overlay5_scenery_scaled_update(ActorRecord* actor) {
    if ((actor->local[0] & kInitialised) == 0) {
        actor->scale = 2.55f;
    }
    Scenery(actor);
}

// Queues the spawn of actor 735 once, again ahead of Scenery because that call sets the bit tested
// here.
void overlay5_scenery_spawner_update(ActorRecord* actor) {
    if ((actor->local[0] & kInitialised) == 0) {
        spawnqueue_add1(Respawn735, reinterpret_cast<uintptr_t>(actor->marker));
    }
    Scenery(actor);
}

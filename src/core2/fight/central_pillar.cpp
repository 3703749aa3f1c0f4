// The central pillar (937) of phase 5: it rises in a long rumble, and its four parts
// take five hits each; when all four are broken its cap opens and the charge machine's
// sequence starts.
#include "core2/fight/fight_effects.h"
#include "core2/fight/pillar_shared.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/spawnqueue.h"
#include "core2/nc/camera.h"
#include "core2/state/delaycall.h"
#include "port/Network/KelstoGame.h"

#include <initializer_list>

namespace {

using namespace fight;

// Holds the pillar's set-up, rise and damage. The first update fills the part counts, starts the
// sounds and queues the dust and the cap; after that, updates have work to do only while the state
// is 1. Collisions come in through finalbattle_central_pillar_hit and strikes given by part number
// through finalbattle_hit_central_pillar. Both end in finalbattle_hit_central_pillar_part, which
// lowers the counts and, once all are 0, releases the machine and moves the pillar to state 3.
constexpr int32_t kCentralPillar = 937;
constexpr int32_t kParts = 4;
constexpr uint8_t kHitsPerPart = 5;
// Part p uses effect 410 + p, so the four parts take 410 to 413. The set-up and BrokenEffects both
// rely on this numbering.
constexpr int32_t kFirstPartEffect = 410;

void CentralFirstUpdate(ActorRecord* actor) {
    ActorMarker* marker = actor->marker;
    marker_collision_callbacks_set(marker, nullptr, finalbattle_central_pillar_hit, nullptr);
    ShowInDrawList(actor);
    marker_collidable_set(actor);
    Pillar& pillar = PillarOf(actor);
    for (int32_t part = 0; part < kParts; part++) {
        pillar.parts[part] = kHitsPerPart;
        EffectTween(actor, kFirstPartEffect + part, 0.0f, -300.0f, 0.0f);
    }
    pillar.slotA = sfx_slot_alloc_sound(1017, 3);
    if (pillar.slotA != 0) {
        sfx_slot_set_pitch(pillar.slotA, 1.0f);
        sfx_slot_set_volume(pillar.slotA, 26000);
        sfx_slot_play(pillar.slotA);
    }
    const int32_t rumble = sfx_source_new(1004);
    if (rumble != 0) {
        sfx_source_set_pitch_range(rumble, 0.5f, 0.5f, 0.0f);
        sfx_source_place(rumble, &actor->position, 5000, 15000);
        sfx_source_set_envelope_restart(rumble, 0.25f, pillar.timer - 1.0f, 1.0f);
        sfx_source_set_volumes(rumble, 17000, 17000, 0);
    }
    music_track_play(141, 15000);
    actor_music_channel_set(actor, 0, 32767);
    delay_call_1(8.0f, finalbattle_central_pillar_music_reset, reinterpret_cast<uint64_t>(marker));
    StartRise(actor, 600.0f);
    Packed(1014, 24992, 613.0f / 1023.0f);
    // The dust times are shares of the pillar's timer: with a timer of 10 seconds they come at
    // 0.5, 2.8, 4.6 and 5.8. Each call also shakes the camera.
    for (float share : { 0.05f, 0.28f, 0.46f, 0.58f }) {
        delay_call_1(pillar.timer * share, finalbattle_central_pillar_dust, reinterpret_cast<uint64_t>(marker));
    }
    spawnqueue_add1(finalbattle_spawn_central_cap, reinterpret_cast<uintptr_t>(marker));
}

ActorRecord* LiveCentralPillar() {
    ActorRecord* actor = actor_find_by_id(kCentralPillar);
    // An actor waiting for removal can still be found by its id. It is treated as absent, so it
    // takes no more strikes by part number and its counts are not reported.
    if (actor == nullptr || (actor->idWord & ACTOR_REMOVAL_PENDING) != 0) {
        return nullptr;
    }
    return actor;
}

} // namespace

void finalbattle_central_pillar_update(ActorRecord* actor) {
    if (!actor_once_flag_take(actor)) {
        CentralFirstUpdate(actor);
    }
    marker_model_get(actor->marker);
    if (actor_state_get(actor) != 1) {
        return;
    }
    // A true result ends the rise: the landing sound plays, and the slot taken in the first update
    // is stopped before it is freed.
    if (RiseStep(actor, kCentralCapRaise, true)) {
        Packed(127, kVolume, 818.0f / 1023.0f);
        Pillar& pillar = PillarOf(actor);
        if (pillar.slotA != 0) {
            sfx_slot_stop(pillar.slotA);
        }
        SlotFree(pillar.slotA);
    }
}

void finalbattle_central_pillar_dust(uint64_t marker) {
    ActorRecord* actor = marker_get_actor(reinterpret_cast<ActorMarker*>(marker));
    if (actor == nullptr) {
        return;
    }
    camera_shake_start(0, 18.0f, 0.92f);
    RiseDust(PillarOf(actor).rest);
}

void finalbattle_central_pillar_music_reset(uint64_t marker) {
    if (ActorRecord* actor = marker_get_actor(reinterpret_cast<ActorMarker*>(marker))) {
        actor_music_channel_set(actor, -1, 32767);
    }
}

void finalbattle_central_pillar_hit(ActorMarker* marker, ActorMarker* other, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr) {
        return;
    }
    // The low four bits hold the part number plus one, so 3 means part 2. A value of 0 becomes -1,
    // which finalbattle_hit_central_pillar_part turns away.
    const int32_t part = static_cast<int32_t>(marker->drawOptions & 0xFu) - 1;
    // When the request is taken up, the strike is not applied here, so the count stays as it is
    // for now. A call with no other marker skips the request and is applied directly.
    if (other != nullptr && FightSync_RequestEvent8(kCentralSlot, part)) {
        return;
    }
    finalbattle_hit_central_pillar_part(actor, part);
}

void finalbattle_hit_central_pillar_part(ActorRecord* actor, int32_t part) {
    // A strike outside the four parts (the pillar's body) counts for none of them.
    if (actor_state_get(actor) == 3 || part < 0 || part >= kParts) {
        return;
    }
    Pillar& pillar = PillarOf(actor);
    // A broken part stays at 0 instead of wrapping to 255, and striking it again plays no music
    // and sends no event. From 5, the fifth strike reaches 0 and shows the broken effects.
    if (pillar.parts[part] > 0) {
        pillar.parts[part]--;
        music_track_play_default(43);
        FightSync_SendEvent5(kCentralSlot, part);
        if (pillar.parts[part] == 0) {
            BrokenEffects(actor, kFirstPartEffect + part);
        }
    }
    for (uint8_t left : pillar.parts) {
        if (left != 0) {
            return;
        }
    }
    // The last strike's event was sent above, while the sync still ran;
    // finalbattle_release_wimbitnator stops it.
    finalbattle_release_wimbitnator();
    actor_state_set(actor, 3);
    finalbattle_open_cap(actor->partnerMarker);
}

void finalbattle_hit_central_pillar(int32_t part) {
    ActorRecord* actor = LiveCentralPillar();
    if (actor != nullptr && part >= 0 && part < kParts) {
        finalbattle_hit_central_pillar_part(actor, part);
    }
}

bool finalbattle_get_central_pillar_counts(uint8_t out[4]) {
    ActorRecord* actor = LiveCentralPillar();
    for (int32_t part = 0; part < kParts; part++) {
        // Without a live pillar the array is still filled, with 5 for each part, and the false
        // result tells the caller that these are not real counts.
        out[part] = actor != nullptr ? PillarOf(actor).parts[part] : kHitsPerPart;
    }
    return actor != nullptr;
}

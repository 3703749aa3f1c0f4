// The corner pillars (930) that rise from the arena's floor in phase 4, the spawner of
// all five pillars, and the caps they carry. Three hits break a corner pillar and open
// its cap, which lets a statue out.
#include "core2/fight/fight_effects.h"
#include "core2/fight/pillar_shared.h"

#include "core1/init.h"
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/spawnqueue.h"
#include "core2/nc/camera.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/world/envobj.h"
#include "port/Network/KelstoGame.h"

#include <initializer_list>

namespace {

using namespace fight;

// Spawning starts from a slot number, which finalbattle_queue_event_b queues and
// finalbattle_spawn_pillar turns into an actor with its rise time left in the timer field. The
// pillar's first update converts that time into a speed, sinks the pillar and queues its cap.
// RiseStep then lifts pillar and cap together until state 2. Hits are counted in the pillar's own
// record; the one that reaches the limit sets state 3 and hands the cap's marker to
// finalbattle_open_cap.
constexpr int32_t kCornerPillar = 930;
constexpr int32_t kCentralPillar = 937;
constexpr int32_t kCap = 929;
constexpr int32_t kHitsToBreak = 3;
// Rise times in seconds, not speeds: StartRise divides the depth by them, so a corner pillar
// climbs at 400 / 1.54, about 260 units per second.
constexpr float kCornerRise = 1.54f;
constexpr float kCentralRise = 5.25f;
constexpr float kCornerCapRaise = 172.0f;

struct SpawnPoint {
    Vec3f at;
    int32_t yaw;
};
// Indexed by slot number minus one, so the order here fixes which corner belongs to slots 1 to 4.
constexpr SpawnPoint kCorners[4] = {
    { { -1290.0f, 0.0f, 1290.0f }, 135 },
    { { -1290.0f, 0.0f, -1290.0f }, 45 },
    { { 1290.0f, 0.0f, -1290.0f }, 315 },
    { { 1290.0f, 0.0f, 1290.0f }, 225 },
};

// Covers a pillar that is removed before RiseStep reaches the top and frees the slots itself.
void PillarFreed(ActorRecord* actor) {
    Pillar& pillar = PillarOf(actor);
    SlotFree(pillar.slotA);
    SlotFree(pillar.slotB);
}

// Reserves and tunes a slot without starting it; RiseStep does the playing. The result is 0 when
// no slot was to be had, and users of the slot test for that.
uint8_t RiseSlot(int32_t sound, float pitch, int32_t volume) {
    const uint8_t slot = sfx_slot_alloc_sound(sound, 2);
    if (slot != 0) {
        sfx_slot_set_pitch(slot, pitch);
        sfx_slot_set_volume(slot, volume);
    }
    return slot;
}

void PillarFirstUpdate(ActorRecord* actor) {
    ActorMarker* marker = actor->marker;
    marker_collision_callbacks_set(marker, nullptr, finalbattle_pillar_hit, nullptr);
    marker_free_callback_set(marker, PillarFreed);
    ShowInDrawList(actor);
    marker_collidable_set(actor);
    Pillar& pillar = PillarOf(actor);
    pillar.hits = 0;
    pillar.slotA = RiseSlot(1017, 1.4f, kVolume);
    pillar.slotB = RiseSlot(1029, 0.7f, 12000);
    Packed(1014, 20000, 613.0f / 1023.0f);
    EffectTween(actor, 410, 0.0f, -200.0f, 0.0f);
    // Must precede RiseDust, because StartRise is what stores the resting place in pillar.rest.
    StartRise(actor, 400.0f);
    camera_shake_start(0, 8.0f, 0.92f);
    RiseDust(pillar.rest);
    // The cap is queued by marker, not by actor pointer, and SpawnCap looks the pillar up again
    // when the queue reaches it.
    spawnqueue_add1(finalbattle_spawn_pillar_cap, reinterpret_cast<uintptr_t>(marker));
}

// Gives the cap its pillar's slot number and links it to the pillar. Both lookups can fail, and
// then the pillar simply has no partner.
void SpawnCap(ActorMarker* pillarMarker, float raise) {
    ActorRecord* pillar = marker_get_actor(pillarMarker);
    if (pillar == nullptr) {
        return;
    }
    ActorRecord* cap = actor_spawn_at(kCap, &pillar->position, static_cast<int32_t>(pillar->yaw));
    if (cap == nullptr) {
        return;
    }
    // Looked up afresh after the spawn, so nothing relies on the pillar's record having stayed at
    // the same address.
    pillar = marker_get_actor(pillarMarker);
    SlotNumberSet(cap, SlotNumber(pillar));
    cap->position.y += raise;
    // RiseStep finds the cap to carry through this link, and finalbattle_pillar_hit finds the cap
    // to open.
    pillar->partnerMarker = cap->marker;
}

} // namespace

namespace fight {

void ShowInDrawList(ActorRecord* actor) {
    if (actor->marker->prop != nullptr) {
        actor->marker->prop->flags |= kPropDrawList;
    }
}

void EffectTween(ActorRecord* actor, int32_t id, float from, float to, float seconds) {
    if (EnvMover* effect = actorfx_find_kind3(actor->marker->vertexEffects, id)) {
        envobj_tween_start(effect, from, to, seconds, 1);
    }
}

// Expects the actor to stand at its resting place and the timer to hold the rise time. The start
// height is -depth itself, not an offset from the resting height, so the climb equals depth for
// pillars that rest at y 0. A zero timer would divide by zero and gets 100 units per second
// instead.
void StartRise(ActorRecord* actor, float depth) {
    Pillar& pillar = PillarOf(actor);
    pillar.rest = actor->position;
    actor->position.y = -depth;
    pillar.riseSpeed = pillar.timer != 0.0f ? depth / pillar.timer : 100.0f;
}

void RiseDust(const Vec3f& at) {
    Burst dust;
    dust.model = 1806;
    dust.count = 16;
    dust.firstFrame = 0;
    dust.lastFrame = 7;
    dust.colour[0] = dust.colour[1] = dust.colour[2] = 150;
    dust.startScale[0] = 0.8f;
    dust.startScale[1] = 1.2f;
    dust.endScale[0] = 2.0f;
    dust.endScale[1] = 3.0f;
    dust.lifetime[0] = 1.0f;
    dust.lifetime[1] = 1.6f;
    dust.velocityMin = { -170.0f, 0.0f, -170.0f };
    dust.velocityMax = { 170.0f, 100.0f, 170.0f };
    dust.acceleration = {};
    dust.offset = 85.0f;
    dust.drawFlags = 16;
    const Vec3f centre = { at.x - 5.0f, at.y + 30.0f, at.z };
    Emit(centre, dust);
    // The queue carries plain words, so each coordinate is packed as the bits of a float for
    // spawn_actor_at_float.
    spawnqueue_add4(spawn_actor_at_float, 941, spawnqueue_float_word(at.x), spawnqueue_float_word(at.y),
                    spawnqueue_float_word(at.z));
}

// Returns true on the step that ends the rise, false before. The cap may still be missing on early
// steps, so it is moved only when found.
bool RiseStep(ActorRecord* actor, float capRaise, bool sounding) {
    Pillar& pillar = PillarOf(actor);
    ActorRecord* cap = marker_get_actor(actor->partnerMarker);
    const float r = pillar.riseSpeed * frametime_delta();
    // A step that would reach or pass the resting height is not taken; the pillar is set exactly
    // to rest below. At 1/60 s a corner pillar's step is about 4.3 units.
    if (pillar.rest.y > actor->position.y + r) {
        actor->position.y += r;
        if (sounding) {
            for (uint8_t slot : { pillar.slotA, pillar.slotB }) {
                // A slot that has run out is started again, which keeps the rumble going for the
                // whole climb.
                if (slot != 0 && !sfx_slot_is_playing(slot)) {
                    sfx_slot_play(slot);
                }
            }
        }
        const uint32_t frame = game_frame_count();
        // The shake is measured from the resting place, so it cannot add up to a drift. Bit 0
        // flips x every frame and bit 1 flips z every second frame: frames 0 to 3 give (-3, -3),
        // (3, -3), (-3, 3), (3, 3).
        actor->position.x = pillar.rest.x + ((frame & 1u) != 0 ? 3.0f : -3.0f);
        actor->position.z = pillar.rest.z + ((frame & 2u) != 0 ? 3.0f : -3.0f);
        if (cap != nullptr) {
            cap->position.x = actor->position.x;
            cap->position.z = actor->position.z;
            cap->position.y += r;
        }
        return false;
    }
    // Leaving state 1 is what stops finalbattle_pillar_update from calling RiseStep again.
    actor_state_set(actor, 2);
    SlotFree(pillar.slotA);
    SlotFree(pillar.slotB);
    actor->position = pillar.rest;
    if (cap != nullptr) {
        cap->position = { pillar.rest.x, pillar.rest.y + capRaise, pillar.rest.z };
    }
    return true;
}

void BrokenEffects(ActorRecord* actor, int32_t effect) {
    EffectTween(actor, effect, -100.0f, 0.0f, 1.2f);
    // The 1.2 s delay matches the tween's length, so the sound falls at its end.
    delay_sfx_at(1.2f, 144, 1.0f, kVolume, &actor->position, 1000.0f, 2000.0f);
}

} // namespace fight

void finalbattle_queue_event_b(int32_t n) {
    if (n >= 1 && n <= kCentralSlot) {
        spawnqueue_add1(finalbattle_spawn_pillar, static_cast<uintptr_t>(n));
    }
}

void finalbattle_spawn_pillar(uintptr_t slot) {
    const auto n = static_cast<int32_t>(slot);
    // Checked again here because the function can be called without passing through the queueing
    // function; a number out of range would index outside kCorners.
    if (n < 1 || n > kCentralSlot) {
        return;
    }
    ActorRecord* pillar = nullptr;
    if (n < kCentralSlot) {
        const SpawnPoint& corner = kCorners[n - 1];
        pillar = actor_spawn_at(kCornerPillar, &corner.at, corner.yaw);
        if (pillar == nullptr) {
            return;
        }
        TheArena().slots[n - 1] = pillar->marker;
        // Has to be set before the pillar's first update, where StartRise reads it.
        PillarOf(pillar).timer = kCornerRise;
    } else {
        ActorRecord* boss = actor_find_by_id(kBossActor);
        // With no boss present the pillar takes the 180 degree yaw, as it does when sideFlag is 0.
        const bool side = boss != nullptr && BossOf(boss).sideFlag != 0;
        const Vec3f centre = {};
        pillar = actor_spawn_at(kCentralPillar, &centre, side ? 0 : 180);
        if (pillar == nullptr) {
            return;
        }
        PillarOf(pillar).timer = kCentralRise;
    }
    SlotNumberSet(pillar, n);
    // Reached only after a successful spawn, since both failure paths return earlier.
    FightSync_SendEvent4(n);
}

void finalbattle_pillar_update(ActorRecord* actor) {
    if (!actor_once_flag_take(actor)) {
        PillarFirstUpdate(actor);
    }
    marker_model_get(actor->marker);
    if (actor_state_get(actor) == 1) {
        // Until kPillarsSeenFlag is set each corner pillar rumbles; afterwards only the one in
        // slot 1 does.
        const bool sounding = !flags_progress_get(kPillarsSeenFlag) || SlotNumber(actor) == 1;
        RiseStep(actor, kCornerCapRaise, sounding);
    }
}

void finalbattle_pillar_hit(ActorMarker* marker, ActorMarker* other, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr) {
        return;
    }
    const int32_t n = SlotNumber(actor);
    // A true answer means the hit is not counted here. A call with no other marker skips the
    // request and goes straight to the count.
    if (other != nullptr && FightSync_RequestEvent8(n, 0)) {
        return;
    }
    // State 3 is a broken pillar, so later hits cannot open the cap or start the effects twice.
    if (actor_state_get(actor) == 3) {
        return;
    }
    Pillar& pillar = PillarOf(actor);
    music_track_play_default(43);
    pillar.hits++;
    FightSync_SendEvent5(n, 0);
    if (pillar.hits >= kHitsToBreak) {
        actor_state_set(actor, 3);
        finalbattle_open_cap(actor->partnerMarker);
        BrokenEffects(actor, 410);
    }
}

void finalbattle_spawn_pillar_cap(uintptr_t pillarMarker) {
    SpawnCap(reinterpret_cast<ActorMarker*>(pillarMarker), kCornerCapRaise);
}

void finalbattle_spawn_central_cap(uintptr_t pillarMarker) {
    SpawnCap(reinterpret_cast<ActorMarker*>(pillarMarker), kCentralCapRaise);
}

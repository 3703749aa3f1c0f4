// The living rocks of the starting area and their counter: a rock bursts when the
// player hits it, and the last rock of the map drops a bonus piece.
#include "core1/sfxplayer.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/shared_actors.h"
#include "core2/ch/spawnqueue.h"
#include "core2/fx/particle.h"
#include "core2/qm/startarea.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <algorithm>

namespace {

// Rocks and their counter share these states: both start in kStarting and move to kWaiting on the
// update where CountFrame returns 2.
enum State {
    kStarting = 1,
    kWaiting = 2,
};

constexpr int32_t kCounterId = 366;
constexpr int32_t kRockId = 367;
constexpr int32_t kBonusPiece = 24;
constexpr int32_t kBonusBundle = 31;
constexpr int32_t kDropLine = 120;
constexpr uint16_t kPropCollisionActive = 0x1000u;

// Local words: frame counter (0), bits (1), rocks left (2).
constexpr int32_t kFrames = 0;
constexpr int32_t kBits = 1;
constexpr int32_t kRocksLeft = 2;
constexpr uint32_t kInitialised = 0x1u;

bool Initialised(const ActorRecord* actor) {
    return (actor->local[kBits] & kInitialised) != 0;
}

// The frame counter's value before this frame's step.
uint32_t CountFrame(ActorRecord* actor) {
    // Ten bits are kept, so 1023 is followed by 0. Because the old value is returned, a comparison
    // with 2 holds on the third call after a reset.
    const uint32_t before = actor->local[kFrames];
    actor->local[kFrames] = (before + 1) & 0x3FFu;
    return before;
}

// Hits before kWaiting are ignored, so a rock cannot burst before it has looked up its counter.
void OnHit(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* rock = marker_get_actor(marker);
    if (rock != nullptr && actor_state_get(rock) == kWaiting) {
        dolmo_smash(rock);
    }
}

// Start and end scale are equal, so shards keep their size. One launched at 800 against -1800
// peaks after about 0.44 s and is back at its starting height after 0.89 s, within its life of two
// seconds.
void Shards(const Vec3f& at, float s) {
    ParticleEmitter* shards = particle_emitter_new(10);
    if (shards == nullptr) {
        return;
    }
    particle_emitter_set_sprite(shards, 1070);
    particle_emitter_set_position(shards, &at);
    particle_emitter_set_bounce_damping(shards, 0.6f);
    particle_emitter_set_draw_mode(shards, 4);
    particle_emitter_set_draw_flags(shards, 2);
    particle_emitter_set_fade(shards, 0.0f, 0.75f);
    particle_emitter_set_scale_range(shards, s, s);
    particle_emitter_set_end_scale_range(shards, s, s);
    particle_emitter_set_spin_range(shards, -100.0f, -100.0f, -100.0f, 100.0f, 100.0f, 100.0f);
    particle_emitter_set_interval_range(shards, 0.0f, 0.01f);
    particle_emitter_set_lifetime_range(shards, 2.0f, 2.0f);
    particle_emitter_set_velocity_range(shards, -200.0f, 600.0f, -200.0f, 200.0f, 800.0f, 200.0f);
    particle_emitter_set_acceleration_range(shards, 0.0f, -1800.0f, 0.0f, 0.0f, -1800.0f, 0.0f);
    particle_emitter_set_spawn_offset_range(shards, -100.0f, -100.0f, -100.0f, 100.0f, 100.0f, 100.0f);
    particle_emitter_spawn(shards, 10);
}

// The puffs grow as they fade: for a rock of scale 2 they begin at 0.2 to 1.0 and end at 3 to 6.
void Dust(const Vec3f& at, float s) {
    ParticleEmitter* dust = particle_emitter_new(16);
    if (dust == nullptr) {
        return;
    }
    const int32_t white[3] = { 255, 255, 255 };
    particle_emitter_set_model(dust, 1792);
    particle_emitter_set_color(dust, white);
    particle_emitter_set_frame_range(dust, 0, 7);
    particle_emitter_set_position(dust, &at);
    particle_emitter_set_fade(dust, 0.0f, 0.01f);
    particle_emitter_set_scale_range(dust, 0.1f * s, 0.5f * s);
    particle_emitter_set_end_scale_range(dust, 1.5f * s, 3.0f * s);
    particle_emitter_set_interval_range(dust, 0.0f, 0.01f);
    particle_emitter_set_lifetime_range(dust, 1.5f, 2.0f);
    particle_emitter_set_velocity_range(dust, -100.0f, -100.0f, -100.0f, 100.0f, 100.0f, 100.0f);
    particle_emitter_set_spawn_offset_range(dust, -100.0f, -100.0f, -100.0f, 100.0f, 100.0f, 100.0f);
    particle_emitter_spawn(dust, 16);
}

// The spawn is queued with the coordinates themselves, not a pointer to the rock, which
// dolmo_smash removes right after this returns.
void DropBonus(const ActorRecord* rock) {
    item_pending_id_set(kBonusPiece);
    spawnqueue_add4(spawn_bundle_at, kBonusBundle, spawnqueue_float_word(rock->position.x),
                    spawnqueue_float_word(rock->position.y), spawnqueue_float_word(rock->position.z));
    HoneycombDropSpawnArgs args = { false, kBonusPiece, kBonusBundle, rock->position };
    EventSystemCallEvent(PortEventIds::OnHoneycombDropSpawn, &args, "src/QM/dolmo", kDropLine, "src/QM/dolmo:120");
}

} // namespace

void dolmo_update(ActorRecord* actor) {
    if (!Initialised(actor)) {
        actor->marker->prop->flags |= kPropCollisionActive;
        marker_collision_callbacks_set(actor->marker, nullptr, nullptr, OnHit);
        actor->local[kFrames] = 0;
        actor->local[kBits] |= kInitialised;
    }
    // CountFrame runs only while starting, thanks to the order of the test. If no counter is found
    // the owner stays null, and smashing this rock neither counts nor drops a bonus.
    if (actor_state_get(actor) == kStarting && CountFrame(actor) == 2) {
        const ActorRecord* counter = actor_find_by_id(kCounterId);
        actor->ownerMarker = counter != nullptr ? counter->marker : nullptr;
        actor_state_play(actor, kWaiting);
    }
}

// Removal comes last because the effects, the count and the bonus all read the rock's scale,
// position or owner.
void dolmo_smash(ActorRecord* actor) {
    const float s = actor->scale;
    creature::PlayPackedAt(actor, 155, 32000 / 32, 1023, 1000, 2000);
    // Slot 0 means none was available; the burst then goes on without this second sound.
    if (const uint8_t slot = sfx_slot_alloc()) {
        sfx_slot_set_sound(slot, 1017);
        sfx_slot_set_mode(slot, 3);
        sfx_slot_set_volume(slot, 32000);
        // Larger rocks sound lower: scale 0.5 gives pitch 1.5 and scale 1 gives 1.0. From scale
        // 1.99 upward the floor of 0.01 keeps the pitch positive.
        sfx_slot_set_pitch(slot, std::max(2.0f - s, 0.01f));
        sfx_slot_play(slot);
    }
    Shards(actor->position, s);
    Dust(actor->position, s);
    // The order matters: the decrement has a side effect and must happen for each smashed rock
    // with an owner, even when the bonus piece already exists and nothing is dropped.
    if (actor->ownerMarker != nullptr && dolmo_counter_decrement(actor->ownerMarker) &&
        actor_find_marker_kind83_by_index(kBonusPiece) == nullptr) {
        DropBonus(actor);
    }
    actor_remove(actor->marker);
}

// True only for the rock that brings the count to zero: 3 becomes 2 and gives false, 1 becomes 0
// and gives true. A marker without an actor gives false and changes nothing.
bool dolmo_counter_decrement(ActorMarker* marker) {
    ActorRecord* counter = marker_get_actor(marker);
    if (counter == nullptr) {
        return false;
    }
    counter->local[kRocksLeft] = (counter->local[kRocksLeft] - 1) & 0xFu;
    return counter->local[kRocksLeft] == 0;
}

void dolmo_counter_update(ActorRecord* actor) {
    if (!Initialised(actor)) {
        actor->local[kRocksLeft] = 0;
        actor->local[kFrames] = 0;
        // The counter is pure bookkeeping, so nothing should collide with it.
        marker_collidable_clear(actor);
        actor->local[kBits] |= kInitialised;
    }
    switch (actor_state_get(actor)) {
        case kStarting:
            if (CountFrame(actor) == 2) {
                // The rocks are counted once, on the third update; rocks appearing later are not
                // included. Four bits hold the number, so it ranges from 0 to 15.
                actor->local[kRocksLeft] = static_cast<uint32_t>(actor_count_by_id(kRockId)) & 0xFu;
                actor_state_play(actor, kWaiting);
            }
            break;
        case kWaiting:
            // Reached after the last rock has burst, and also on a map that had no rocks when they
            // were counted. The counter removes itself in its own update, after dolmo_smash has
            // already used the result of the decrement.
            if (actor->local[kRocksLeft] == 0) {
                actor_remove(actor->marker);
            }
            break;
        default:
            break;
    }
}

// The sound emitter actor: an invisible actor that plays a looping sound while the player
// is within its hearing distance, and stops it, with a margin, once the player has left.
// Its kind (a row of the table below) chooses the sound, the distances, an optional
// fixed volume with a fade-in and an optional pitch. Game thread only.
#include "core1/sfxemitter.h"

#include "core1/sfxplayer.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/spawnqueue.h"
#include "core2/state/frametime.h"
#include "core2/zv/player.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Each update compares the player's distance with the kind's far distance and moves the actor
// between listening and sounding. On entering the sounding state a sound slot is taken, set up
// from the kind's row and started, and its number is kept in the low bits of the actor's idWord.
// That number means something while the state is sounding, so the ways out of that state release
// the slot and put 0 back. The fade clock lives in the actor record too, and the update advances
// it until it equals the fade's duration.
constexpr int32_t kActorId = 651;
constexpr int16_t kMarkerKind = 424;
constexpr uint32_t kSetUp = 1u << 10;
constexpr float kLeaveMargin = 100.0f;
constexpr float kNone = -1.0f;

enum State : int32_t { kListening = 1, kSounding = 2 };

struct EmitterKind {
    int32_t sound;
    int16_t nearDistance;
    int16_t farDistance;
    int32_t volume;
    float pitch;
    float fadeIn;
};

constexpr std::array<EmitterKind, 3> kKinds { {
    { 1004, 400, 3200, -1, kNone, kNone },
    { 296, 400, 2600, -1, kNone, kNone },
    { 299, 100, 1200, 14000, kNone, 2.5f },
} };

// Kinds outside the table play as kind 0.
const EmitterKind& KindOf(const ActorRecord* actor) {
    // The fraction is cut off, so 2.9 picks row 2. A value of 3 or more, a negative whole kind and
    // a NaN fail the range test and get row 0.
    const float kind = std::trunc(actor->kindFloat);
    return kind >= 0.0f && kind < static_cast<float>(kKinds.size()) ? kKinds[static_cast<size_t>(kind)] : kKinds[0];
}

uint8_t SlotOf(const ActorRecord* actor) {
    return static_cast<uint8_t>(actor->idWord & ACTOR_SOUND_SLOT_MASK);
}

void SlotSet(ActorRecord* actor, uint8_t slot) {
    actor->idWord = (actor->idWord & ~ACTOR_SOUND_SLOT_MASK) | slot;
}

float& FadeTime(ActorRecord* actor) {
    return actor->fadeElapsed;
}

float& FadeDuration(ActorRecord* actor) {
    return actor->fadeDuration;
}

// The number is zeroed after the release because slots are reused: a stale number could later
// release another owner's sound. Slot 0 is ignored by the slot calls.
void ReleaseSlot(ActorRecord* actor) {
    sfx_slot_release(SlotOf(actor));
    SlotSet(actor, 0);
}

void SpawnQueued(uintptr_t x, uintptr_t y, uintptr_t z, uintptr_t yaw) {
    const Vec3i at { static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(z) };
    actor_spawn_at_int(kActorId, &at, static_cast<int32_t>(yaw));
}

} // namespace

void sfx_emitter_spawn_queued(const ActorRecord* record, int32_t yaw) {
    // Coordinates are cut toward zero to fit the queue's integer arguments, so -12.7 travels as
    // -12. SpawnQueued narrows them back to int32_t, which restores the sign.
    const auto word = [](float v) { return static_cast<uintptr_t>(static_cast<int32_t>(v)); };
    spawnqueue_add4(SpawnQueued, word(record->position.x), word(record->position.y), word(record->position.z),
                    static_cast<uintptr_t>(yaw));
}

void sfx_emitter_apply_volume(ActorRecord* actor) {
    const EmitterKind& kind = KindOf(actor);
    // These kinds keep the default volume the slot got when it was allocated.
    if (kind.volume == -1) {
        return;
    }
    const float duration = FadeDuration(actor);
    const float time = FadeTime(actor);
    // With volume 14000 and a fade of 2.5 seconds, 1 second in gives 14000 / 2.5 * 1 = 5600. The
    // equality case gives the exact final volume and also covers a duration of 0, where the
    // division must not run.
    const int32_t volume =
        time == duration ? kind.volume : static_cast<int32_t>(static_cast<float>(kind.volume) / duration * time);
    sfx_slot_set_volume(SlotOf(actor), volume);
}

void sfx_emitter_set_state(ActorRecord* actor, int32_t state) {
    // Entering the sounding state again therefore drops the old slot first and starts over with a
    // new one and a fresh fade.
    if (actor_state_get(actor) == kSounding) {
        ReleaseSlot(actor);
    }
    if (state == kSounding) {
        const EmitterKind& kind = KindOf(actor);
        FadeTime(actor) = 0.0f;
        FadeDuration(actor) = kind.fadeIn != kNone ? kind.fadeIn : 0.0f;
        // The slot must be stored in the actor before sfx_emitter_apply_volume runs, since that
        // reads it from there. The fade fields above must be set by then as well.
        const uint8_t slot = sfx_slot_alloc_sound(kind.sound, SFX_MODE_SOURCE);
        SlotSet(actor, slot);
        sfx_slot_set_position(slot, &actor->position);
        sfx_slot_set_distances(slot, static_cast<float>(kind.nearDistance) * actor->scale,
                               static_cast<float>(kind.farDistance) * actor->scale);
        sfx_slot_set_smooth_pan(slot, 1);
        sfx_emitter_apply_volume(actor);
        if (kind.pitch != kNone) {
            sfx_slot_set_pitch(slot, kind.pitch);
        }
        // A fading kind is at volume 0 here. sfx_slot_play refuses so quiet a sound unless it
        // loops, so such a kind needs a looping sound.
        sfx_slot_play(slot);
    }
    actor_state_set(actor, state);
}

void sfx_emitter_on_free(ActorRecord* actor) {
    if (actor_state_get(actor) == kSounding) {
        ReleaseSlot(actor);
    }
    actor_state_set(actor, 0);
}

void sfx_emitter_update(ActorRecord* actor) {
    // The flag makes this block run once per actor. It ends in the listening state, so a player
    // already in range starts the sound in this same update.
    if ((actor->optionWord & kSetUp) == 0) {
        actor->optionWord |= kSetUp;
        marker_free_callback_set(actor->marker, sfx_emitter_on_free);
        if (actor_state_get(actor) == kSounding) {
            ReleaseSlot(actor);
        }
        actor_state_set(actor, kListening);
    }
    Vec3f player;
    player_pos_get(&player);
    const float distance = vec3f_distance(&player, &actor->position);
    const float farDistance = static_cast<float>(KindOf(actor).farDistance);
    if (actor_state_get(actor) == kListening) {
        if (distance < farDistance * actor->scale) {
            sfx_emitter_set_state(actor, kSounding);
        }
    } else if (actor_state_get(actor) == kSounding) {
        // Kind 0 at scale 1 starts below 3200 and stops above 3300. In between nothing changes, so
        // a player at the edge does not switch the sound on and off.
        if (distance > (farDistance + kLeaveMargin) * actor->scale) {
            ReleaseSlot(actor);
            actor_state_set(actor, kListening);
        } else if (FadeTime(actor) != FadeDuration(actor)) {
            // The clamp makes the time land exactly on the duration, which ends the fade and
            // selects the exact volume in sfx_emitter_apply_volume.
            FadeTime(actor) = std::min(FadeTime(actor) + frametime_delta(), FadeDuration(actor));
            sfx_emitter_apply_volume(actor);
        }
    }
}

const ActorDescriptor gSharedKind651 = {
    kMarkerKind, kActorId, 0, 0, nullptr, sfx_emitter_update, nullptr, marker_model_draw_if_loaded, 0, 0, 0.0f, 0
};

#pragma once
// What the valley's modules share: the set-up bits, local words, the deferred draw and
// collidable bits, the skeletal player of the kinds that have one, and the water step.
#include "core2/actor/actor.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/actor/markers.h"
#include "core2/anim/skelanim.h"
#include "core2/ch/creaturekit.h"
#include "core1/sfxplayer.h"

#include <cstdint>

namespace desert {

using creature::LocalFloat;
using creature::LocalFloatSet;
using creature::LocalVec;
using creature::LocalVecSet;

// Set-up bit 10 of the option word (kept by a restored actor).
constexpr uint32_t kSetUp = 0x400u;

// Whether the actor's one-time set-up is still to run; marks it run.
inline bool FirstUpdate(ActorRecord* actor) {
    if ((actor->optionWord & kSetUp) != 0) {
        return false;
    }
    actor->optionWord |= kSetUp;
    return true;
}

// The state bits alone, for kinds animated by code.
inline void StateBits(ActorRecord* actor, int32_t state) {
    actor->stateWord = (actor->stateWord & ~ACTOR_STATE_MASK) | static_cast<uint32_t>(state);
}

// Whether this is the actor's first update of the map visit (set-up bit 27, lost when
// the actor is restored from the map's snapshot); marks it done.
inline bool FirstOfVisit(ActorRecord* actor) {
    return !actor_once_flag_take(actor);
}

inline int32_t LocalInt(const ActorRecord* actor, int32_t word) {
    return static_cast<int32_t>(actor->local[word]);
}

inline void LocalIntSet(ActorRecord* actor, int32_t word, int32_t value) {
    actor->local[word] = static_cast<uint32_t>(value);
}

inline ActorMarker* LocalMarker(const ActorRecord* actor, int32_t word) {
    uintptr_t value = actor->local[word] | (static_cast<uintptr_t>(actor->local[word + 1]) << 32);
    return reinterpret_cast<ActorMarker*>(value);
}

inline void LocalMarkerSet(ActorRecord* actor, int32_t word, ActorMarker* marker) {
    const auto value = reinterpret_cast<uintptr_t>(marker);
    actor->local[word] = static_cast<uint32_t>(value);
    actor->local[word + 1] = static_cast<uint32_t>(static_cast<uint64_t>(value) >> 32);
}

// The prop drawn at the end of the frame, or now.
inline void DeferDraw(ActorRecord* actor) {
    actor->marker->drawOptions |= MARKER_DEFERRED_A;
}

inline void DrawNow(ActorRecord* actor) {
    actor->marker->drawOptions &= ~MARKER_DEFERRED_A;
}

inline void Collidable(ActorRecord* actor, bool on) {
    if (on) {
        marker_collidable_set(actor);
    } else {
        marker_collidable_clear(actor);
    }
}

inline SkeletalAnimPlayer* Skeleton(const ActorRecord* actor) {
    return static_cast<SkeletalAnimPlayer*>(actor->skeletal);
}

inline void SkelPlay(const ActorRecord* actor, int32_t anim, float blend, float duration) {
    if (SkeletalAnimPlayer* player = Skeleton(actor)) {
        skel_anim_switch(player, anim, blend, duration);
    }
}

// Quasbi's second and third meetings share their hidden state (1), in which he cannot
// be touched, and their waiting pose.
constexpr int32_t kQuasbiHidden = 1;

// Writes state, making him untouchable in the hidden state and touchable again on
// leaving it.
inline void QuasbiStateEnter(ActorRecord* actor, int32_t state) {
    const int32_t previous = actor_state_get(actor);
    if (state == kQuasbiHidden) {
        Collidable(actor, false);
    } else if (previous == kQuasbiHidden) {
        Collidable(actor, true);
    }
    StateBits(actor, state);
}

// Waiting: drawn at the end of the frame, in the idle loop.
inline void QuasbiWait(ActorRecord* actor) {
    DeferDraw(actor);
    SkelPlay(actor, 244, 0.5f, 12.0f);
}

inline void SkelMode(const ActorRecord* actor, int32_t mode) {
    if (SkeletalAnimPlayer* player = Skeleton(actor)) {
        skel_anim_mode_set(player, mode);
    }
}

inline bool SkelEnded(const ActorRecord* actor) {
    const SkeletalAnimPlayer* player = Skeleton(actor);
    return player == nullptr || skel_anim_ended(player) > 0;
}

// The actor's 10-bit counter (the low bits of its animation word).
constexpr uint32_t kCounterMask = 0x3FFu;
inline int32_t Counter(const ActorRecord* actor) {
    return static_cast<int32_t>(actor->animWord & kCounterMask);
}
inline void CounterSet(ActorRecord* actor, int32_t value) {
    actor->animWord = (actor->animWord & ~kCounterMask) | (static_cast<uint32_t>(value) & kCounterMask);
}

// The 9-bit number of the actor's spawn node.
inline int32_t SpawnNumber(const ActorRecord* actor) {
    return static_cast<int32_t>((actor->optionWord >> ACTOR_OPTION_RADIUS_SHIFT) & ACTOR_OPTION_RADIUS_MASK);
}

inline void SpawnNumberSet(ActorRecord* actor, int32_t n) {
    actor->optionWord = (actor->optionWord & ~(ACTOR_OPTION_RADIUS_MASK << ACTOR_OPTION_RADIUS_SHIFT)) |
                        ((static_cast<uint32_t>(n) & ACTOR_OPTION_RADIUS_MASK) << ACTOR_OPTION_RADIUS_SHIFT);
}

// Forgets the five rising gates' markers (the world reset of each map start).
void GateSlotsClear();

// The sound slot in the record's slot byte: taken once with the sound, mode, pitch and
// (when not 0) volume, played, and given back (a free callback of its kind).
inline uint8_t SoundSlot(const ActorRecord* actor) {
    return static_cast<uint8_t>(actor->idWord & ACTOR_SOUND_SLOT_MASK);
}

inline void SoundSlotTake(ActorRecord* actor, int32_t sound, int32_t mode, float pitch, int32_t volume = 0) {
    if (SoundSlot(actor) != 0) {
        return;
    }
    const uint8_t slot = sfx_slot_alloc_sound(sound, mode);
    if (slot != 0) {
        sfx_slot_set_pitch(slot, pitch);
        if (volume != 0) {
            sfx_slot_set_volume(slot, volume);
        }
        actor->idWord = (actor->idWord & ~ACTOR_SOUND_SLOT_MASK) | slot;
    }
}

inline void SoundSlotPlay(const ActorRecord* actor) {
    if (SoundSlot(actor) != 0) {
        sfx_slot_play(SoundSlot(actor));
    }
}

inline void SoundSlotRelease(ActorRecord* actor) {
    if (SoundSlot(actor) != 0) {
        sfx_slot_release(SoundSlot(actor));
        actor->idWord &= ~ACTOR_SOUND_SLOT_MASK;
    }
}

// The state's animation from phase, forward, played once or looping.
inline void PlayFrom(ActorRecord* actor, int32_t state, float phase, bool once) {
    actor_state_play_at(actor, state, phase, 1);
    if (once) {
        actor_anim_mode_once(actor);
    } else {
        actor_anim_mode_loop(actor);
    }
}

// The record's draw bit.
inline void DrawBit(ActorRecord* actor, bool on) {
    if (on) {
        actor->drawWord |= ACTOR_DRAWN;
    } else {
        actor->drawWord &= ~ACTOR_DRAWN;
    }
}

// The tile of the map-19 floor (meshes 400 to 415 of the map model) under the point; 0
// when none.
int32_t TileUnder(const Vec3f& point);

// Local word of a flyer: 1 while it makes its trip along its path, set by the pot linked
// to it and cleared when its path wraps.
constexpr int32_t kFlyerMoving = 0;

// The water step of the pyramid, saved in progress bits 248-249.
constexpr int32_t kWaterStepFlag = 248;

} // namespace desert

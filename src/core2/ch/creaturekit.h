#pragma once
/* Small helpers the creature kinds share: packed sounds at an actor, floats kept in
 * the actor's local words, the marker kind, the animator's phase and one-shot particle
 * clouds. Game thread. */
#include "core1/sfxplayer.h"
#include "core2/actor/actor_record.h"
#include "core2/anim/animctrl.h"

#include <cstdint>
#include <cstring>

namespace creature {

/* A packed sound word: bits 0-10 the sound, 11-20 the volume field, 21-31 the pitch
 * field. */
constexpr uint32_t Packed(uint32_t sound, uint32_t volume, uint32_t pitch) {
    return (sound & 0x7FFu) | ((volume & 0x3FFu) << 11) | ((pitch & 0x7FFu) << 21);
}

inline void PlayPackedAt(const ActorRecord* actor, uint32_t sound, uint32_t volume, uint32_t pitch,
                         uint32_t nearDistance, uint32_t farDistance) {
    sfx_play_packed_at(Packed(sound, volume, pitch), &actor->position, nearDistance | (farDistance << 16));
}

inline float LocalFloat(const ActorRecord* actor, int32_t word) {
    float value;
    std::memcpy(&value, &actor->local[word], sizeof(value));
    return value;
}

inline void LocalFloatSet(ActorRecord* actor, int32_t word, float value) {
    std::memcpy(&actor->local[word], &value, sizeof(value));
}

/* Three floats kept in consecutive local words. */
inline Vec3f LocalVec(const ActorRecord* actor, int32_t word) {
    return { LocalFloat(actor, word), LocalFloat(actor, word + 1), LocalFloat(actor, word + 2) };
}

inline void LocalVecSet(ActorRecord* actor, int32_t word, const Vec3f& v) {
    LocalFloatSet(actor, word, v.x);
    LocalFloatSet(actor, word + 1, v.y);
    LocalFloatSet(actor, word + 2, v.z);
}

inline void MarkerKindSet(ActorMarker* marker, int32_t kind) {
    marker->kindWord = (marker->kindWord & ~(MARKER_KIND_MASK << MARKER_KIND_SHIFT)) |
                       ((static_cast<uint32_t>(kind) & MARKER_KIND_MASK) << MARKER_KIND_SHIFT);
}

/* The animator's phase; 0 without one. */
inline float Phase(const ActorRecord* actor) {
    return actor->animator != nullptr ? anim_controller_phase_get(actor->animator) : 0.0f;
}

inline void PhaseSet(ActorRecord* actor, float phase) {
    if (actor->animator != nullptr) {
        anim_controller_phase_set(actor->animator, phase);
    }
}

inline float Duration(const ActorRecord* actor) {
    return actor->animator != nullptr ? anim_controller_duration_get(actor->animator) : 0.0f;
}

inline void DurationSet(ActorRecord* actor, float seconds) {
    if (actor->animator != nullptr) {
        anim_controller_duration_set(actor->animator, seconds);
    }
}

inline bool AnimStopped(const ActorRecord* actor) {
    return actor->animator == nullptr || anim_controller_stopped(actor->animator);
}

/* The sound slot in the low byte of idWord (0: none). */
inline uint8_t Slot(const ActorRecord* actor) {
    return static_cast<uint8_t>(actor->idWord & ACTOR_SOUND_SLOT_MASK);
}

inline void SlotSet(ActorRecord* actor, uint8_t slot) {
    actor->idWord = (actor->idWord & ~ACTOR_SOUND_SLOT_MASK) | slot;
}

inline void SlotRelease(ActorRecord* actor) {
    if (const uint8_t slot = Slot(actor); slot != 0) {
        sfx_slot_release(slot);
        SlotSet(actor, 0);
    }
}

/* The low 10 bits of animWord: a countdown of updates. */
inline int32_t Countdown(const ActorRecord* actor) {
    return static_cast<int32_t>(actor->animWord & 0x3FFu);
}

inline void CountdownSet(ActorRecord* actor, int32_t value) {
    actor->animWord = (actor->animWord & ~0x3FFu) | (static_cast<uint32_t>(value) & 0x3FFu);
}

/* A one-shot cloud of tinted model particles. */
struct ModelCloud {
    int32_t count;
    int32_t model;
    int32_t colour[3];
    float offsetMin[3], offsetMax[3];
    float acceleration;
    float velocityMin[3], velocityMax[3];
    float scale[2];
    float endScale[2];
    float lifetime[2];
    float fadeOutStart;
    int32_t drawFlags;
};

void ModelCloudSpawn(const ModelCloud& cloud, const Vec3f& position);

} // namespace creature

namespace creature {

/* A one-shot burst of bouncing sprite pieces: lifetime 3.5 s, fading from 0.65,
 * bounce damping 0.7, the bounce sound 31 at 10000 pitched 0.8..1.0. */
struct SpriteBurst {
    int32_t sprite;
    int32_t count;
    float acceleration;
    float scale[2];
    float spin;
    float velocityMin[3], velocityMax[3];
};

void SpriteBurstSpawn(const SpriteBurst& burst, const Vec3f& position);

/* A per-frame budget of sounds shared by a family of actors: the first to ask in a
 * frame and one more may play. */
struct FrameSoundBudget {
    int32_t frame = -1;
    int32_t left = 0;
    bool Take(int32_t now) {
        if (now != frame) {
            frame = now;
            left = 1;
            return true;
        }
        if (left > 0) {
            left--;
            return true;
        }
        return false;
    }
};

} // namespace creature

#include "core2/anim/skelanim.h"

namespace creature {

/* The actor's skeletal animation player, when it has one. */
inline SkeletalAnimPlayer* Skeletal(ActorRecord* actor) {
    return static_cast<SkeletalAnimPlayer*>(actor->skeletal);
}

inline void SkelSwitch(ActorRecord* actor, int32_t animId, float blend, float duration) {
    if (SkeletalAnimPlayer* player = Skeletal(actor)) {
        skel_anim_switch(player, animId, blend, duration);
    }
}

inline void SkelMode(ActorRecord* actor, int32_t mode) {
    if (SkeletalAnimPlayer* player = Skeletal(actor)) {
        skel_anim_mode_set(player, mode);
    }
}

inline bool SkelPassed(ActorRecord* actor, float time) {
    const SkeletalAnimPlayer* player = Skeletal(actor);
    return player != nullptr && skel_anim_passed(player, time);
}

inline bool SkelEnded(ActorRecord* actor) {
    const SkeletalAnimPlayer* player = Skeletal(actor);
    return player != nullptr && skel_anim_ended(player);
}

} // namespace creature

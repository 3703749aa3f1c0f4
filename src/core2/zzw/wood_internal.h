#pragma once
// What the seasons world's modules share: set-up bits, the talked bit, skeletal
// animation steps, timed sound lists and the world's map ids.
#include "core1/sfxplayer.h"
#include "core2/actor/actor_record.h"
#include "core2/anim/skelanim.h"
#include "core2/map/gsworld.h"

#include <cstdint>

namespace wood {

// Set-up bit 10 of the spawn-parameter word (kept by a restored actor) and set-up
// bit 27 of the last flag word (cleared in a restored actor's copy).
constexpr uint32_t kInitialised = 0x400u;
constexpr uint32_t kOnce = ACTOR_MISC_ONCE;
constexpr uint32_t kTalked = 0x80u;
constexpr uint16_t kPropActive = 0x1000u;

constexpr int32_t kHub = 64;
constexpr int32_t kSpring = 67;
constexpr int32_t kSummer = 68;
constexpr int32_t kAutumn = 69;
constexpr int32_t kWinter = 70;

inline bool Initialised(const ActorRecord* actor) {
    return (actor->optionWord & kInitialised) != 0;
}

inline void MarkInitialised(ActorRecord* actor) {
    actor->optionWord |= kInitialised;
}

// Whether the bit-27 steps are still to run; marks them run.
inline bool FirstFrame(ActorRecord* actor) {
    const bool first = (actor->miscWord & kOnce) == 0;
    actor->miscWord |= kOnce;
    return first;
}

inline bool Talked(const ActorRecord* actor) {
    return (actor->flagWord & kTalked) != 0;
}

inline void TalkedSet(ActorRecord* actor, bool on) {
    actor->flagWord = on ? (actor->flagWord | kTalked) : (actor->flagWord & ~kTalked);
}

inline void PropActive(ActorRecord* actor, bool on) {
    if (actor->marker != nullptr && actor->marker->prop != nullptr) {
        Prop* prop = actor->marker->prop;
        prop->flags = on ? static_cast<uint16_t>(prop->flags | kPropActive)
                         : static_cast<uint16_t>(prop->flags & ~kPropActive);
    }
}

inline void Collidable(ActorRecord* actor, bool on) {
    if (actor->marker != nullptr) {
        actor->marker->slotWord = on ? (actor->marker->slotWord | MARKER_COLLIDABLE)
                                     : (actor->marker->slotWord & ~MARKER_COLLIDABLE);
    }
}

inline int32_t State(const ActorRecord* actor) {
    return static_cast<int32_t>(actor->stateWord & ACTOR_STATE_MASK);
}

// The state bits alone, for kinds animated by code.
inline void StateSet(ActorRecord* actor, int32_t state) {
    actor->stateWord = (actor->stateWord & ~ACTOR_STATE_MASK) | (static_cast<uint32_t>(state) & ACTOR_STATE_MASK);
}

inline SkeletalAnimPlayer* Skel(const ActorRecord* actor) {
    return static_cast<SkeletalAnimPlayer*>(actor->skeletal);
}

// Plays an animation on the actor's skeletal player; mode 0 keeps the player's mode.
void Anim(ActorRecord* actor, int32_t anim, float blend, float duration, int32_t mode = 0);
int32_t AnimId(const ActorRecord* actor);
float AnimTime(const ActorRecord* actor);
// Whether a once-through animation has ended (true without a player).
bool AnimEnded(const ActorRecord* actor);
// Whether this frame's step passed time.
bool AnimPassed(const ActorRecord* actor, float time);

struct TimedSound {
    float time;
    float pitch;
    int16_t sound;
    int16_t volume;
};

// Plays the entries of the list (ended by a time of 0 or less) whose times this
// frame's animation step passed, at the actor with the pitch spread by pitchSpread.
void PlayTimed(const ActorRecord* actor, const TimedSound* list, float pitchSpread, float nearDistance,
               float farDistance);

inline void SoundAt(const ActorRecord* actor, int32_t sound, float pitch, int32_t volume, float nearDistance,
                    float farDistance) {
    sfx_play_at(sound, pitch, volume, &actor->position, nearDistance, farDistance);
}

// The side value of the player seen from the actor, measured from yaw - 90.
float PlayerSide(const ActorRecord* actor, float yawOffset = 0.0f);

// A carried item of actorId (carried-object kind kind): when the player let go of it
// toward target, reports the throw, takes one from the player's items and starts the
// flight (true); when it is no longer carried it is removed (the player keeps it).
bool CarriedThrown(ActorRecord* actor, Vec3f* start, float* t, int32_t kind, int32_t actorId, const Vec3f& target);
// One step of a thrown item's flight from start to target, raised by a 50-unit arc;
// true when it arrived.
bool FlightStep(ActorRecord* actor, const Vec3f& start, const Vec3f& target, float* t);

inline int32_t Map() {
    return map_current_id();
}

} // namespace wood

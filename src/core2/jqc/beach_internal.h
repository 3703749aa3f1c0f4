#pragma once
// What the beach world's modules share: its flags, set-up bits and small helpers.
#include "core1/sfxplayer.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/spawnqueue.h"
#include "core2/map/mapspecificflags.h"

#include <cstdint>

namespace beach {

constexpr uint32_t kInitialised = 0x1u;
constexpr uint16_t kPropCollisionActive = 0x1000u;
constexpr int32_t kFinalParade = 193;

// The 9-bit number of the actor's spawn point.
inline int32_t SpawnNumber(const ActorRecord* actor) {
    return static_cast<int32_t>((actor->optionWord >> ACTOR_OPTION_RADIUS_SHIFT) & ACTOR_OPTION_RADIUS_MASK);
}

inline int32_t ActorId(const ActorRecord* actor) {
    return static_cast<int32_t>((actor->idWord >> ACTOR_ID_SHIFT) & ACTOR_ID_MASK);
}

inline void PlayAt(const ActorRecord* actor, int32_t sound, float pitch, int32_t volume, float nearDistance,
                   float farDistance) {
    sfx_play_at(sound, pitch, volume, &actor->position, nearDistance, farDistance);
}

// The actor id queued to appear at the point.
inline void QueueActor(int32_t actorId, const Vec3f& at) {
    spawnqueue_add4(spawn_actor_at_float, static_cast<uintptr_t>(actorId), spawnqueue_float_word(at.x),
                    spawnqueue_float_word(at.y), spawnqueue_float_word(at.z));
}

inline bool MapFlag(int32_t n) {
    return flags_map_get(n);
}

inline void MapFlagSet(int32_t n, int32_t value = 1) {
    flags_map_set(n, value);
}

} // namespace beach

#pragma once
// What the bay's modules share: the engine's flags, local words, the spawn parameter
// and the first live actor of a marker kind.
#include "core2/actor/actor.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/creaturekit.h"
#include "core2/level/levelspecificflags.h"
#include "core2/world/cube.h"

#include <cstdint>

namespace bay {

// The engine's two half flags and the switches' request flags (level flags).
constexpr int32_t kFirstHalfFlag = 39;
constexpr int32_t kSecondHalfFlag = 40;
constexpr int32_t kFirstRequestFlag = 3;
constexpr int32_t kSecondRequestFlag = 4;

// Which halves of the engine are stopped: the first x 2 + the second, 0 to 3.
inline int32_t EngineHalvesStopped() {
    return (flags_level_get(kFirstHalfFlag) ? 2 : 0) + (flags_level_get(kSecondHalfFlag) ? 1 : 0);
}

// The prop's keep-drawing bit.
constexpr uint16_t kKeepDrawing = PROP_FLAG_MESH_COLLISION;

using creature::LocalFloat;
using creature::LocalFloatSet;
using creature::LocalVecSet;

inline int32_t LocalInt(const ActorRecord* actor, int32_t word) {
    return static_cast<int32_t>(actor->local[word]);
}

inline void LocalIntSet(ActorRecord* actor, int32_t word, int32_t value) {
    actor->local[word] = static_cast<uint32_t>(value);
}

// The 12-bit number the actor's spawn node gives it.
inline int32_t SpawnParameter(const ActorRecord* actor) {
    return static_cast<int32_t>((actor->linkWord >> ACTOR_LINK_SHIFT) & ACTOR_LINK_MASK);
}

inline void KeepDrawing(ActorRecord* actor) {
    actor->marker->prop->flags |= kKeepDrawing;
}

// The first live actor whose marker is of the kind; null when none.
inline ActorRecord* FirstOfMarkerKind(int32_t kind) {
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        ActorRecord* actor = actor_array_at(slot);
        if (actor != nullptr && !actor_removal_pending(actor) && marker_kind_get(actor->marker) == kind) {
            return actor;
        }
    }
    return nullptr;
}

// value moved towards target by at most step, without overshoot.
inline float Approach(float value, float target, float step) {
    if (value < target) {
        return value + step < target ? value + step : target;
    }
    return value - step > target ? value - step : target;
}

} // namespace bay

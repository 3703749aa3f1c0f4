#pragma once
// What the mansion's modules share: the once-bit of an actor's first frame, the
// prop's keep-drawing bit, floats in local words and the frame time step.
#include "core2/actor/actor.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/creaturekit.h"
#include "core2/state/frametime.h"

#include <cstdint>

namespace mansion {

using creature::LocalFloat;
using creature::LocalFloatSet;

// The actor's once-bit of its extra flag word: false the first time it is asked.
constexpr uint32_t kOnceBit = 0x400u;

inline bool FirstFrame(ActorRecord* actor) {
    const uint32_t flags = actor_extra_flags_get(actor);
    if (flags & kOnceBit) {
        return false;
    }
    actor_extra_flags_set(actor, flags | kOnceBit);
    return true;
}

// The prop's keep-drawing bit.
constexpr uint16_t kKeepDrawing = PROP_FLAG_MESH_COLLISION;

inline void KeepDrawing(ActorRecord* actor, bool on) {
    if (on) {
        actor->marker->prop->flags |= kKeepDrawing;
    } else {
        actor->marker->prop->flags &= static_cast<uint16_t>(~kKeepDrawing);
    }
}

inline float FrameStep() {
    return frametime_delta();
}

// The 10-bit sub-state of the actor.
inline int32_t SubState(const ActorRecord* actor) {
    return static_cast<int32_t>(actor->animWord & 0x3FFu);
}

inline void SubStateSet(ActorRecord* actor, int32_t value) {
    actor->animWord = (actor->animWord & ~0x3FFu) | (static_cast<uint32_t>(value) & 0x3FFu);
}

} // namespace mansion

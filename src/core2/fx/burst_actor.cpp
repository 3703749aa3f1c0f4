// Burst actors: a big soft burst where the actor appears; the actor lasts as long as
// the burst's emitter is busy.
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/sharedkinds.h"
#include "core2/fx/bursts.h"
#include "core2/fx/effects.h"
#include "core2/fx/fx_actors.h"
#include "core2/actor/markers.h"

namespace {

// Used both to spawn the burst and to ask whether it is busy. The two must agree, or the actor
// would wait on another kind's emitter.
constexpr int32_t kBurstKind = 0;
constexpr int32_t kColour[4] = { 250, 250, 250, 120 };

ActorRecord* Create(const Vec3i* position, int32_t yaw, const ActorDescriptor* descriptor, uint32_t flags,
                    float lifetime, int32_t size) {
    ActorRecord* actor = actor_new(position, yaw, descriptor, flags);
    if (actor == nullptr) {
        return nullptr;
    }
    // Rises 30 units over its life without drift or depth test. Size 800 with growth 200 runs from
    // scale 4.57 to 5.71.
    fx_burst_spawn(&actor->position, nullptr, kColour, false, lifetime, 30.0f, size, 200, kBurstKind);
    marker_collidable_clear(actor);
    return actor;
}

} // namespace

// The emitter is shared by all bursts of this kind, so another burst still playing also keeps this
// actor alive.
void burst_actor_update(ActorRecord* actor) {
    if (!fx_burst_is_busy(kBurstKind)) {
        actor_remove(actor->marker);
    }
}

ActorRecord* effect_actor_create_7(const Vec3i* p, int32_t yaw, const ActorDescriptor* d, uint32_t flags) {
    return Create(p, yaw, d, flags, 1.2f, 800);
}

// Shorter and smaller than the other creator: 0.75 s makes the rise 40 units per second instead of
// 25.
ActorRecord* effect_actor_create_8(const Vec3i* p, int32_t yaw, const ActorDescriptor* d, uint32_t flags) {
    return Create(p, yaw, d, flags, 0.75f, 600);
}

// The id is pasted into the variable name and also stored as the actor id, so it must be a plain
// number.
#define BURST_KIND(id)                                                                                                 \
    const ActorDescriptor gSharedKind##id = {                                                                          \
        0, id, 0, 1, nullptr, burst_actor_update, nullptr, nullptr, 0, 0, 0.0f, 0                                      \
    };
BURST_KIND(76)
BURST_KIND(77)
BURST_KIND(88)
#undef BURST_KIND

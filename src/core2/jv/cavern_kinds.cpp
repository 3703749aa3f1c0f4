// Jorrum's Cavern's actor kinds, filed with the spawnable list at every map start of
// the world, and the tooth hit request a projectile leaves for the teeth.
#include "core2/jv/cavern.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/spawnable.h"
#include "core2/level/world_actors.h"

namespace {

constexpr ActorDescriptor Kind(int16_t markerKind, int16_t actorId, int16_t modelId, ActorUpdateFn update,
                               ActorUpdateFn pathUpdate) {
    return { markerKind, actorId, modelId, 0, nullptr, update, pathUpdate, actor_draw, 0, 0, 0.0f, 0 };
}

constexpr uint32_t kCoverFlags = 0x10080;
constexpr uint32_t kPartFlags = 0x80;
constexpr uint32_t kBladeFlags = 0x2488;

struct Row {
    ActorDescriptor descriptor;
    uint32_t spawnFlags;
};

// In filing order, the blades apart.
const Row kRows[] = {
    { Kind(75, 67, 2192, overlay2_lift_update, actor_path_follow_update), 0x4080 },
    { Kind(425, 652, 1077, overlay2_cover_update, nullptr), kCoverFlags },
    { Kind(425, 653, 1078, overlay2_cover_update, nullptr), kCoverFlags },
    { Kind(425, 654, 1079, overlay2_cover_update, nullptr), kCoverFlags },
    { Kind(74, 60, 1065, overlay2_crank_update, actor_path_follow_update), kPartFlags },
    { Kind(76, 68, 777, overlay2_tooth_update, actor_path_follow_update), kPartFlags },
    { Kind(77, 69, 778, overlay2_tooth_update, actor_path_follow_update), kPartFlags },
    { Kind(78, 257, 2193, overlay2_piece_stand_update, actor_path_follow_update), kPartFlags },
    { Kind(79, 258, 2195, overlay2_piece_stand_update, actor_path_follow_update), kPartFlags },
};

constexpr ActorDescriptor Blade(int16_t actorId) {
    return Kind(40, actorId, 1082, overlay2_blade_update, nullptr);
}

// Twelve blades that differ only in actor id: eleven filed by one loop, the last on
// its own.
const ActorDescriptor kBlades[] = {
    Blade(61),  Blade(62),  Blade(63),  Blade(64),  Blade(65),  Blade(66),
    Blade(656), Blade(657), Blade(658), Blade(659), Blade(660), Blade(661),
};
constexpr int32_t kLoopedBlades = 11;

uint8_t sToothRequest = 0;

} // namespace

void overlay2_register_actors(void) {
    for (const Row& row : kRows) {
        spawnable_register(&row.descriptor, actor_new, row.spawnFlags);
    }
    for (int32_t i = 0; i < kLoopedBlades; i++) {
        spawnable_register(&kBlades[i], actor_new, kBladeFlags);
    }
    spawnable_register(&kBlades[kLoopedBlades], actor_new, kBladeFlags);
}

void overlay2_reset_state(void) {
    sToothRequest = 0;
}

void overlay2_set_state(int32_t value) {
    sToothRequest = static_cast<uint8_t>(value);
}

int32_t overlay2_state_get(void) {
    return sToothRequest;
}

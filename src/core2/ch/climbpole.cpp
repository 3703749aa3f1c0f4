// The climbable pole: an invisible actor that finds the top of its pole once and
// offers itself as the climb target while the player is at it.
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/climbtarget.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/smallcritters.h"
#include "core2/world/cubegrid.h"
#include "core2/state/flags_bitfield.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/player.h"

#include <cstring>

namespace {

constexpr int32_t kSearching = 1;
constexpr int32_t kActive = 2;
// The end markers of a pole: kind 39 a top the climber stays under, kind 40 one it
// can leave the pole at.
constexpr int32_t kTopKinds[] = { 39, 40 };
constexpr float kReachBeyondRadius = 25.0f;
constexpr int32_t kNoClimbingFlag = 2;

// Local words 0-2 the top point, word 3 the top kind.
Vec3f Top(const ActorRecord* actor) {
    Vec3f top;
    std::memcpy(&top, actor->local, sizeof(top));
    return top;
}

void FindTop(ActorRecord* actor) {
    Vec3f top = {};
    uint32_t topKind = 0;
    float nearest = 0.0f;
    for (size_t i = 0; i < sizeof(kTopKinds) / sizeof(kTopKinds[0]); i++) {
        Vec3f found;
        if (!cubegrid_prop_within_distance_xz(&found, kTopKinds[i], &actor->position)) {
            continue;
        }
        const float distance = vec2f_distance_sq_xz(&found, &actor->position);
        if (topKind == 0 || distance < nearest) {
            nearest = distance;
            top = found;
            topKind = static_cast<uint32_t>(i + 1);
        }
    }
    std::memcpy(actor->local, &top, sizeof(top));
    actor->local[3] = topKind;
}

} // namespace

void climbpole_update(ActorRecord* actor) {
    if (actor_state_get(actor) == kSearching) {
        FindTop(actor);
        actor_state_set(actor, kActive);
    }
    if (actor_state_get(actor) != kActive) {
        return;
    }
    const float radius = static_cast<float>((actor->optionWord >> ACTOR_OPTION_RADIUS_SHIFT) & ACTOR_OPTION_RADIUS_MASK);
    const Vec3f top = Top(actor);
    Vec3f player;
    player_pos_get(&player);
    if (vec3f_within_radius_xz(&player, actor->position.x, actor->position.z, radius + kReachBeyondRadius) &&
        player.y > actor->position.y && player.y <= top.y && !flags_global_get(kNoClimbingFlag)) {
        climb_target_offer(&actor->position, &top, radius, static_cast<uint8_t>(actor->local[3]));
    }
}

const ActorDescriptor gSharedKind38 = {
    53, 0x26, 0, kSearching, nullptr, climbpole_update, actor_path_step, marker_model_draw_if_loaded, 0, 0, 0.0f, 0
};

// The spawn points of a cube create the map's actors at map start.
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/world/cubegrid.h"
#include "core2/world/cubeprop.h"
#include "core2/actor/spawnable.h"
#include "port/Enhancements/Events/PortEnhancements.h"

namespace {

constexpr int32_t kSpawnKind = 6;
constexpr int32_t kSpawnSetupBehaviour = 41;
constexpr uint32_t kNodeLinkMask = 0xFFFu;
constexpr float kPercent = 100.0f;

// Each word is cleared under its shifted mask before the new bits go in, so the other fields of
// linkWord and optionWord keep what the spawn gave them.
void SetUpFromNode(ActorRecord* actor, const NodeProp* node) {
    actor->linkWord = (actor->linkWord & ~(ACTOR_LINK_MASK << ACTOR_LINK_SHIFT)) |
                      ((node->linkWord & kNodeLinkMask) << ACTOR_LINK_SHIFT);
    actor->optionWord = (actor->optionWord & ~(ACTOR_OPTION_RADIUS_MASK << ACTOR_OPTION_RADIUS_SHIFT)) |
                        (static_cast<uint32_t>(nodeprop_radius_get(node)) << ACTOR_OPTION_RADIUS_SHIFT);
    const int32_t percent = nodeprop_param_get(node);
    // A parameter of 0 means a scale of 1 rather than a zero scale; 150 gives 1.5 and 50 gives
    // 0.5.
    actor_scale_set(actor, percent != 0 ? static_cast<float>(percent) / kPercent : 1.0f);
}

} // namespace

void cube_spawn_actors(Cube* cube) {
    // The flag stays raised for the whole loop, so a return added inside it would leave the flag
    // set.
    actor_spawning_flag_set(true);
    for (int32_t i = 0; i < cube->nodePropCount; i++) {
        const NodeProp* node = &cube->nodeProps[i];
        if (nodeprop_kind_get(node) != kSpawnKind) {
            continue;
        }
        Vec3i at;
        nodeprop_position_to_vec3i(node, &at);
        ActorRecord* actor = spawnable_spawn_ex(node->actorId, &at, nodeprop_angle_get(node),
                                                static_cast<int32_t>(node->linkWord & kNodeLinkMask));
        // A spawn that yields no actor is skipped. When the hook answers false, the actor stays
        // but gets no link, radius or scale from its node here.
        if (actor != nullptr && PortEnhancements_VanillaBehavior(kSpawnSetupBehaviour, 1, actor)) {
            SetUpFromNode(actor, node);
        }
    }
    actor_spawning_flag_set(false);
}

// The world's plain decorations: scenery hidden while the box game runs, the race
// decorations that go once the second race is won (map flag 12), the pair of props 595
// and 596 that actor 595 sets in place at the NodeProp of actor id 554, and prop 830,
// drawn last while the box game runs.
#include "core2/zp/race_internal.h"

#include "core1/stopnjubb.h"
#include "core2/actor/actor.h"
#include "core2/map/mapspecificflags.h"
#include "core2/world/cubegrid.h"

#include <initializer_list>

using namespace race;

namespace {

constexpr int32_t kRaceWonMapFlag = 12;
constexpr int32_t kHiddenItem = 7;
constexpr int32_t kPlaceNode = 554;
constexpr int32_t kPartner = 596;
constexpr int32_t kNearScenery = 543;
// The placed bit of the spawn-parameter word.
constexpr uint32_t kPlaced = 1u << 10;

} // namespace

void overlay9_scenery_update(ActorRecord* actor) {
    if (FirstFrame(actor)) {
        DrawDeferred(actor, true);
        marker_collidable_clear(actor);
    }
    if (overlay9_map_flag13()) {
        actor->drawWord &= ~ACTOR_DRAWN;
    } else {
        actor->drawWord |= ACTOR_DRAWN;
    }
    if (marker_kind_get(actor->marker) == kNearScenery) {
        if (actor_player_within(actor, 2000.0f)) {
            actor->marker->drawOptions |= MARKER_DEFERRED_B;
        } else {
            actor->marker->drawOptions &= ~MARKER_DEFERRED_B;
        }
    }
}

void race_decoration_update(ActorRecord* actor) {
    actor_defer_draw_uncollidable(actor);
    if (flags_map_get(kRaceWonMapFlag)) {
        actor_remove(actor->marker);
    }
}

void overlay9_prop595_update(ActorRecord* actor) {
    if ((actor->optionWord & kPlaced) != 0) {
        return;
    }
    ActorRecord* partner = actor_find_by_id(kPartner);
    if (secretitem_has(kHiddenItem, 1)) {
        actor_remove(actor->marker);
        return;
    }
    actor_defer_draw_uncollidable(actor);
    // Without its partner or its place the prop stays where it was spawned.
    const NodeProp* node = partner != nullptr ? nodeprop_find_near_actor(kPlaceNode, actor) : nullptr;
    if (node == nullptr) {
        return;
    }
    Vec3f place;
    nodeprop_position_to_vec3f(node, &place);
    const float yaw = static_cast<float>(nodeprop_angle_get(node));
    for (ActorRecord* placed : { actor, partner }) {
        placed->yaw = yaw;
        placed->position.x = place.x;
        placed->position.z = place.z;
    }
    actor->optionWord |= kPlaced;
}

void overlay9_prop596_update(ActorRecord* actor) {
    actor_defer_draw_uncollidable(actor);
}

void overlay9_prop830_update(ActorRecord* actor) {
    if (FirstFrame(actor)) {
        marker_collidable_clear(actor);
    }
    DrawDeferred(actor, overlay9_map_flag13());
}

// The return trigger of the starting area: a player who climbs too high in its area
// before the tutorial lets him leave is walked back to a fixed point.
#include "core2/actor/actor_ops.h"
#include "core2/ch/creaturekit.h"
#include "core2/qm/startarea.h"
#include "core2/qm/startarea_internal.h"
#include "core2/world/cubegrid.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"

#include <cmath>

using namespace startarea;

namespace {

// The first update stores where to send the player: the node near the trigger, or its own position
// if there is none. Later updates start the walk when the player is within the radius, the floor
// height probed for him is above 1780 and MayNotLeave holds. The walk sets kWalkingBack, which
// keeps it from being started twice, and its callback clears the flag and so arms the trigger
// again.
constexpr int32_t kReturnNode = 958;
constexpr float kClimbHeight = 1780.0f;
// Local words: return point (0-2), bits (3).
constexpr int32_t kReturnPoint = 0;
constexpr int32_t kBits = 3;
constexpr uint32_t kInitialised = 0x1u;

float Distance(const Vec3f& a, const Vec3f& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Leaving is barred until the farewell talk, and again once all moves are learned, until the
// farewell reward is given.
bool MayNotLeave() {
    return !MapFlag(kFarewellTalked) || (MapFlag(kAllMovesLearned) && !MapFlag(kFarewellRewarded));
}

} // namespace

void overlay11_return_trigger_update(ActorRecord* actor) {
    if ((actor->local[kBits] & kInitialised) == 0) {
        const NodeProp* node = nodeprop_find_near_actor(kReturnNode, actor);
        creature::LocalVecSet(actor, kReturnPoint,
                              node != nullptr ? Vec3f { static_cast<float>(node->x), static_cast<float>(node->y),
                                                        static_cast<float>(node->z) }
                                              : actor->position);
        marker_collidable_clear(actor);
        actor->local[kBits] |= kInitialised;
    }
    if (MapFlag(kWalkingBack)) {
        return;
    }
    Vec3f player;
    player_pos_get(&player);
    const float radius = static_cast<float>(SpawnNumber(actor));
    if (Distance(player, actor->position) < radius && player_probe_floor_height() > kClimbHeight && MayNotLeave()) {
        const Vec3f point = creature::LocalVec(actor, kReturnPoint);
        // The second argument grows with the distance, one for every 150 units: 600 units away
        // gives 4.
        player_state_from_path_with(&point, Distance(player, point) / 150.0f, overlay11_return_trigger_done,
                                    actor->marker);
        MapFlagSet(kWalkingBack);
    }
}

void overlay11_return_trigger_done(ActorMarker*) {
    MapFlagSet(kWalkingBack, 0);
    player_release_to_idle(2);
    player_lock_push_or_pop(0);
}

// Small actor kinds beside the bundle spawner: the idle objects that show whether
// Plinket 46 has been taken, and the small item kept at three sevenths of its size.
#include "core2/actor_array.h"
#include "core2/actor_ops.h"
#include "core2/animctrl.h"
#include "core2/plinketscore.h"
#include "core2/rand.h"
#include "core2/shared_actors.h"

namespace {

constexpr int32_t kMarkerPiece = 46;
constexpr uint32_t kAnimFrameBits = 0x3FF;
constexpr uint32_t kAnimFrameBitsAboveFirst = 0x3FE;
constexpr uint16_t kPropFlagCollected = 0x1000;
constexpr float kSmallItemScale = 3.0f / 7.0f;

} // namespace

void piece46_marker_update(ActorRecord* actor) {
    if (actor_once_flag_take(actor)) {
        return;
    }
    ActorMarker* marker = actor->marker;
    marker->slotWord &= ~MARKER_COLLIDABLE;
    if (puzzlepiece_is_collected(kMarkerPiece)) {
        actor->animWord &= ~kAnimFrameBits;
        marker->prop->flags |= kPropFlagCollected;
        if (actor->animator != nullptr) {
            anim_controller_phase_set(actor->animator, rand_unit());
        }
    } else {
        actor->animWord = (actor->animWord & ~kAnimFrameBitsAboveFirst) | 1u;
        marker->prop->flags &= ~kPropFlagCollected;
    }
}

void small_item_update(ActorRecord* actor) {
    actor->scale = kSmallItemScale;
}

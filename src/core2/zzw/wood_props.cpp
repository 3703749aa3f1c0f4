// The seasons world's small actors: three props that stand at one fixed point whatever
// their spawn node says, a collectible prop that leaves once level flag 56 is set, the
// trigger of the dialog that greets a new game's first visit, and a kind that only
// carries a collision model.
#include "core2/zzw/wood.h"
#include "core2/zzw/wood_internal.h"

#include "core2/actor/actor_ops.h"
#include "core2/ch/breakables.h"
#include "core2/gc/dialog.h"
#include "core2/level/levelspecificflags.h"
#include "core2/state/flags_bitfield.h"
#include "core2/zv/playerquery.h"

using namespace wood;

namespace {

constexpr Vec3f kFixedPoint = { 325.8f, 600.0f, 0.0f };
constexpr int32_t kRemovalFlag = 56;
constexpr int32_t kVacationShown = 19;
constexpr int32_t kVacationText = 3497;
constexpr int64_t kVacationRadiusSq = 35343;
constexpr int32_t kVacationOffsetZ = 107;

} // namespace

void overlay10_fixed_prop_update(ActorRecord* actor) {
    if (Initialised(actor)) {
        return;
    }
    actor_defer_draw_uncollidable(actor);
    MarkInitialised(actor);
    actor->position = kFixedPoint;
}

void overlay10_flag56_prop_update(ActorRecord* actor) {
    if (!Initialised(actor)) {
        actor_setup_collectible(actor);
        MarkInitialised(actor);
    }
    if (flags_level_get(kRemovalFlag)) {
        actor_remove(actor->marker);
    }
}

void overlay10_vacation_trigger_update(ActorRecord* actor) {
    if (flags_global_get(kVacationShown)) {
        actor_remove(actor->marker);
        return;
    }
    int32_t player[3];
    player_pos_get_int(player);
    const int64_t x = player[0];
    const int64_t z = static_cast<int64_t>(player[2]) + kVacationOffsetZ;
    if (x * x + z * z <= kVacationRadiusSq) {
        dialog_start(kVacationText, 4, nullptr, nullptr, nullptr, nullptr);
        flags_global_set(kVacationShown, 1);
    }
}

void overlay10_empty_update(ActorRecord*) {}

// The valley cases' doubles: every projectile spawned is logged with its kind and the
// actor id of its owner (0 without one), then made as the game makes it.
#include "support/GameLoopHarness.h"

#include "core2/actor/actor_record.h"
#include "core2/fx/projectile.h"

#include <fmt/format.h>

#include <cstdint>

using qztest::SeamLog;

extern "C" int32_t __real_fx_projectile_spawn(int32_t kind, int32_t enable);
extern "C" int32_t __wrap_fx_projectile_spawn(int32_t kind, int32_t enable) {
    const int32_t slot = __real_fx_projectile_spawn(kind, enable);
    ActorMarker* owner = slot >= 0 ? fx_projectile_current_owner() : nullptr;
    ActorRecord* actor = owner != nullptr ? marker_get_actor(owner) : nullptr;
    SeamLog::Add(fmt::format("projectile({}, {})", kind, actor != nullptr ? actor_id_of(actor) : 0));
    return slot;
}

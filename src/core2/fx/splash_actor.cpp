// The splash actor: one wide splash where it appears, gone after two seconds.
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/sharedkinds.h"
#include "core2/state/frametime.h"
#include "core2/fx/fx_actors.h"
#include "core2/fx/splash.h"

namespace {

constexpr int32_t kSplashKind = 4;
constexpr float kLifetime = 2.0f;
// Local word: seconds since the splash.
constexpr int32_t kTimer = 0;

} // namespace

void splash_actor_update(ActorRecord* actor) {
    if (!actor_once_flag_take(actor)) {
        marker_collidable_clear(actor);
        creature::LocalFloatSet(actor, kTimer, 0.0f);
        actor->pitch = 90.0f;
        fx_splash_spawn(kSplashKind, &actor->position);
    }
    const float timer = creature::LocalFloat(actor, kTimer) + frametime_delta();
    creature::LocalFloatSet(actor, kTimer, timer);
    if (timer > kLifetime) {
        actor_remove(actor->marker);
    }
}

const ActorDescriptor gSharedKind243 = { 0, 243, 0, 1, nullptr, splash_actor_update, nullptr, nullptr, 0, 0, 0.0f, 0 };

// The pooled effect kinds, claimed at map load and released at unload in one fixed
// order, so that they receive pool slots 1 to 10.
#include "core2/fx/collect_sparkles.h"
#include "core2/fx/bursts.h"
#include "core2/fx/particle_pool.h"
#include "core2/fx/pooled_effects.h"
#include "core2/fx/splash.h"

namespace {

using KindFn = void (*)(void);

constexpr KindFn kInits[] = { fx_bubbles_init, fx_splash_init,        fx_spray_init,  fx_sparkle_init_hook,
                              fx_drips_init,   fx_ground_ripple_init, fx_bursts_init, fx_big_burst_init };
constexpr KindFn kFrees[] = { fx_bubbles_free, fx_splash_free,        fx_spray_free,  fx_sparkle_free_hook,
                              fx_drips_free,   fx_ground_ripple_free, fx_bursts_free, fx_big_burst_free };

} // namespace

void fx_shared_init_all(void) {
    for (KindFn init : kInits) {
        init();
    }
}

void fx_shared_free_all(void) {
    for (KindFn free : kFrees) {
        free();
    }
}

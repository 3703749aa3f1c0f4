// The collect sparkles' hooks into the effect pool.
#include "core2/collect_sparkles.h"

#include "core2/fx/bursts.h"

void fx_sparkle_init_hook(void) {
    fx_sparkle_init();
}

void fx_sparkle_free_hook(void) {
    fx_sparkle_free();
}

// The surface splash's pool slot.
#include "core2/fx/splash.h"

#include "core2/fx/particle_pool.h"

#include <cstdint>

namespace {

constexpr int32_t kSplashCapacity = 25;

uint8_t sSplashSlot = 0;

} // namespace

void fx_splash_init(void) {
    sSplashSlot = particle_pool_alloc(kSplashCapacity);
}

void fx_splash_free(void) {
    particle_pool_free(sSplashSlot);
}

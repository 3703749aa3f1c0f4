// The pool slots of the bursts, the big burst and the sparkle.
#include "core2/fx/bursts.h"

#include "core2/fx/particle_pool.h"

#include <cstdint>

namespace {

constexpr int32_t kBurstKinds = 3;
constexpr int32_t kBurstCapacity = 32;
constexpr int32_t kBigBurstCapacity = 12;
constexpr int32_t kSparkleCapacity = 15;

uint8_t sBurstSlots[kBurstKinds] = {};
uint8_t sBigBurstSlot = 0;
uint8_t sSparkleSlot = 0;

} // namespace

void fx_bursts_init(void) {
    for (uint8_t& slot : sBurstSlots) {
        slot = particle_pool_alloc(kBurstCapacity);
    }
}

void fx_bursts_free(void) {
    for (uint8_t slot : sBurstSlots) {
        particle_pool_free(slot);
    }
}

void fx_big_burst_init(void) {
    sBigBurstSlot = particle_pool_alloc(kBigBurstCapacity);
}

void fx_big_burst_free(void) {
    particle_pool_free(sBigBurstSlot);
}

void fx_sparkle_init(void) {
    sSparkleSlot = particle_pool_alloc(kSparkleCapacity);
}

void fx_sparkle_free(void) {
    particle_pool_free(sSparkleSlot);
}

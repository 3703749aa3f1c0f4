#pragma once
// A map's pooled effect kinds with their slots claimed, over the recorded seams.
#include "EffectSeams.h"

#include "core2/fx/particle_pool.h"

#include <gtest/gtest.h>

namespace effects_test {

class PooledKindsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        StartPlay();
        particle_pool_reset();
        fx_shared_init_all();
    }
    void TearDown() override {
        fx_shared_free_all();
        EndPlay();
    }
    // The emitter of pool slot n, null while it has none.
    static ParticleEmitter* SlotEmitter(uint8_t slot) { return particle_pool_slot(slot)->emitter; }
};

} // namespace effects_test

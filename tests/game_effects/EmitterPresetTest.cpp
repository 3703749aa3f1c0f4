// Emitter presets: which settings each record replaces, the end-scale and countdown
// rules, and the two built-in configurations.
#include "EffectSeams.h"

#include "core2/fx/particle_presets.h"
#include "core2/util/rand.h"

#include <gtest/gtest.h>

namespace emitter_preset_test {

namespace {

using effects_test::Recorded;

class EmitterPresetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        effects_test::Reset();
        rand_seed_reset();
        emitter_ = particle_emitter_alloc(20);
    }
    void TearDown() override { particle_emitter_destroy(emitter_); }
    ParticleEmitter* emitter_ = nullptr;
};

constexpr EmitterScalePreset kScale = { { 0.4f, 1.4f }, { 2.0f, 2.5f }, { 0.0f, 0.01f }, { 4.0f, 4.5f }, 0.5f, 0.7f };

TEST_F(EmitterPresetTest, ScalePresetKeepsTheEndScaleOnlyForMinusOne) {
    ParticleEmitter* e = emitter_;
    particle_emitter_set_end_scale_range(e, 7.0f, 8.0f);
    EmitterScalePreset keep = kScale;
    keep.endScale[0] = EMITTER_END_SCALE_UNCHANGED;
    particle_emitter_apply_scale_preset(e, &keep);
    EXPECT_FLOAT_EQ(e->endScale[0], 7.0f);
    EXPECT_FLOAT_EQ(e->endScale[1], 8.0f);
    EXPECT_FLOAT_EQ(e->startScale[0], 0.4f);
    EXPECT_FLOAT_EQ(e->startScale[1], 1.4f);
    EXPECT_FLOAT_EQ(e->lifetime[0], 4.0f);
    EXPECT_FLOAT_EQ(e->lifetime[1], 4.5f);
    EXPECT_FLOAT_EQ(e->fadeIn, 0.5f);
    EXPECT_FLOAT_EQ(e->fadeOutStart, 0.7f);

    EmitterScalePreset zero = kScale;
    zero.endScale[0] = 0.0f;
    zero.endScale[1] = 0.0f;
    particle_emitter_apply_scale_preset(e, &zero);
    EXPECT_FLOAT_EQ(e->endScale[0], 0.0f);
    EXPECT_FLOAT_EQ(e->endScale[1], 0.0f);
}

TEST_F(EmitterPresetTest, ScalePresetKeepsARunningCountdownBelowItsMaximum) {
    ParticleEmitter* e = emitter_;
    EmitterScalePreset slow = kScale;
    slow.interval[0] = 0.5f;
    slow.interval[1] = 2.0f;
    e->intervalCountdown = 1.0f;
    particle_emitter_apply_scale_preset(e, &slow);
    EXPECT_FLOAT_EQ(e->intervalCountdown, 1.0f);
    particle_emitter_apply_scale_preset(e, &kScale);
    EXPECT_LE(e->intervalCountdown, 0.01f);
    EXPECT_FLOAT_EQ(e->interval[1], 0.01f);
}

TEST_F(EmitterPresetTest, BurstPresetSetsTheFlagsAndSpawns) {
    const EmitterBurstPreset burst = { kScale, 4, 15 };
    particle_emitter_burst_preset(emitter_, &burst);
    EXPECT_EQ(emitter_->drawFlags, 4u);
    EXPECT_EQ(emitter_->end - emitter_->begin, 15);
    for (const Particle* p = emitter_->begin; p < emitter_->end; p++) {
        EXPECT_GE(p->startScale, 0.4f);
        EXPECT_LE(p->startScale, 1.4f);
    }
}

TEST_F(EmitterPresetTest, VelocityPresetsSetTheirRangesInBoxMode) {
    ParticleEmitter* e = emitter_;
    const EmitterFullPreset full = { { -250, 600, -250 }, { 350, 960, 350 }, { 0, -1200, 0 },
                                     { 0, -1200, 0 },     { -60, -30, -60 }, { 60, 30, 60 } };
    const EmitterMotionPreset motion = { { 1, 2, 3 }, { 4, 5, 6 }, { -7, -8, -9 }, { 7, 8, 9 } };
    const EmitterAccelPreset accel = { { 0, 0, 0 }, { 0, 0, 0 }, { 0, -200, 0 }, { 0, -100, 0 } };

    particle_emitter_set_velocity_range_alt(e, 0, 0, 10, 90, 360, 20);
    particle_emitter_apply_full_preset(e, &full);
    EXPECT_EQ(e->velocityMode, 0);
    const float fullExpected[3][6] = { { -250, 600, -250, 350, 960, 350 },
                                       { 0, -1200, 0, 0, -1200, 0 },
                                       { -60, -30, -60, 60, 30, 60 } };
    for (int32_t i = 0; i < 6; i++) {
        EXPECT_FLOAT_EQ(e->velocity[i], fullExpected[0][i]) << i;
        EXPECT_FLOAT_EQ(e->acceleration[i], fullExpected[1][i]) << i;
        EXPECT_FLOAT_EQ(e->spawnOffset[i], fullExpected[2][i]) << i;
    }

    particle_emitter_set_velocity_range_alt(e, 0, 0, 10, 90, 360, 20);
    particle_emitter_apply_motion_preset(e, &motion);
    EXPECT_EQ(e->velocityMode, 0);
    EXPECT_FLOAT_EQ(e->velocity[5], 6.0f);
    EXPECT_FLOAT_EQ(e->spawnOffset[0], -7.0f);
    EXPECT_FLOAT_EQ(e->acceleration[1], -1200.0f);

    particle_emitter_set_velocity_range_alt(e, 0, 0, 10, 90, 360, 20);
    particle_emitter_apply_accel_preset(e, &accel);
    EXPECT_EQ(e->velocityMode, 0);
    EXPECT_FLOAT_EQ(e->velocity[5], 0.0f);
    EXPECT_FLOAT_EQ(e->acceleration[1], -200.0f);
    EXPECT_FLOAT_EQ(e->acceleration[4], -100.0f);
    EXPECT_FLOAT_EQ(e->spawnOffset[0], -7.0f);
}

TEST_F(EmitterPresetTest, SpriteDebrisConfiguresBrownGrowingPuffs) {
    ParticleEmitter* e = emitter_;
    const Vec3f at = { 10.0f, 20.0f, 30.0f };
    particle_emitter_preset_sprite_debris(e, &at);
    ASSERT_EQ(Recorded().spritesFetched.size(), 1u);
    EXPECT_EQ(Recorded().spritesFetched[0], 1806);
    EXPECT_EQ(e->colour[0], 175);
    EXPECT_EQ(e->colour[1], 135);
    EXPECT_EQ(e->colour[2], 0);
    EXPECT_FLOAT_EQ(e->fadeOutStart, 0.1f);
    EXPECT_EQ(e->frameRange[1], 7);
    EXPECT_FLOAT_EQ(e->spawnOffset[4], 60.0f);
    EXPECT_FLOAT_EQ(e->position.z, 30.0f);
    EXPECT_FLOAT_EQ(e->endScale[0], 2.0f);
    EXPECT_FLOAT_EQ(e->endScale[1], 3.0f);
    EXPECT_FLOAT_EQ(e->lifetime[1], 4.0f);
    EXPECT_FLOAT_EQ(e->velocity[4], 100.0f);
    EXPECT_EQ(e->end, e->begin);
    // The same sprite again is not fetched again.
    particle_emitter_preset_sprite_debris(e, &at);
    EXPECT_EQ(Recorded().spritesFetched.size(), 1u);
}

TEST_F(EmitterPresetTest, ModelSparksBounceThreeTimes) {
    ParticleEmitter* e = emitter_;
    const Vec3f at = { 0.0f, 0.0f, 0.0f };
    particle_emitter_preset_model_sparks(e, &at);
    ASSERT_EQ(Recorded().modelsFetched.size(), 1u);
    EXPECT_EQ(Recorded().modelsFetched[0], 2198);
    EXPECT_FLOAT_EQ(e->acceleration[1], -800.0f);
    EXPECT_FLOAT_EQ(e->bounceDamping, 0.6f);
    EXPECT_EQ(e->bounceCount, 3);
    EXPECT_FLOAT_EQ(e->spin[0], -300.0f);
    EXPECT_FLOAT_EQ(e->startScale[1], 0.3f);
    EXPECT_FLOAT_EQ(e->lifetime[0], 10.0f);
    EXPECT_FLOAT_EQ(e->velocity[1], 150.0f);
    EXPECT_FLOAT_EQ(e->velocity[4], 400.0f);
    EXPECT_EQ(e->end, e->begin);
}

} // namespace

}  // namespace emitter_preset_test

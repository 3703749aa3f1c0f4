// Bursts, big bursts and the sparkle on their pooled emitters.
#include "PooledKindsFixture.h"

#include "core2/fx/bursts.h"
#include "core2/fx/effects.h"
#include "core2/fx/particle_pool.h"

#include <gtest/gtest.h>

#include <vector>

namespace burst_test {

namespace {

using effects_test::Recorded;

// Pool slots of the kinds after fx_shared_init_all.
constexpr uint8_t kSparkleSlot = 4;
constexpr uint8_t kFirstBurstSlot = 7;
constexpr uint8_t kBigBurstSlot = 10;

class BurstTest : public effects_test::PooledKindsFixture {
  protected:
    const Vec3f at_ = { 10.0f, 20.0f, 30.0f };
};

TEST_F(BurstTest, StillBurstGrowsFromItsStartSize) {
    const int32_t colour[4] = { 255, 128, 0, 200 };
    fx_burst_spawn(&at_, nullptr, colour, true, 0.75f, 0.0f, 125, 250, 1);
    ParticleEmitter* e = SlotEmitter(kFirstBurstSlot + 1);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->end - e->begin, 1);
    EXPECT_EQ(Recorded().spritesFetched, std::vector<int32_t> { 1794 });
    const Particle& p = *e->begin;
    EXPECT_FLOAT_EQ(p.velocity.x, 0.0f);
    EXPECT_FLOAT_EQ(p.velocity.y, 0.0f);
    EXPECT_FLOAT_EQ(p.startScale, 125.0f / 175.0f);
    EXPECT_FLOAT_EQ(p.startScale + p.scaleChange, 375.0f / 175.0f);
    EXPECT_GE(p.frame, 0.0f);
    EXPECT_LE(p.frame, 12.0f);
    EXPECT_EQ(e->drawFlags, 40u);
    EXPECT_NE(e->flags & PARTICLE_EMITTER_CULL_OVERRIDE, 0u);
    EXPECT_EQ(e->colour[1], 128);
    EXPECT_EQ(e->alpha, 200);
    EXPECT_FLOAT_EQ(e->fadeIn, 0.075f);
    EXPECT_FLOAT_EQ(e->fadeOutStart, 0.4f);
}

TEST_F(BurstTest, FirstKindPlaysItsFramesOnceAndDriftsAndRises) {
    const Vec3f drift = { 1.0f, 0.0f, -2.0f };
    fx_burst_spawn(&at_, &drift, nullptr, false, 0.5f, 100.0f, 50, 0, 0);
    ParticleEmitter* e = SlotEmitter(kFirstBurstSlot);
    ASSERT_EQ(e->end - e->begin, 1);
    const Particle& p = *e->begin;
    EXPECT_FLOAT_EQ(p.frameRate, 30.0f);
    EXPECT_FLOAT_EQ(p.velocity.x, 30.0f);
    EXPECT_FLOAT_EQ(p.velocity.y, 200.0f);
    EXPECT_FLOAT_EQ(p.velocity.z, -60.0f);
    EXPECT_EQ(e->drawFlags, 56u);
    EXPECT_EQ(e->colour[0], 255);
}

TEST_F(BurstTest, OtherKindsAndEmptyLivesMakeNothing) {
    fx_burst_spawn(&at_, nullptr, nullptr, true, 1.0f, 0.0f, 10, 10, 3);
    fx_burst_spawn(&at_, nullptr, nullptr, true, 1.0f, 0.0f, 10, 10, -1);
    fx_burst_spawn(&at_, nullptr, nullptr, true, 0.0f, 10.0f, 10, 10, 0);
    EXPECT_EQ(particle_emitters_count(), 0);
    fx_burst_big_spawn(&at_, false, 3);
    EXPECT_EQ(particle_emitters_count(), 0);
}

TEST_F(BurstTest, AfterTheMapStartResetNoBurstReachesTheSlotsOfTheMapBefore) {
    fx_burst_tables_reset();
    fx_burst_spawn(&at_, nullptr, nullptr, true, 1.0f, 0.0f, 10, 10, 1);
    fx_burst_big_spawn(&at_, false, 0);
    EXPECT_EQ(fx_sparkle_emit(&at_, 1811), nullptr);
    EXPECT_FALSE(fx_burst_is_busy(1));
    EXPECT_EQ(particle_emitters_count(), 0);
    fx_bursts_init();
    fx_burst_spawn(&at_, nullptr, nullptr, true, 1.0f, 0.0f, 10, 10, 1);
    EXPECT_TRUE(fx_burst_is_busy(1)) << "claimed again, the kind bursts";
}

TEST_F(BurstTest, AskingAnIdleKindMakesItsEmitterForAnotherSecond) {
    EXPECT_FALSE(fx_burst_is_busy(2));
    ASSERT_NE(SlotEmitter(kFirstBurstSlot + 2), nullptr);
    EXPECT_FLOAT_EQ(particle_pool_slot(kFirstBurstSlot + 2)->idleTimer, 1.0f);
    EXPECT_FALSE(fx_burst_is_busy(3));
    fx_burst_spawn(&at_, nullptr, nullptr, true, 1.0f, 0.0f, 10, 10, 2);
    EXPECT_TRUE(fx_burst_is_busy(2));
}

TEST_F(BurstTest, BigBurstThrowsTwelveAndCanKeepThePreviousFlags) {
    fx_burst_big_spawn(&at_, false, 2);
    ParticleEmitter* e = SlotEmitter(kBigBurstSlot);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->end - e->begin, 12);
    EXPECT_EQ(Recorded().spritesFetched, std::vector<int32_t> { 1817 });
    EXPECT_EQ(e->drawFlags, 16u);
    EXPECT_FLOAT_EQ(e->fadeIn, 0.1f);
    EXPECT_FLOAT_EQ(e->fadeOutStart, 0.5f);
    EXPECT_FLOAT_EQ(e->velocity[3], 300.0f);
    EXPECT_FLOAT_EQ(e->acceleration[1], -100.0f);
    EXPECT_FLOAT_EQ(e->spawnOffset[5], 25.0f);
    EXPECT_FLOAT_EQ(e->spin[5], 240.0f);
    EXPECT_FLOAT_EQ(e->cullRadius, 1.0f);
    e->drawFlags = 4;
    fx_burst_big_spawn(&at_, true, 0);
    EXPECT_EQ(e->drawFlags, 4u);
}

TEST_F(BurstTest, SparkleIsConfiguredButNotSpawned) {
    ParticleEmitter* e = fx_sparkle_emit(&at_, 1811);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e, SlotEmitter(kSparkleSlot));
    EXPECT_EQ(e->end, e->begin);
    EXPECT_EQ(Recorded().spritesFetched, std::vector<int32_t> { 1811 });
    EXPECT_FLOAT_EQ(e->acceleration[4], -250.0f);
    EXPECT_FLOAT_EQ(e->startScale[0], 0.22f);
    EXPECT_FLOAT_EQ(e->endScale[1], 0.03f);
    EXPECT_FLOAT_EQ(e->lifetime[0], 0.7f);
    EXPECT_FLOAT_EQ(e->position.y, 20.0f);
}

} // namespace

}  // namespace burst_test

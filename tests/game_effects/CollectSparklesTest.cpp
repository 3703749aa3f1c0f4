// The collect sparkle recipes on the shared sparkle emitter.
#include "PooledKindsFixture.h"

#include "core2/fx/collect_sparkles.h"
#include "core2/fx/particle_pool.h"

#include <gtest/gtest.h>

namespace collect_sparkles_test {

namespace {

using effects_test::Recorded;

constexpr uint8_t kSparkleSlot = 4;

class CollectSparklesTest : public effects_test::PooledKindsFixture {
  protected:
    static ParticleEmitter* Sparkle() { return SlotEmitter(kSparkleSlot); }
    static void Clear() { Sparkle()->end = Sparkle()->begin; }
    const Vec3s item_ = { 100, 200, -300 };
};

TEST_F(CollectSparklesTest, RecipesSetSpriteLiftScaleLifetimeAndCount) {
    struct Case {
        void (*recipe)(const Vec3s*);
        int32_t sprite;
        float lift;
        float scale[2];
        float lifetime[2];
        int32_t count;
        float velocityMaxY;
    };
    const Case cases[] = {
        { collect_effect_kind_a, 1814, 7, { 0.22f, 0.22f }, { 0.7f, 0.7f }, 5, 250 },
        { collect_effect_kind_b, 1811, 7, { 0.3f, 0.3f }, { 0.7f, 0.7f }, 5, 250 },
        { collect_effect_kind_c, 1813, 12, { 0.3f, 0.3f }, { 0.7f, 0.7f }, 5, 250 },
        { collect_effect_piece, 1811, 7, { 0.22f, 0.22f }, { 0.7f, 0.7f }, 5, 250 },
        { collect_effect_hub_item, 1811, 10, { 0.25f, 0.3f }, { 0.7f, 0.7f }, 1, 0 },
        { collect_effect_level_item, 1811, 10, { 0.45f, 0.6f }, { 0.5f, 0.8f }, 3, 0 },
        { collect_effect_touch_a, 1811, 10, { 0.32f, 0.32f }, { 0.7f, 0.7f }, 10, 250 },
        { collect_effect_touch_b, 1811, 10, { 0.27f, 0.27f }, { 0.7f, 0.7f }, 5, 250 },
        { collect_effect_numbered_item, 1811, 10, { 0.32f, 0.32f }, { 0.7f, 0.7f }, 7, 250 },
        { collect_effect_model1814, 1814, 25, { 0.5f, 0.5f }, { 1.5f, 1.5f }, 12, 350 },
        { collect_effect_model1811, 1811, 40, { 0.5f, 0.5f }, { 0.7f, 0.7f }, 10, 250 },
        { collect_effect_model1813, 1813, 40, { 0.5f, 0.5f }, { 0.7f, 0.7f }, 10, 250 },
        { collect_effect_token, 1816, 10, { 0.4f, 0.4f }, { 1.5f, 1.5f }, 7, 250 },
    };
    for (const Case& c : cases) {
        effects_test::Reset();
        c.recipe(&item_);
        ParticleEmitter* e = Sparkle();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(static_cast<int32_t>((e->flags >> 16) & 0x3FFF), c.sprite);
        EXPECT_FLOAT_EQ(e->position.y, 200.0f + c.lift) << c.sprite << " " << c.count;
        EXPECT_FLOAT_EQ(e->position.x, 100.0f);
        EXPECT_FLOAT_EQ(e->startScale[0], c.scale[0]) << c.count;
        EXPECT_FLOAT_EQ(e->startScale[1], c.scale[1]) << c.count;
        EXPECT_FLOAT_EQ(e->lifetime[0], c.lifetime[0]) << c.count;
        EXPECT_FLOAT_EQ(e->lifetime[1], c.lifetime[1]) << c.count;
        EXPECT_FLOAT_EQ(e->velocity[4], c.velocityMaxY) << c.count;
        EXPECT_EQ(e->end - e->begin, c.count) << c.count;
        Clear();
    }
}

TEST_F(CollectSparklesTest, VelocityRecipesKeepTheLastSpawnOffsets) {
    collect_effect_token(&item_);
    Clear();
    collect_effect_kind_b(&item_);
    EXPECT_FLOAT_EQ(Sparkle()->spawnOffset[4], 15.0f);
}

TEST_F(CollectSparklesTest, SecondTouchStartsOnTheNegativeXSide) {
    collect_effect_touch_b(&item_);
    ParticleEmitter* e = Sparkle();
    for (const Particle* p = e->begin; p < e->end; p++) {
        EXPECT_GE(p->position.x, 92.0f);
        EXPECT_LE(p->position.x, 95.0f);
    }
}

TEST_F(CollectSparklesTest, ShowersBeyondTheFreeSlotsAreDropped) {
    collect_effect_touch_a(&item_);
    collect_effect_numbered_item(&item_);
    EXPECT_EQ(Sparkle()->end - Sparkle()->begin, 15);
}

TEST_F(CollectSparklesTest, SparkleAtLiftsWithoutSpawning) {
    ParticleEmitter* e = collect_effect_sparkle_at(&item_, 3.5f, 1815);
    ASSERT_NE(e, nullptr);
    EXPECT_FLOAT_EQ(e->position.y, 203.5f);
    EXPECT_EQ(e->end, e->begin);
}

} // namespace

}  // namespace collect_sparkles_test

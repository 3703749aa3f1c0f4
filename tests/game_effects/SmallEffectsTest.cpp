// Debris showers and the player's trail.
#include "EffectSeams.h"

#include "core2/actor_record.h"
#include "core2/fx/small_effects.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using effects_test::Recorded;

class SmallEffectsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        effects_test::StartPlay();
        emitter_ = particle_emitter_alloc(10);
        actor_.position = { 1.0f, 2.0f, 3.0f };
        actor_.scale = 1.5f;
    }
    void TearDown() override {
        particle_emitter_destroy(emitter_);
        player_trail_free();
        effects_test::EndPlay();
    }
    ParticleEmitter* emitter_ = nullptr;
    ActorRecord actor_ {};
};

TEST_F(SmallEffectsTest, DebrisSizesThrowTheirCountsWithTheirMotion) {
    struct Case {
        void (*shower)(ParticleEmitter*, const ActorRecord*, int32_t);
        int32_t count;
        float velocityMaxY, accelerationY, spin;
    };
    const Case cases[] = {
        { fx_debris_big, 6, 1000, -1800, 800 },
        { fx_debris_medium, 1, 900, -1800, 600 },
        { fx_debris_small, 2, 860, -1400, 300 },
    };
    for (const Case& c : cases) {
        emitter_->end = emitter_->begin;
        c.shower(emitter_, &actor_, 1808);
        EXPECT_EQ(emitter_->end - emitter_->begin, c.count);
        EXPECT_FLOAT_EQ(emitter_->velocity[4], c.velocityMaxY);
        EXPECT_FLOAT_EQ(emitter_->acceleration[1], c.accelerationY);
        EXPECT_FLOAT_EQ(emitter_->spin[3], c.spin);
        EXPECT_FLOAT_EQ(emitter_->begin->startScale, 1.5f);
        EXPECT_FLOAT_EQ(emitter_->position.z, 3.0f);
    }
    EXPECT_EQ(Recorded().spritesFetched, std::vector<int32_t> { 1808 });
    EXPECT_EQ(emitter_->drawFlags, static_cast<uint32_t>(PARTICLE_DRAW_KEEP_SCALE_ON_BOUNCE));
    EXPECT_EQ(emitter_->bounceCount, 5);
    EXPECT_EQ(emitter_->bounceSound, 31);
    EXPECT_EQ(emitter_->bounceVolume, 6000);
    EXPECT_FLOAT_EQ(emitter_->fadeOutStart, 0.65f);
    EXPECT_FLOAT_EQ(emitter_->lifetime[0], 3.5f);
}

TEST_F(SmallEffectsTest, TrailEmitsFiveAtATimeOutsideTheList) {
    player_trail_create();
    EXPECT_EQ(Recorded().modelsFetched, std::vector<int32_t> { 864 });
    EXPECT_EQ(particle_emitters_count(), 0);
    const Vec3f at = { 0.0f, 50.0f, 0.0f };
    for (int32_t i = 0; i < 5; i++) {
        player_trail_emit(&at);
    }
    player_trail_update();
    // Twenty slots: the fifth burst is dropped.
    Gfx* gfx = nullptr;
    Mtx* mtx = nullptr;
    Vtx* vtx = nullptr;
    player_trail_draw(&gfx, &mtx, &vtx);
    ASSERT_EQ(Recorded().models.size(), 20u);
    EXPECT_EQ(Recorded().models[0].mode, 1);
    player_trail_free();
    player_trail_draw(&gfx, &mtx, &vtx);
    EXPECT_EQ(Recorded().models.size(), 20u);
}

} // namespace

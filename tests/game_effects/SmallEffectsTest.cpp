// Debris showers and the player's trail.
#include "EffectSeams.h"

#include "core2/actor/actor_record.h"
#include "core2/state/frametime.h"
#include "core2/fx/small_effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace small_effects_test {

namespace {

using effects_test::Recorded;

class SmallEffectsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        effects_test::StartPlay();
        // Ten slots hold the largest shower, which throws six.
        emitter_ = particle_emitter_alloc(10);
        actor_.position = { 1.0f, 2.0f, 3.0f };
        actor_.scale = 1.5f;
    }
    void TearDown() override {
        particle_emitter_destroy(emitter_);
        // This also runs after tests that made no trail and after the trail test has freed its
        // own, so freeing has to be repeatable.
        player_trail_free();
        effects_test::EndPlay();
    }
    ParticleEmitter* emitter_ = nullptr;
    // The braces zero the fields that SetUp does not fill.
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
        // Moving end back to begin empties the emitter. Otherwise the counts would add up over the
        // cases, 6, 7 and 9, and the second comparison would already fail.
        emitter_->end = emitter_->begin;
        c.shower(emitter_, &actor_, 1808);
        EXPECT_EQ(emitter_->end - emitter_->begin, c.count);
        EXPECT_FLOAT_EQ(emitter_->velocity[4], c.velocityMaxY);
        EXPECT_FLOAT_EQ(emitter_->acceleration[1], c.accelerationY);
        EXPECT_FLOAT_EQ(emitter_->spin[3], c.spin);
        // The actor's scale becomes the particle's starting scale, and its position becomes the
        // emitter's.
        EXPECT_FLOAT_EQ(emitter_->begin->startScale, 1.5f);
        EXPECT_FLOAT_EQ(emitter_->position.z, 3.0f);
    }
    // Three showers with the same sprite leave one fetch, so repeating an id does not fetch it
    // again.
    EXPECT_EQ(Recorded().spritesFetched, std::vector<int32_t> { 1808 });
    // Read after the loop, these settings are the state that the last shower, fx_debris_small,
    // leaves behind.
    EXPECT_EQ(emitter_->drawFlags, static_cast<uint32_t>(PARTICLE_DRAW_KEEP_SCALE_ON_BOUNCE));
    EXPECT_EQ(emitter_->bounceCount, 5);
    EXPECT_EQ(emitter_->bounceSound, 31);
    EXPECT_EQ(emitter_->bounceVolume, 6000);
    EXPECT_FLOAT_EQ(emitter_->fadeOutStart, 0.65f);
    EXPECT_FLOAT_EQ(emitter_->lifetime[0], 3.5f);
}

TEST_F(SmallEffectsTest, DebrisTurnsBySpinTimesTheFrameTimeEvenAtAZeroStep) {
    // A zero step is taken as the shortest frame; the turn is spin x frame time, never
    // spin / frame time.
    frametime_set_step(0.0f);
    // The delta is read after the step is set, so it is the same frame time that the update below
    // applies.
    const float dt = frametime_delta();
    ASSERT_GT(dt, 0.0f);
    fx_debris_big(emitter_, &actor_, 1808);
    // A single update from a rotation of zero makes the angle exactly one frame of spin.
    particle_emitter_update(emitter_);
    ASSERT_EQ(emitter_->end - emitter_->begin, 6);
    for (const Particle* p = emitter_->begin; p < emitter_->end; p++) {
        EXPECT_FLOAT_EQ(p->rotation.x, p->spin.x * dt);
        EXPECT_FLOAT_EQ(p->rotation.y, p->spin.y * dt);
        EXPECT_FLOAT_EQ(p->rotation.z, p->spin.z * dt);
        EXPECT_LE(std::fabs(p->rotation.z), 800.0f * dt);
    }
}

TEST_F(SmallEffectsTest, PuffsStartAtThePlayerWithTheirMotionAndSizes) {
    Recorded().playerPosition = { 100.0f, 50.0f, -20.0f };
    // Each spawn is a lambda without captures, so it converts to a plain function pointer although
    // the four functions take different arguments.
    struct Case {
        void (*spawn)();
        // Puffs start 10 above the player, 50 to 60, except for fx_puff_side_high, which stays at
        // 50. Yaw 180 points along -z, so an offset of 30 takes z from -20 to -50.
        Vec3f position;
        // The third argument of fx_puff_with_size is the upward speed, 70 in place of the usual
        // 40; that puff also shrinks from 150 to 10 where the others grow.
        Vec3f velocity;
        float startSize, endSize;
    };
    // Yaw 90 points along x; 0.51 x 200 = 102.
    const Case cases[] = {
        { [] { fx_puff_side_step(90.0f, 200.0f); }, { 100, 60, -20 }, { 102, 40, 0 }, 10, 150 },
        { [] { fx_puff_side_high(90.0f, 200.0f); }, { 100, 50, -20 }, { 102, 40, 0 }, 10, 150 },
        { [] { fx_puff_with_size(90.0f, 200.0f, 70.0f); }, { 100, 60, -20 }, { 102, 70, 0 }, 150, 10 },
        { [] { fx_puff_at_offset(180.0f, 30.0f); }, { 100, 60, -50 }, { 0, 40, 0 }, 10, 150 },
    };
    for (const Case& c : cases) {
        // Cleared for each case so that the size check and puffs[0] refer to this spawn alone.
        Recorded().puffs.clear();
        c.spawn();
        ASSERT_EQ(Recorded().puffs.size(), 1u);
        const effects_test::PuffCall& puff = Recorded().puffs[0];
        for (int axis = 0; axis < 3; axis++) {
            SCOPED_TRACE(axis);
            // Indexing from x relies on Vec3f keeping x, y and z in a row. The tolerance absorbs
            // the small remainder that the cosine of 90 degrees leaves in z.
            EXPECT_NEAR((&puff.position.x)[axis], (&c.position.x)[axis], 1e-3f);
            EXPECT_NEAR((&puff.velocity.x)[axis], (&c.velocity.x)[axis], 1e-3f);
        }
        EXPECT_FLOAT_EQ(puff.startSize, c.startSize);
        EXPECT_FLOAT_EQ(puff.endSize, c.endSize);
    }
}

TEST_F(SmallEffectsTest, AlternatePuffsGoLeftRightAheadAndAgain) {
    // The puffs go 20 degrees to either side of this facing and then straight along it.
    Recorded().playerFacing = 90.0f;
    // The fourth call shows the cycle of three starting over. The step is remembered between
    // calls, and the test relies on it standing at the first one here.
    for (int i = 0; i < 4; i++) {
        fx_puff_alternate();
    }
    // Along yaw 70, 110, 90 at 40, 40, 30 from the player at the origin, then 70 again.
    const float yaws[] = { 70.0f, 110.0f, 90.0f, 70.0f };
    const float distances[] = { 40.0f, 40.0f, 30.0f, 40.0f };
    ASSERT_EQ(Recorded().puffs.size(), 4u);
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        // Yaw 0 points along z, hence sine for x and cosine for z: the first puff lands at about x
        // = 37.6, z = 13.7.
        const float a = yaws[i] * 3.14159265f / 180.0f;
        EXPECT_NEAR(Recorded().puffs[i].position.x, std::sin(a) * distances[i], 1e-3f);
        EXPECT_NEAR(Recorded().puffs[i].position.z, std::cos(a) * distances[i], 1e-3f);
        EXPECT_FLOAT_EQ(Recorded().puffs[i].position.y, 10.0f);
    }
}

TEST_F(SmallEffectsTest, TrailEmitsFiveAtATimeOutsideTheList) {
    player_trail_create();
    EXPECT_EQ(Recorded().modelsFetched, std::vector<int32_t> { 864 });
    // The trail's emitter is not in the counted list, so the trail is updated, drawn and freed
    // through its own calls.
    EXPECT_EQ(particle_emitters_count(), 0);
    const Vec3f at = { 0.0f, 50.0f, 0.0f };
    // Four bursts of five fill the trail; the fifth finds no free slot, so 20 models are drawn and
    // not 25.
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
    // The recording is not cleared in between, so an unchanged 20 means that drawing after the
    // free added nothing.
    EXPECT_EQ(Recorded().models.size(), 20u);
}

} // namespace

}  // namespace small_effects_test

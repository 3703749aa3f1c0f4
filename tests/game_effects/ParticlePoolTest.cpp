// The shared emitter pool: the kinds' slots, emitters made on first use and freed
// after an idle second, the spray and the debris burst.
#include "EffectSeams.h"

#include "core1/viewport.h"
#include "core2/actor/actor_record.h"
#include "core2/state/frametime.h"
#include "core2/fx/particle_pool.h"
#include "core2/fx/pooled_effects.h"
#include "core2/map/gsworld.h"
#include "core2/util/rand.h"

#include <gtest/gtest.h>

#include <vector>

namespace particle_pool_test {

namespace {

using effects_test::Recorded;

// Runs the pool over the recorded seams, from a reset for each test. A slot's flags word carries
// what the tests read: bit 0 says the slot is claimed, and the ten bits above it hold the particle
// capacity. Claiming a slot makes no emitter; particle_pool_get does that on first use.
class ParticlePoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        effects_test::StartPlay();
        particle_pool_reset();
    }
    void TearDown() override {
        particle_pool_free_all();
        effects_test::EndPlay();
    }
    // The pool looks at its emitters before they move, so a particle that ends in this frame
    // starts its slot's idle count in the next one. With the calls swapped the count would start a
    // frame sooner.
    static void Frame() {
        particle_pool_update();
        particle_emitters_update();
    }
    // For flags of 0x0F the shift drops the claimed bit and leaves 7, the capacity the slot was
    // claimed with.
    static uint32_t Capacity(uint8_t slot) { return (particle_pool_slot(slot)->flags >> 1) & 0x3FF; }
};

TEST_F(ParticlePoolTest, KindsClaimSlotsOneToTenInTheirOrder) {
    fx_shared_init_all();
    // Listed by slot number less one: slot 3, the spray's, holds 16. The drip burst's twenty
    // splashes later have to fit slot 2's 25.
    const uint32_t capacities[] = { 30, 25, 16, 15, 30, 3, 32, 32, 32, 12 };
    for (uint8_t slot = 1; slot <= 10; slot++) {
        EXPECT_EQ(particle_pool_slot(slot)->flags & 1u, 1u) << int(slot);
        EXPECT_EQ(Capacity(slot), capacities[slot - 1]) << int(slot);
    }
    EXPECT_EQ(particle_pool_slot(11)->flags & 1u, 0u);
    // Slot 0 does not exist: its number is the answer of a full pool, so looking it up has to give
    // null.
    EXPECT_EQ(particle_pool_slot(0), nullptr);
    fx_shared_free_all();
    for (uint8_t slot = 1; slot <= 10; slot++) {
        EXPECT_EQ(particle_pool_slot(slot)->flags & 1u, 0u) << int(slot);
    }
}

TEST_F(ParticlePoolTest, AFullPoolAnswersNoSlot) {
    // Fifteen claims succeed, numbered from 1, and the sixteenth gets 0. A get with that 0 gives
    // null, so a caller can pass a failed claim on and check just the emitter.
    for (uint8_t expected = 1; expected <= 15; expected++) {
        EXPECT_EQ(particle_pool_alloc(4), expected);
    }
    EXPECT_EQ(particle_pool_alloc(4), 0);
    EXPECT_EQ(particle_pool_get(0), nullptr);
    // Capacities beyond ten bits are kept to them.
    particle_pool_free(3);
    // With slot 3 the one free slot, it has to be handed out again. The capacity is clamped, not
    // masked: masking 5000 to ten bits would leave 904 instead of 1023.
    EXPECT_EQ(particle_pool_alloc(5000), 3);
    EXPECT_EQ(Capacity(3), 1023u);
}

TEST_F(ParticlePoolTest, FirstUseMakesAKeptEmitterThatLaterUsesShare) {
    const uint8_t slot = particle_pool_alloc(7);
    ParticleEmitter* e = particle_pool_get(slot);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->limit - e->begin, 7);
    EXPECT_EQ(e->flags & PARTICLE_EMITTER_AUTO_FREE, 0u);
    EXPECT_EQ(particle_emitters_count(), 1);
    EXPECT_EQ(particle_pool_get(slot), e);
    EXPECT_FLOAT_EQ(particle_pool_slot(slot)->idleTimer, 1.0f);
}

TEST_F(ParticlePoolTest, FinishedEmitterGoesAfterAnIdleSecondCountedFromItsLastUse) {
    const uint8_t slot = particle_pool_alloc(4);
    ParticleEmitter* e = particle_pool_get(slot);
    particle_emitter_set_lifetime_range(e, 0.3f, 0.3f);
    particle_emitter_spawn(e, 1);
    // Live particles hold the timer.
    for (int32_t i = 0; i < 7; i++) {
        Frame();
    }
    ASSERT_TRUE(particle_emitter_is_finished(e));
    EXPECT_FLOAT_EQ(particle_pool_slot(slot)->idleTimer, 1.0f);
    for (int32_t i = 0; i < 10; i++) {
        Frame();
    }
    // A use half-way restarts the second.
    EXPECT_EQ(particle_pool_get(slot), e);
    int32_t frames = 0;
    while (particle_pool_slot(slot)->emitter != nullptr && frames < 100) {
        Frame();
        frames++;
    }
    // The ten idle frames before the last get had used up about half of the second; had that get
    // not restarted it, about ten would be left here. Twenty steps make up the second, and
    // rounding in the repeated subtraction may ask for one more.
    EXPECT_GE(frames, 20);
    EXPECT_LE(frames, 21);
    EXPECT_EQ(particle_emitters_count(), 0);
    // The slot keeps its claim when its emitter goes, so the number a kind holds stays good for
    // the next use.
    EXPECT_EQ(particle_pool_slot(slot)->flags & 1u, 1u);
    // The next use makes a new one.
    EXPECT_NE(particle_pool_get(slot), nullptr);
}

TEST_F(ParticlePoolTest, FreeingTheSlotsFreesTheirEmitters) {
    fx_shared_init_all();
    ASSERT_NE(particle_pool_get(1), nullptr);
    ASSERT_NE(particle_pool_get(10), nullptr);
    EXPECT_EQ(particle_emitters_count(), 2);
    particle_pool_free_all();
    EXPECT_EQ(particle_emitters_count(), 0);
    EXPECT_EQ(particle_pool_slot(1)->emitter, nullptr);
}

TEST_F(ParticlePoolTest, SprayConfiguresItsPooledEmitter) {
    fx_shared_init_all();
    const Vec3f at = { 1.0f, 2.0f, 3.0f };
    ParticleEmitter* e = fx_spray_new(&at);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e, particle_pool_slot(3)->emitter);
    EXPECT_EQ(Recorded().spritesFetched, std::vector<int32_t> { 1792 });
    EXPECT_FLOAT_EQ(e->position.z, 3.0f);
    // The velocity holds two corners of a box, x, y and z of the first and then of the second, so
    // index 4 is the second y.
    EXPECT_FLOAT_EQ(e->velocity[4], 240.0f);
    EXPECT_EQ(e->colour[2], 230);
    EXPECT_FLOAT_EQ(e->fadeIn, 0.2f);
    EXPECT_FLOAT_EQ(e->endScale[1], 0.9f);
    EXPECT_FLOAT_EQ(e->lifetime[1], 0.35f);
    // fx_spray_new sets the emitter up but spawns nothing; that is left to its caller.
    EXPECT_EQ(e->end, e->begin);
}

TEST_F(ParticlePoolTest, DebrisBurstThrowsModelsOrSpritesFromANewEmitter) {
    const Vec3f at = { 0.0f, 100.0f, 0.0f };
    fx_debris_burst(&at, 6, 5, 2.0f, 1.0f, 1.5f, nullptr, nullptr);
    ASSERT_EQ(particle_emitters_count(), 1);
    ParticleEmitter* models = particle_emitters_get(0);
    EXPECT_EQ(Recorded().modelsFetched, std::vector<int32_t> { 2198 });
    EXPECT_NE(models->flags & PARTICLE_EMITTER_AUTO_FREE, 0u);
    EXPECT_EQ(models->end - models->begin, 5);
    EXPECT_FLOAT_EQ(models->startScale[0], 1.2f);
    EXPECT_FLOAT_EQ(models->startScale[1], 2.2f);
    EXPECT_FLOAT_EQ(models->spin[3], 800.0f);
    // Without a spread a default box applies, here at speed 1: 350 to either side in x and z, and
    // between 350 and 0 in y.
    const float noSpread[6] = { -350, 350, -350, 350, 0, 350 };
    for (int32_t i = 0; i < 6; i++) {
        EXPECT_FLOAT_EQ(models->velocity[i], noSpread[i]) << i;
    }

    const int32_t colour[4] = { 10, 20, 30, 40 };
    const Vec3f spread = { 1.0f, 2.0f, 3.0f };
    fx_debris_burst(&at, 1001, 3, 0.5f, 100.0f, 2.0f, colour, &spread);
    ASSERT_EQ(particle_emitters_count(), 2);
    ParticleEmitter* sprites = particle_emitters_get(1);
    EXPECT_EQ(Recorded().spritesFetched, std::vector<int32_t> { 1794 });
    EXPECT_EQ(sprites->frameRange[0], 3);
    EXPECT_EQ(sprites->frameRange[1], 5);
    EXPECT_FLOAT_EQ(sprites->endScale[0], 0.5f);
    // A spread is scaled by the speed, 100: its x serves both sideways axes, 1 * 100 either way,
    // while its y and z are the two ends of the vertical range, 200 and 300.
    const float spreadVelocity[6] = { -100, 200, -100, 100, 300, 100 };
    for (int32_t i = 0; i < 6; i++) {
        EXPECT_FLOAT_EQ(sprites->velocity[i], spreadVelocity[i]) << i;
    }
    EXPECT_EQ(sprites->colour[1], 20);
    EXPECT_EQ(sprites->alpha, 40);
    EXPECT_FLOAT_EQ(sprites->lifetime[0], 2.0f);

    // Indexes outside the tables make nothing.
    for (const int32_t index : { -1, 15, 999, 1014 }) {
        // -1 and 15 miss the model indexes; 999 and 1014 fall on either side of the sprite
        // indexes, which start at 1000.
        fx_debris_burst(&at, index, 3, 1.0f, 1.0f, 1.0f, nullptr, nullptr);
    }
    EXPECT_EQ(particle_emitters_count(), 2);
}

TEST_F(ParticlePoolTest, ActorDebrisRisesAboveTheActor) {
    ActorRecord actor {};
    actor.position = { 5.0f, 10.0f, 15.0f };
    fx_actor_debris_burst(&actor, 0, 2, 50.0f, 1.0f, 1.0f);
    ASSERT_EQ(particle_emitters_count(), 1);
    const ParticleEmitter* e = particle_emitters_get(0);
    // The actor's 10 plus the height of 50. This form has no lifetime argument and gets 1.5 s,
    // while the _b form takes its last argument for it.
    EXPECT_FLOAT_EQ(e->position.y, 60.0f);
    EXPECT_FLOAT_EQ(e->lifetime[0], 1.5f);
    fx_actor_debris_burst_b(&actor, 0, 2, 0.0f, 1.0f, 1.0f, 3.0f);
    EXPECT_FLOAT_EQ(particle_emitters_get(1)->lifetime[1], 3.0f);
    const int32_t colour[4] = { 1, 2, 3, 4 };
    const Vec3f spread = { 1.0f, 1.0f, 1.0f };
    // Without a node table the node falls back to the actor's position.
    fx_actor_debris_burst_c(&actor, 1000, 2, 5.0f, 1.0f, 100.0f, 2.0f, colour, 3, &spread);
    ASSERT_EQ(particle_emitters_count(), 3);
    const ParticleEmitter* c = particle_emitters_get(2);
    EXPECT_FLOAT_EQ(c->position.y, 15.0f);
    EXPECT_EQ(c->alpha, 4);
    EXPECT_FLOAT_EQ(c->velocity[4], 100.0f);
}

TEST_F(ParticlePoolTest, BubblesRiseToTheSurfaceAndPopWithASplash) {
    fx_shared_init_all();
    const Vec3f at = { 50.0f, 0.0f, 50.0f };
    ParticleEmitter* e = fx_bubbles_new(&at, 10.0f, 30.0f);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e, particle_pool_slot(1)->emitter);
    EXPECT_EQ(Recorded().spritesFetched, std::vector<int32_t> { 1802 });
    EXPECT_EQ(e->drawFlags, 4u);
    EXPECT_FLOAT_EQ(e->ceilingHeight, 30.0f);
    EXPECT_FLOAT_EQ(e->pulsePeriod, 0.2f);
    EXPECT_EQ(e->colour[2], 254);
    Recorded().mapFloor = true;
    Recorded().mapFloorHeight = 30.0f;
    particle_emitter_spawn(e, 3);
    // Stopping as soon as the last bubble has gone keeps the splashes countable, as they live for
    // about 0.9 s at most themselves.
    for (int32_t i = 0; i < 60 && e->end != e->begin; i++) {
        Frame();
    }
    EXPECT_EQ(e->end, e->begin);
    // Each popped with the smallest splash on the surface.
    const ParticleEmitter* splashes = particle_pool_slot(2)->emitter;
    ASSERT_NE(splashes, nullptr);
    ASSERT_EQ(splashes->end - splashes->begin, 3);
    for (const Particle* p = splashes->begin; p < splashes->end; p++) {
        EXPECT_NEAR(p->position.y, 33.0f, 0.01f);
        EXPECT_NEAR(p->position.x, 50.0f, 10.0f);
        EXPECT_LE(p->lifetime, 0.901f);
    }
}

TEST_F(ParticlePoolTest, DripBurstThrowsTwentyDropsThatSplashOnTheirHeight) {
    fx_shared_init_all();
    const Vec3f at = { 0.0f, 200.0f, 0.0f };
    fx_drips_burst_at(&at);
    ParticleEmitter* e = particle_pool_slot(5)->emitter;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->end - e->begin, 20);
    EXPECT_EQ(e->alpha, 180);
    // The drops' floor is the height they start from, so they have to fly up and fall back to it
    // before they splash.
    EXPECT_FLOAT_EQ(e->floorHeight, 200.0f);
    for (const Particle* p = e->begin; p < e->end; p++) {
        EXPECT_GE(p->velocity.y, 400.0f);
        EXPECT_LE(p->velocity.y, 700.0f);
    }
    Recorded().mapFloor = true;
    Recorded().mapFloorHeight = 200.0f;
    for (int32_t i = 0; i < 40 && e->end != e->begin; i++) {
        Frame();
    }
    EXPECT_EQ(e->end, e->begin);
    EXPECT_EQ(particle_pool_slot(2)->emitter->end - particle_pool_slot(2)->emitter->begin, 20);
}

TEST_F(ParticlePoolTest, GroundRippleSitsAboveTheGroundTowardTheCamera) {
    fx_shared_init_all();
    const Vec3f camera = { 100.0f, 500.0f, 0.0f };
    viewport_position_set(&camera);
    const Vec3f at = { 0.0f, 40.0f, 0.0f };
    fx_ground_ripple(&at);
    ParticleEmitter* e = particle_pool_slot(6)->emitter;
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->end - e->begin, 1);
    EXPECT_EQ(Recorded().spritesFetched, std::vector<int32_t> { 1066 });
    // The shift is 20 across the ground toward the camera. The camera's height plays no part: a
    // direction that counted the 460 units between them would move x by about 4. The ripple also
    // sits 14 above its point, at 54 instead of 40.
    EXPECT_FLOAT_EQ(e->position.x, 20.0f);
    EXPECT_FLOAT_EQ(e->position.z, 0.0f);
    EXPECT_FLOAT_EQ(e->position.y, 54.0f);
    EXPECT_EQ(e->heightSource, nullptr);
    // 25.714287 frames a second over 0.7 s make 18 frames, and the lifetime of 0.701 s lasts just
    // past the last of them.
    EXPECT_FLOAT_EQ(e->begin->frameRate, 25.714287f);
    EXPECT_FLOAT_EQ(e->begin->lifetime, 0.701f);
}

} // namespace

}  // namespace particle_pool_test

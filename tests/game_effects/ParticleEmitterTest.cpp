// The particle emitter: its defaults, the order of a particle's random draws, the
// spawns, ageing, fades, motion, frames, bounces with their shared sound cooldown,
// continuous emission, the list's auto-free, and the display-list words it draws.
#include "EffectSeams.h"
#include "support/CachedAssets.h"
#include "support/LogCapture.h"

#include "core2/state/frametime.h"
#include "core2/fx/particle.h"
#include "core2/map/gsworld.h"
#include "core2/util/rand.h"

#include "yarro/Gfx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace particle_emitter_test {

namespace {

using effects_test::Recorded;

using effects_test::kDt;

// A sprite asset of n frames: its first 16-bit word is the frame count.
struct FakeSprite {
    uint16_t frames;
    uint16_t rest[15];
};

// Emitters come from two places: Owned() makes them outside the global list and keeps them for
// TearDown, while particle_emitter_new() puts them on the list. Sprites and models set by hand
// belong to the test, so their pointers must be cleared before an emitter is destroyed.
class ParticleEmitterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The bounce sound cooldown is shared by all emitters and runs down in the list update. It
        // lasts 0.25 s, and six steps cover it even when the float steps leave a remainder.
        effects_test::StartPlay();
        // Let any cooldown of an earlier test run out.
        for (int32_t i = 0; i < 6; i++) {
            particle_emitters_update();
        }
    }
    void TearDown() override {
        // The asset pointers go first because they may lead into this fixture or to a test's local
        // variable, and destroy must not be handed those as loaded assets. Emitters on the list
        // are stripped in the same way before EndPlay.
        for (ParticleEmitter* e : owned_) {
            ForgetAssets(e);
            particle_emitter_destroy(e);
        }
        for (int32_t i = 0; i < particle_emitters_count(); i++) {
            ForgetAssets(particle_emitters_get(i));
        }
        effects_test::EndPlay();
    }

    // An emitter outside the list, destroyed by the fixture.
    ParticleEmitter* Owned(uint32_t n) {
        // alloc, unlike new, neither joins the list nor sets the auto-free flag, so list updates
        // leave this emitter alone and the fixture has to destroy it.
        ParticleEmitter* e = particle_emitter_alloc(n);
        owned_.push_back(e);
        return e;
    }
    // Gives the emitter a drawable sprite of n frames without the asset layer.
    void FakeSpriteOf(ParticleEmitter* e, uint16_t frames) {
        // There is one sprite_ for the whole fixture. A later call with another frame count also
        // changes what emitters given it earlier see.
        sprite_.frames = frames;
        e->sprite = &sprite_;
        e->drawable = reinterpret_cast<SpriteDrawState*>(&sprite_);
    }
    static void ForgetAssets(ParticleEmitter* e) {
        e->sprite = nullptr;
        e->drawable = nullptr;
        e->model = nullptr;
    }
    // Live particles fill begin up to but not including end, and limit marks the capacity. Memory
    // past end may still hold a removed particle, so check this count before reading begin.
    static int32_t Live(const ParticleEmitter* e) { return static_cast<int32_t>(e->end - e->begin); }

    FakeSprite sprite_ {};
    std::vector<ParticleEmitter*> owned_;
};

TEST_F(ParticleEmitterTest, NewEmitterHasTheDefaultsAndJoinsTheList) {
    ParticleEmitter* e = particle_emitter_new(4);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(particle_emitters_count(), 1);
    EXPECT_NE(e->flags & PARTICLE_EMITTER_AUTO_FREE, 0u);
    // A new emitter already counts as finished, since it has no particles and no running emission.
    // Together with the auto-free flag this means it must be used or kept before the next list
    // update.
    EXPECT_TRUE(particle_emitter_is_finished(e));
    EXPECT_EQ(e->colour[0], 255);
    EXPECT_EQ(e->alpha, 255);
    EXPECT_FLOAT_EQ(e->fadeOutStart, 1.0f);
    EXPECT_FLOAT_EQ(e->bounceDamping, 0.9f);
    EXPECT_FLOAT_EQ(e->floorHeight, PARTICLE_NO_FLOOR);
    EXPECT_FLOAT_EQ(e->ceilingHeight, PARTICLE_NO_CEILING);
    EXPECT_FLOAT_EQ(e->startScale[0], 1.0f);
    EXPECT_FLOAT_EQ(e->interval[1], 5.0f);
    EXPECT_GE(e->intervalCountdown, 0.0f);
    EXPECT_LE(e->intervalCountdown, 5.0f);
    EXPECT_FLOAT_EQ(e->lifetime[1], 5.0f);
    EXPECT_EQ(e->limit - e->begin, 4);

    ParticleEmitter* outside = Owned(2);
    EXPECT_EQ(outside->flags & PARTICLE_EMITTER_AUTO_FREE, 0u);
    EXPECT_EQ(particle_emitters_count(), 1);
}

// The spawn is replayed by hand: the same seed, then the same rand_range calls in the same order.
// The order of the checks is therefore the thing tested, and swapping two of them or adding a draw
// between them breaks all that follow.
TEST_F(ParticleEmitterTest, ParticleStartDrawsItsValuesInOrder) {
    ParticleEmitter* e = Owned(1);
    particle_emitter_set_acceleration_range(e, 1, 2, 3, 11, 12, 13);
    particle_emitter_set_frame_range(e, 2, 6);
    particle_emitter_set_frame_rate_range(e, 5, 9);
    particle_emitter_set_spawn_offset_range(e, -10, -20, -30, 10, 20, 30);
    particle_emitter_set_scale_range(e, 0.5f, 1.5f);
    particle_emitter_set_end_scale_range(e, 2.0f, 3.0f);
    particle_emitter_set_spin_range(e, -100, -200, -300, 100, 200, 300);
    particle_emitter_set_lifetime_range(e, 1.0f, 2.0f);
    particle_emitter_set_velocity_range(e, -5, -6, -7, 5, 6, 7);
    const Vec3f origin = { 100.0f, 200.0f, 300.0f };
    particle_emitter_set_position(e, &origin);
    // Seeding comes after the setters and right before the spawn, so that no draw made while
    // setting up can shift the sequence.
    rand_seed_reset();
    particle_emitter_spawn(e, 1);
    const Particle& p = *e->begin;

    rand_seed_reset();
    EXPECT_FLOAT_EQ(p.acceleration.x, rand_range(1, 11));
    EXPECT_FLOAT_EQ(p.acceleration.y, rand_range(2, 12));
    EXPECT_FLOAT_EQ(p.acceleration.z, rand_range(3, 13));
    EXPECT_FLOAT_EQ(p.frame, rand_range(2, 6));
    EXPECT_FLOAT_EQ(p.frameRate, rand_range(5, 9));
    EXPECT_FLOAT_EQ(p.position.x, 100.0f + rand_range(-10, 10));
    EXPECT_FLOAT_EQ(p.position.y, 200.0f + rand_range(-20, 20));
    EXPECT_FLOAT_EQ(p.position.z, 300.0f + rand_range(-30, 30));
    // Kept in a variable because the value is needed twice and a second call would draw a new
    // number. The particle stores the change from start to end scale, not the end scale: 0.5
    // growing to 2.5 would be stored as 2.
    const float s = rand_range(0.5f, 1.5f);
    EXPECT_FLOAT_EQ(p.startScale, s);
    EXPECT_FLOAT_EQ(p.scaleChange, rand_range(2.0f, 3.0f) - s);
    EXPECT_FLOAT_EQ(p.spin.x, rand_range(-100, 100));
    EXPECT_FLOAT_EQ(p.spin.y, rand_range(-200, 200));
    EXPECT_FLOAT_EQ(p.spin.z, rand_range(-300, 300));
    // The added 0.001 keeps the lifetime above zero even for a range of 0 to 0, which matters
    // because the age is divided by it.
    EXPECT_FLOAT_EQ(p.lifetime, rand_range(1.0f, 2.0f) + 0.001f);
    EXPECT_FLOAT_EQ(p.velocity.x, rand_range(-5, 5));
    EXPECT_FLOAT_EQ(p.velocity.y, rand_range(-6, 6));
    EXPECT_FLOAT_EQ(p.velocity.z, rand_range(-7, 7));
    EXPECT_EQ(p.age, 0.0f);
    EXPECT_EQ(p.alphaFactor, 1.0f);
}

// The arguments are pitch, yaw and speed, first the three minimums and then the three maximums;
// equal pairs make the draw exact. A new range affects later spawns only, so the first particle
// keeps its velocity along +x.
TEST_F(ParticleEmitterTest, SphericalVelocityPointsAlongPitchAndYaw) {
    ParticleEmitter* e = Owned(2);
    // Yaw 90, pitch 0: along +x; pitch 90 (wrapped from 450): straight down.
    particle_emitter_set_velocity_range_alt(e, 0, 90, 100, 0, 90, 100);
    particle_emitter_spawn(e, 1);
    particle_emitter_set_velocity_range_alt(e, 450, 0, 50, 450, 0, 50);
    particle_emitter_spawn(e, 1);
    EXPECT_NEAR(e->begin[0].velocity.x, 100.0f, 1e-3f);
    EXPECT_NEAR(e->begin[0].velocity.y, 0.0f, 1e-3f);
    EXPECT_NEAR(e->begin[0].velocity.z, 0.0f, 1e-3f);
    EXPECT_NEAR(e->begin[1].velocity.y, -50.0f, 1e-3f);
    EXPECT_NEAR(e->begin[1].velocity.x, 0.0f, 1e-3f);
}

TEST_F(ParticleEmitterTest, SpawnsStopAtCapacityAndPlaceLinesAndBoxes) {
    ParticleEmitter* e = Owned(3);
    particle_emitter_spawn(e, 5);
    EXPECT_EQ(Live(e), 3);

    ParticleEmitter* line = Owned(4);
    const Vec3f a = { 0.0f, 0.0f, 0.0f };
    const Vec3f b = { 30.0f, 60.0f, -90.0f };
    // Four particles include both end points, so the steps are thirds of the line: 30 / 3 = 10 in
    // x and -90 / 3 = -30 in z. With one particle there is no such step to divide into, hence the
    // separate case below.
    particle_emitter_spawn_line(line, &a, &b, 4);
    ASSERT_EQ(Live(line), 4);
    for (int32_t i = 0; i < 4; i++) {
        EXPECT_FLOAT_EQ(line->begin[i].position.x, 10.0f * i);
        EXPECT_FLOAT_EQ(line->begin[i].position.z, -30.0f * i);
    }

    // A line of one particle starts it at the first point.
    ParticleEmitter* single = Owned(1);
    particle_emitter_spawn_line(single, &b, &a, 1);
    ASSERT_EQ(Live(single), 1);
    EXPECT_FLOAT_EQ(single->begin->position.x, 30.0f);
    EXPECT_FLOAT_EQ(single->begin->position.y, 60.0f);

    ParticleEmitter* box = Owned(20);
    // The second corner has the smaller z, so this also covers a box whose corners are not sorted
    // by axis.
    particle_emitter_spawn_at(box, &a, &b, 20);
    for (const Particle* p = box->begin; p < box->end; p++) {
        EXPECT_TRUE(p->position.x >= 0.0f && p->position.x <= 30.0f);
        EXPECT_TRUE(p->position.z <= 0.0f && p->position.z >= -90.0f);
    }
}

TEST_F(ParticleEmitterTest, AgedOutParticleGoesBeforeMovingAndTheLastTakesItsSlot) {
    ParticleEmitter* e = Owned(3);
    particle_emitter_set_lifetime_range(e, 10.0f, 10.0f);
    particle_emitter_set_velocity_range(e, 0, 100, 0, 0, 100, 0);
    particle_emitter_spawn(e, 3);
    // One step brings the first particle's age up to this lifetime, which is enough to remove it.
    // The serials tell afterwards which particle sits in which slot.
    e->begin[0].lifetime = kDt;
    e->begin[0].serial = 1;
    e->begin[2].serial = 3;
    // Removal copies the last particle into the freed slot and shortens the array, so particle
    // order is not kept and a pointer to a particle may mean another one after an update. The slot
    // has to be visited again in the same pass, or the moved particle would miss a step.
    particle_emitter_update(e);
    ASSERT_EQ(Live(e), 2);
    EXPECT_EQ(e->begin[0].serial, 3);
    // The moved particle was updated in the same pass.
    EXPECT_FLOAT_EQ(e->begin[0].position.y, 100.0f * kDt);
    EXPECT_FLOAT_EQ(e->begin[0].age, kDt);
}

// The fade points are fractions of the life. With fade-in 0.5, a quarter of the life gives 0.25 /
// 0.5 = 0.5; with fade-out from 0.6, the fraction 0.8 gives 1 - 0.2 / 0.4 = 0.5. Between the two
// points the factor stays 1.
TEST_F(ParticleEmitterTest, FadesRaiseAndLowerTheAlphaFactorOverTheLife) {
    struct Case {
        float fadeIn, fadeOut, fraction, alpha;
    };
    const Case cases[] = {
        { 0.0f, 1.0f, 0.5f, 1.0f }, { 0.5f, 1.0f, 0.25f, 0.5f }, { 0.2f, 0.6f, 0.4f, 1.0f },
        { 0.0f, 0.6f, 0.8f, 0.5f }, { 0.0f, 0.0f, 0.5f, 0.5f },
    };
    for (const Case& c : cases) {
        ParticleEmitter* e = Owned(1);
        particle_emitter_set_fade(e, c.fadeIn, c.fadeOut);
        particle_emitter_spawn(e, 1);
        EXPECT_EQ(e->begin->alphaFactor, c.fadeIn == 0.0f ? 1.0f : 0.0f);
        // A lifetime of exactly 1 makes the age equal to the fraction lived. The age starts one
        // step short because the update adds kDt before it works out the fade.
        e->begin->lifetime = 1.0f;
        e->begin->age = c.fraction - kDt;
        particle_emitter_update(e);
        EXPECT_NEAR(e->begin->alphaFactor, c.alpha, 1e-4f) << c.fadeIn << " " << c.fadeOut << " " << c.fraction;
    }
}

// The position moves by the old velocity before the acceleration counts. After the first step y is
// still 0 while the velocity is already -100 * kDt; the second step then moves y by that velocity,
// giving -100 * kDt * kDt.
TEST_F(ParticleEmitterTest, MotionUsesTheVelocityFromBeforeTheStep) {
    ParticleEmitter* e = Owned(1);
    particle_emitter_set_lifetime_range(e, 10.0f, 10.0f);
    particle_emitter_set_velocity_range(e, 10, 0, 0, 10, 0, 0);
    particle_emitter_set_acceleration_range(e, 0, -100, 0, 0, -100, 0);
    particle_emitter_set_spin_range(e, 0, 0, 90, 0, 0, 90);
    particle_emitter_set_scale_range(e, 1.0f, 1.0f);
    particle_emitter_set_end_scale_range(e, 3.0f, 3.0f);
    particle_emitter_spawn(e, 1);
    particle_emitter_update(e);
    const Particle& p = *e->begin;
    EXPECT_FLOAT_EQ(p.position.x, 10.0f * kDt);
    EXPECT_FLOAT_EQ(p.position.y, 0.0f);
    EXPECT_FLOAT_EQ(p.velocity.y, -100.0f * kDt);
    EXPECT_FLOAT_EQ(p.rotation.z, 90.0f * kDt);
    // The scale grows from 1 towards 3 by the fraction of the life that has passed. The lifetime
    // is read from the particle because the spawn adds 0.001 to the 10 asked for.
    EXPECT_NEAR(p.scale, 1.0f + (kDt / p.lifetime) * 2.0f, 1e-5f);
    particle_emitter_update(e);
    EXPECT_FLOAT_EQ(e->begin->position.y, -100.0f * kDt * kDt);
}

// A step from 3.5 gives 4.5, past the end of a 4-frame sprite. Looping restarts at 0 and drops the
// remaining 0.5, while holding stays at 3, the index of the last frame. A rate of 0 leaves the
// frame as it is.
TEST_F(ParticleEmitterTest, FramesWrapOrHoldAtTheLast) {
    struct Case {
        int32_t flags;
        float rate, start, expected;
    };
    // A 4-frame sprite, one frame per step.
    const Case cases[] = {
        { 0, 1.0f / kDt, 2.5f, 3.5f },
        { 0, 1.0f / kDt, 3.5f, 0.0f },
        { PARTICLE_DRAW_HOLD_LAST_FRAME, 1.0f / kDt, 3.5f, 3.0f },
        { 0, 0.0f, 2.0f, 2.0f },
    };
    for (const Case& c : cases) {
        ParticleEmitter* e = Owned(1);
        FakeSpriteOf(e, 4);
        particle_emitter_set_draw_flags(e, c.flags);
        particle_emitter_set_lifetime_range(e, 10.0f, 10.0f);
        particle_emitter_spawn(e, 1);
        // Set after the spawn, which draws both values from the emitter's ranges and would
        // overwrite them.
        e->begin->frame = c.start;
        e->begin->frameRate = c.rate;
        particle_emitter_update(e);
        EXPECT_FLOAT_EQ(e->begin->frame, c.expected) << c.flags << " " << c.start;
        ForgetAssets(e);
    }
}

// The bounce callback is a plain function without a context argument, so its results go into
// variables at namespace scope. Tests that count calls set the counter to 0 first.
int32_t sCallbacks = 0;
Vec3f sCallbackAt;
void CountBounce(ParticleEmitter*, Vec3f* position) {
    sCallbacks++;
    // The position is copied because the particle it belongs to is removed at this bounce.
    sCallbackAt = *position;
}

// A particle falling onto a floor at 0 from 1 unit above with speed -100.
ParticleEmitter* FallingOntoFloor(ParticleEmitter* e, int16_t bounces) {
    // The setters come before the spawn because the particle takes its bounces, velocity, spin,
    // scale and lifetime at that moment. One step at speed -100 moves it by 100 * kDt, more than
    // the 1 unit it has, so the first update reaches the floor.
    particle_emitter_set_floor_height(e, 0.0f);
    particle_emitter_set_bounce_count(e, bounces);
    particle_emitter_set_bounce_damping(e, 0.5f);
    particle_emitter_set_lifetime_range(e, 10.0f, 10.0f);
    particle_emitter_set_velocity_range(e, 0, -100, 0, 0, -100, 0);
    particle_emitter_set_spin_range(e, 40, 40, 40, 40, 40, 40);
    particle_emitter_set_scale_range(e, 2.0f, 2.0f);
    const Vec3f at = { 0.0f, 1.0f, 0.0f };
    particle_emitter_set_position(e, &at);
    particle_emitter_spawn(e, 1);
    return e;
}

// A bounce puts the particle at 2 above the floor and damping of 0.5 halves and turns the fall:
// -100 becomes 50. Start scale and spin are halved as well, 2 to 1 and 40 to 20. The callback
// waits for the last bounce.
TEST_F(ParticleEmitterTest, FloorBounceLiftsDampsAndEndsAtTheLastBounce) {
    sCallbacks = 0;
    ParticleEmitter* e = FallingOntoFloor(Owned(1), 2);
    particle_emitter_set_bounce_callback(e, CountBounce);
    particle_emitter_update(e);
    ASSERT_EQ(Live(e), 1);
    const Particle& p = *e->begin;
    EXPECT_FLOAT_EQ(p.position.y, 2.0f);
    EXPECT_FLOAT_EQ(p.velocity.y, 50.0f);
    EXPECT_FLOAT_EQ(p.startScale, 1.0f);
    EXPECT_FLOAT_EQ(p.spin.x, 20.0f);
    EXPECT_EQ(p.bouncesLeft, 1);
    EXPECT_EQ(sCallbacks, 0);

    // The first bounce left the particle rising, so it is sent down again for its second and last
    // one.
    e->begin->velocity.y = -100.0f;
    particle_emitter_update(e);
    EXPECT_EQ(Live(e), 0);
    EXPECT_EQ(sCallbacks, 1);
    // The callback sees the position after the lift to 2, not the point below the floor that the
    // step had reached.
    EXPECT_FLOAT_EQ(sCallbackAt.y, 2.0f);

    // Without a callback the last bounce still removes it; bit 1 keeps the scale.
    ParticleEmitter* plain = FallingOntoFloor(Owned(1), 3);
    particle_emitter_set_draw_flags(plain, PARTICLE_DRAW_KEEP_SCALE_ON_BOUNCE);
    particle_emitter_update(plain);
    EXPECT_FLOAT_EQ(plain->begin->startScale, 2.0f);
    ParticleEmitter* once = FallingOntoFloor(Owned(1), 1);
    particle_emitter_update(once);
    EXPECT_EQ(Live(once), 0);
}


// The callers' draw mode is the byte each new particle takes as its bounces: mode 0 falls
// through the floor, mode n bounces until its n-th touch ends it.
TEST_F(ParticleEmitterTest, DrawModeIsTheBouncesEachNewParticleMayMake) {
    for (const int32_t mode : { 0, 1, 2, 3 }) {
        ParticleEmitter* e = Owned(1);
        // A bit above the low byte is set beforehand to show that the draw mode replaces the low
        // byte and leaves the rest: 0x100 with mode 2 becomes 0x102.
        particle_emitter_set_bounce_count(e, 0x100);
        particle_emitter_set_draw_mode(e, mode);
        EXPECT_EQ(e->bounceCount, 0x100 | mode) << "only the low byte";
        // Passing the count back keeps the upper bit while the helper sets it again. The particle
        // still starts with the mode alone, as it takes the low byte.
        FallingOntoFloor(e, e->bounceCount);
        EXPECT_EQ(e->begin->bouncesLeft, mode);
        int32_t touches = 0;
        for (int32_t frame = 0; frame < 10 && Live(e) == 1; frame++) {
            // Each bounce turns the velocity upwards, so it is pushed down again before every step
            // to make each frame a touch.
            e->begin->velocity.y = -100.0f;
            particle_emitter_update(e);
            // A touch shows in one of two ways: the last one removes the particle, an earlier one
            // leaves it lifted to 2. The live count is tested first, so a removed particle's
            // position is not read.
            touches += Live(e) == 0 || e->begin->position.y >= 2.0f ? 1 : 0;
        }
        if (mode == 0) {
            EXPECT_EQ(Live(e), 1) << "no bounce";
            EXPECT_LT(e->begin->position.y, 0.0f) << "through the floor";
        } else {
            EXPECT_EQ(Live(e), 0) << mode;
            EXPECT_EQ(touches, mode) << mode;
        }
    }
}
// The particle starts at the ceiling with no velocity, so the first step only gives it speed. The
// next three steps each use up one bounce, which makes four frames, and the callback comes once,
// with the last of them.
TEST_F(ParticleEmitterTest, CeilingHoldsARisingParticleUntilItsBouncesAreUsed) {
    sCallbacks = 0;
    ParticleEmitter* e = Owned(1);
    particle_emitter_set_ceiling_height(e, 10.0f);
    particle_emitter_set_bounce_count(e, 3);
    particle_emitter_set_bounce_callback(e, CountBounce);
    particle_emitter_set_lifetime_range(e, 10.0f, 10.0f);
    particle_emitter_set_acceleration_range(e, 0, 150, 0, 0, 150, 0);
    const Vec3f at = { 0.0f, 10.0f, 0.0f };
    particle_emitter_set_position(e, &at);
    particle_emitter_spawn(e, 1);
    int32_t frames = 0;
    while (Live(e) > 0 && frames < 10) {
        particle_emitter_update(e);
        frames++;
    }
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(sCallbacks, 1);
    EXPECT_FLOAT_EQ(sCallbackAt.y, 12.0f);
}

// Setting a floor height is enough to turn the map query off, even one at -1000 that the particle
// does not reach: the count of tests stays at 1 for the second emitter. The first bounces off the
// map with the default damping of 0.9, so -100 becomes 90.
TEST_F(ParticleEmitterTest, MapCollisionIsAskedOnlyWithoutFloorAndCeiling) {
    effects_test::Recorded().mapFloor = true;
    ParticleEmitter* e = Owned(1);
    particle_emitter_set_bounce_count(e, 2);
    particle_emitter_set_lifetime_range(e, 10.0f, 10.0f);
    particle_emitter_set_velocity_range(e, 0, -100, 0, 0, -100, 0);
    const Vec3f at = { 0.0f, 2.0f, 0.0f };
    particle_emitter_set_position(e, &at);
    particle_emitter_spawn(e, 1);
    particle_emitter_update(e);
    EXPECT_EQ(effects_test::Recorded().collisionTests, 1);
    EXPECT_FLOAT_EQ(e->begin->position.y, 2.0f);
    EXPECT_FLOAT_EQ(e->begin->velocity.y, 90.0f);

    ParticleEmitter* floored = Owned(1);
    particle_emitter_set_floor_height(floored, -1000.0f);
    particle_emitter_set_bounce_count(floored, 2);
    particle_emitter_spawn(floored, 1);
    particle_emitter_update(floored);
    EXPECT_EQ(effects_test::Recorded().collisionTests, 1);
}

TEST_F(ParticleEmitterTest, OneBounceSoundPerQuarterSecondAcrossEmitters) {
    ParticleEmitter* first = FallingOntoFloor(particle_emitter_new(1), 5);
    particle_emitter_set_bounce_sound(first, 47, 16000);
    particle_emitter_set_bounce_pitch(first, 1.2f, 1.2f);
    ParticleEmitter* second = FallingOntoFloor(particle_emitter_new(1), 5);
    particle_emitter_set_bounce_sound(second, 31, 10000);
    // A slow fall from just above the floor: one step takes it below 0 as well, so both emitters
    // bounce in the same update. Only the first is heard, because its sound starts the shared
    // cooldown.
    second->begin->velocity.y = -5.0f;
    second->begin->position.y = 0.1f;

    particle_emitters_update();
    // A reference to the recorder's own list, so it shows later sounds and also the clearing
    // further down.
    const auto& sounds = Recorded().sounds;
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].id, 47);
    EXPECT_FLOAT_EQ(sounds[0].pitch, 1.2f);
    EXPECT_EQ(sounds[0].volume, 16000);

    // Both bounce on every frame; the next sound comes once 0.25 s have passed (five
    // steps, or six when the float steps leave a remainder).
    size_t frame = 1;
    // The count starts at 1 for the update already made, and the limit of 10 ends the loop if no
    // second sound comes.
    for (; frame < 10 && sounds.size() == 1; frame++) {
        first->begin->velocity.y = -100.0f;
        second->begin->velocity.y = -5.0f;
        // Refilled on every pass so that neither particle uses up its bounces and disappears while
        // the cooldown runs.
        first->begin->bouncesLeft = second->begin->bouncesLeft = 5;
        particle_emitters_update();
    }
    EXPECT_GE(frame, 6u);
    EXPECT_LE(frame, 7u);
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[1].id, 47);

    // Volume scales with the fall speed up to 10 units per second.
    first->begin->bouncesLeft = second->begin->bouncesLeft = 0;
    for (int32_t i = 0; i < 6; i++) {
        particle_emitters_update();
    }
    Recorded().sounds.clear();
    second->begin->bouncesLeft = 5;
    second->begin->velocity.y = -5.0f;
    // Already below the floor and still falling, so the next update bounces it. At speed 5 out of
    // 10 the volume is half of 10000, which is 5000; the first emitter's fall at 100 was over the
    // limit and gave its full 16000.
    second->begin->position.y = -1.0f;
    particle_emitters_update();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].id, 31);
    EXPECT_EQ(sounds[0].volume, 5000);
}

// The interval is far shorter than a frame, so an emitter that caught up on missed intervals would
// start many particles at once. The duration of 3.5 steps covers three frames and runs out in the
// fourth.
TEST_F(ParticleEmitterTest, ContinuousEmissionStartsAtMostOneParticlePerFrame) {
    ParticleEmitter* e = particle_emitter_new(10);
    particle_emitter_set_lifetime_range(e, 10.0f, 10.0f);
    // The default countdown can be anything up to 5 s. Narrowing the range redraws one that is too
    // long, so emission begins with the first update.
    particle_emitter_set_interval_range(e, 0.0f, 0.001f);
    EXPECT_LE(e->intervalCountdown, 0.001f);
    particle_emitter_set_duration(e, 3.5f * kDt);
    for (int32_t i = 0; i < 3; i++) {
        particle_emitters_update();
    }
    EXPECT_EQ(Live(e), 3);
    // The fourth frame uses up the duration: back to one-shot before emitting.
    particle_emitters_update();
    EXPECT_EQ(Live(e), 3);
    // Emission has ended but three particles are still alive, and these keep the emitter on the
    // list. Emptying the array by hand then lets the next update free it.
    EXPECT_FALSE(particle_emitter_is_finished(e));
    e->end = e->begin;
    particle_emitters_update();
    EXPECT_EQ(particle_emitters_count(), 0);
}

TEST_F(ParticleEmitterTest, EndlessEmissionKeepsAnAutoFreeEmitter) {
    ParticleEmitter* e = particle_emitter_new(2);
    particle_emitter_set_lifetime_range(e, 0.05f, 0.05f);
    // A duration of 0 means emission without end. Such an emitter does not count as finished even
    // while it has no live particle, which happens here because particles last about 0.05 s and
    // the default interval reaches 5 s.
    particle_emitter_set_duration(e, 0.0f);
    for (int32_t i = 0; i < 20; i++) {
        particle_emitters_update();
    }
    EXPECT_EQ(particle_emitters_count(), 1);
}

TEST_F(ParticleEmitterTest, UnusedNewEmitterIsGoneAfterOneListUpdate) {
    ParticleEmitter* unused = particle_emitter_new(2);
    ParticleEmitter* kept = particle_emitter_new(2);
    // Keeping takes the emitter out of the auto-free rule, so it stays on the list without
    // particles until it is freed by hand at the end of the test.
    particle_emitter_keep(kept);
    ParticleEmitter* busy = particle_emitter_new(2);
    // At one and a half steps the particle outlives the first update and ages out in the second,
    // and its emitter goes in that same second update.
    particle_emitter_set_lifetime_range(busy, 1.5f * kDt, 1.5f * kDt);
    particle_emitter_spawn(busy, 1);
    ASSERT_NE(unused, nullptr);
    EXPECT_EQ(particle_emitters_count(), 3);
    particle_emitters_update();
    ASSERT_EQ(particle_emitters_count(), 2);
    EXPECT_NE(particle_emitters_get(0), unused);
    EXPECT_NE(particle_emitters_get(1), unused);
    particle_emitters_update();
    ASSERT_EQ(particle_emitters_count(), 1);
    EXPECT_EQ(particle_emitters_get(0), kept);
    // Freeing an emitter the list does not hold changes nothing.
    ParticleEmitter* outside = Owned(1);
    // The emitter still belongs to the fixture after this call, and TearDown destroys it.
    particle_emitter_free(outside);
    EXPECT_EQ(particle_emitters_count(), 1);
    particle_emitter_free(kept);
    EXPECT_EQ(particle_emitters_count(), 0);
}

// The switch is told of a change of world state, from the first argument to the second, and it
// holds for all emitters. Time spent switched off is not made up later: the age afterwards is a
// single kDt.
TEST_F(ParticleEmitterTest, ParticlesHoldStillOutsideOfPlay) {
    ParticleEmitter* e = Owned(1);
    particle_emitter_set_velocity_range(e, 0, 100, 0, 0, 100, 0);
    particle_emitter_set_lifetime_range(e, 10.0f, 10.0f);
    particle_emitter_spawn(e, 1);
    particle_set_update_enabled(WORLD_STATE_ACTIVE, WORLD_STATE_INACTIVE);
    particle_emitter_update(e);
    EXPECT_EQ(e->begin->age, 0.0f);
    // Besides being tested, this turns updates on again for whatever runs next.
    particle_set_update_enabled(WORLD_STATE_INACTIVE, WORLD_STATE_ACTIVE);
    particle_emitter_update(e);
    EXPECT_FLOAT_EQ(e->begin->age, kDt);
}

// A countdown of 0.5 fits under the maximum of 1 and is kept, so setting the same range again does
// not delay emission. Under a maximum of 0.2 it is too long and is drawn anew.
TEST_F(ParticleEmitterTest, IntervalRangeRedrawsOnlyAZeroOrTooLongCountdown) {
    ParticleEmitter* e = Owned(1);
    e->intervalCountdown = 0.5f;
    particle_emitter_set_interval_range(e, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(e->intervalCountdown, 0.5f);
    particle_emitter_set_interval_range(e, 0.1f, 0.2f);
    EXPECT_GE(e->intervalCountdown, 0.1f);
    EXPECT_LE(e->intervalCountdown, 0.2f);
}

TEST_F(ParticleEmitterTest, SettingTheStoredAssetIdAgainChangesNothing) {
    ParticleEmitter* e = Owned(1);
    FakeSpriteOf(e, 2);
    // The asset id is kept in the upper 16 bits of the flags. Writing it here makes the emitter
    // look as if 1806 were already set, so set_model returns early and the fake sprite stays in
    // place.
    e->flags |= 1806u << 16;
    particle_emitter_set_model(e, 1806);
    EXPECT_EQ(e->sprite, &sprite_);
    EXPECT_EQ(e->model, nullptr);
    ForgetAssets(e);
}

TEST_F(ParticleEmitterTest, AModelTheCheckRefusesIsNeitherKeptNorDrawn) {
    constexpr int32_t kModel = 1806;
    // The refused bytes must be in place before set_model, which is where the asset is fetched.
    Recorded().givenModels[kModel] = qztest::RefusedModelBytes();
    qztest::LogCapture log;
    ParticleEmitter* e = Owned(4);
    particle_emitter_set_model(e, kModel);
    EXPECT_EQ(e->model, nullptr);
    // Live particles are needed so that the empty draw comes from the missing model and not from
    // an emitter with nothing to draw.
    particle_emitter_spawn(e, 4);
    Gfx commands[64] = {};
    Mtx matrices[8] = {};
    Vtx vertices[8] = {};
    for (int32_t frame = 0; frame < 3; frame++) {
        // The cursors go back to the start of the buffers on every frame, as the draw call moves
        // them forward.
        Gfx* gfx = commands;
        Mtx* mtx = matrices;
        Vtx* vtx = vertices;
        particle_emitter_draw(e, &gfx, &mtx, &vtx);
    }
    EXPECT_TRUE(Recorded().models.empty());
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "Model asset 1806 is refused by the model check"), 1u)
        << log.Text();
}

// The commands the emitter wrote into a list of its own.
struct DrawnList {
    Gfx commands[64] = {};
    // The cursors point into this object's own arrays, so a copy of the struct would go on writing
    // into the original.
    Gfx* cursor = commands;
    Mtx matrices[4] = {};
    Mtx* mtx = matrices;
    Vtx vertices[4] = {};
    Vtx* vtx = vertices;
    size_t Count() const { return static_cast<size_t>(cursor - commands); }
};

// Both particles share one setup: a call to a ready-made list, then one colour command per
// particle, three commands in all. Of the setup's seven commands only the second and the sixth
// change with the no-depth flag.
TEST_F(ParticleEmitterTest, UntintedSpritesCallTheSetupListAndColourEachParticle) {
    for (const int32_t flags : { 0, PARTICLE_DRAW_NO_DEPTH }) {
        // Clears the recorded calls of the previous round, so that the sprite count below belongs
        // to this emitter alone.
        effects_test::Reset();
        ParticleEmitter* e = Owned(2);
        FakeSpriteOf(e, 4);
        particle_emitter_set_draw_flags(e, flags);
        particle_emitter_set_fade(e, 0.0f, 0.5f);
        particle_emitter_spawn(e, 2);
        // Set by hand after the spawn, and no update runs before the draw that could work the
        // factor out again.
        e->begin[1].alphaFactor = 0.5f;
        DrawnList list;
        particle_emitter_draw_pass(e, &list.cursor, &list.mtx, &list.vtx, 0);
        ASSERT_EQ(list.Count(), 3u);
        EXPECT_EQ(list.commands[0].w0, 0x06000000u);
        const auto* setup = reinterpret_cast<const Gfx*>(list.commands[0].w1);
        const uint32_t expected[][2] = {
            { 0xB6000000, 0x1F3205 },   { 0xB7000000, flags != 0 ? 0x080204u : 0x080205u },
            { 0xBB000001, 0x80008000 }, { 0xFC119623, 0xFF2FFFFF },
            { 0xBA001402, 0 },          { 0xB900031D, flags != 0 ? 0x504240u : 0x504250u },
            { 0xB8000000, 0 },
        };
        for (size_t i = 0; i < std::size(expected); i++) {
            EXPECT_EQ(setup[i].w0, expected[i][0]) << i;
            EXPECT_EQ(setup[i].w1, expected[i][1]) << i;
        }
        EXPECT_EQ(list.commands[1].w0, 0xFA000000u);
        EXPECT_EQ(list.commands[1].w1, 0xFFFFFFFFu);
        // Half of 255 is 127.5, cut down to 127 or 0x7F in the lowest byte. The colour stays
        // white, so only the alpha differs between the two particles.
        EXPECT_EQ(list.commands[2].w1, 0xFFFFFF7Fu);
        ASSERT_EQ(Recorded().sprites.size(), 2u);
        EXPECT_FALSE(Recorded().sprites[0].flat);
        ForgetAssets(e);
    }
}

TEST_F(ParticleEmitterTest, EmittersDrawOnlyInTheirPass) {
    ParticleEmitter* e = Owned(1);
    FakeSpriteOf(e, 1);
    // The pass flag takes the emitter out of pass 0, where it writes no command at all; the full
    // draw reaches it in its own pass. There it writes two commands, the setup call and one
    // colour.
    particle_emitter_set_draw_flags(e, PARTICLE_DRAW_PASS4 | PARTICLE_DRAW_FLAT);
    particle_emitter_set_cull_override(e, 1);
    particle_emitter_spawn(e, 1);
    DrawnList list;
    particle_emitter_draw_pass(e, &list.cursor, &list.mtx, &list.vtx, 0);
    EXPECT_EQ(list.Count(), 0u);
    particle_emitter_draw(e, &list.cursor, &list.mtx, &list.vtx);
    EXPECT_EQ(list.Count(), 2u);
    ASSERT_EQ(Recorded().sprites.size(), 1u);
    EXPECT_TRUE(Recorded().sprites[0].flat);
    // The particle's own rotation is still 0, so the roll of 90 comes from drawing it flat.
    EXPECT_FLOAT_EQ(Recorded().sprites[0].roll, 90.0f);
    EXPECT_EQ(Recorded().sprites[0].cullOverride, 1);
    ForgetAssets(e);
}

TEST_F(ParticleEmitterTest, TintedSpritesPulseAtTheirOffsetPosition) {
    ParticleEmitter* e = Owned(1);
    FakeSpriteOf(e, 1);
    const int32_t colour[3] = { 200, 100, 4 };
    particle_emitter_set_color(e, colour);
    // Only the low byte of the alpha is used, so 0x180 acts as 0x80. With 200, 100 and 4 as 0xC8,
    // 0x64 and 0x04, the colour word searched for below is 0xC8640480.
    particle_emitter_set_alpha(e, 0x180);
    particle_emitter_set_scale_range(e, 2.0f, 2.0f);
    // The phase of 0.1 is half of this period, which puts y opposite to x. Over a scale of 2 the
    // pulse gives 2 * 1.25 = 2.5 and 2 * 0.75 = 1.5, and z keeps 2 because its amplitude is 0.
    particle_emitter_set_pulse_period(e, 0.2f);
    particle_emitter_set_pulse_phase(e, 0.0f, 0.1f, 0.0f);
    particle_emitter_set_pulse_amplitude(e, 0.25f, 0.25f, 0.0f);
    particle_emitter_spawn(e, 1);
    // The offset is added when drawing: the particle's stored position does not contain it, as the
    // check on the sprite's y shows.
    e->drawOffset = { 0.0f, 5.0f, 0.0f };
    e->begin->rotation.z = 30.0f;
    DrawnList list;
    particle_emitter_draw_pass(e, &list.cursor, &list.mtx, &list.vtx, 0);
    EXPECT_NE(list.commands[0].w0, 0x06000000u);
    // A tinted emitter does not begin with the call to the shared setup list, so the colour
    // command is looked for anywhere in the list instead of at a fixed index.
    bool coloured = false;
    for (size_t i = 0; i < list.Count(); i++) {
        coloured |= list.commands[i].w0 == 0xFA000000u && list.commands[i].w1 == 0xC8640480u;
    }
    EXPECT_TRUE(coloured);
    ASSERT_EQ(Recorded().sprites.size(), 1u);
    const effects_test::SpriteCall& s = Recorded().sprites[0];
    // Age 0: x at the wave's top (1.25), y half a period on at its bottom (0.75).
    EXPECT_FLOAT_EQ(s.scale.x, 2.5f);
    EXPECT_FLOAT_EQ(s.scale.y, 1.5f);
    EXPECT_FLOAT_EQ(s.scale.z, 2.0f);
    EXPECT_FLOAT_EQ(s.position.y, e->begin->position.y + 5.0f);
    EXPECT_FLOAT_EQ(s.roll, 30.0f);
    ForgetAssets(e);
}

TEST_F(ParticleEmitterTest, ModelParticlesSetAlphaOnlyWhenFadedOrTranslucent) {
    // Its address only has to be non-null to make the emitter draw models; the recorder notes the
    // call.
    int32_t model = 0;
    for (const bool faded : { false, true }) {
        effects_test::Reset();
        ParticleEmitter* e = Owned(1);
        e->model = &model;
        if (faded) {
            particle_emitter_set_fade(e, 0.0f, 0.5f);
            particle_emitter_set_draw_flags(e, PARTICLE_DRAW_NO_DEPTH);
        }
        particle_emitter_set_scale_range(e, 0.3f, 0.3f);
        particle_emitter_spawn(e, 1);
        // Set in both rounds, yet without a fade the draw ignores it and passes -1, which stands
        // for no alpha. With a fade it becomes 255 * 0.5, cut down to 127.
        e->begin->alphaFactor = 0.5f;
        DrawnList list;
        particle_emitter_draw_pass(e, &list.cursor, &list.mtx, &list.vtx, 0);
        ASSERT_EQ(Recorded().models.size(), 1u);
        const effects_test::ModelCall& m = Recorded().models[0];
        EXPECT_EQ(m.alpha, faded ? 127 : -1);
        // The mode follows the no-depth flag set in the faded round: 0 with it and 1 without.
        EXPECT_EQ(m.mode, faded ? 0 : 1);
        EXPECT_FLOAT_EQ(m.scale, 0.3f);
        ForgetAssets(e);
    }
}

} // namespace

}  // namespace particle_emitter_test

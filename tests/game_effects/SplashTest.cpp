// Surface splashes: found on the surface near a point, sized by kind, and moved with
// the water's height.
#include "PooledKindsFixture.h"

#include "core2/fx/particle_pool.h"
#include "core2/fx/splash.h"
#include "core2/map/mapmodel.h"

#include <gtest/gtest.h>

#include <vector>

namespace splash_test {

namespace {

using effects_test::Recorded;

// This must match the pool slot that the splash code uses, or Splash() would look at another
// kind's emitter.
constexpr uint8_t kSplashSlot = 2;

class SplashTest : public effects_test::PooledKindsFixture {
  protected:
    // Null until a splash has taken the slot, which the tests use as proof that nothing was
    // spawned.
    static ParticleEmitter* Splash() { return SlotEmitter(kSplashSlot); }
};

TEST_F(SplashTest, SplashSitsOnTheSurfaceWithinReach) {
    Recorded().mapFloor = true;
    Recorded().mapFloorHeight = 90.0f;
    const Vec3f at = { 5.0f, 100.0f, 5.0f };
    fx_splash_spawn(3, &at);
    ParticleEmitter* e = Splash();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->end - e->begin, 1);
    EXPECT_EQ(Recorded().spritesFetched, std::vector<int32_t> { 1804 });
    // The height comes from the surface and not from the point: 90 plus 3, although the point is
    // at 100.
    EXPECT_FLOAT_EQ(e->position.y, 93.0f);
    EXPECT_EQ(e->drawFlags, static_cast<uint32_t>(PARTICLE_DRAW_FLAT));
    EXPECT_EQ(e->heightSource, nullptr);
    EXPECT_FLOAT_EQ(e->begin->startScale, 0.4f);
    EXPECT_FLOAT_EQ(e->lifetime[0], 0.7f);
    EXPECT_FLOAT_EQ(e->endScale[1], 1.9f);
    EXPECT_FLOAT_EQ(e->fadeOutStart, 0.5f);
    EXPECT_FLOAT_EQ(e->cullRadius, 100.0f);
    EXPECT_EQ(e->colour[2], 254);
}

TEST_F(SplashTest, NothingOverEmptySpaceOrForAnotherKind) {
    Recorded().mapFloor = true;
    Recorded().mapFloorHeight = 50.0f;
    // The surface is 50 below this point, which is out of reach, so not even an emitter is made.
    const Vec3f high = { 0.0f, 100.0f, 0.0f };
    fx_splash_spawn(0, &high);
    EXPECT_EQ(Splash(), nullptr);
    // Only 10 above the surface, a distance at which kind 3 does splash, so here the kind alone is
    // the reason for refusal.
    const Vec3f near = { 0.0f, 60.0f, 0.0f };
    fx_splash_spawn(5, &near);
    fx_splash_spawn(-1, &near);
    EXPECT_EQ(Splash(), nullptr);
    // Unlike the spawn calls, fx_splash_emit hands back the slot's emitter for a kind it does not
    // know, but with no particle in it.
    const ParticleEmitter* e = fx_splash_emit(4, &near, nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e, Splash());
    EXPECT_EQ(e->end, e->begin);
}

TEST_F(SplashTest, AGivenHitRaisesThePointWithoutProbing) {
    Recorded().mapFloor = true;
    Recorded().mapFloorHeight = 10.0f;
    Vec3f from = { 0.0f, 20.0f, 0.0f };
    Vec3f to = { 0.0f, 0.0f, 0.0f };
    Vec3f normal;
    const QZCollisionTri* hit = mapmodel_collision_line(&from, &to, &normal, 0);
    ASSERT_NE(hit, nullptr);
    // Taken after the line test above, so that only a probe made by the spawn itself could change
    // the count.
    const int32_t tests = Recorded().collisionTests;
    fx_splash_spawn_with(1, &to, hit);
    EXPECT_EQ(Recorded().collisionTests, tests);
    ASSERT_NE(Splash(), nullptr);
    // The point is at 0 and the surface at 10, so 14 shows that the height is taken from the hit.
    EXPECT_FLOAT_EQ(Splash()->position.y, 14.0f);
    fx_splash_set_height(40.0f);
    // The new height is used as given, with nothing added, and it moves the live particle as well
    // as the emitter.
    EXPECT_FLOAT_EQ(Splash()->position.y, 40.0f);
    EXPECT_FLOAT_EQ(Splash()->begin->position.y, 40.0f);
}

} // namespace

}  // namespace splash_test

// The thrower and its projectile.
#include "CreatureFixture.h"

#include "core1/init.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/creatures.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/shared_actors.h"
#include "core2/fx/particle_pool.h"
#include "core2/fx/projectile.h"

#include <gtest/gtest.h>

namespace qztest {
namespace thrower_test {

namespace {

// Some tests install a collision provider that reports a hit for every query. The providers are
// reset after each test so that no later one inherits it.
class ThrowerTest : public CreatureTest {
  protected:
    void TearDown() override {
        collision_providers_reset();
        CreatureTest::TearDown();
    }
};

TEST_F(ThrowerTest, ItThrowsOnlyAtAPlayerBetween500And2750) {
    struct Case {
        int32_t x;
        int32_t state;
    };
    // The distances lie on both sides of each limit: state 2 is the throw, state 1 covers a player
    // too near or just too far, and at 3300 the thrower goes on to state 3. It is turned toward
    // the player first, so facing does not decide the result.
    for (const Case& c : { Case { 450, 1 }, Case { 550, 2 }, Case { 2700, 2 }, Case { 2800, 1 }, Case { 3300, 3 } }) {
        SCOPED_TRACE(c.x);
        ActorRecord* thrower = New(gSharedKind292, { c.x, 0, 0 });
        thrower->yaw = static_cast<float>(actor_yaw_to_player_xz(thrower));
        thrower_update(thrower);
        EXPECT_EQ(actor_state_get(thrower), c.state);
    }
}

TEST_F(ThrowerTest, ALeavingPlayerStopsTheThrowAndTheThrowerWaitsBeforeTheNext) {
    ActorRecord* thrower = New(gSharedKind292, { 1000, 0, 0 });
    thrower->yaw = static_cast<float>(actor_yaw_to_player_xz(thrower));
    thrower_update(thrower);
    ASSERT_EQ(actor_state_get(thrower), 2);
    // The player is now 300 units away, inside the near limit of 500, which ends the throw. Moving
    // back to 1000 puts the player in range again, so only the wait keeps the thrower in state 1.
    PlayerAt({ 700.0f, 0.0f, 0.0f });
    thrower_update(thrower);
    EXPECT_EQ(actor_state_get(thrower), 1);
    PlayerAt({ 0.0f, 0.0f, 0.0f });
    // Counted down on odd frames only: 0.4 s of frames of 1/30 s.
    int32_t updates = 0;
    while (actor_state_get(thrower) == 1 && updates < 100) {
        // The wait depends on whether the frame number is odd, so the frame counter has to advance
        // with each update. 0.4 s is 12 counted frames, or about 24 updates; the margin up to 26
        // allows for the frame on which the wait starts.
        game_frame_tick();
        thrower_update(thrower);
        updates++;
    }
    EXPECT_GE(updates, 24);
    EXPECT_LE(updates, 26);
}

const QZCollisionTri kWall = {};

// Reports a hit for any segment, with a normal pointing straight up, and leaves the segment's end
// as it was. The returned triangle has static storage, so the pointer stays valid after the call.
const QZCollisionTri* AlwaysHit(const Vec3f*, Vec3f*, float, Vec3f* normal, int32_t, uint32_t) {
    *normal = { 0.0f, 1.0f, 0.0f };
    return &kWall;
}

TEST_F(ThrowerTest, AProjectileCannotHitInItsFirstSixSteps) {
    collision_providers_reset();
    collision_provider_add(nullptr, AlwaysHit, nullptr);
    ActorRecord* projectile = New(gSharedKind293, { 1000, 200, 0 });
    thrown_projectile_update(projectile);
    EXPECT_EQ(projectile->position.x, 1000.0f);
    for (int32_t step = 0; step < 6; step++) {
        thrown_projectile_update(projectile);
        // 0x125 is 293, the projectile's own actor id. The first update does not move it, the next
        // six fly through the constant hit, and the seventh flight step removes it with sound 47.
        ASSERT_NE(actor_find_by_id(0x125), nullptr) << step;
    }
    EXPECT_EQ(SoundCount(47), 0);
    thrown_projectile_update(projectile);
    EXPECT_EQ(actor_find_by_id(0x125), nullptr);
    EXPECT_EQ(SoundCount(47), 1);
}

// Differs from kWall only in the flag 0x20000, which makes the projectile sink instead of
// bursting.
const QZCollisionTri kWaterSurface = { {}, 0, 0x20000u };

const QZCollisionTri* AlwaysWater(const Vec3f*, Vec3f*, float, Vec3f* normal, int32_t, uint32_t) {
    *normal = { 0.0f, 1.0f, 0.0f };
    return &kWaterSurface;
}

int32_t LiveProjectiles() {
    int32_t live = 0;
    // Counting starts at slot 1; slot 0 is left out.
    for (int32_t slot = 1; slot < PROJECTILE_SLOTS; slot++) {
        live += fx_projectile_is_live(slot);
    }
    return live;
}

TEST_F(ThrowerTest, AProjectileFallingIntoWaterSplashesAndSinks) {
    // The splash needs the particle pool, the shared effects and the projectile kinds, so they are
    // set up before the first update. The pool is freshly reset, which is what lets the test look
    // for the drops in a fixed slot.
    particle_pool_reset();
    fx_shared_init_all();
    fx_projectile_kinds_init();
    collision_providers_reset();
    collision_provider_add(nullptr, AlwaysWater, nullptr);
    ActorRecord* projectile = New(gSharedKind293, { 1000, 200, 0 });
    // Its first update only notes the player; the seventh flight step hits.
    for (int32_t update = 0; update < 8; update++) {
        thrown_projectile_update(projectile);
    }
    ASSERT_EQ(actor_find_by_id(0x125), projectile) << "it sinks rather than bursting away";
    EXPECT_EQ(actor_state_get(projectile), 2);
    EXPECT_EQ(SoundCount(47), 1);
    EXPECT_EQ(SoundCount(15), 1);
    const ParticleEmitter* drops = particle_pool_slot(5)->emitter;
    ASSERT_NE(drops, nullptr);
    EXPECT_EQ(drops->end - drops->begin, 20) << "its drops fly up";
    EXPECT_GT(LiveProjectiles(), 0) << "its sparkles fly up";
    fx_projectiles_free_all();
    fx_shared_free_all();
}

TEST_F(ThrowerTest, AProjectileIsAimedOneUnitAboveAStandingPlayerWithTheLead) {
    PlayerAt({ 100.0f, 50.0f, -300.0f });
    ActorRecord* projectile = New(gSharedKind293, { 1000, 200, 0 });
    thrown_projectile_update(projectile);
    const Vec3f start = projectile->position;
    thrown_projectile_update(projectile);
    // The lead depends on the parity of the frame count, so the test reads the same counter. No
    // tick happens between the update and this line.
    const float lead = (game_frame_count() & 1) ? 21.0f : 43.0f;
    // The first flight step has moved it by its first velocity.
    EXPECT_NEAR(projectile->position.x - start.x, (100.0f - 1000.0f) / 32.0f, 1e-3f);
    EXPECT_NEAR(projectile->position.z - start.z, -300.0f / 32.0f, 1e-3f);
    // The flight is planned over 32 steps, with 32 units per step added upward. The target height
    // is the player's 50 plus 1 plus the lead: on an even frame (43 + 51 - 200) / 32 + 32 =
    // 28.6875, on an odd one exactly 28.
    EXPECT_NEAR(projectile->position.y - start.y, (lead + 51.0f - 200.0f) / 32.0f + 32.0f, 1e-3f);
}

} // namespace

}  // namespace thrower_test
} // namespace qztest

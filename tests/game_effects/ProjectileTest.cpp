// Projectile slots and the egg, puff and trail sparkle kinds, flown over a map of a
// few cubes whose only solid is an optional wall across the z axis.
#include "EffectSeams.h"

#include "core1/spriteanim.h"
#include "core2/actor/actor_record.h"
#include "core2/actor/actors.h"
#include "core2/ch/touchtable.h"
#include "core2/ch/trajectory.h"
#include "core2/world/cubegrid.h"
#include "core2/actor/markers.h"
#include "core2/state/frametime.h"
#include "core2/fx/effects.h"
#include "core2/fx/fxprop.h"
#include "core2/fx/projectile.h"
#include "core2/fx/projectile_kinds.h"
#include "core2/fx/small_effects.h"
#include "core2/ch/shared_actors.h"
#include "core2/fx/trailsparkle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace projectile_test {

namespace {

using effects_test::Recorded;

// The state in which projectiles move. fx_projectile_set_update_enabled takes the state being left
// and then the one being entered.
constexpr int32_t kWorldPlay = 2;
constexpr int32_t kKindEgg = 1;
constexpr int32_t kKindTintedPuff = 6;
constexpr int32_t kKindPuff = 7;
constexpr int32_t kEggBreakSound = 13;

// Shared by WallLine and the tests, because a collision provider is a plain function with no test
// object behind it. SetUp clears sWall, since statics outlive a test; sWallZ counts only while
// sWall is set.
bool sWall = false;
float sWallZ = 0.0f;

// Plays the map's collision with the plane z = sWallZ. On a hit it pulls end back to the wall,
// sets the normal and answers a triangle; on a miss it answers null and leaves both alone.
const QZCollisionTri* WallLine(const Vec3f* start, Vec3f* end, Vec3f* normal, uint32_t) {
    static const QZCollisionTri kWallTri = {};
    if (!sWall || std::min(start->z, end->z) > sWallZ || std::max(start->z, end->z) < sWallZ) {
        return nullptr;
    }
    // The share of the line that lies before the wall: from z 390 to 410 with the wall at 400 it
    // is 0.5. The braces below read the old end in full before it is overwritten.
    const float t = (sWallZ - start->z) / (end->z - start->z);
    *end = { start->x + t * (end->x - start->x), start->y + t * (end->y - start->y), sWallZ };
    *normal = { 0.0f, 0.0f, -1.0f };
    return &kWallTri;
}

// Answers one fixed point and reads neither of its other arguments, so it also works for an owner
// that is null or a mere tag.
int32_t OwnerPoint(ActorMarker*, int32_t, Vec3f* out) {
    *out = { 1.0f, 2.0f, 3.0f };
    return 1;
}

// Readies the pools a projectile draws its parts from, turns updates on and flies projectiles
// through fx_projectiles_update. A spawn makes the new projectile current, and the
// fx_projectile_current calls read that one, so tests take the prop, marker or slot they need
// before another spawn moves it on.
class ProjectileTest : public ::testing::Test {
  protected:
    // The pools for markers, sprite animations, trajectories and props are made ready before the
    // kinds are set up, so that the first spawn finds its parts. The last call enters world play,
    // without which updates would leave projectiles where they are.
    void SetUp() override {
        effects_test::StartPlay();
        sWall = false;
        const Vec3i min = { -3, -3, -3 };
        const Vec3i max = { 3, 3, 3 };
        cubegrid_create_bounds(&min, &max, 1);
        marker_pool_init();
        spriteanim_pool_reset();
        trajectory_reset_all();
        fxprop_reset_all();
        collision_providers_reset();
        collision_provider_add(WallLine, nullptr, nullptr);
        player_trail_create();
        fx_projectile_kinds_reset();
        fx_projectile_kinds_init();
        fx_projectile_set_update_enabled(0, kWorldPlay);
    }
    void TearDown() override {
        // Projectiles go first, while the pools that their props and markers belong to still
        // exist.
        fx_projectiles_free_all();
        fx_projectile_set_update_enabled(kWorldPlay, 0);
        fxprop_free_all();
        player_trail_free();
        collision_providers_reset();
        marker_pool_free();
        cubegrid_free();
        effects_test::EndPlay();
    }

    // Updates until the slot is free or the frames run out; the frames played.
    static int32_t PlayUntilFree(int32_t slot, int32_t frames) {
        int32_t played = 0;
        // Liveness is checked before an update, so a slot that is already free plays no frame, and
        // the update that frees it is counted: one freed in its third update gives 3.
        while (played < frames && fx_projectile_is_live(slot)) {
            fx_projectiles_update();
            played++;
        }
        return played;
    }

    // Puffs until a spawn fails; the count made.
    static int32_t FillSlots() {
        int32_t made = 0;
        // No update runs in between, so no puff can end and give its slot back. The count is
        // reached when the first needed part runs out, which need not be at PROJECTILE_SLOTS, so
        // tests compare it with a second filling.
        while (fx_projectile_spawn(kKindPuff, 1) >= 0) {
            made++;
        }
        return made;
    }

    static int32_t BreakSounds() {
        const auto& sounds = Recorded().sounds;
        return static_cast<int32_t>(std::count_if(sounds.begin(), sounds.end(), [](const effects_test::SoundCall& c) {
            return c.id == kEggBreakSound;
        }));
    }
};

TEST_F(ProjectileTest, AnEggThrownAtAWallBreaksWithItsSound) {
    sWall = true;
    sWallZ = 400.0f;
    const int32_t egg = fx_projectile_spawn(kKindEgg, 1);
    ASSERT_GE(egg, 0);
    const uint8_t prop = fx_projectile_current_prop();
    Vec3f start;
    fxprop_get_position(prop, &start);
    EXPECT_FLOAT_EQ(start.y, 80.0f);
    EXPECT_GT(start.z, 0.0f);

    const int32_t frames = PlayUntilFree(egg, 60);
    EXPECT_FALSE(fx_projectile_is_live(egg));
    // An egg that hits nothing ends after two seconds, so an earlier end must come from the wall
    // at 400.
    EXPECT_LT(frames * effects_test::kDt, 2.0f);
    ASSERT_EQ(BreakSounds(), 1);
    const auto& sound = *std::find_if(Recorded().sounds.begin(), Recorded().sounds.end(),
                                      [](const effects_test::SoundCall& c) { return c.id == kEggBreakSound; });
    EXPECT_GE(sound.pitch, 1.6f);
    EXPECT_LE(sound.pitch, 1.7f);
    EXPECT_EQ(sound.volume, 13000);
}

TEST_F(ProjectileTest, AnEggThatHitsNothingVanishesAfterTwoSecondsUnbroken) {
    const int32_t egg = fx_projectile_spawn(kKindEgg, 1);
    ASSERT_GE(egg, 0);
    // Stops 0.2 s short of the two seconds; the ten further frames then cross them. Ending by time
    // makes no break sound, unlike hitting the wall.
    const int32_t nearlyTwoSeconds = static_cast<int32_t>(1.8f / effects_test::kDt);
    PlayUntilFree(egg, nearlyTwoSeconds);
    EXPECT_TRUE(fx_projectile_is_live(egg));
    PlayUntilFree(egg, 10);
    EXPECT_FALSE(fx_projectile_is_live(egg));
    EXPECT_EQ(BreakSounds(), 0);
}

TEST_F(ProjectileTest, AnEggLeavesATrailOfSparklesThatFadeAway) {
    const int32_t egg = fx_projectile_spawn(kKindEgg, 1);
    fx_projectiles_update();
    int32_t sparkles = 0;
    for (int32_t slot = 0; slot < PROJECTILE_SLOTS; slot++) {
        // Sparkles are projectiles with slots of their own, so a live slot other than the egg's
        // counts as one.
        sparkles += slot != egg && fx_projectile_is_live(slot);
    }
    EXPECT_GT(sparkles, 0);
    PlayUntilFree(egg, 60);
    for (int32_t i = 0; i < 10; i++) {
        fx_projectiles_update();
    }
    for (int32_t slot = 0; slot < PROJECTILE_SLOTS; slot++) {
        EXPECT_FALSE(fx_projectile_is_live(slot)) << slot;
    }
}

TEST_F(ProjectileTest, TheNextOwnerGoesToOneSpawnOnly) {
    int32_t ownerTag = 0;
    // Just an address to compare: behind it lies an int, so nothing in this test may read it as a
    // marker.
    auto* owner = reinterpret_cast<ActorMarker*>(&ownerTag);
    fx_projectile_set_next_owner(owner, 5, OwnerPoint);
    const int32_t first = fx_projectile_spawn(kKindPuff, 1);
    ASSERT_GE(first, 0);
    EXPECT_EQ(fx_projectile_current_owner(), owner);
    EXPECT_EQ(fx_projectile_current_value(), 5);
    EXPECT_EQ(fx_projectile_current_callback(), &OwnerPoint);

    fx_projectiles_free_owned(owner);
    EXPECT_FALSE(fx_projectile_is_live(first));
    const int32_t second = fx_projectile_spawn(kKindPuff, 1);
    // Getting the same slot is what gives the next checks their force: owner, value and callback
    // of its last user must be gone.
    ASSERT_EQ(second, first);
    EXPECT_EQ(fx_projectile_current_owner(), nullptr);
    EXPECT_EQ(fx_projectile_current_value(), 0);
    EXPECT_EQ(fx_projectile_current_callback(), nullptr);
}

TEST_F(ProjectileTest, ASpawnThatCannotGetItsPartsFailsAndGivesThemBack) {
    EXPECT_EQ(fx_projectile_spawn(kKindPuff, 0), -1);
    const int32_t capacity = FillSlots();
    EXPECT_GT(capacity, 0);
    fx_projectiles_free_all();

    std::vector<uint8_t> props;
    // fxprop_alloc answers 0 when none is left, which ends the loop. The projectiles were freed
    // before this, so the missing prop alone makes the next spawn fail.
    while (uint8_t p = fxprop_alloc()) {
        props.push_back(p);
    }
    EXPECT_EQ(fx_projectile_spawn(kKindPuff, 1), -1);
    EXPECT_FALSE(fx_projectile_is_live(0));
    for (uint8_t p : props) {
        fxprop_free(p);
    }
    // Nothing the failed spawn took is missing.
    EXPECT_EQ(FillSlots(), capacity);
}

TEST_F(ProjectileTest, PushAndPopKeepTheCallersProjectile) {
    const int32_t outer = fx_projectile_spawn(kKindPuff, 1);
    // Saves the current projectile, which the next spawn replaces; the pop brings it back. Code
    // that spawns while it works on a projectile needs the pair.
    fx_projectile_current_push();
    const int32_t inner = fx_projectile_spawn(kKindPuff, 1);
    EXPECT_EQ(fx_projectile_current(), inner);
    fx_projectile_current_pop();
    EXPECT_EQ(fx_projectile_current(), outer);
}

TEST_F(ProjectileTest, ProjectilesFreezeOutsideWorldPlay) {
    const int32_t puff = fx_projectile_spawn(kKindPuff, 1);
    const uint8_t prop = fx_projectile_current_prop();
    Vec3f before;
    fxprop_get_position(prop, &before);
    // Leaving state 2 for 3 stops the motion but frees nothing, so on return the puff carries on
    // from where it stood.
    fx_projectile_set_update_enabled(kWorldPlay, 3);
    fx_projectiles_update();
    Vec3f after;
    fxprop_get_position(prop, &after);
    EXPECT_FLOAT_EQ(after.y, before.y);
    fx_projectile_set_update_enabled(3, kWorldPlay);
    fx_projectiles_update();
    fxprop_get_position(prop, &after);
    EXPECT_GT(after.y, before.y);
    EXPECT_TRUE(fx_projectile_is_live(puff));
}

TEST_F(ProjectileTest, APuffIsFreedWithItsPropOnceItsAnimationHasPlayed) {
    const int32_t puff = fx_projectile_spawn(kKindPuff, 1);
    const uint8_t prop = fx_projectile_current_prop();
    const int32_t frames = PlayUntilFree(puff, 100);
    EXPECT_FALSE(fx_projectile_is_live(puff));
    EXPECT_FALSE(fxprop_is_used(prop));
    // Twenty frames of 1/30 s at the test's frame step, and one update to notice.
    EXPECT_NEAR(frames * effects_test::kDt, 20.0f / 30.0f, 2 * effects_test::kDt);
}

TEST_F(ProjectileTest, ATintedPuffsAlphaStopsAtZero) {
    // A short step gives enough updates before the animation ends: sixty take 0.2 s. At 6 a time,
    // 42 updates bring 255 down to 3, and the next has to stop at 0 instead of going to -3.
    frametime_set_step(1.0f / 300.0f);
    fx_projectile_spawn(kKindTintedPuff, 1);
    const uint8_t prop = fx_projectile_current_prop();
    // 255 / 6 updates bring it to nothing; the animation runs far longer.
    for (int32_t i = 0; i < 60; i++) {
        fx_projectiles_update();
    }
    EXPECT_EQ(fxprop_get_alpha(prop), 0);
}

TEST_F(ProjectileTest, APuffRingSpreadsTwelvePuffsAroundTheRaisedPoint) {
    Vec3f at = { 10.0f, 20.0f, 30.0f };
    fx_puff_ring(&at, 50.0f);
    const auto& puffs = Recorded().puffs;
    ASSERT_EQ(puffs.size(), 12u);
    for (const auto& puff : puffs) {
        // The point's 20 raised by the 50 given. The caller's own point is not moved, which the
        // last check of this test holds to.
        EXPECT_FLOAT_EQ(puff.position.y, 70.0f);
        EXPECT_FLOAT_EQ(puff.endSize, 4.0f);
        EXPECT_GE(puff.startSize, 250.0f);
        EXPECT_LE(puff.startSize, 380.0f);
    }
    EXPECT_FLOAT_EQ(puffs[0].velocity.z, 730.0f);
    EXPECT_FLOAT_EQ(puffs[0].velocity.y, 120.0f);
    EXPECT_FLOAT_EQ(puffs[1].velocity.y, 60.0f);
    EXPECT_FLOAT_EQ(at.y, 20.0f);
}

// A life and the alpha expected after the first update: 0.15 s starts at 255 and just fades, 0.5 s
// starts at 20 and has to rise first.
struct SparkleFade {
    float life;
    int32_t firstAlpha;
};

class TrailSparkleFadeTest : public ProjectileTest, public ::testing::WithParamInterface<SparkleFade> {};

TEST_P(TrailSparkleFadeTest, AShortLifeFadesStraightOutALongerOneFadesInFirst) {
    // Variant and size are settings kept for later spawns, so they have to be set first. Variant 3
    // shows up below as sprite type 12.
    fx_projectile11_set_variant(3);
    fx_projectile11_set_size(80);
    const Vec3f at = { 0.0f, 100.0f, 0.0f };
    fx_projectile_spawn_kind11(&at, GetParam().life);
    const int32_t slot = fx_projectile_current();
    const uint8_t prop = fx_projectile_current_prop();
    fx_projectiles_update();
    EXPECT_EQ(fxprop_get_alpha(prop), GetParam().firstAlpha);
    int32_t w = 0, h = 0;
    fxprop_get_size(prop, &w, &h);
    EXPECT_EQ(w, 80);
    EXPECT_EQ(fxprop_get_sprite_type(prop), 12);
    const int32_t frames = PlayUntilFree(slot, 100);
    // The update played before PlayUntilFree is not in its count, which so falls one step short;
    // the tolerance of two steps takes that in.
    EXPECT_NEAR(frames * effects_test::kDt, GetParam().life, 2 * effects_test::kDt);
}

INSTANTIATE_TEST_SUITE_P(Lives, TrailSparkleFadeTest,
                         ::testing::Values(SparkleFade{ 0.15f, 255 }, SparkleFade{ 0.5f, 20 }));

TEST_F(ProjectileTest, ATrailSparkleWithEverySlotTakenIsNotMade) {
    FillSlots();
    std::vector<int32_t> live;
    for (int32_t slot = 0; slot < PROJECTILE_SLOTS; slot++) {
        live.push_back(fx_projectile_is_live(slot));
    }
    const Vec3f at = { 0.0f, 0.0f, 0.0f };
    fx_projectile_spawn_kind11(&at, 0.5f);
    for (int32_t slot = 0; slot < PROJECTILE_SLOTS; slot++) {
        EXPECT_EQ(fx_projectile_is_live(slot), live[slot]) << slot;
    }
}

} // namespace

namespace {

TEST_F(ProjectileTest, ATokenSparkleShowsFullyAtOnceThenShrinksAndFadesOut) {
    const Vec3f at = { 5.0f, 6.0f, 7.0f };
    fx_token_projectile_spawn(&at);
    const int32_t slot = fx_projectile_current();
    ASSERT_TRUE(fx_projectile_is_live(slot));
    const uint8_t prop = fx_projectile_current_prop();
    int32_t w = 0, h = 0;
    fxprop_get_size(prop, &w, &h);
    EXPECT_GE(w, 60);
    EXPECT_LT(w, 80);
    fx_projectiles_update();
    fx_projectiles_update();
    // 0.05 s in: on its way up to opaque at 0.08 s.
    EXPECT_GT(fxprop_get_alpha(prop), 20);
    EXPECT_LT(fxprop_get_alpha(prop), 255);
    Vec3f position;
    fxprop_get_position(prop, &position);
    EXPECT_FLOAT_EQ(position.z, 7.0f);
    const int32_t frames = PlayUntilFree(slot, 100);
    // The two updates played above are added back, so that the sum covers the whole life of 0.45
    // s.
    EXPECT_NEAR((frames + 2) * effects_test::kDt, 0.45f, 2 * effects_test::kDt);
}

} // namespace

namespace {

constexpr int32_t kKindOwnerSparkle = 8;

TEST_F(ProjectileTest, AnOwnerSparkleFollowsItsOwnerAMomentThenStays) {
    const Vec3i origin = { 0, 0, 0 };
    ActorMarker* owner = marker_new(&origin, nullptr, true, 1, false);
    ASSERT_NE(owner, nullptr);
    marker_model_id_set(owner, 955);
    fx_projectile_set_next_owner(owner, 0, OwnerPoint);
    const int32_t slot = fx_projectile_spawn(kKindOwnerSparkle, 1);
    ASSERT_GE(slot, 0);
    const uint8_t prop = fx_projectile_current_prop();
    EXPECT_EQ(Recorded().modelsFetched.back(), 1815);

    fx_projectiles_update();
    Vec3f at;
    fxprop_get_position(prop, &at);
    EXPECT_NEAR(at.x, 1.0f, 2.0f);
    EXPECT_NEAR(at.y, 2.0f, 1.0f);
    EXPECT_EQ(fxprop_get_mode(prop), 0);
    for (int32_t i = 0; i < 5; i++) {
        fx_projectiles_update();
    }
    EXPECT_EQ(fxprop_get_alpha(prop), 180);
    const int32_t frames = PlayUntilFree(slot, 100);
    // Twenty countdown steps in all, six of them played above.
    EXPECT_EQ(frames + 6, 21);
    marker_free(owner);
}

TEST_F(ProjectileTest, AnOwnerSparkleOfAnUnseenMarkerIsNotMade) {
    const Vec3i origin = { 0, 0, 0 };
    ActorMarker* owner = marker_new(&origin, nullptr, true, 1, false);
    // The last argument decides: false, for a marker that is not seen, makes nothing, and true
    // makes a sparkle owned by the marker. With no other projectile about, the first spawn gets
    // slot 0.
    fx_marker_sparkle_spawn(owner, 3, false);
    EXPECT_FALSE(fx_projectile_is_live(0));
    fx_marker_sparkle_spawn(owner, 3, true);
    EXPECT_TRUE(fx_projectile_is_live(0));
    EXPECT_EQ(fx_projectile_current_owner(), owner);
    fx_projectiles_free_owned(owner);
    EXPECT_FALSE(fx_projectile_is_live(0));
    marker_free(owner);
}

// A countdown with the size and alpha it should give. Alpha climbs from 40 to 255 between 0 and 8:
// at 4, 40 + 215 * 4 / 8 is 147.5, cut to 147. As a countdown runs downwards, this plays as a
// fade-out over its last eight steps.
struct SizeStep {
    int32_t countdown;
    int32_t size;
    int32_t alpha;
};

class SparkleSizeStepTest : public ::testing::TestWithParam<SizeStep> {};

TEST_P(SparkleSizeStepTest, SizeComesFromTheTableAndAlphaRisesOverTheFirstEight) {
    fxprop_reset_all();
    const uint8_t prop = fxprop_alloc();
    fx_sparkle_size_step(prop, GetParam().countdown);
    int32_t w = 0, h = 0;
    fxprop_get_size(prop, &w, &h);
    EXPECT_EQ(w, GetParam().size);
    EXPECT_EQ(h, GetParam().size);
    EXPECT_EQ(fxprop_get_alpha(prop), GetParam().alpha);
    fxprop_free(prop);
}

// Countdowns outside the table take its nearest end: 99 reads like 20 and -5 like 0.
INSTANTIATE_TEST_SUITE_P(Countdowns, SparkleSizeStepTest,
                         ::testing::Values(SizeStep{ 0, 10, 40 }, SizeStep{ 4, 25, 147 }, SizeStep{ 8, 45, 255 },
                                           SizeStep{ 18, 80, 255 }, SizeStep{ 20, 20, 255 },
                                           SizeStep{ 99, 20, 255 }, SizeStep{ -5, 10, 40 }));

} // namespace

namespace {

// The size and height bounds hold for the moment of the spawn and include both ends. The 125 to
// 155 of kind16 lies 25 to 55 above the test's point at 100.
struct TimedSparkle {
    void (*spawn)(const Vec3f*, float);
    float life;
    int32_t sizeMin;
    int32_t sizeMax;
    float minHeight;
    float maxHeight;
};

class TimedSparkleTest : public ProjectileTest, public ::testing::WithParamInterface<TimedSparkle> {};

TEST_P(TimedSparkleTest, ItStartsNearItsPointShrinksToTwentyAndEndsWithItsLife) {
    const Vec3f at = { 0.0f, 100.0f, 0.0f };
    GetParam().spawn(&at, GetParam().life);
    const int32_t slot = fx_projectile_current();
    ASSERT_TRUE(fx_projectile_is_live(slot));
    const uint8_t prop = fx_projectile_current_prop();
    Vec3f start;
    fxprop_get_position(prop, &start);
    EXPECT_GE(start.y, GetParam().minHeight);
    EXPECT_LE(start.y, GetParam().maxHeight);
    int32_t w = 0, h = 0;
    fxprop_get_size(prop, &w, &h);
    EXPECT_GE(w, GetParam().sizeMin);
    EXPECT_LE(w, GetParam().sizeMax);
    int32_t frames = 0;
    while (fx_projectile_is_live(slot) && frames < 100) {
        fx_projectiles_update();
        frames++;
        // The update that ends the sparkle also gives its prop back, so the prop is read only
        // while the slot is live.
        if (fx_projectile_is_live(slot)) {
            fxprop_get_size(prop, &w, &h);
            EXPECT_GE(w, 20);
            EXPECT_GE(fxprop_get_alpha(prop), 20);
        }
    }
    EXPECT_NEAR(frames * effects_test::kDt, GetParam().life, 2 * effects_test::kDt);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TimedSparkleTest,
                         ::testing::Values(TimedSparkle{ fx_projectile_spawn_kind14, 0.6f, 80, 99, 100.0f, 100.0f },
                                           TimedSparkle{ fx_projectile_spawn_kind16, 0.5f, 50, 50, 125.0f, 155.0f },
                                           TimedSparkle{ fx_projectile_spawn_kind16, 0.2f, 50, 50, 125.0f, 155.0f }));

} // namespace

namespace {

constexpr int32_t kKindDroppedEgg = 4;

Vec3f PropPosition(int32_t slot) {
    Vec3f at = { 0.0f, 0.0f, 0.0f };
    fxprop_get_position(fx_projectile_prop_of(slot), &at);
    return at;
}

} // namespace

TEST_F(ProjectileTest, ADroppedEggThatNeverLandsBreaksAfterThreeAndAHalfSeconds) {
    const int32_t egg = fx_projectile_spawn(kKindDroppedEgg, 1);
    ASSERT_GE(egg, 0);
    const Vec3f start = PropPosition(egg);
    EXPECT_NEAR(start.y, 60.0f, 1e-3f);
    // The egg starts 18 away from the origin across the ground, in a direction the test leaves
    // open, so the distance is measured and not x and z.
    EXPECT_NEAR(std::hypot(start.x, start.z), 18.0f, 1e-3f);
    // Stops 0.1 s before the limit of 3.5 s; the next four frames cross it. Unlike a thrown egg,
    // this one breaks with its sound when its time is up.
    PlayUntilFree(egg, static_cast<int32_t>(3.4f / effects_test::kDt));
    ASSERT_TRUE(fx_projectile_is_live(egg));
    EXPECT_EQ(BreakSounds(), 0);
    PlayUntilFree(egg, 4);
    EXPECT_FALSE(fx_projectile_is_live(egg));
    EXPECT_EQ(BreakSounds(), 1);
}

TEST_F(ProjectileTest, ADroppedEggIsPickedUpOnlyFromBelowAndAfterAMoment) {
    const int32_t egg = fx_projectile_spawn(kKindDroppedEgg, 1);
    ASSERT_GE(egg, 0);
    // The player stands right under the egg from the start: too early at first.
    int32_t frames = 0;
    while (fx_projectile_is_live(egg) && frames < 40) {
        const Vec3f at = PropPosition(egg);
        // The egg moves, so the player is put 50 below its latest place before each update. That
        // leaves the wait of 0.6 s as the one thing holding the pick-up back.
        Recorded().playerPosition = { at.x, at.y - 50.0f, at.z };
        fx_projectiles_update();
        frames++;
    }
    EXPECT_FALSE(fx_projectile_is_live(egg));
    EXPECT_GT(frames * effects_test::kDt, 0.6f);
    EXPECT_LT(frames * effects_test::kDt, 0.6f + 2 * effects_test::kDt);
    EXPECT_EQ(BreakSounds(), 0);

    // Standing on top of it never picks it up.
    const int32_t other = fx_projectile_spawn(kKindDroppedEgg, 1);
    ASSERT_GE(other, 0);
    for (int32_t frame = 0; frame < 30; frame++) {
        const Vec3f at = PropPosition(other);
        Recorded().playerPosition = { at.x, at.y + 20.0f, at.z };
        fx_projectiles_update();
    }
    EXPECT_TRUE(fx_projectile_is_live(other));
}

TEST_F(ProjectileTest, AHarmfulTouchBreaksTheTouchedEggAndNoOther) {
    const int32_t first = fx_projectile_spawn(kKindEgg, 1);
    const int32_t second = fx_projectile_spawn(kKindEgg, 1);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    ActorMarker* touched = fx_projectile_current_marker();
    fx_projectile_current_push();
    const int32_t unrelated = fx_projectile_spawn(kKindPuff, 1);
    ASSERT_GE(unrelated, 0);
    // The puff is current now; the touch still finds its egg by its marker.
    const uint16_t harmless = 0x3;
    fx_egg_touch_callback(touched, nullptr, &harmless, 0);
    EXPECT_TRUE(fx_projectile_is_live(second));
    // 0x3 sets bits 0 and 1 and leaves the egg whole; bit 2, set here, breaks it.
    const uint16_t harmful = 0x4;
    fx_egg_touch_callback(touched, nullptr, &harmful, 0);
    EXPECT_FALSE(fx_projectile_is_live(second));
    EXPECT_TRUE(fx_projectile_is_live(first));
    EXPECT_TRUE(fx_projectile_is_live(unrelated));
    EXPECT_EQ(BreakSounds(), 1);
    // Its parts went back at once: a new spawn takes the slot with fresh ones.
    EXPECT_EQ(fx_projectile_spawn(kKindPuff, 1), second);
    fx_projectile_current_pop();
}

TEST_F(ProjectileTest, KindsTwoAndFifteenFanOutByFortyFiveDegrees) {
    std::vector<float> angles;
    for (int32_t k = 0; k < 4; k++) {
        // Both kinds turn one shared angle on, so the order 2, 15, 2, 15 still advances 45 degrees
        // per spawn.
        const int32_t slot = fx_projectile_spawn(k % 2 == 0 ? 2 : 15, 1);
        ASSERT_GE(slot, 0);
        Vec3f velocity;
        trajectory_get_velocity(fx_projectile_current_trajectory(), &velocity);
        angles.push_back(std::atan2(velocity.x, velocity.z) * 180.0f / 3.14159265f);
    }
    for (size_t k = 1; k < angles.size(); k++) {
        float step = angles[k] - angles[k - 1];
        // Brings the difference into 0 to 360 where atan2 wraps from 180 to -180: going from 170
        // to -145 gives -315, and 360 added makes 45.
        step = std::fmod(step + 360.0f, 360.0f);
        EXPECT_NEAR(step, 45.0f, 0.01f) << k;
    }
}

TEST_F(ProjectileTest, SparklesCountingOnEvenFramesOnlyLiveTwiceAsLong) {
    std::vector<int32_t> lives;
    for (int32_t kind : { 9, 10 }) {
        // Set inside the loop because the settings go to a single spawn; the second sparkle would
        // otherwise have no callback.
        fx_projectile_set_next_owner(nullptr, 0, OwnerPoint);
        const int32_t slot = fx_projectile_spawn(kind, 1);
        ASSERT_GE(slot, 0);
        int32_t frames = 0;
        while (fx_projectile_is_live(slot) && frames < 200) {
            // The frame counter is moved by hand, as the slower kind tells even frames by it;
            // standing still, it would let that kind count in each update or in none.
            Recorded().frameCount++;
            fx_projectiles_update();
            frames++;
        }
        lives.push_back(frames);
    }
    EXPECT_EQ(lives[0], 21);
    // Twice 21 is 42; whether the first frame is even or odd can shift the end a little, hence the
    // tolerance.
    EXPECT_NEAR(lives[1], 2 * lives[0], 2);
}

TEST_F(ProjectileTest, AnOwnerSparkleFollowsItsOwnersPointThenSinks) {
    fx_projectile_set_next_owner(nullptr, 0, OwnerPoint);
    const int32_t slot = fx_projectile_spawn(13, 1);
    ASSERT_GE(slot, 0);
    fx_projectiles_update();
    const Vec3f following = PropPosition(slot);
    EXPECT_NEAR(following.x, 1.0f, 30.0f);
    EXPECT_NEAR(following.z, 3.0f, 30.0f);
    for (int32_t frame = 0; frame < 5; frame++) {
        fx_projectiles_update();
    }
    const Vec3f before = PropPosition(slot);
    fx_projectiles_update();
    const Vec3f after = PropPosition(slot);
    // By the seventh update the sparkle has let go of its owner's point and sinks at 200 units a
    // second, still at full alpha.
    EXPECT_NEAR(before.y - after.y, 200.0f * effects_test::kDt, 1e-3f);
    EXPECT_EQ(fxprop_get_alpha(fx_projectile_prop_of(slot)), 255);
}

namespace {

// What becomes of the egg by the kind of marker it meets: released means that its slot is free
// after eight updates, broken that the sound was heard too. Released without broken is an egg
// taken silently.
struct TouchCase {
    int32_t targetKind;
    bool released;
    bool broken;
};

class EggTouchTest : public ProjectileTest, public ::testing::WithParamInterface<TouchCase> {};

} // namespace

TEST_P(EggTouchTest, TheTouchedKindDecidesWhatBecomesOfTheEgg) {
    const TouchCase c = GetParam();
    prop_asset_flags_init();
    // A target of a model asset every prop query accepts, 200 ahead of the player at
    // the egg's height, with its radius already known.
    const Vec3f at = { 0.0f, 80.0f, 200.0f };
    ActorMarker* target = marker_new_at(&at, nullptr, true, c.targetKind);
    ASSERT_NE(target, nullptr);
    marker_model_id_set(target, 1000);
    target->slotWord |= MARKER_COLLIDABLE;
    // The top eleven bits hold the radius: the mask clears them, 40 goes in, and the lower 21 bits
    // keep what marker_new_at set.
    target->kindWord = (target->kindWord & ~(0x7FFu << 21)) | (40u << 21);
    const int32_t egg = fx_projectile_spawn(kKindEgg, 1);
    ASSERT_GE(egg, 0);
    PlayUntilFree(egg, 8);
    EXPECT_EQ(fx_projectile_is_live(egg), !c.released);
    EXPECT_EQ(BreakSounds(), c.broken ? 1 : 0);
    marker_free(target);
    prop_system_free();
}

// Kind 430 breaks the egg; 76, 171 and 51 take it without a sound; 500 leaves it flying.
INSTANTIATE_TEST_SUITE_P(Kinds, EggTouchTest,
                         ::testing::Values(TouchCase { 430, true, true }, TouchCase { 76, true, false },
                                           TouchCase { 171, true, false }, TouchCase { 51, true, false },
                                           TouchCase { 500, false, false }));

TEST_F(ProjectileTest, AnEggTheTouchedActorBreaksIsBrokenOnce) {
    // Kind 4's touch row hands a harmful word to a toucher of the egg's marker kind:
    // the egg breaks inside its own update, in a frame that also left trail sparkles.
    constexpr int32_t kHarmsEggs = 4;
    // Readies the rows that say what a touch between two marker kinds does, so it has to run
    // before the egg arrives. EggTouchTest manages without it.
    actor_touch_table_init();
    prop_asset_flags_init();
    const Vec3f at = { 0.0f, 80.0f, 200.0f };
    ActorMarker* target = marker_new_at(&at, nullptr, true, kHarmsEggs);
    ASSERT_NE(target, nullptr);
    marker_model_id_set(target, 1000);
    target->slotWord |= MARKER_COLLIDABLE;
    target->kindWord = (target->kindWord & ~(0x7FFu << 21)) | (40u << 21);
    const int32_t egg = fx_projectile_spawn(kKindEgg, 1);
    ASSERT_GE(egg, 0);
    PlayUntilFree(egg, 8);
    EXPECT_FALSE(fx_projectile_is_live(egg));
    // A second break would sound again: the touch frees the egg inside its own update, and the
    // rest of that update must not break it once more.
    EXPECT_EQ(BreakSounds(), 1);
    marker_free(target);
    prop_system_free();
}

}  // namespace projectile_test

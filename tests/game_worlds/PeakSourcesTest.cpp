// The peak's particle sources: the smoke source puffs and sparks while in view or near
// the player, and sounds when touched even when it emits nothing; the glints burst
// their kind's model at their reference points while drawn, unless the player's
// velocity is exactly (0, -1, 0).
#include "PadPlay.h"
#include "PeakWorld.h"

#include "core2/actor/markers.h"
#include "core2/fx/particle.h"

#include <gtest/gtest.h>

#include <string>

namespace peak_sources_test {

namespace {

using namespace peaktest;

constexpr int32_t kSmoke = 851;
constexpr int32_t kFrames = 60;

// The player enters at the middle with the camera looking along +z: a source 300 ahead
// is near and in view, 1800 ahead far and in view, 1900 overhead far and out of view.
constexpr Vec3i kNear { 0, 0, 300 };
constexpr Vec3i kFarAhead { 0, 0, 1800 };
constexpr Vec3i kOverhead { 0, 1900, 0 };

std::shared_ptr<qztest::WorldKitMap> SourceKit(int32_t actorId, Vec3i at, bool drawn) {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -2, -1, -2 }, Vec3i { 3, 1, 2 });
    kit->Floor(-2000.0f, -2000.0f, 3500.0f, 2000.0f, 0.0f);
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }, 0));
    kit->Spawn(actorId, at);
    if (drawn) {
        kit->Draw(1026).Draw(1253).Draw(1254).Draw(1255).Draw(1256);
    }
    return kit;
}

// Emitters made over kFrames frames once the source has settled.
int32_t EmittersMade(worldtest::WorldRun& world) {
    int32_t before = 0;
    world.game.OnGameThread([&before] { before = particle_emitters_count(); });
    if (!world.Step(kFrames)) {
        return -1;
    }
    int32_t after = 0;
    world.game.OnGameThread([&after] { after = particle_emitters_count(); });
    return after - before;
}

struct SmokeCase {
    const char* name;
    Vec3i at;
    bool emits;
};

class PeakSmokeTest : public testing::TestWithParam<SmokeCase> {};

// The player walks from his entrance into the smoke source ahead, whose touch sounds.
TEST(PeakSmokePadTest, ThePlayerWalkingIntoTheSourceSoundsIt) {
    worldtest::WorldRun world(SourceKit(kSmoke, kNear, true), kPeakMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    const std::string touched = "packed_at(150, 0, 0, 300, 1000, 2000)";
    qztest::SeamLog::Clear();
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [&touched] { return Seen(qztest::SeamLog::Calls({ "packed_at" }), touched); }, 300,
        [&pad](int32_t) { pad.SteerAt({ 0.0f, 0.0f, 400.0f }); }))
        << "the source sounds at the player's touch";
    EXPECT_LT(worldtest::FlatDistance(worldtest::PadPlay::Position(), { 0.0f, 0.0f, 300.0f }), 200.0f);
}

// Beside PeakSmokePadTest, the touch is called by hand for each place.
TEST_P(PeakSmokeTest, EmitsInViewOrNearThePlayerAndSoundsWhenTouched) {
    const SmokeCase& c = GetParam();
    worldtest::WorldRun world(SourceKit(kSmoke, c.at, true), kPeakMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    const int32_t made = EmittersMade(world);
    if (c.emits) {
        // Every 4th frame a spark at 0.7 and a puff at 0.2: about 13 over 60 frames.
        EXPECT_GT(made, 0);
    } else {
        EXPECT_EQ(made, 0);
    }
    ActorRecord* smoke = actor_find_by_id(kSmoke);
    ASSERT_NE(smoke, nullptr);
    EXPECT_NE(smoke->marker->slotWord & MARKER_COLLIDABLE, 0u);
    qztest::SeamLog::Clear();
    world.game.OnGameThread([smoke] { marker_collision_callback_call(smoke->marker, player_marker_get(), 0); });
    const std::string expected = "packed_at(150, " + std::to_string(c.at.x) + ", " + std::to_string(c.at.y) + ", " +
                                 std::to_string(c.at.z) + ", 1000, 2000)";
    EXPECT_TRUE(Seen(qztest::SeamLog::Calls({ "packed_at" }), expected));
}

INSTANTIATE_TEST_SUITE_P(Smoke, PeakSmokeTest,
                         testing::Values(SmokeCase { "NearInView", kNear, true },
                                         SmokeCase { "FarInView", kFarAhead, true },
                                         SmokeCase { "FarOutOfView", kOverhead, false }),
                         [](const testing::TestParamInfo<SmokeCase>& info) { return std::string(info.param.name); });

// The player's velocity overridden for one case.
struct VelocityOverride {
    explicit VelocityOverride(std::optional<Vec3f> velocity) { PlayerVelocity() = velocity; }
    ~VelocityOverride() { PlayerVelocity().reset(); }
};

struct GlintCase {
    const char* name;
    int32_t actorId;
    bool drawn;
    std::optional<Vec3f> velocity;
    // The burst model, 0 for none.
    int32_t model;
};

class PeakGlintTest : public testing::TestWithParam<GlintCase> {};

// The player walks about near a glint from the pad, his velocity his own: it bursts.
TEST(PeakGlintPadTest, AGlintBurstsWhileThePlayerWalksAboutNearIt) {
    worldtest::WorldRun world(SourceKit(853, kNear, true), kPeakMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    qztest::SeamLog::Clear();
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(worldtest::PlayFor(world, kFrames, [&pad](int32_t frame) {
        pad.SteerAt(frame < kFrames / 2 ? Vec3f { 300.0f, 0.0f, 0.0f } : Vec3f { -300.0f, 0.0f, 0.0f });
    }));
    const auto bursts = qztest::SeamLog::Calls({ "model_burst" });
    EXPECT_FALSE(bursts.empty());
    for (const std::string& burst : bursts) {
        EXPECT_EQ(burst, "model_burst(1808)");
    }
}

// Beside PeakGlintPadTest, the player's velocity is set by hand.

TEST_P(PeakGlintTest, BurstsItsKindsModelWhileDrawnUnlessThePlayerStandsDeadStill) {
    const GlintCase& c = GetParam();
    VelocityOverride velocity(c.velocity);
    worldtest::WorldRun world(SourceKit(c.actorId, kNear, c.drawn), kPeakMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    qztest::SeamLog::Clear();
    ASSERT_TRUE(world.Step(kFrames));
    const auto bursts = qztest::SeamLog::Calls({ "model_burst" });
    if (c.model == 0) {
        EXPECT_TRUE(bursts.empty()) << bursts.front();
        return;
    }
    // Every 8th frame at 0.5: about 4 over 60 frames.
    EXPECT_FALSE(bursts.empty());
    for (const std::string& burst : bursts) {
        EXPECT_EQ(burst, "model_burst(" + std::to_string(c.model) + ")");
    }
    const ActorRecord* glint = actor_find_by_id(c.actorId);
    ASSERT_NE(glint, nullptr);
    EXPECT_EQ(glint->marker->slotWord & MARKER_COLLIDABLE, 0u);
}

constexpr Vec3f kStill { 0.0f, -1.0f, 0.0f };
constexpr Vec3f kCreeping { 0.0f, -1.0f, 0.01f };
constexpr Vec3f kHovering { 0.0f, 0.0f, 0.0f };

INSTANTIATE_TEST_SUITE_P(
    Glints, PeakGlintTest,
    testing::Values(GlintCase { "Kind583", 853, true, kHovering, 1808 },
                    GlintCase { "Kind584", 854, true, kHovering, 1809 },
                    GlintCase { "Kind585", 855, true, kHovering, 1810 },
                    GlintCase { "Kind586", 856, true, kHovering, 1809 },
                    GlintCase { "CreepingPlayer", 853, true, kCreeping, 1808 },
                    GlintCase { "PlayerStandingDeadStill", 853, true, kStill, 0 },
                    GlintCase { "NotDrawn", 853, false, kHovering, 0 }),
    [](const testing::TestParamInfo<GlintCase>& info) { return std::string(info.param.name); });

} // namespace

}  // namespace peak_sources_test

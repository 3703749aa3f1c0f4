// The swamp's floating platform: the real player landing on it makes it dip deep, hold
// shallower while standing and rebound on leaving; one without a path never fades.
#include "PadPlay.h"
#include "PlayerOverride.h"
#include "SwampWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>

namespace swamp_float_test {

namespace {

constexpr int32_t kFloat = 241;
constexpr int32_t kFloatModel = 781;
constexpr Vec3i kFloatAt = { 700, 0, 700 };
// The float's sink below its resting height, in its local words.
constexpr int32_t kSinkWord = 5;

// The float's top, a pad of 400 on its origin, served as its model (after the harness
// has reset its seams).
void FloatModel() {
    auto pad = std::make_shared<qztest::CollisionMeshBuilder>(0);
    pad->Floor(-200.0f, -200.0f, 200.0f, 200.0f, 0.0f);
    pad->Build();
    qztest::Seams().meshModels[kFloatModel] = pad;
}

float Sink() {
    const ActorRecord* platform = actor_find_by_id(kFloat);
    return platform != nullptr ? std::bit_cast<float>(platform->local[kSinkWord]) : 0.0f;
}

class SwampFloatTest : public testing::Test {
  protected:
    void SetUp() override {
        FloatModel();
        auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
        kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }, 0));
        kit->Spawn(kFloat, kFloatAt);
        world = std::make_unique<worldtest::WorldRun>(kit, swamptest::kSwampMap);
        ASSERT_TRUE(world->Boot());
        ASSERT_TRUE(world->Step(3));
        ASSERT_NE(actor_find_by_id(kFloat), nullptr);
    }

    // The lowest and highest sink over frames.
    std::pair<float, float> SinkOver(int32_t frames) {
        float low = Sink();
        float high = Sink();
        for (int32_t n = 0; n < frames && world->Step(); n++) {
            low = std::min(low, Sink());
            high = std::max(high, Sink());
        }
        return { low, high };
    }

    void TearDown() override { worldtest::Override() = {}; }

    std::unique_ptr<worldtest::WorldRun> world;
};

// The player walks onto the float and stands on it: it dips on his arrival and holds
// shallower while he stands; he walks off and it rebounds.
TEST_F(SwampFloatTest, WalkedOntoItDipsStandingHoldsShallowerAndWalkedOffRebounds) {
    const Vec3f onFloat = { static_cast<float>(kFloatAt.x), 0.0f, static_cast<float>(kFloatAt.z) };
    worldtest::PadPlay pad(*world);
    float low = 0.0f;
    ASSERT_TRUE(worldtest::PlayUntil(
        *world,
        [&low] {
            low = std::min(low, Sink());
            return low < -20.0f;
        },
        300, [&pad, onFloat](int32_t) { pad.WalkToward(onFloat); }))
        << "no landing dip; the lowest sink " << low;
    ASSERT_TRUE(pad.Idle(40));
    EXPECT_NEAR(Sink(), -7.0f, 1.0f) << "the hold while standing";
    const Vec3f away = { -1200.0f, 0.0f, -1200.0f };
    float high = Sink();
    ASSERT_TRUE(worldtest::PlayUntil(
        *world,
        [&high, onFloat] {
            high = std::max(high, Sink());
            return worldtest::FlatDistance(worldtest::PadPlay::Position(), onFloat) > 600.0f;
        },
        300, [&pad, away](int32_t) { pad.WalkToward(away); }));
    const auto [leaveLow, leaveHigh] = SinkOver(20);
    EXPECT_GT(std::max(high, leaveHigh), 5.0f) << "the rebound";
}

// The player set on the float and his sinking forced; WalkedOntoItDipsStandingHoldsShallowerAndWalkedOffRebounds
// is the pad case.
TEST_F(SwampFloatTest, LandingDipsDeepStandingHoldsShallowerAndLeavingRebounds) {
    const auto [quietLow, quietHigh] = SinkOver(10);
    EXPECT_EQ(quietLow, 0.0f);
    EXPECT_EQ(quietHigh, 0.0f);

    world->game.OnGameThread([] {
        const Vec3f on = { static_cast<float>(kFloatAt.x), 5.0f, static_cast<float>(kFloatAt.z) };
        player_pos_set(&on);
    });
    // Standing on a float is standing in the water, going down with it.
    worldtest::Override().sinking = true;
    const auto [dipLow, dipHigh] = SinkOver(15);
    EXPECT_LT(dipLow, -20.0f) << "the landing dip";
    SinkOver(40);
    EXPECT_NEAR(Sink(), -7.0f, 1.0f) << "the hold while standing";

    world->game.OnGameThread([] {
        const Vec3f off = { -1200.0f, 5.0f, -1200.0f };
        player_pos_set(&off);
    });
    worldtest::Override() = {};
    const auto [leaveLow, leaveHigh] = SinkOver(20);
    EXPECT_GT(leaveHigh, 5.0f) << "the rebound";
    EXPECT_GE(actor_alpha_get(actor_find_by_id(kFloat)), 255u) << "a float without a path never fades";
}

} // namespace

}  // namespace swamp_float_test

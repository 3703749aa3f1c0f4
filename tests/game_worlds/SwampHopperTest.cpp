// The swamp hopper: by the pad, the player's touch stuns it and his ground pound throws
// it away (flying off and down, then gone); it rests while the player stays out
// of its zone and hops once the player is in; during the final parade it never hops.
#include "PadPlay.h"
#include "SwampWorld.h"

#include "core1/math_trig.h"
#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/state/flags_bitfield.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace swamp_hopper_test {

namespace {

using swamptest::kSwampMap;

constexpr int32_t kHopper = 307;
constexpr int32_t kZone = 7;
constexpr Vec3i kHopperAt = { 600, 0, 600 };
constexpr int32_t kParadeFlag = 193;

std::shared_ptr<qztest::WorldKitMap> Pond(bool zone) {
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    kit->Node(qztest::KitEntryPoint(1, { -1500, 0, -1500 }, 0));
    if (zone) {
        kit->Volume(kZone, kHopperAt, 500);
    }
    kit->Spawn(kHopper, kHopperAt);
    return kit;
}

ActorRecord* Hopper() {
    return actor_find_by_id(kHopper);
}

int32_t State() {
    const ActorRecord* hopper = Hopper();
    return hopper != nullptr ? actor_state_get(hopper) : 0;
}

// The states seen over frames.
std::set<int32_t> StatesOver(worldtest::WorldRun& world, int32_t frames) {
    std::set<int32_t> seen;
    for (int32_t frame = 0; frame < frames && world.Step(); frame++) {
        seen.insert(State());
    }
    return seen;
}

float FromPlayer(const ActorRecord* hopper) {
    Vec3f player;
    player_pos_get(&player);
    return std::hypot(hopper->position.x - player.x, hopper->position.z - player.z);
}

// By the pad: the player runs into the hopper, which is stunned by his touch; then he
// pounds beside it, which throws it away until it fades out.
TEST(SwampHopperTest, WithThePadARunIntoItStunsItAndAPoundBesideItThrowsItAway) {
    worldtest::WorldRun world(Pond(true), kSwampMap);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { ability_learn_all(); });
    ASSERT_TRUE(world.Step(3));
    worldtest::PadPlay pad(world);
    bool stunned = false;
    for (int32_t frame = 0; frame < 600 && !stunned; frame++) {
        const Vec3f at = worldtest::PadPlay::Position();
        pad.StickToward(vec3f_yaw_to(&at, &Hopper()->position), 1.0f);
        ASSERT_TRUE(world.Step());
        stunned = State() == 4;
    }
    ASSERT_TRUE(stunned) << "the run into it did not stun it";
    // He runs back out of its reach: once the stun is over it watches him.
    bool alert = false;
    const Vec3f away = { -1500.0f, 0.0f, -1500.0f };
    for (int32_t frame = 0; frame < 60 && !alert; frame++) {
        const Vec3f at = worldtest::PadPlay::Position();
        pad.StickToward(vec3f_yaw_to(&at, &away), 1.0f);
        ASSERT_TRUE(world.Step());
        alert = State() == 3;
    }
    EXPECT_TRUE(alert) << "alert once the stun is over";
    const float startY = Hopper()->position.y;
    float highest = startY;
    float thrownFrom = -1.0f;
    float farthest = 0.0f;
    const auto watch = [&] {
        const ActorRecord* hopper = Hopper();
        if (hopper == nullptr || actor_state_get(hopper) < 6) {
            return;
        }
        if (thrownFrom < 0.0f) {
            thrownFrom = FromPlayer(hopper);
        }
        highest = std::max(highest, hopper->position.y);
        farthest = std::max(farthest, FromPlayer(hopper));
    };
    for (int32_t attempt = 0; attempt < 8 && thrownFrom < 0.0f; attempt++) {
        if (FromPlayer(Hopper()) > 110.0f) {
            ASSERT_TRUE(pad.WalkTo(Hopper()->position, 90.0f));
        }
        pad.TryPound();
        watch();
        for (int32_t frame = 0; frame < 20 && thrownFrom < 0.0f; frame++) {
            ASSERT_TRUE(pad.Idle(1));
            watch();
        }
    }
    ASSERT_GE(thrownFrom, 0.0f) << "no pound threw it (state " << State() << ")";
    for (int32_t frame = 0; frame < 240 && Hopper() != nullptr; frame++) {
        ASSERT_TRUE(pad.Idle(1));
        watch();
    }
    EXPECT_GT(highest, startY + 100.0f) << "thrown up at 1000 a second, falling at 3000";
    EXPECT_GT(farthest, thrownFrom + 100.0f) << "away from the player at 400 a second";
    EXPECT_EQ(Hopper(), nullptr) << "landed and faded out";
}

TEST(SwampHopperTest, ItRestsWhileThePlayerIsOutsideItsZoneAndHopsOnceInside) {
    worldtest::WorldRun world(Pond(true), kSwampMap);
    ASSERT_TRUE(world.Boot());
    const auto outside = StatesOver(world, 60);
    EXPECT_EQ(outside, std::set<int32_t> { 1 });
    ASSERT_TRUE(worldtest::PadPlay(world).WalkTo(
        { static_cast<float>(kHopperAt.x) - 300.0f, 0.0f, static_cast<float>(kHopperAt.z) }, 40.0f));
    const auto inside = StatesOver(world, 60);
    EXPECT_TRUE(inside.count(2)) << "hops towards the player";
}

// A hopper placed just outside its zone hops in toward a player inside the zone; once
// he has left it, it keeps hopping towards its home and never rests.
TEST(SwampHopperTest, AHopperWhoseHomeLiesOutsideItsZoneNeverRests) {
    // The zone lies east of its home, which stays just outside it.
    constexpr Vec3i kZoneAt = { kHopperAt.x + 600, 0, kHopperAt.z };
    constexpr float kZoneRadius = 500.0f;
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    kit->Node(qztest::KitEntryPoint(1, { -1500, 0, -1500 }, 0));
    kit->Volume(kZone, kZoneAt, static_cast<int32_t>(kZoneRadius));
    kit->Spawn(kHopper, kHopperAt);
    worldtest::WorldRun world(kit, kSwampMap);
    ASSERT_TRUE(world.Boot());
    const Vec3f zone = { static_cast<float>(kZoneAt.x), 0.0f, static_cast<float>(kZoneAt.z) };
    const auto inZone = [&] {
        const ActorRecord* hopper = Hopper();
        return hopper != nullptr && worldtest::FlatDistance(hopper->position, zone) < kZoneRadius - 50.0f;
    };
    ASSERT_FALSE(inZone()) << "its home lies outside the zone";
    // The player walks into the zone's far side; the hopper hops in towards him.
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.WalkTo({ zone.x + 300.0f, 0.0f, zone.z }, 40.0f, 900));
    ASSERT_TRUE(worldtest::PlayUntil(world, inZone, 600, [](int32_t) {})) << "it did not hop into its zone";
    // He leaves the zone eastwards, away from the hopper and its home.
    ASSERT_TRUE(pad.WalkTo({ zone.x + kZoneRadius + 400.0f, 0.0f, zone.z }, 40.0f, 900));
    const auto seen = StatesOver(world, 300);
    EXPECT_TRUE(seen.count(2)) << "it hops";
    EXPECT_FALSE(seen.count(1)) << "it never rests";
    EXPECT_LT(Hopper()->position.x, zone.x) << "towards home";
}

TEST(SwampHopperTest, DuringTheFinalParadeItNeverHopsAndStaysAlert) {
    worldtest::WorldRun world(Pond(false), kSwampMap);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { flags_global_set(kParadeFlag, 1); });
    const auto seen = StatesOver(world, 120);
    world.game.OnGameThread([] { flags_global_set(kParadeFlag, 0); });
    EXPECT_FALSE(seen.count(2));
    EXPECT_TRUE(seen.count(3));
}

} // namespace

}  // namespace swamp_hopper_test

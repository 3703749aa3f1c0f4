// The swamp hopper: the real player's touch stuns it, the real player's ground pound
// throws it away (flying off and down, then gone); it rests while the player stays out
// of its zone and hops once the player is in; during the final parade it never hops.
#include "SwampWorld.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/state/flags_bitfield.h"
#include "core2/zv/movestate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using swamptest::kSwampMap;

constexpr int32_t kHopper = 307;
constexpr int32_t kZone = 7;
constexpr Vec3i kHopperAt = { 600, 0, 600 };
constexpr int32_t kPound = 15;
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

void PutPlayer(worldtest::WorldRun& world, Vec3f at) {
    world.game.OnGameThread([at] { player_pos_set(&at); });
}

// The states seen over frames.
std::set<int32_t> StatesOver(worldtest::WorldRun& world, int32_t frames) {
    std::set<int32_t> seen;
    for (int32_t frame = 0; frame < frames && world.Step(); frame++) {
        seen.insert(State());
    }
    return seen;
}

TEST(SwampHopperTest, ThePlayersTouchStunsItForASecondThenItWatches) {
    worldtest::WorldRun world(Pond(true), kSwampMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    const Vec3f at = Hopper()->position;
    PutPlayer(world, at);
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(State(), 4) << "stunned by the touch";
    PutPlayer(world, { -1500.0f, 0.0f, -1500.0f });
    const auto seen = StatesOver(world, 45);
    EXPECT_TRUE(seen.count(3)) << "alert once the stun is over";
}

float FromPlayer(const ActorRecord* hopper) {
    Vec3f player;
    player_pos_get(&player);
    return std::hypot(hopper->position.x - player.x, hopper->position.z - player.z);
}

TEST(SwampHopperTest, ThePlayersPoundThrowsItAwayAndItFadesOut) {
    worldtest::WorldRun world(Pond(true), kSwampMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    const Vec3f start = Hopper()->position;
    PutPlayer(world, { start.x - 60.0f, 250.0f, start.z });
    world.game.OnGameThread([] { movestate_set(kPound); });
    float highest = start.y;
    float thrownFrom = -1.0f;
    float farthest = 0.0f;
    for (int32_t frame = 0; frame < 240 && Hopper() != nullptr; frame++) {
        ASSERT_TRUE(world.Step());
        const ActorRecord* hopper = Hopper();
        if (hopper == nullptr || actor_state_get(hopper) < 6) {
            continue;
        }
        if (thrownFrom < 0.0f) {
            thrownFrom = FromPlayer(hopper);
        }
        highest = std::max(highest, hopper->position.y);
        farthest = std::max(farthest, FromPlayer(hopper));
    }
    ASSERT_GE(thrownFrom, 0.0f) << "never thrown";
    EXPECT_GT(highest, start.y + 100.0f) << "thrown up at 1000 a second, falling at 3000";
    EXPECT_GT(farthest, thrownFrom + 100.0f) << "away from the player at 400 a second";
    EXPECT_EQ(Hopper(), nullptr) << "landed and faded out";
}

TEST(SwampHopperTest, ItRestsWhileThePlayerIsOutsideItsZoneAndHopsOnceInside) {
    worldtest::WorldRun world(Pond(true), kSwampMap);
    ASSERT_TRUE(world.Boot());
    const auto outside = StatesOver(world, 60);
    EXPECT_EQ(outside, std::set<int32_t> { 1 });
    PutPlayer(world, { static_cast<float>(kHopperAt.x) + 300.0f, 0.0f, static_cast<float>(kHopperAt.z) });
    const auto inside = StatesOver(world, 60);
    EXPECT_TRUE(inside.count(2)) << "hops towards the player";
}

TEST(SwampHopperTest, AHopperWhoseHomeLiesOutsideItsZoneNeverRests) {
    // The zone lies east of its home, which stays just outside it.
    constexpr Vec3i kZoneAt = { kHopperAt.x + 600, 0, kHopperAt.z };
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    kit->Node(qztest::KitEntryPoint(1, { -1500, 0, -1500 }, 0));
    kit->Volume(kZone, kZoneAt, 500);
    kit->Spawn(kHopper, kHopperAt);
    worldtest::WorldRun world(kit, kSwampMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    world.game.OnGameThread([kZoneAt] {
        Hopper()->position = { static_cast<float>(kZoneAt.x), 0.0f, static_cast<float>(kZoneAt.z) };
    });
    const auto seen = StatesOver(world, 300);
    EXPECT_TRUE(seen.count(2)) << "it hops";
    EXPECT_FALSE(seen.count(1)) << "it never rests";
    EXPECT_LT(Hopper()->position.x, static_cast<float>(kZoneAt.x)) << "towards home";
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

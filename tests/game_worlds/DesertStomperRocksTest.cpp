// The smashed stomper's rocks: pounded by the player, it bursts into dust and five rocks
// whose draw mode 2 lets each bounce off the floor twice, the second bounce ending it, so
// no rock sinks through the floor and all are gone long before their 4 s of life.
#include "DesertWorld.h"
#include "PadPlay.h"

#include "core2/fx/particle.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace desert_stomper_rocks_test {

namespace {

using deserttest::kValleyMap;

constexpr int32_t kStomper = 288;
constexpr int32_t kRockSprite = 905;
constexpr int32_t kFaceOff = 4;
constexpr int32_t kDying = 10;
constexpr uint32_t kAssetShift = 16;
constexpr uint32_t kAssetMask = 0x3FFFu;

ActorRecord* Stomper() {
    const auto all = worldtest::LiveActors(kStomper);
    return all.empty() ? nullptr : all[0];
}

struct Rocks {
    int32_t emitters = 0;
    int32_t live = 0;
    int32_t bouncesAllowed = -1;
    float lowest = 0.0f;
};

Rocks RocksNow() {
    Rocks rocks;
    for (int32_t i = 0; i < particle_emitters_count(); i++) {
        const ParticleEmitter* e = particle_emitters_get(i);
        if (((e->flags >> kAssetShift) & kAssetMask) != kRockSprite) {
            continue;
        }
        rocks.emitters++;
        rocks.bouncesAllowed = e->bounceCount & 0xFF;
        for (const Particle* p = e->begin; p != e->end; p++) {
            rocks.live++;
            rocks.lowest = std::min(rocks.lowest, p->position.y);
        }
    }
    return rocks;
}

TEST(DesertStomperRocksTest, TheSmashedStompersRocksBounceTwiceOffTheFloorAndGo) {
    auto kit = deserttest::Wide();
    kit->Spawn(kStomper, { -3000, 0, 1300 });
    worldtest::WorldRun world(kit, kValleyMap);
    ASSERT_TRUE(world.Boot());
    worldtest::LearnEveryMove(world);
    ASSERT_TRUE(world.Step(3));
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return worldtest::StateOf(kStomper) == kFaceOff; }, 300,
        [&pad](int32_t) { pad.WalkToward(Stomper()->position); }));
    ASSERT_TRUE(worldtest::PlayFor(world, 6, [&pad](int32_t) { pad.WalkToward(Stomper()->position); }));
    ASSERT_TRUE(pad.Pound());
    ASSERT_TRUE(world.Step(2));
    ASSERT_EQ(worldtest::StateOf(kStomper), kDying);

    Rocks burst;
    world.game.OnGameThread([&burst] { burst = RocksNow(); });
    EXPECT_EQ(burst.emitters, 2) << "rocks at nodes 5 and 6";
    EXPECT_EQ(burst.live, 5) << "three and two";
    EXPECT_EQ(burst.bouncesAllowed, 2) << "draw mode 2";
    float lowest = 0.0f;
    int32_t left = burst.live;
    for (int32_t frame = 0; frame < 90; frame++) {
        ASSERT_TRUE(world.Step());
        world.game.OnGameThread([&lowest, &left] {
            const Rocks now = RocksNow();
            lowest = std::min(lowest, now.lowest);
            left = now.live;
        });
    }
    EXPECT_GT(lowest, -60.0f) << "no rock sinks through the floor";
    EXPECT_EQ(left, 0) << "each rock ends at its second bounce, well within its 4 s";
}

} // namespace

}  // namespace desert_stomper_rocks_test

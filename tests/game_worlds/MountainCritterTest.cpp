// The mountain's critter: struck, it dies with its sounds and is no longer collidable.
#include "MountainWorld.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/zv/player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int32_t kCritterId = 6;
constexpr int32_t kDying = 5;

bool Heard(const std::vector<std::string>& sounds, int32_t id) {
    return std::find(sounds.begin(), sounds.end(), "sound(" + std::to_string(id) + ")") != sounds.end();
}

TEST(MountainCritterTest, StruckItDiesWithItsSoundsAndStopsColliding) {
    auto kit = mountaintest::Flat();
    kit->Spawn(kCritterId, { 600, 0, 600 });
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }, 0));
    worldtest::WorldRun world(kit, mountaintest::kMountainMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    world.game.OnGameThread([] {
        ActorRecord* critter = actor_find_by_id(kCritterId);
        marker_collision_callback_call(critter->marker, player_marker_get(), 2);
    });
    ASSERT_TRUE(world.Step());
    const ActorRecord* critter = actor_find_by_id(kCritterId);
    ASSERT_NE(critter, nullptr);
    EXPECT_EQ(actor_state_get(critter), kDying);
    EXPECT_EQ(critter->marker->slotWord & MARKER_COLLIDABLE, 0u);
    ASSERT_TRUE(world.Step(30));
    const auto sounds = world.TraceOf("sound");
    EXPECT_TRUE(Heard(sounds, 194));
    EXPECT_TRUE(Heard(sounds, 2));
    EXPECT_TRUE(Heard(sounds, 31));
}

} // namespace

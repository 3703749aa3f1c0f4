// The shark of the beach world in play: a player treading its water far from both
// resting places is found by a shark, which comes from 1000 away and bites.
#include "WorldRun.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/sharedkinds.h"
#include "core2/state/gamestate.h"
#include "core2/util/heading.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"
#include "core2/zv/playerpredicates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kBeachMap = 7;
constexpr int32_t kSharkId = 104;
constexpr int32_t kStartHealth = 5;
// Far from the two resting places of the beach, where the shark never comes.
constexpr Vec3f kOpenWater = { 0.0f, -70.0f, -2500.0f };

// Deep water over the whole map, a floor far below.
std::shared_ptr<qztest::WorldKitMap> OpenSea() {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -5, -2, -5 }, Vec3i { 4, 0, 4 });
    kit->Floor(-5000, -5000, 5000, 5000, -1500).Water(-5000, -5000, 5000, 5000, 0);
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, -2500 }));
    // Drawn with a model of some size, so that it can be touched.
    kit->Draw(gSharedKind104.modelId);
    return kit;
}

TEST(BeachSharkTest, ASharkFindsAPlayerTreadingOpenWaterAndBites) {
    worldtest::WorldRun world(OpenSea(), kBeachMap);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] {
        gamestate_item_set(ITEM_HEALTH_MAX, 8);
        gamestate_item_set(ITEM_HEALTH, kStartHealth);
        movestate_set(1);
        player_pos_and_prev_set(&kOpenWater);
        heading_set_target(0.0f);
        heading_snap_to_target();
    });
    bool swimming = false;
    for (int frame = 0; frame < 120 && !swimming; frame++) {
        ASSERT_TRUE(world.Step(1));
        world.game.OnGameThread([&] { swimming = player_in_special_move_state(); });
    }
    ASSERT_TRUE(swimming) << "the player did not take to the water";

    // About a second in the water brings the shark; it has at most half a minute to bite.
    Vec3f spawnedAt {};
    bool spawned = false;
    int32_t health = kStartHealth;
    for (int frame = 0; frame < 900 && health == kStartHealth; frame++) {
        ASSERT_TRUE(world.Step(1));
        world.game.OnGameThread([&] {
            health = gamestate_item_get(ITEM_HEALTH);
            const ActorRecord* shark = actor_find_by_id(kSharkId);
            if (shark != nullptr && !spawned) {
                spawned = true;
                spawnedAt = shark->position;
            }
        });
    }
    ASSERT_TRUE(spawned) << "no shark came";
    const float from = std::hypot(spawnedAt.x - kOpenWater.x, spawnedAt.z - kOpenWater.z);
    EXPECT_NEAR(from, 1000.0f, 150.0f) << "it comes from 1000 away";
    EXPECT_LT(spawnedAt.y, 0.0f) << "under the surface";
    EXPECT_LT(health, kStartHealth) << "it bit";
    const auto tracks = world.TraceOf("track");
    EXPECT_NE(std::find(tracks.begin(), tracks.end(), "track(52)"), tracks.end()) << "with its own music";
}

} // namespace

// The orange tiles on the mountain: what touches a tile's trigger breaks the nearest
// intact tile; the last one starts the camera script its spawn node chooses, plays the
// reward track and pays piece 8 after 0.6 s.
#include "MountainWorld.h"

#include "core2/zm/mountain.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/zv/player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace mountain_tile_test {

namespace {

using mountaintest::kMountainMap;
using mountaintest::Logged;

constexpr int32_t kTileId = 87;

struct ScriptCase {
    int32_t spawnNode;
    int32_t script;
};

class MountainTileTest : public testing::TestWithParam<ScriptCase> {};

TEST_P(MountainTileTest, TheLastTileStartsItsNodesCameraScriptAndPaysThePiece) {
    const ScriptCase& c = GetParam();
    auto kit = mountaintest::Flat();
    for (const int32_t x : { -200, 200 }) {
        NodeProp tile = qztest::KitSpawn(kTileId, { x, 0, 0 });
        tile.linkWord = static_cast<uint32_t>(c.spawnNode);
        kit->Node(tile);
    }
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }, 0));
    worldtest::WorldRun world(kit, kMountainMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    const auto touch = [&world] {
        world.game.OnGameThread([] {
            NodeProp trigger = mountaintest::Trigger(2, 0, { 0, 0, 0 }, 100);
            overlay6_tile_trigger(&trigger, player_marker_get());
        });
        return world.Step();
    };

    ASSERT_TRUE(touch());
    EXPECT_EQ(world.TraceOf("track"), std::vector<std::string> { "track(43)" });
    EXPECT_TRUE(Logged("script(").empty());

    ASSERT_TRUE(touch());
    EXPECT_EQ(world.TraceOf("track"), (std::vector<std::string> { "track(43)", "track(45)" }));
    EXPECT_EQ(Logged("script("), std::vector<std::string> { "script(" + std::to_string(c.script) + ")" });
    const auto dialogs = world.TraceOf("dialog");
    EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), "dialog(2875)"), dialogs.end());
    int32_t frames = 0;
    while (Logged("piece(8)").empty() && frames < 60) {
        ASSERT_TRUE(world.Step());
        frames++;
    }
    // 0.6 s at 30 frames a second, counted from the frame after the break.
    EXPECT_NEAR(frames, 17, 1);
    ASSERT_TRUE(world.Step(60));
    EXPECT_EQ(actor_find_by_id(kTileId), nullptr) << "both tiles shattered and went";
}

INSTANTIATE_TEST_SUITE_P(SpawnNodes, MountainTileTest,
                         testing::Values(ScriptCase { 262, 16 }, ScriptCase { 118, 15 }, ScriptCase { 7, 14 }));

} // namespace

}  // namespace mountain_tile_test

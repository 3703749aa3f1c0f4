// The player module on a world-kit map: creation, placement at the map's entrance, the
// per-frame update's order and the tear-down.
#include "core2/zv/playermodule.h"
#include "core1/math_trig.h"
#include "core2/ch/collisionproviders.h"
#include "core2/cubegrid.h"
#include "core2/frametime.h"
#include "core2/heading.h"
#include "core2/map/mapmodel.h"
#include "core2/setupstream.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playerstate.h"
#include "support/GameLoopHarness.h"
#include "support/LogCapture.h"
#include "support/WorldKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qztest::WorldKitMap;

constexpr int32_t kMap = 31;
constexpr int32_t kIdleState = 1;

std::vector<std::string> sCalls;

// The node prop of an entrance: an always-active spawn point of the entrance's node id.
NodeProp EntryPoint(int32_t nodeId, Vec3i at, int32_t yaw = 0) {
    NodeProp node = qztest::KitSpawn(nodeId, at, yaw);
    node.flags |= NODEPROP_FLAG_ACTIVE;
    return node;
}

class PlayerModuleTest : public testing::Test {
  protected:
    void SetUp() override {
        math_asin_table_init();
        frametime_reset();
        frametime_set_step(1.0f / 30.0f);
        sCalls.clear();
        qztest::Seams().stick = std::array<float, 2> { 0.0f, 0.0f };
    }

    void TearDown() override {
        if (player_present()) {
            player_end();
        }
        cubegrid_free();
        mapmodel_free();
        collision_providers_reset();
    }

    // The map's collision and its cube grid with the node props, entered through the
    // entrance.
    void Enter(WorldKitMap&& map, int32_t entrance) { Enter(map, entrance); }
    void Enter(WorldKitMap& map, int32_t entrance) {
        auto kit = std::make_shared<WorldKitMap>(std::move(map));
        qztest::Seams().currentMap = kMap;
        qztest::Seams().currentEntrance = entrance;
        qztest::Seams().kitMaps[kMap] = kit;
        mapmodel_load();
        const Vec3i min = kit->CubeMin();
        const Vec3i max = kit->CubeMax();
        cubegrid_create_bounds(&min, &max, kMap);
        qztest::SetupBytes setup;
        // The map loader reads the section tag; the grid reads the rest.
        const std::vector<uint8_t> asset = kit->SetupAsset();
        setup.bytes.assign(asset.begin() + 1, asset.end());
        SetupStream* stream = setup.Open();
        cubegrid_read(stream);
        setupstream_free(stream);
        player_map_start();
    }

    static Vec3f Position() {
        Vec3f p;
        player_pos_get_raw(&p);
        return p;
    }
};

TEST_F(PlayerModuleTest, ThePlayerStandsAtTheEntrancePropFacingItsAngle) {
    Enter(WorldKitMap::Flat().Node(EntryPoint(1, { 300, 0, -200 }, 90)), 1);
    EXPECT_TRUE(player_visible());
    const Vec3f p = Position();
    EXPECT_FLOAT_EQ(p.x, 300.0f);
    EXPECT_NEAR(p.y, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(p.z, -200.0f);
    EXPECT_FLOAT_EQ(heading_current(), 90.0f);
    EXPECT_EQ(player_snapshot_value_get(), 1);
    EXPECT_EQ(movestate_current(), kIdleState);
    // It stays on the floor over the frames.
    for (int i = 0; i < 30; i++) {
        player_update();
    }
    EXPECT_NEAR(Position().y, 0.0f, 1.0f);
}

TEST_F(PlayerModuleTest, WithoutItsPropTheFirstEntranceWithOneIsUsedAndBecomesTheEntryKind) {
    Enter(WorldKitMap::Flat().Node(EntryPoint(2, { -500, 0, 500 })), 7);
    EXPECT_TRUE(player_visible());
    EXPECT_FLOAT_EQ(Position().x, -500.0f);
    EXPECT_EQ(player_snapshot_value_get(), 2);
}

TEST_F(PlayerModuleTest, AMapWithoutEntryPointsLeavesThePlayerUnseenInTheVoid) {
    qztest::LogCapture log;
    Enter(WorldKitMap::Flat(), 5);
    EXPECT_TRUE(log.Has("debug", "[spawn] map 0x1F exit 0x05 has no entry-point props - player left at the void "
                                 "default position"))
        << log.Text();
    EXPECT_TRUE(player_present());
    EXPECT_FALSE(player_visible());
    const Vec3f p = Position();
    EXPECT_EQ(p.x, -16000.0f);
    EXPECT_EQ(p.y, -16000.0f);
    EXPECT_EQ(p.z, -16000.0f);
}

TEST_F(PlayerModuleTest, EntranceNinetyNineReturnsToTheSnapshot) {
    const Vec3f at = { 120.0f, 0.0f, 340.0f };
    player_pose_snapshot_set(&at, 45.0f, 3);
    Enter(WorldKitMap::Flat().Node(EntryPoint(1, { 300, 0, -200 })), 99);
    EXPECT_FLOAT_EQ(Position().x, 120.0f);
    EXPECT_FLOAT_EQ(Position().z, 340.0f);
    EXPECT_FLOAT_EQ(heading_current(), 45.0f);
    EXPECT_EQ(player_snapshot_value_get(), 3);
}

TEST_F(PlayerModuleTest, APoseRestoreArmedForTwoMapStartsActsOnTheSecond) {
    Enter(WorldKitMap::Flat().Node(EntryPoint(1, { 300, 0, -200 })).Node(EntryPoint(2, { -300, 0, 200 })), 1);
    const Vec3f restoreAt = { 50.0f, 0.0f, 60.0f };
    player_respawn_at(&restoreAt);
    player_spawn_hook(2);
    player_end();
    player_map_start();
    EXPECT_FLOAT_EQ(Position().x, 300.0f);
    player_end();
    player_map_start();
    EXPECT_FLOAT_EQ(Position().x, 50.0f);
    EXPECT_FLOAT_EQ(Position().z, 60.0f);
}

// The update runs the lock interrupt before the state's update, applies a pending offset
// the state set in the same frame, and runs a post-update callback the state set at the
// end of that same update.
TEST_F(PlayerModuleTest, TheUpdateRunsItsStepsInOrder) {
    Enter(WorldKitMap::Flat().Node(EntryPoint(1, { 0, 0, 0 })), 1);
    movestate_interrupt_fn_set(kIdleState, [] {
        sCalls.push_back("interrupt " + std::to_string(movestate_interrupt_id()));
        movestate_interrupt_result_set(MOVESTATE_HANDLED);
    });
    movestate_update_fn_set(kIdleState, [] {
        sCalls.push_back("update");
        const Vec3f offset = { 25.0f, 0.0f, 0.0f };
        player_pos_offset_set(&offset);
        player_post_update_set([] {
            Vec3f previous;
            player_pos_prev_get(&previous);
            sCalls.push_back("post x=" + std::to_string(static_cast<int>(previous.x)));
        });
    });
    player_lock_push(2);
    player_update();
    EXPECT_EQ(sCalls, (std::vector<std::string> { "interrupt 28", "update", "post x=25" }));
    player_lock_pop();
}

TEST_F(PlayerModuleTest, TheEndLeavesThroughTheInertStateAndKeepsTheCarriedTimers) {
    Enter(WorldKitMap::Flat().Node(EntryPoint(1, { 0, 0, 0 })), 1);
    movestate_exit_fn_set(kIdleState, [] { sCalls.push_back("exit " + std::to_string(movestate_next())); });
    player_end();
    EXPECT_EQ(sCalls, (std::vector<std::string> { "exit 90" }));
    EXPECT_EQ(movestate_current(), MOVESTATE_INERT);
    EXPECT_FALSE(player_present());
    EXPECT_EQ(player_saved_flag_get(), 0);
}

} // namespace

namespace {

struct ModelCase {
    int32_t transformation;
    int32_t map;
    int32_t asset;
};

class PlayerModelAssetTest : public testing::TestWithParam<ModelCase> {};

TEST_P(PlayerModelAssetTest, TheFormAndTheMapChooseTheModel) {
    const ModelCase& c = GetParam();
    qztest::Seams().currentMap = c.map;
    player_transform_set(c.transformation);
    EXPECT_EQ(player_model_asset_choose(), c.asset);
}

INSTANTIATE_TEST_SUITE_P(Forms, PlayerModelAssetTest,
                         testing::Values(ModelCase { 1, 1, 845 }, ModelCase { 1, 68, 845 }, ModelCase { 1, 131, 845 },
                                         ModelCase { 1, 31, 846 }, ModelCase { 1, 71, 846 }, ModelCase { 2, 1, 847 },
                                         ModelCase { 3, 31, 879 }, ModelCase { 4, 31, 857 }, ModelCase { 5, 31, 884 },
                                         ModelCase { 6, 31, 866 }, ModelCase { 7, 1, 854 }));

} // namespace

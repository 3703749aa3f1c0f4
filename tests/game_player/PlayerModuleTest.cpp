// The player module on a world-kit map: creation, placement at the map's entrance, the
// per-frame update's order and the tear-down.
#include "core2/zv/playermodule.h"
#include "PlayerMap.h"
#include "Seams.h"
#include "core1/moverequest.h"
#include "core2/util/heading.h"
#include "core2/map/world_reset.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playerstate.h"
#include "support/GameLoopHarness.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace player_module_test {

namespace {

using playertest::EntryPoint;
using qztest::SeamLog;
using qztest::WorldKitMap;

constexpr int32_t kMap = playertest::kKitMap;
constexpr int32_t kIdleState = 1;

std::vector<std::string> sCalls;

// player_update's steps, in the order of one frame.
const std::vector<std::string> kUpdateSteps = {
    "motioncurve_queue_run",
    "player_lock_apply",
    "timer_slot_update_all",
    "player_appearance_step",
    "pad_update",
    "pad_skip_next_update",
    "player_buttons_update",
    "player_stick_update",
    "player_button_lockout_step",
    "movestate_update",
    "player_motion_integrate",
    "player_pos_offset_apply",
    "player_fall_update",
    "groundprobe_update",
    "pitchctl_update",
    "rollctl_update",
    "player_facing_update",
    "player_bubbles_update",
    "player_anim_update",
    "player_light_color_update",
    "climb_target_update",
    "player_sequence_update",
    "player_trail_update",
    "player_appearance_channels_update",
    "player_model_pivot_update",
    "player_pos_frame_end",
    "player_marker_update",
    "carry_frame_update",
    "zone_presence_update",
    "player_water_update",
    "player_hazard_update",
    "player_hurt_immunity_step",
    "player_slide_height_update",
    "player_camera_update",
    "map_player_effect_update",
    "post_update",
    "player_bounds_check",
};

class PlayerModuleTest : public playertest::PlayerMapTest {
  protected:
    void SetUp() override {
        PlayerMapTest::SetUp();
        sCalls.clear();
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
    Enter(WorldKitMap::Flat().Node(EntryPoint(1, { 300, 0, -200 })).Node(EntryPoint(99 + 413, { 150, 0, 340 })), 99);
    EXPECT_FLOAT_EQ(Position().x, 120.0f);
    EXPECT_FLOAT_EQ(Position().z, 340.0f);
    EXPECT_FLOAT_EQ(heading_current(), 45.0f);
    EXPECT_EQ(player_snapshot_value_get(), 3);
    // No walk from a doorway.
    EXPECT_EQ(player_interrupt_code_get(), 0);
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

// The player stands on the flat map at its entrance; every tick of the world layer runs
// the update's steps in their order, with a post-update callback the state set during
// the update at the end of that same update.
TEST_F(PlayerModuleTest, EveryTickRunsTheUpdateStepsInOrder) {
    Enter(WorldKitMap::Flat().Node(EntryPoint(1, { 0, 0, 0 })), 1);
    movestate_update_fn_set(kIdleState, [] { player_post_update_set([] { SeamLog::Add("post_update"); }); });
    SeamLog::Clear();
    std::vector<std::string> expected;
    constexpr int kTicks = 3;
    for (int i = 0; i < kTicks; i++) {
        Tick();
        expected.push_back("player_frame_update");
        expected.insert(expected.end(), kUpdateSteps.begin(), kUpdateSteps.end());
    }
    EXPECT_EQ(SeamLog::Calls(), expected);
    EXPECT_NEAR(Position().y, 0.0f, 1.0f);
}

// The lock's interrupt reaches the state before its update, and a pending offset the
// state set is in the position the post-update callback sees.
TEST_F(PlayerModuleTest, TheLockInterruptPrecedesTheStateAndTheOffsetPrecedesThePostUpdate) {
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

// Hidden, or in a world that is not active, the player is not updated; it is still drawn,
// its trail before its model.
TEST_F(PlayerModuleTest, AHiddenPlayerIsDrawnButNotUpdated) {
    Enter(WorldKitMap::Flat().Node(EntryPoint(1, { 0, 0, 0 })), 1);
    player_hidden_set(true);
    SeamLog::Clear();
    Tick();
    player_hidden_set(false);
    playertest::WorldState() = 1;
    Tick();
    player_draw(nullptr, nullptr, nullptr);
    EXPECT_EQ(SeamLog::Calls({ "player_frame_update", "player_draw", "player_trail_draw", "player_draw_model" }),
              (std::vector<std::string> { "player_frame_update", "player_frame_update",
                                                             "player_draw", "player_trail_draw",
                                                             "player_draw_model" }));
}

TEST_F(PlayerModuleTest, TheEndLeavesThroughTheInertStateFreesThePartsAndKeepsTheCarriedTimers) {
    Enter(WorldKitMap::Flat().Node(EntryPoint(1, { 0, 0, 0 })), 1);
    movestate_exit_fn_set(kIdleState, [] { sCalls.push_back("exit " + std::to_string(movestate_next())); });
    SeamLog::Clear();
    player_end();
    EXPECT_EQ(sCalls, (std::vector<std::string> { "exit 90" }));
    EXPECT_EQ(SeamLog::Calls(), (std::vector<std::string> { "player_end", "player_marker_free", "player_trail_free",
                                                             "player_model_free", "player_anim_free",
                                                             "groundprobe_free", "player_sound_slots_close",
                                                             "transform_fx_update", "player_hazard_close" }));
    EXPECT_EQ(movestate_current(), MOVESTATE_INERT);
    EXPECT_FALSE(player_present());
    EXPECT_EQ(player_saved_flag_get(), 0);
}

// Entrance 13 of map 39 has a doorway prop (actor id 13 + 413): the player appears at
// it, facing the entrance's angle, and is asked to walk to the entry point in a second;
// the spawn flag the entrance set is cleared only when the walk ends in the idle state
// that flag chooses.
TEST_F(PlayerModuleTest, ADoorwayPropMakesThePlayerWalkToTheEntryPoint) {
    constexpr int32_t kEntranceNode = 127;
    constexpr int32_t kDoorway = 13 + 413;
    Enter(WorldKitMap::Flat()
              .Node(EntryPoint(kEntranceNode, { 0, 0, 0 }, 270))
              .Node(EntryPoint(kDoorway, { 300, 0, 40 }))
              .Node(EntryPoint(kDoorway, { -900, 0, 900 })),
          13, 39);
    EXPECT_FLOAT_EQ(Position().x, 300.0f);
    EXPECT_FLOAT_EQ(Position().z, 40.0f);
    EXPECT_FLOAT_EQ(heading_current(), 270.0f);
    EXPECT_EQ(player_interrupt_code_get(), 1);
    Vec3f target;
    float seconds = 0.0f;
    player_interrupt_target_get(&target, &seconds);
    EXPECT_FLOAT_EQ(target.x, 0.0f);
    EXPECT_FLOAT_EQ(target.z, 0.0f);
    EXPECT_FLOAT_EQ(seconds, 1.0f);
    EXPECT_TRUE(player_flag_test(22));

    // Flag 22 is still up as the callback chooses: the idle state is 36.
    constexpr int32_t kDoorwayIdleState = 36;
    movestate_enter_fn_set(kDoorwayIdleState, [] { sCalls.push_back("idle"); });
    player_interrupt_callback_run();
    EXPECT_EQ(sCalls, (std::vector<std::string> { "idle" }));
    EXPECT_FALSE(player_flag_test(22));
}

// Entered from the hub, the player starts with the hub entry's request (5) at the entry
// point itself, doorway or not; the request a former map left is gone.
TEST_F(PlayerModuleTest, AWorldEnteredFromTheHubStartsWithTheHubRequest) {
    player_interrupt_2();
    world_entered_from_hub_set(true);
    Enter(WorldKitMap::Flat().Node(EntryPoint(1, { 0, 0, 0 })).Node(EntryPoint(1 + 413, { 300, 0, 0 })), 1);
    EXPECT_EQ(player_interrupt_code_get(), 5);
    EXPECT_FLOAT_EQ(Position().x, 0.0f);
}

TEST_F(PlayerModuleTest, MapStartForgetsTheRequestOfTheMapBefore) {
    player_interrupt_2();
    Enter(WorldKitMap::Flat().Node(EntryPoint(1, { 0, 0, 0 })), 1);
    EXPECT_EQ(player_interrupt_code_get(), 0);
    EXPECT_EQ(movestate_current(), kIdleState);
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

}  // namespace player_module_test

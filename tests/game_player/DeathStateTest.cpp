// The normal form's death (65) on the flat map, and what follows it: the closing
// dialog of the first death, the respawn, the game-over road, the fall out of the map
// and the cylinder push.
#include "PlayerMap.h"
#include "core1/math_trig.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/gc/dialog.h"
#include "core2/util/heading.h"
#include "core2/zk/player_spawn.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace death_state_test {

namespace {

using qztest::SeamLog;

constexpr int32_t kFirstDeathShown = 168;
const std::vector<std::string> kMapChanges = { "gameloop_map_change_request", "gameloop_map_change_request_keep" };

class DeathStateTest : public playertest::PlayerMapTest {
  protected:
    void EnterFlat() {
        EnterFlatMap();
        Tick();
        gamestate_item_set(ITEM_LIVES, 3);
        gamestate_item_set(ITEM_HEALTH, 0);
        SeamLog::Clear();
    }
    static void Die(const Vec3f& origin) {
        player_hurt_origin_set(&origin);
        movestate_set(65);
    }
    // Steps until the death timer of 2.9 s has run out.
    void RunOut() {
        for (int frame = 0; frame < 90; frame++) {
            Tick();
        }
    }
};

// The player is thrown away from the origin facing it, at 250 and 510 up, without its
// marker.
TEST_F(DeathStateTest, TheDeathThrowsThePlayerAwayFacingTheOrigin) {
    EnterFlat();
    Die({ 0.0f, 0.0f, 100.0f });
    Vec3f velocity;
    player_velocity_get(&velocity);
    EXPECT_NEAR(velocity.z, -250.0f, 0.01f);
    EXPECT_FLOAT_EQ(velocity.y, 510.0f);
    EXPECT_FLOAT_EQ(player_gravity_get(), -1400.0f);
    EXPECT_NEAR(math_angle_diff(heading_current(), 0.0f), 0.0f, 0.01f);
    EXPECT_EQ(SeamLog::Count("player_collidable_clear"), 1u);
}

// An origin on the player gives yaw 0: thrown along 0, facing 180.
TEST_F(DeathStateTest, AnOriginOnThePlayerThrowsAlongYaw0) {
    EnterFlat();
    Die(Position());
    Vec3f velocity;
    player_velocity_get(&velocity);
    EXPECT_NEAR(velocity.z, 250.0f, 0.01f);
    EXPECT_NEAR(velocity.x, 0.0f, 0.01f);
    EXPECT_NEAR(heading_current(), 180.0f, 0.01f);
}

// After the second bounce the slide slows by 12 every frame: dust on its first 9
// frames (238 down to 142), 0 on its 21st. The speed a frame drives is the one the
// frame before left.
TEST_F(DeathStateTest, TheSlideStopsOnIts21stFrameWithDustOnTheFirst9) {
    EnterFlat();
    Die({ 100.0f, 0.0f, 0.0f });
    std::vector<bool> puffs;
    std::vector<float> speeds;
    for (int frame = 0; frame < 85; frame++) {
        const size_t before = SeamLog::Count("fx_puff_alternate");
        Tick();
        const bool puff = SeamLog::Count("fx_puff_alternate") > before;
        if (puff || !puffs.empty()) {
            puffs.push_back(puff);
            speeds.push_back(player_target_speed_get());
        }
    }
    ASSERT_GE(puffs.size(), 23u);
    for (size_t i = 0; i < puffs.size(); i++) {
        EXPECT_EQ(puffs[i], i < 9) << "slide frame " << i + 1;
    }
    EXPECT_FLOAT_EQ(speeds[0], 250.0f);
    EXPECT_FLOAT_EQ(speeds[1], 238.0f);
    EXPECT_FLOAT_EQ(speeds[20], 10.0f);
    EXPECT_FLOAT_EQ(speeds[21], 0.0f);
    EXPECT_EQ(movestate_current(), 65);
}

// The first death of a game shows dialog 3969 and respawns when it closes; the next
// death respawns at once. The respawn point is where the player came in.
TEST_F(DeathStateTest, TheFirstDeathShowsTheClosingDialogOnce) {
    EnterFlat();
    Die({ 100.0f, 0.0f, 0.0f });
    RunOut();
    EXPECT_EQ(SeamLog::Calls({ "dialog_start" }), std::vector<std::string> { "dialog_start(3969, 7)" });
    EXPECT_TRUE(flags_progress_get(kFirstDeathShown));
    EXPECT_TRUE(SeamLog::Calls(kMapChanges).empty());
    dialog_close();
    EXPECT_EQ(SeamLog::Calls(kMapChanges), std::vector<std::string> { "gameloop_map_change_request_keep(31, 1, 0)" });

    SeamLog::Clear();
    movestate_set(1);
    Die({ 100.0f, 0.0f, 0.0f });
    RunOut();
    EXPECT_TRUE(SeamLog::Calls({ "dialog_start" }).empty());
    EXPECT_EQ(SeamLog::Calls(kMapChanges), std::vector<std::string> { "gameloop_map_change_request_keep(31, 1, 0)" });
}

// The drowning state never shows the dialog, and global flag 2 suppresses it too.
TEST_F(DeathStateTest, NoClosingDialogWhileDrowningOrWithGlobalFlag2) {
    EnterFlat();
    movestate_enter_fn_set(84, nullptr);
    movestate_set(84);
    player_death_respawn();
    EXPECT_TRUE(SeamLog::Calls({ "dialog_start" }).empty());
    EXPECT_FALSE(flags_progress_get(kFirstDeathShown));
    movestate_set(1);
    flags_global_set(2, 1);
    player_death_respawn();
    EXPECT_TRUE(SeamLog::Calls({ "dialog_start" }).empty());
    EXPECT_EQ(SeamLog::Calls(kMapChanges).size(), 2u);
}

// With no lives and flag 189 (166 clear) the road leads to map 131; otherwise the
// game-over scene runs for 5 s and leads to map 31.
TEST_F(DeathStateTest, WithoutLivesTheGameOverRoadIsTaken) {
    EnterFlat();
    gamestate_item_set(ITEM_LIVES, 0);
    flags_progress_set(189, 1);
    player_respawn();
    EXPECT_EQ(SeamLog::Calls(kMapChanges), std::vector<std::string> { "gameloop_map_change_request(131, 0, 1)" });

    SeamLog::Clear();
    flags_progress_set(166, 1);
    delaycall_init();
    player_respawn();
    EXPECT_TRUE(SeamLog::Calls(kMapChanges).empty());
    for (int frame = 0; frame < 160; frame++) {
        delaycall_update();
    }
    EXPECT_EQ(SeamLog::Calls(kMapChanges), std::vector<std::string> { "gameloop_map_change_request(31, 0, 1)" });
    delaycall_free();
}

// Leaving the map with lives left changes to the respawn point with transition 1; the
// exit override moves that point.
TEST_F(DeathStateTest, AVoidOutGoesToTheRespawnPoint) {
    EnterFlat();
    player_void_out();
    player_exit_override_set(40, 3);
    player_void_out();
    EXPECT_EQ(SeamLog::Calls(kMapChanges), (std::vector<std::string> { "gameloop_map_change_request(31, 1, 1)",
                                                                       "gameloop_map_change_request(40, 3, 1)" }));
}

struct PushCase {
    const char* name;
    Vec3f point;
    const char* to; // the point handed to the player, or "" for none
};

class PushStepTest : public DeathStateTest, public testing::WithParamInterface<PushCase> {};

// One frame at 300 units per second pushes the player (at the origin) outward by at
// most the room left in the cylinder of radius 100, from 50 below the point to 50
// above it.
TEST_P(PushStepTest, ThePlayerIsPushedOutOfTheCylinder) {
    const PushCase& c = GetParam();
    EnterFlat();
    player_push_step(&c.point, 50.0f, -50.0f, 100.0f, 300.0f);
    const std::vector<std::string> calls = SeamLog::Calls({ "player_offset_to" });
    if (std::string(c.to).empty()) {
        EXPECT_TRUE(calls.empty());
    } else {
        EXPECT_EQ(calls, std::vector<std::string> { c.to });
    }
}

INSTANTIATE_TEST_SUITE_P(Cylinders, PushStepTest,
                         testing::Values(PushCase { "FullStep", { 20.0f, 0.0f, 0.0f }, "player_offset_to(-10, 0, 0)" },
                                         PushCase { "RoomLeft", { 0.0f, 0.0f, 95.0f }, "player_offset_to(0, 0, -5)" },
                                         PushCase { "Outside", { 0.0f, 0.0f, 150.0f }, "" },
                                         PushCase { "Above", { 20.0f, -80.0f, 0.0f }, "" },
                                         PushCase { "AtTheCentre", { 0.0f, 0.0f, 0.0f }, "" }),
                         [](const testing::TestParamInfo<PushCase>& info) { return std::string(info.param.name); });

} // namespace

}  // namespace death_state_test

// The normal form's skid turn (12), talk (60), time-outs (13, 83) and roll (49) on the
// flat map.
#include "PlayerMap.h"
#include "Seams.h"
#include "core2/state/gamestate.h"
#include "core2/util/heading.h"
#include "core2/zk/movestates.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/movestate.h"
#include "core2/zv/movestate_queries.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "corran/Context.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "support/GameLoopHarness.h"
#include "support/NullPortHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace ground_moves_test {

namespace {

using qztest::SeamLog;

class GroundMovesTest : public playertest::PlayerMapTest {
  protected:
    void EnterFlat() {
        EnterFlatMap();
        Tick();
        gamestate_item_set(ITEM_LIVES, 3);
        SeamLog::Clear();
    }
};

// Entered at 400 the turn keeps 400 while the animation is below phase 0.18 (the first
// 0.054 s), slows to 0 at its end and runs on 0.3 s after entry, with a puff cycle of
// seven frames.
TEST_F(GroundMovesTest, ASkidTurnAt400KeepsItsSpeedThenStopsAfterAThirdOfASecond) {
    EnterFlat();
    player_velocity_set_yaw_speed(0.0f, 400.0f);
    movestate_set(12);
    std::vector<float> speeds;
    int frames = 0;
    while (movestate_current() == 12 && frames < 30) {
        Tick();
        speeds.push_back(player_target_speed_get());
        frames++;
    }
    ASSERT_GE(speeds.size(), 3u);
    EXPECT_FLOAT_EQ(speeds[0], 400.0f);
    EXPECT_FLOAT_EQ(speeds[1], 400.0f);
    for (size_t i = 2; i < speeds.size(); i++) {
        EXPECT_LT(speeds[i], speeds[i - 1]) << "frame " << i;
    }
    EXPECT_NEAR(speeds.back(), 0.0f, 0.01f);
    // The animation passes its end in the frame 0.3 s after entry; the update after it
    // chooses the run.
    EXPECT_EQ(frames, 10);
    EXPECT_EQ(movestate_current(), 4);
    // The cycle puffs on its frames 1, 6, 7 and 8.
    EXPECT_EQ(SeamLog::Calls({ "fx_puff_side_step" }).size(), 4u);
}

// Leaving the turn turns the heading by 180 degrees at once.
TEST_F(GroundMovesTest, LeavingTheSkidTurnTurnsTheHeadingRound) {
    EnterFlat();
    movestate_set(12);
    heading_set_current(30.0f);
    movestate_set(1);
    EXPECT_FLOAT_EQ(heading_current(), 210.0f);
}

// The dialog keeps the talk alive with interrupt 8 each frame; a frame without it
// ends the talk.
TEST_F(GroundMovesTest, TheTalkLastsAsLongAsInterrupt8Arrives) {
    EnterFlat();
    const Vec3f partner = { 100.0f, 0.0f, 0.0f };
    player_cutscene_point_set(&partner);
    ASSERT_EQ(player_interrupt(8), MOVESTATE_HANDLED);
    ASSERT_EQ(movestate_current(), 60);
    EXPECT_FLOAT_EQ(heading_target(), 90.0f);
    for (int frame = 0; frame < 10; frame++) {
        EXPECT_EQ(player_interrupt(8), MOVESTATE_HANDLED);
        Tick();
        EXPECT_EQ(movestate_current(), 60);
    }
    Tick();
    EXPECT_EQ(movestate_current(), 1);
}

// The water time-out ends after 2.9 s through the void-out's map change.
TEST_F(GroundMovesTest, TheWaterTimeOutEndsAfter2Point9Seconds) {
    EnterFlat();
    movestate_set(13);
    int frames = 0;
    while (SeamLog::Calls({ "gameloop_map_change_request" }).empty() && frames < 120) {
        Tick();
        frames++;
    }
    EXPECT_NEAR(frames, 87, 1);
    EXPECT_EQ(SeamLog::Calls({ "gameloop_map_change_request" }),
              std::vector<std::string> { "gameloop_map_change_request(31, 1, 1)" });
}

// The ground time-out closes the eyes early, and ends once the animation passes 0.84
// of 3.2 s.
TEST_F(GroundMovesTest, TheGroundTimeOutEndsAtPhase084) {
    EnterFlat();
    movestate_set(83);
    EXPECT_TRUE(player_anim_is(119));
    int frames = 0;
    while (SeamLog::Calls({ "gameloop_map_change_request" }).empty() && frames < 120) {
        Tick();
        frames++;
    }
    EXPECT_NEAR(frames / 30.0f, 0.84f * 3.2f, 2.0f / 30.0f);
    EXPECT_EQ(SeamLog::Calls({ "gameloop_map_change_request" }).size(), 1u);
}

// The roll runs at 600 and rolls until phase 0.8011, then slows to a stop and stands;
// the first roll shows the hint of ability 12.
TEST_F(GroundMovesTest, TheRollSlowsAfterPhase08011AndStands) {
    EnterFlat();
    player_target_speed_set(300.0f);
    movestate_set(49);
    EXPECT_FLOAT_EQ(player_target_speed_get(), 600.0f);
    EXPECT_TRUE(roll_active());
    int frames = 0;
    while (roll_active() && frames < 60) {
        Tick();
        frames++;
    }
    EXPECT_NEAR(frames / 30.0f, 0.8011f * 0.9f, 2.0f / 30.0f);
    EXPECT_FLOAT_EQ(player_target_speed_get(), 0.0f);
    EXPECT_EQ(movestate_current(), 49);
    while (movestate_current() == 49 && frames < 120) {
        Tick();
        frames++;
    }
    EXPECT_EQ(movestate_current(), 1);
    EXPECT_EQ(SeamLog::Count("ability_first_use_hint(12)"), 1u);
}

// A listener's state replaces the roll's choice; a jump still overrides it.
TEST_F(GroundMovesTest, ARollUpdateListenerChoosesTheNextState) {
    Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json")->InitEventSystem();
    qztest::RegisterPortEvents();
    EnterFlat();
    EventSystemRegisterListener(
        PortEventIds::OnRollUpdate, [](void* event) { *static_cast<RollUpdateArgs*>(event)->nextState = 32; },
        EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);
    movestate_set(49);
    Tick();
    EXPECT_EQ(movestate_current(), 32);
    movestate_set(49);
    qztest::Seams().faceButtons = std::array<int32_t, 6> { 1, 0, 0, 0, 0, 0 };
    Tick();
    EXPECT_EQ(movestate_current(), 5);
}

} // namespace

}  // namespace ground_moves_test

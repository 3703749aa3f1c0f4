// The Plinket dance on the flat map: a collected Plinket (interrupt 9) is danced for,
// counted once, and the level's tenth goes on to the level-complete state; where no
// dance can happen it is awarded at once.
#include "MapActors.h"
#include "core1/music.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_motioncurve.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/hud/plinketscore.h"
#include "core2/zk/dance.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playerstate.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace dance_state_test {

namespace {

constexpr int32_t kPlinkets = ITEM_PLINKETS_IN_LEVEL;
constexpr MoveStateId kDance = 68;
constexpr MoveStateId kLevelComplete = 52;

class DanceStateTest : public playertest::MapActorsTest {
  protected:
    void EnterFlat() {
        qztest::Seams().logSounds = true;
        EnterFlatMap();
        RegisterDancingPiece();
        Tick();
        ASSERT_EQ(movestate_current(), 1);
    }
    // Piece n collected beside the player.
    static int32_t Collect(int32_t n) {
        const Vec3f at = { 0.0f, 0.0f, 50.0f };
        motioncurve_hit_origin_set(&at);
        motioncurve_hit_arg_set(n);
        return movestate_interrupt(9);
    }
    // Ticks while the state is s, up to frames.
    void TickWhile(MoveStateId s, int frames) {
        for (int frame = 0; frame < frames && movestate_current() == s; frame++) {
            Tick();
        }
    }
};

// The tenth Plinket: the dance (68) counts it and the level-complete state (52) follows
// with its track 66; both end in the stand.
TEST_F(DanceStateTest, TheTenthPlinketDancesAndCompletesTheLevel) {
    EnterFlat();
    gamestate_item_set(kPlinkets, 9);
    EXPECT_EQ(Collect(5), MOVESTATE_HANDLED);
    EXPECT_TRUE(player_flag_test(7));
    for (int frame = 0; frame < 30 && movestate_current() != kDance; frame++) {
        Tick();
    }
    ASSERT_EQ(movestate_current(), kDance);
    EXPECT_FALSE(player_flag_test(7));
    EXPECT_TRUE(player_anim_is(46));
    EXPECT_EQ(qztest::SeamLog::Count("music_track_play_default(13)"), 1u);
    TickWhile(kDance, 200);
    ASSERT_EQ(movestate_current(), kLevelComplete);
    EXPECT_EQ(gamestate_item_get(kPlinkets), 10);
    EXPECT_TRUE(player_anim_is(642));
    EXPECT_EQ(qztest::SeamLog::Count("music_track_play_default(66)"), 1u);
    TickWhile(kLevelComplete, 200);
    EXPECT_EQ(movestate_current(), 1);
    EXPECT_EQ(gamestate_item_get(kPlinkets), 10);
}

// Any other Plinket is danced for and counted once; the dance ends in the stand, and
// piece 19 says its line (the dancing piece carries the piece's id).
TEST_F(DanceStateTest, AnotherPlinketDancesAndStands) {
    EnterFlat();
    gamestate_item_set(kPlinkets, 3);
    Collect(19);
    for (int frame = 0; frame < 30 && movestate_current() != kDance; frame++) {
        Tick();
    }
    ASSERT_EQ(movestate_current(), kDance);
    EXPECT_EQ(actor_count_by_id(90), 1);
    qztest::SeamLog::Clear();
    TickWhile(kDance, 200);
    EXPECT_EQ(movestate_current(), 1);
    EXPECT_EQ(gamestate_item_get(kPlinkets), 4);
    EXPECT_EQ(qztest::SeamLog::Count("dialog_start(2582, 4)"), 1u);
}

// A dance cut short before the count still counts the piece, once.
TEST_F(DanceStateTest, AnInterruptedDanceCountsThePieceOnExit) {
    EnterFlat();
    gamestate_item_set(kPlinkets, 3);
    Collect(5);
    for (int frame = 0; frame < 30 && movestate_current() != kDance; frame++) {
        Tick();
    }
    ASSERT_EQ(movestate_current(), kDance);
    Tick();
    movestate_set(1);
    EXPECT_EQ(gamestate_item_get(kPlinkets), 4);
}

// A Plinket collected while dancing adds to the count without a second dance.
TEST_F(DanceStateTest, APlinketDuringTheDanceOnlyCounts) {
    EnterFlat();
    gamestate_item_set(kPlinkets, 3);
    Collect(5);
    for (int frame = 0; frame < 30 && movestate_current() != kDance; frame++) {
        Tick();
    }
    ASSERT_EQ(movestate_current(), kDance);
    EXPECT_EQ(Collect(6), MOVESTATE_HANDLED);
    EXPECT_EQ(gamestate_item_get(kPlinkets), 4);
    EXPECT_FALSE(player_flag_test(7));
    TickWhile(kDance, 200);
    EXPECT_EQ(gamestate_item_get(kPlinkets), 5);
}

// In another form the Plinket is awarded at once, without a dance.
TEST_F(DanceStateTest, AnotherFormIsAwardedWithoutADance) {
    EnterFlat();
    gamestate_item_set(kPlinkets, 3);
    player_transform_set(2);
    EXPECT_EQ(Collect(5), MOVESTATE_HANDLED);
    EXPECT_EQ(gamestate_item_get(kPlinkets), 4);
    EXPECT_FALSE(player_flag_test(7));
    EXPECT_NE(movestate_current(), kDance);
}

// The hundredth Plinket, the level's tenth, with progress flag 252: the dance, the level
// complete, then the warp to map 149 under lock kind 2.
TEST_F(DanceStateTest, TheHundredthPlinketWarpsAfterTheLevelComplete) {
    EnterFlat();
    for (int32_t n = 1; n <= 100; n++) {
        puzzlepiece_set(n, 1);
    }
    flags_progress_set(252, 1);
    gamestate_item_set(kPlinkets, 9);
    Collect(100);
    for (int frame = 0; frame < 30 && movestate_current() != kDance; frame++) {
        Tick();
    }
    ASSERT_EQ(movestate_current(), kDance);
    qztest::SeamLog::Clear();
    TickWhile(kDance, 200);
    ASSERT_EQ(movestate_current(), kLevelComplete);
    EXPECT_TRUE(qztest::SeamLog::Calls({ "gameloop_map_change_request" }).empty());
    TickWhile(kLevelComplete, 200);
    EXPECT_EQ(qztest::SeamLog::Calls({ "gameloop_map_change_request" }),
              std::vector<std::string> { "gameloop_map_change_request(149, 0, 1)" });
    EXPECT_EQ(player_lock_top_kind(), 2);
    puzzlepiece_clear_all();
}

// In the bee form the level complete (70) lasts 3 s and hands over to state 133.
TEST_F(DanceStateTest, TheBeeFormsLevelCompleteLastsThreeSeconds) {
    EnterFlat();
    player_transform_set(6);
    movestate_set(70);
    ASSERT_EQ(movestate_current(), 70);
    int frames = 0;
    while (movestate_current() == 70 && frames < 200) {
        Tick();
        frames++;
    }
    EXPECT_EQ(movestate_current(), 133);
    EXPECT_NEAR(frames, 90, 2);
}

// A Plinket collected in the air above deep water: the fall it starts ends in the water,
// where no dance can happen, so the piece is awarded on the way down and the player sinks.
TEST_F(DanceStateTest, APlinketCollectedAboveWaterIsAwardedInTheWater) {
    qztest::Seams().logSounds = true;
    qztest::WorldKitMap map({ -4, -2, -4 }, { 3, 0, 3 });
    map.Floor(-4000, -4000, 4000, 4000, -1500);
    map.Water(-4000, -4000, 4000, 4000, 0);
    map.Node(playertest::EntryPoint(1, { 0, -70, 0 }));
    Enter(map, 1);
    RegisterDancingPiece();
    Tick();
    player_pos_y_set(300.0f);
    movestate_set(47);
    player_save_takeoff_pos();
    gamestate_item_set(kPlinkets, 3);
    EXPECT_EQ(Collect(5), MOVESTATE_HANDLED);
    ASSERT_TRUE(player_flag_test(7));
    ASSERT_TRUE(player_flag_test(15));
    bool danced = false;
    for (int frame = 0; frame < 90 && movestate_current() != 76; frame++) {
        Tick();
        danced = danced || movestate_current() == kDance;
    }
    EXPECT_FALSE(danced);
    EXPECT_EQ(movestate_current(), 76);
    EXPECT_EQ(gamestate_item_get(kPlinkets), 4);
    EXPECT_FALSE(player_flag_test(7));
}

} // namespace

}  // namespace dance_state_test

// The ant form on the flat map: it jumps with its own sounds in turn, walks and
// stops, lands a flagged fall into the hurt interrupt, is hurt and dies, keeps its
// small probe between its own states and looks around under a look lock.
#include "PlayerMap.h"
#include "core1/moverequest.h"
#include "core2/ch/playerprobe.h"
#include "core2/state/gamestate.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/playerstate.h"
#include "core2/zv/movestate.h"
#include "core2/util/heading.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace ant_state_test {

namespace {

using qztest::SeamLog;

constexpr MoveStateId kIdle = 53;
constexpr MoveStateId kWalk = 54;
constexpr MoveStateId kJump = 55;
constexpr MoveStateId kFall = 56;

class AntStateTest : public playertest::PlayerMapTest {
  protected:
    void SetUp() override {
        PlayerMapTest::SetUp();
        EnterFlatMap();
        Tick();
        player_transform_set(2);
        movestate_set(kIdle);
        Tick();
        ASSERT_EQ(movestate_current(), kIdle);
    }
    void Ticks(int frames) {
        for (int frame = 0; frame < frames; frame++) {
            Tick();
        }
    }
    static void PressA() { qztest::Seams().faceButtons = std::array<int32_t, 6> { 1, 0, 0, 0, 0, 0 }; }
    static void ReleaseButtons() { qztest::Seams().faceButtons = std::array<int32_t, 6> {}; }
    static std::vector<std::string> JumpSounds() {
        std::vector<std::string> sounds;
        for (const std::string& call : SeamLog::Calls()) {
            if (call.rfind("sfx_play_id_pitch_volume_no_water", 0) == 0) {
                sounds.push_back(call);
            }
        }
        return sounds;
    }
};

// Each jump takes the next sound of its three, the fourth the first again; every jump
// lands back in the idle state.
TEST_F(AntStateTest, JumpsTakeTheirSoundsInTurn) {
    SeamLog::Clear();
    for (int jump = 0; jump < 4; jump++) {
        PressA();
        Tick();
        EXPECT_EQ(movestate_current(), kJump) << jump;
        ReleaseButtons();
        for (int frame = 0; frame < 120 && movestate_current() != kIdle; frame++) {
            Tick();
        }
        EXPECT_EQ(movestate_current(), kIdle) << jump;
        Ticks(2);
    }
    EXPECT_EQ(JumpSounds(), (std::vector<std::string> { "sfx_play_id_pitch_volume_no_water(84)",
                                                        "sfx_play_id_pitch_volume_no_water(85)",
                                                        "sfx_play_id_pitch_volume_no_water(86)",
                                                        "sfx_play_id_pitch_volume_no_water(84)" }));
}

// The stick walks the ant; let go, it stops in the idle state.
TEST_F(AntStateTest, TheStickWalksAndReleasingItStops) {
    const Vec3f start = Position();
    qztest::Seams().stick = std::array<float, 2> { 0.0f, 1.0f };
    Ticks(10);
    EXPECT_EQ(movestate_current(), kWalk);
    const Vec3f moved = Position();
    EXPECT_GT(std::hypot(moved.x - start.x, moved.z - start.z), 30.0f);
    qztest::Seams().stick = std::array<float, 2> { 0.0f, 0.0f };
    Ticks(60);
    EXPECT_EQ(movestate_current(), kIdle);
}

// A fall with flag 25 set lands into the hurt interrupt rather than the idle state.
TEST_F(AntStateTest, AFlaggedFallLandsIntoTheHurtInterrupt) {
    const Vec3f above = { 0.0f, 200.0f, 0.0f };
    player_pos_and_prev_set(&above);
    player_flag_set(25);
    movestate_set(kFall);
    for (int frame = 0; frame < 90 && movestate_current() == kFall; frame++) {
        Tick();
    }
    EXPECT_NE(movestate_current(), kIdle);
    EXPECT_EQ(player_interrupt_code_get(), 4);
    EXPECT_FALSE(player_flag_test(25));
}

// Both hurt states throw the ant away from the hit with their own sound; it lands in
// the idle state, hurt-immune and collidable again.
TEST_F(AntStateTest, HurtThrowsTheAntBackToItsIdle) {
    const std::pair<MoveStateId, std::string> hurts[] = { { 62, "sfx_play_id_pitch(56, 1.800)" },
                                                          { 159, "sfx_play_id_pitch(86, 1.800)" } };
    for (const auto& [state, sound] : hurts) {
        const Vec3f origin = { 0.0f, 0.0f, 100.0f };
        player_hurt_origin_set(&origin);
        SeamLog::Clear();
        movestate_set(state);
        EXPECT_FLOAT_EQ(player_velocity_y_get(), 510.0f);
        EXPECT_EQ(SeamLog::Calls({ "sfx_play_id_pitch" }), std::vector<std::string> { sound });
        for (int frame = 0; frame < 90 && movestate_current() == state; frame++) {
            Tick();
        }
        EXPECT_EQ(movestate_current(), kIdle) << state;
        EXPECT_LT(Position().z, 0.0f) << state;
        EXPECT_NE(player_hurt_immunity_get(), 0) << state;
        EXPECT_EQ(SeamLog::Count("player_collidable_set"), 1u) << state;
        const Vec3f back = { 0.0f, 0.0f, 0.0f };
        player_pos_and_prev_set(&back);
        Ticks(30);
    }
}

// The ant dies with two thuds on landing and a third late in the fall; 2.9 s after it
// began the first death's dialog opens. The state never leaves by itself.
TEST_F(AntStateTest, DeathThudsAndRespawnsAfterItsTimer) {
    gamestate_item_set(ITEM_LIVES, 3);
    const Vec3f origin = { 0.0f, 0.0f, 100.0f };
    player_hurt_origin_set(&origin);
    SeamLog::Clear();
    movestate_set(67);
    Ticks(86);
    EXPECT_EQ(movestate_current(), 67);
    EXPECT_EQ(SeamLog::Calls({ "sfx_play_packed" }),
              (std::vector<std::string> { "sfx_play_packed(0x6651901F)", "sfx_play_packed(0xE6319039)",
                                          "sfx_play_packed(0x6651901F)", "sfx_play_packed(0xE6319038)" }));
    EXPECT_TRUE(SeamLog::Calls({ "dialog_start" }).empty());
    Ticks(2);
    EXPECT_EQ(SeamLog::Calls({ "dialog_start" }), std::vector<std::string> { "dialog_start(3969, 7)" });
}

// The ant's probe size is set only when it comes from outside the form: moving between
// ant states keeps what is there; a normal-form state gives the default back.
TEST_F(AntStateTest, TheProbeSizeIsSetOnlyFromOutsideTheForm) {
    float height = 0.0f;
    float radius = 0.0f;
    groundprobe_size_get(&height, &radius);
    EXPECT_FLOAT_EQ(height, 50.0f);
    EXPECT_FLOAT_EQ(radius, 25.0f);
    groundprobe_set_size(60.0f, 30.0f);
    movestate_set(kWalk);
    movestate_set(kIdle);
    groundprobe_size_get(&height, &radius);
    EXPECT_FLOAT_EQ(height, 60.0f);
    EXPECT_FLOAT_EQ(radius, 30.0f);
    movestate_set(1);
    groundprobe_size_get(&height, &radius);
    EXPECT_FLOAT_EQ(height, 80.0f);
    EXPECT_FLOAT_EQ(radius, 35.0f);
    EXPECT_FALSE(player_flag_test(3));
    movestate_set(kIdle);
    groundprobe_size_get(&height, &radius);
    EXPECT_FLOAT_EQ(height, 50.0f);
    EXPECT_FLOAT_EQ(radius, 25.0f);
}

// Under a look lock the ant looks in first person toward the lock's point; when the
// lock goes, the view ends and the ant idles.
TEST_F(AntStateTest, TheLookLastsAsLongAsItsLock) {
    constexpr MoveStateId kLook = 142;
    player_lock_push(4);
    const Vec3f point = { 300.0f, 0.0f, 0.0f };
    player_lock_point_set(&point);
    movestate_set(kLook);
    Ticks(10);
    EXPECT_EQ(movestate_current(), kLook);
    EXPECT_TRUE(player_flag_test(23));
    EXPECT_NEAR(heading_target(), 90.0f, 0.5f);
    player_lock_pop();
    Tick();
    EXPECT_EQ(movestate_current(), kIdle);
    EXPECT_FALSE(player_flag_test(23));
}

} // namespace

}  // namespace ant_state_test

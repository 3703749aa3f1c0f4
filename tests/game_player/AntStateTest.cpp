// The ant form on the flat map: it jumps with its own sounds in turn, walks and
// stops, and lands a flagged fall into the hurt interrupt.
#include "PlayerMap.h"
#include "core1/moverequest.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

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

} // namespace

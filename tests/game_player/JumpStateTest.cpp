// The normal form's jump (5) and fall (47) on the flat map: the launch, the height the
// held button and ability 10 give, and the landing into the stand after an animation.
#include "PlayerMap.h"
#include "Seams.h"
#include "core2/actor/abilityprogress.h"
#include "core2/zv/playerstate.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace jump_state_test {

namespace {


constexpr int32_t kVariableHeight = 10;

class JumpStateTest : public playertest::PlayerMapTest {
  protected:
    void EnterFlat() {
        EnterFlatMap();
        Tick();
    }
    static void HoldA(int32_t frames) { qztest::Seams().faceButtons = std::array<int32_t, 6> { frames, 0, 0, 0, 0, 0 }; }
    static void ReleaseA() { qztest::Seams().faceButtons = std::array<int32_t, 6> {}; }

    // Jumps from standing, holding the button for held frames (forever for -1), and
    // answers the highest point above the floor the jump reaches.
    float JumpApex(int held) {
        HoldA(1);
        Tick();
        EXPECT_EQ(movestate_current(), 5);
        float apex = Position().y;
        for (int frame = 1; frame < 90 && movestate_current() == 5; frame++) {
            if (held >= 0 && frame >= held) {
                ReleaseA();
            } else {
                HoldA(frame + 1);
            }
            Tick();
            apex = std::max(apex, Position().y);
        }
        return apex;
    }
};

// With ability 10 a held jump rises under the jump's gravity of -1350 from 710 units
// per second: its apex is 175 above the floor at 30 frames per second.
TEST_F(JumpStateTest, AHeldJumpWithAbility10PeaksAt175) {
    EnterFlat();
    ability_set_optional_event(kVariableHeight, 1, 0);
    EXPECT_FLOAT_EQ(JumpApex(-1), 175.0f);
    EXPECT_EQ(movestate_current(), 32);
}

// Releasing the button while rising brings the default gravity back: a lower apex;
// without ability 10 the jump rises under the default gravity from the start, lower still.
TEST_F(JumpStateTest, AnEarlyReleaseOrNoAbilityGivesALowerApex) {
    EnterFlat();
    ability_set_optional_event(kVariableHeight, 1, 0);
    const float early = JumpApex(4);
    EXPECT_LT(early, 175.0f);
    EXPECT_GT(early, 0.0f);
    for (int frame = 0; frame < 60 && movestate_current() != 1; frame++) {
        Tick();
    }
    ability_set_optional_event(kVariableHeight, 0, 0);
    const float plain = JumpApex(-1);
    EXPECT_LT(plain, 175.0f);
    EXPECT_LT(plain, early);
}

// The jump's launch: animation 8, jump gravity, 710 up; the landing goes to state 32,
// which stands once the landing part of the animation has ended.
TEST_F(JumpStateTest, TheJumpLaunchesAndLandsThroughTheStandAfterAnAnimation) {
    EnterFlat();
    ability_set_optional_event(kVariableHeight, 1, 0);
    HoldA(1);
    Tick();
    ASSERT_EQ(movestate_current(), 5);
    EXPECT_TRUE(player_anim_is(8));
    EXPECT_FLOAT_EQ(player_gravity_get(), -1350.0f);
    int frames = 0;
    while (movestate_current() != 1 && frames < 150) {
        HoldA(frames + 2);
        Tick();
        frames++;
    }
    EXPECT_EQ(movestate_current(), 1);
    EXPECT_FLOAT_EQ(player_gravity_get(), PLAYER_GRAVITY_DEFAULT);
}

// Walking off a ledge: the fall's animation 176 loops until the floor comes near, and
// the landing stands after the landing part.
TEST_F(JumpStateTest, AFallLandsIntoTheStandAfterAnAnimation) {
    EnterFlat();
    player_pos_y_set(300.0f);
    Tick();
    ASSERT_EQ(movestate_current(), 47);
    EXPECT_TRUE(player_anim_is(176));
    int frames = 0;
    while (movestate_current() == 47 && frames < 60) {
        Tick();
        frames++;
    }
    EXPECT_EQ(movestate_current(), 32);
    EXPECT_TRUE(player_anim_is(8));
}

// The long fall lands hard (114); with a take-off mode other than 1 on entry it starts
// tumbling at once and leaves its model offset and tilt behind when it ends.
TEST_F(JumpStateTest, TheLongFallLandsHard) {
    EnterFlat();
    movestate_enter_fn_set(114, nullptr);
    movestate_update_fn_set(114, nullptr);
    player_pos_y_set(400.0f);
    player_takeoff_mode_set(2);
    movestate_set(61);
    EXPECT_TRUE(player_anim_is(104));
    int frames = 0;
    while (movestate_current() == 61 && frames < 60) {
        Tick();
        frames++;
    }
    EXPECT_EQ(movestate_current(), 114);
}

// The drop facing the camera starts without speed and stands once on the floor.
TEST_F(JumpStateTest, TheCameraFacingDropStandsOnTheFloor) {
    EnterFlat();
    player_pos_y_set(200.0f);
    movestate_set(63);
    EXPECT_TRUE(player_anim_is(8));
    EXPECT_FLOAT_EQ(player_horizontal_speed(), 0.0f);
    EXPECT_FLOAT_EQ(player_target_speed_get(), 0.0f);
    int frames = 0;
    while (movestate_current() == 63 && frames < 60) {
        Tick();
        frames++;
    }
    EXPECT_EQ(movestate_current(), 1);
}

struct Puff {
    Vec3f at;
    float life;
};

// The spring puffs the seams logged since the log was last cleared.
std::vector<Puff> Puffs() {
    std::vector<Puff> puffs;
    for (const std::string& call : qztest::SeamLog::Calls({ "fx_projectile_spawn_kind11" })) {
        Puff puff {};
        if (std::sscanf(call.c_str(), "fx_projectile_spawn_kind11(%f, %f, %f, %f)", &puff.at.x, &puff.at.y, &puff.at.z,
                        &puff.life) == 4) {
            puffs.push_back(puff);
        }
    }
    return puffs;
}

// A jump taken on a spring (player flag 2) puffs a sparkle of variant 2 and size 80 above
// the player on each frame of its rise, within 30 across and 60 to 70 above where the
// player stood when the frame began; a plain jump puffs none.
TEST_F(JumpStateTest, ASpringJumpPuffsAboveThePlayerEachFrame) {
    EnterFlat();
    player_flag_set(2);
    qztest::SeamLog::Clear();
    HoldA(1);
    Tick();
    ASSERT_EQ(movestate_current(), 5);
    for (int frame = 2; frame <= 6; frame++) {
        qztest::SeamLog::Clear();
        const Vec3f before = Position();
        HoldA(frame);
        Tick();
        ASSERT_EQ(movestate_current(), 5);
        const auto puffs = Puffs();
        ASSERT_EQ(puffs.size(), 1u) << "frame " << frame;
        EXPECT_LE(std::fabs(puffs[0].at.x - before.x), 30.0f);
        EXPECT_LE(std::fabs(puffs[0].at.z - before.z), 30.0f);
        EXPECT_GE(puffs[0].at.y - before.y, 60.0f);
        EXPECT_LE(puffs[0].at.y - before.y, 70.0f);
        EXPECT_FLOAT_EQ(puffs[0].life, 0.5f);
        EXPECT_EQ(qztest::SeamLog::Calls({ "fx_projectile11_set_variant", "fx_projectile11_set_size" }),
                  (std::vector<std::string> { "fx_projectile11_set_variant(2)", "fx_projectile11_set_size(80)" }));
    }
}

TEST_F(JumpStateTest, APlainJumpPuffsNothing) {
    EnterFlat();
    HoldA(1);
    Tick();
    ASSERT_EQ(movestate_current(), 5);
    qztest::SeamLog::Clear();
    for (int frame = 2; frame <= 6; frame++) {
        HoldA(frame);
        Tick();
    }
    EXPECT_TRUE(Puffs().empty());
}

// Every landing of the jump and of the fall switches the footstep source off as it
// hands over to the stand after an animation.
TEST_F(JumpStateTest, ALandingSwitchesTheFootstepSourceOff) {
    EnterFlat();
    player_pos_y_set(300.0f);
    Tick();
    ASSERT_EQ(movestate_current(), 47);
    qztest::SeamLog::Clear();
    for (int frame = 0; frame < 60 && movestate_current() == 47; frame++) {
        Tick();
    }
    ASSERT_EQ(movestate_current(), 32);
    EXPECT_EQ(qztest::SeamLog::Calls({ "transform_fx_stop" }).size(), 1u);
    for (int frame = 0; frame < 60 && movestate_current() != 1; frame++) {
        Tick();
    }
    qztest::SeamLog::Clear();
    HoldA(1);
    Tick();
    ASSERT_EQ(movestate_current(), 5);
    for (int frame = 0; frame < 90 && movestate_current() == 5; frame++) {
        HoldA(frame + 2);
        Tick();
    }
    ASSERT_EQ(movestate_current(), 32);
    EXPECT_EQ(qztest::SeamLog::Calls({ "transform_fx_stop" }).size(), 1u);
}

// A fall already chosen by an interrupt (flag 15) drops straight down: the horizontal
// motion stops on the first frame, in the fall as in the jump.
TEST_F(JumpStateTest, AChosenFallStopsTheHorizontalMotionAtOnce) {
    EnterFlat();
    for (MoveStateId state : { 47, 5 }) {
        player_pos_y_set(400.0f);
        movestate_set(state);
        const Vec3f moving = { 300.0f, 0.0f, 0.0f };
        player_velocity_set(&moving);
        player_flag_set(15);
        Tick();
        ASSERT_EQ(movestate_current(), state);
        EXPECT_FLOAT_EQ(player_horizontal_speed(), 0.0f) << "state " << state;
        EXPECT_FLOAT_EQ(player_target_speed_get(), 0.0f) << "state " << state;
    }
}

class FallIntoWaterTest : public JumpStateTest {
  protected:
    // Deep water over a floor, the player treading water just under its surface.
    void EnterWater() {
        qztest::WorldKitMap map({ -4, -2, -4 }, { 3, 0, 3 });
        map.Floor(-4000, -4000, 4000, 4000, -1500);
        map.Water(-4000, -4000, 4000, 4000, 0.0f);
        map.Node(playertest::EntryPoint(1, { 0, -70, 0 }));
        Enter(map, 1);
        for (int frame = 0; frame < 120 && movestate_current() != 45; frame++) {
            Tick();
        }
        ASSERT_EQ(movestate_current(), 45);
        movestate_enter_fn_set(13, nullptr);
        movestate_update_fn_set(13, nullptr);
    }
};

// A fall already chosen (flag 15) that ends under the water surface awards the pending
// Plinket without the dance; a forced fall (flag 20) goes on to state 13.
TEST_F(FallIntoWaterTest, AChosenFallUnderTheSurfaceAwardsThePendingPlinket) {
    EnterWater();
    movestate_set(47);
    player_flag_set(15);
    player_flag_set(7);
    Tick();
    EXPECT_FALSE(player_flag_test(7));
    EXPECT_EQ(movestate_current(), 47);
    player_flag_set(15);
    player_flag_set(20);
    Tick();
    EXPECT_EQ(movestate_current(), 13);
}

// A jump out of treading water launches at 610 instead of 710.
TEST_F(FallIntoWaterTest, AJumpFromTheSurfaceLaunchesAt610) {
    EnterWater();
    movestate_set(5);
    ASSERT_EQ(movestate_current(), 5);
    EXPECT_FLOAT_EQ(player_velocity_y_get(), 610.0f);
    EXPECT_FLOAT_EQ(player_gravity_get(), -1350.0f);
}

// Back from the air attack the jump goes on as it was: no new impulse, the gravity the
// attack left.
TEST_F(JumpStateTest, BackFromTheAirAttackTheJumpGetsNoNewImpulse) {
    EnterFlat();
    player_pos_y_set(300.0f);
    movestate_enter_fn_set(17, nullptr);
    movestate_update_fn_set(17, nullptr);
    movestate_exit_fn_set(17, nullptr);
    movestate_set(17);
    player_velocity_y_set(-40.0f);
    const float gravity = player_gravity_get();
    movestate_set(5);
    ASSERT_EQ(movestate_current(), 5);
    EXPECT_FLOAT_EQ(player_velocity_y_get(), -40.0f);
    EXPECT_FLOAT_EQ(player_gravity_get(), gravity);
    EXPECT_TRUE(player_anim_is(8));
}

// The long fall offers the ground pound only in the half second after an entry whose
// take-off mode was 1; otherwise never.
TEST_F(JumpStateTest, TheLongFallOffersTheAttacksOnlyInItsWindow) {
    EnterFlat();
    ability_set_optional_event(2, 1, 0);
    movestate_enter_fn_set(15, nullptr);
    movestate_update_fn_set(15, nullptr);
    movestate_exit_fn_set(15, nullptr);
    struct Case {
        int32_t takeoffMode;
        int32_t waitFrames;
        MoveStateId next;
    };
    for (const Case& c : { Case { 2, 0, 61 }, Case { 1, 0, 15 }, Case { 1, 20, 61 } }) {
        player_pos_y_set(3000.0f);
        const Vec3f still = {};
        player_velocity_set(&still);
        player_takeoff_mode_set(c.takeoffMode);
        movestate_set(61);
        for (int frame = 0; frame < c.waitFrames; frame++) {
            Tick();
        }
        ASSERT_EQ(movestate_current(), 61);
        playertest::ShoulderButtons() = std::array<int32_t, 3> { 1, 0, 0 };
        Tick();
        playertest::ShoulderButtons().reset();
        EXPECT_EQ(movestate_current(), c.next) << "take-off mode " << c.takeoffMode << " after " << c.waitFrames;
    }
}

} // namespace

}  // namespace jump_state_test

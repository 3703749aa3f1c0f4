// The drone commands on the flat map: the go-to walks the player to its point and
// calls back once, command 3 does what the go-to does, and the transformation sequence
// runs its phases and lands the player in the idle state of the new form.
#include "PlayerMap.h"
#include "Seams.h"
#include "core1/moverequest.h"
#include "core2/util/pitchctl.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace drone_command_test {

namespace {

using qztest::SeamLog;

constexpr MoveStateId kDrone = 152;
constexpr int32_t kSequenceFlag = 27;
constexpr int32_t kFirstPersonFlag = 23;

const std::string kTrack60 = "music_track_play(60, 28000)";

bool Logged(const std::string& call) {
    const auto& calls = SeamLog::Calls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

int gCallbacks;

void CountCallback(ActorMarker*) {
    gCallbacks++;
}

class DroneCommandTest : public playertest::PlayerMapTest {
  protected:
    void SetUp() override {
        PlayerMapTest::SetUp();
        gCallbacks = 0;
        EnterFlatMap();
        Tick();
        ASSERT_EQ(movestate_current(), 1);
    }
    void TickFor(float seconds) {
        for (int frame = 0; frame < static_cast<int>(std::ceil(seconds * 30.0f)); frame++) {
            Tick();
        }
    }
    static float DistanceTo(const Vec3f& goal) {
        const Vec3f at = Position();
        return std::hypot(at.x - goal.x, at.z - goal.z);
    }
};

// The player walks to the point and the callback runs once, however long the player
// then stays arrived; the command never ends the state itself.
TEST_F(DroneCommandTest, TheGoToReachesItsPointAndCallsBackOnce) {
    const Vec3f goal = { 150.0f, 0.0f, -100.0f };
    movestate_set(player_interrupt_move_to(&goal, 1.0f, CountCallback, nullptr));
    ASSERT_EQ(movestate_current(), kDrone);
    TickFor(3.0f);
    EXPECT_LT(DistanceTo(goal), 5.0f);
    EXPECT_EQ(gCallbacks, 1);
    EXPECT_EQ(movestate_current(), kDrone);
}

// Command 3 has no handlers of its own: it walks to the point the last go-to set.
TEST_F(DroneCommandTest, CommandThreeWalksLikeTheGoTo) {
    const Vec3f goal = { -120.0f, 0.0f, 80.0f };
    player_interrupt_move_to(&goal, 1.0f, CountCallback, nullptr);
    movestate_set(player_interrupt_3());
    ASSERT_EQ(movestate_current(), kDrone);
    Tick();
    EXPECT_EQ(player_ground_mode_get(), 12);
    TickFor(3.0f);
    EXPECT_LT(DistanceTo(goal), 5.0f);
    EXPECT_EQ(gCallbacks, 1);
}

// Leaving the go-to gives the ground probe and the warps back.
TEST_F(DroneCommandTest, LeavingTheGoToEndsTheWalk) {
    const Vec3f goal = { 300.0f, 0.0f, 0.0f };
    movestate_set(player_interrupt_move_to(&goal, 2.0f, CountCallback, nullptr));
    TickFor(0.3f);
    movestate_set(1);
    Tick();
    EXPECT_EQ(movestate_current(), 1);
    EXPECT_NE(player_ground_mode_get(), 12);
    EXPECT_EQ(gCallbacks, 0);
}

// From the normal form back to the normal form: the sequence plays track 60, rises and
// settles back where it began, flag 27 lasting while it runs, and ends standing.
TEST_F(DroneCommandTest, TheSequenceFromNormalToNormalPlaysTrack60) {
    const float ground = Position().y;
    player_pending_transform_set(1);
    movestate_set(player_interrupt_4());
    ASSERT_EQ(movestate_current(), kDrone);
    EXPECT_TRUE(player_flag_test(kSequenceFlag));
    TickFor(2.0f);
    EXPECT_GT(Position().y, ground + 30.0f);
    EXPECT_FALSE(Logged(kTrack60));
    TickFor(4.5f);
    EXPECT_TRUE(Logged(kTrack60));
    TickFor(1.0f);
    EXPECT_EQ(movestate_current(), 1);
    EXPECT_FALSE(player_flag_test(kSequenceFlag));
    EXPECT_NEAR(Position().y, ground, 1.0f);
}

// The sequence levels the player by easing its pitch and roll toward 0, not at once;
// its two sparkle streams are culled just outside the view.
TEST_F(DroneCommandTest, TheSequenceEasesTheTiltAndCullsItsSparkles) {
    pitchctl_set_target(20.0f);
    pitchctl_snap_to_target();
    SeamLog::Clear();
    player_pending_transform_set(1);
    movestate_set(player_interrupt_4());
    ASSERT_EQ(movestate_current(), kDrone);
    EXPECT_FLOAT_EQ(pitchctl_target(), 0.0f);
    EXPECT_FLOAT_EQ(pitchctl_current(), 20.0f);
    EXPECT_EQ(SeamLog::Count("particle_emitter_set_cull_radius(1.00)"), 2u);
}

// Into another form the track stays silent and the form changes halfway.
TEST_F(DroneCommandTest, TheSequenceIntoAnotherFormChangesItQuietly) {
    player_pending_transform_set(5);
    movestate_set(player_interrupt_4());
    TickFor(4.0f);
    EXPECT_EQ(player_transform_get(), 1);
    TickFor(0.5f);
    EXPECT_EQ(player_transform_get(), 5);
    TickFor(3.0f);
    EXPECT_FALSE(Logged(kTrack60));
    EXPECT_EQ(movestate_current(), drone_idle_state_get());
    EXPECT_NE(movestate_current(), kDrone);
}

} // namespace

namespace {

// Into the special form the sequence skips its settling phase for the arrival state.
TEST_F(DroneCommandTest, TheSequenceIntoTheSpecialFormEndsInItsArrival) {
    player_pending_transform_set(7);
    movestate_set(player_interrupt_4());
    TickFor(6.3f);
    EXPECT_EQ(player_transform_get(), 7);
    EXPECT_EQ(movestate_current(), 51);
    EXPECT_FALSE(player_flag_test(kSequenceFlag));
}

// The look holds while the player stands still, with the first-person flag set, and
// C-up pressed again ends it in the idle state, clearing the flag.
TEST_F(DroneCommandTest, CUpAgainEndsTheLook) {
    movestate_set(player_interrupt_2());
    ASSERT_EQ(movestate_current(), kDrone);
    qztest::Seams().stick = std::array<float, 2> { 1.0f, 1.0f };
    TickFor(1.0f);
    EXPECT_EQ(movestate_current(), kDrone);
    EXPECT_TRUE(player_flag_test(kFirstPersonFlag));
    qztest::Seams().stick = std::array<float, 2> { 0.0f, 0.0f };
    qztest::Seams().faceButtons = std::array<int32_t, 6> { 0, 0, 0, 0, 1, 0 };
    Tick();
    EXPECT_EQ(movestate_current(), 1);
    EXPECT_FALSE(player_flag_test(kFirstPersonFlag));
}

// However long the stick is held up or down, the look's pitch stays within 0 to 70 or
// 305 to 360 degrees, and reaches both ends.
TEST_F(DroneCommandTest, TheLookPitchStaysWithinItsLimits) {
    playertest::FirstPersonState() = 2;
    movestate_set(player_interrupt_2());
    ASSERT_EQ(movestate_current(), kDrone);
    std::vector<float> pitches;
    for (const float y : { -1.0f, 1.0f }) {
        qztest::Seams().stick = std::array<float, 2> { 0.0f, y };
        SeamLog::Clear();
        TickFor(5.0f);
        ASSERT_EQ(movestate_current(), kDrone);
        for (const std::string& call : SeamLog::Calls({ "firstperson_rotation_set" })) {
            pitches.push_back(std::stof(call.substr(call.find('(') + 1)));
        }
    }
    ASSERT_FALSE(pitches.empty());
    for (const float pitch : pitches) {
        EXPECT_TRUE((pitch >= 0.0f && pitch <= 70.0f) || (pitch >= 305.0f && pitch < 360.0f)) << pitch;
    }
    EXPECT_NE(std::find(pitches.begin(), pitches.end(), 70.0f), pitches.end());
    EXPECT_NE(std::find(pitches.begin(), pitches.end(), 305.0f), pitches.end());
}

// A go-to raised in mid-air holds the player's horizontal motion until it lands; then
// it walks to the point.
TEST_F(DroneCommandTest, AGoToRaisedInMidAirWaitsForTheLanding) {
    const Vec3f high = { 0.0f, 400.0f, 0.0f };
    player_pos_and_prev_set(&high);
    const Vec3f drift = { 300.0f, 0.0f, 0.0f };
    player_velocity_set(&drift);
    const Vec3f goal = { 150.0f, 0.0f, -100.0f };
    movestate_set(player_interrupt_move_to(&goal, 1.0f, CountCallback, nullptr));
    ASSERT_EQ(movestate_current(), kDrone);
    for (int frame = 0; frame < 5; frame++) {
        Tick();
        EXPECT_NEAR(Position().x, 0.0f, 0.01f);
        EXPECT_NEAR(Position().z, 0.0f, 0.01f);
        EXPECT_NE(player_ground_mode_get(), 12);
    }
    TickFor(4.0f);
    EXPECT_LT(DistanceTo(goal), 5.0f);
    EXPECT_EQ(gCallbacks, 1);
}

// Wading in water too shallow to be under its surface, the look goes on.
class DroneWaterTest : public playertest::PlayerMapTest {
  protected:
    void SetUp() override {
        PlayerMapTest::SetUp();
        qztest::WorldKitMap map = qztest::WorldKitMap::Flat();
        map.Water(-2000.0f, -2000.0f, 2000.0f, 2000.0f, 30.0f);
        map.Node(playertest::EntryPoint(1, { 0, 0, 0 }));
        Enter(map, 1);
        Tick();
    }
};

TEST_F(DroneWaterTest, WadingTheLookGoesOn) {
    movestate_set(player_interrupt_2());
    ASSERT_EQ(movestate_current(), kDrone);
    for (int frame = 0; frame < 15; frame++) {
        Tick();
    }
    EXPECT_EQ(movestate_current(), kDrone);
}

// A command raised while the look runs ends the look first: its view and flag go.
TEST_F(DroneCommandTest, ACommandRaisedDuringTheLookEndsTheLookFirst) {
    movestate_set(player_interrupt_2());
    Tick();
    ASSERT_TRUE(player_flag_test(kFirstPersonFlag));
    player_pending_transform_set(1);
    movestate_set(player_interrupt_4());
    ASSERT_EQ(movestate_current(), kDrone);
    EXPECT_FALSE(player_flag_test(kFirstPersonFlag));
    EXPECT_TRUE(player_flag_test(kSequenceFlag));
}

// The look opens with its sound on the player's second sound source, not as a loose
// sound.
TEST_F(DroneCommandTest, TheLookOpensWithItsSoundOnThePlayersSource) {
    qztest::Seams().logSounds = true;
    SeamLog::Clear();
    movestate_set(player_interrupt_2());
    ASSERT_EQ(movestate_current(), kDrone);
    const auto sounds = SeamLog::Calls({ "sfx_slot_set_sound" });
    const auto look =
        std::find_if(sounds.begin(), sounds.end(), [](const std::string& call) { return call.ends_with(", 301)"); });
    ASSERT_NE(look, sounds.end());
    // The source was the player's before the look began: no slot was taken for it.
    const std::string slot = look->substr(look->find('(') + 1, look->find(',') - look->find('(') - 1);
    EXPECT_EQ(SeamLog::Count("sfx_slot_alloc() = " + slot), 0u);
}

} // namespace

namespace {

struct ShowerCase {
    const char* name;
    int32_t (*raise)(void);
    // The shower, the fade and the wait after it.
    float seconds;
};

class DroneShowerTest : public DroneCommandTest, public testing::WithParamInterface<ShowerCase> {};

// Materialising and vanishing run their three phases and end in the idle state.
TEST_P(DroneShowerTest, TheShowerEndsInTheIdleState) {
    movestate_set(GetParam().raise());
    ASSERT_EQ(movestate_current(), kDrone);
    TickFor(GetParam().seconds - 0.15f);
    EXPECT_EQ(movestate_current(), kDrone);
    TickFor(0.3f);
    EXPECT_EQ(movestate_current(), 1);
}

INSTANTIATE_TEST_SUITE_P(Commands, DroneShowerTest,
                         testing::Values(ShowerCase { "Appear", player_interrupt_5, 0.2f + 0.4f + 0.55f },
                                         ShowerCase { "Vanish", player_interrupt_6, 0.3f + 0.4f + 2.0f }),
                         [](const testing::TestParamInfo<ShowerCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

struct FormDroneCase {
    const char* name;
    int32_t transform;
    MoveStateId idle;
    MoveStateId drone;
    // The form's state the player comes from (the sled is mounted from the walrus's).
    MoveStateId from = 0;
};

class FormDroneTest : public DroneCommandTest, public testing::WithParamInterface<FormDroneCase> {};

// Each form's drone state runs the go-to: the player walks to the point, the callback
// runs once, and the form keeps its own settings while it is driven.
TEST_P(FormDroneTest, TheFormsDroneStateWalksToThePoint) {
    const FormDroneCase& c = GetParam();
    player_transform_set(c.transform);
    movestate_set(c.from);
    movestate_set(c.idle);
    Tick();
    ASSERT_EQ(movestate_current(), c.idle);
    const Vec3f goal = { 150.0f, 0.0f, 100.0f };
    movestate_set(player_interrupt_move_to(&goal, 1.0f, CountCallback, nullptr));
    ASSERT_EQ(movestate_current(), c.drone);
    TickFor(3.0f);
    EXPECT_LT(DistanceTo(goal), 5.0f);
    EXPECT_EQ(gCallbacks, 1);
    EXPECT_EQ(movestate_current(), c.drone);
    EXPECT_TRUE(player_flag_test(3));
    movestate_set(c.idle);
    EXPECT_NE(player_ground_mode_get(), 12);
}

INSTANTIATE_TEST_SUITE_P(Forms, FormDroneTest,
                         testing::Values(FormDroneCase { "Ant", 2, 53, 146 }, FormDroneCase { "Pumpkin", 3, 72, 147 },
                                         FormDroneCase { "Walrus", 4, 103, 149 },
                                         FormDroneCase { "Sled", 4, 125, 156, 103 },
                                         FormDroneCase { "Crocodile", 5, 94, 148 }, FormDroneCase { "Bee", 6, 133, 157 }),
                         [](const testing::TestParamInfo<FormDroneCase>& info) { return std::string(info.param.name); });

} // namespace

}  // namespace drone_command_test

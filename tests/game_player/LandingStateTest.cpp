// The states of the machine's own module on the flat map: landing (6), with its next
// state, its impact window, its steps, grunts and hint, and the exit step the
// crocodile-form states share.
#include "PlayerMap.h"
#include "core2/ch/playerprobe.h"
#include "core2/util/heading.h"
#include "core2/zv/facing.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playermodule.h"
#include "core2/zv/playerstate.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace landing_state_test {

namespace {

using playertest::EntryPoint;
using qztest::SeamLog;
using qztest::WorldKitMap;

constexpr MoveStateId kLanding = 6;

class LandingStateTest : public playertest::PlayerMapTest {
  protected:
    void EnterFlat(bool underWater = false) {
        WorldKitMap map = WorldKitMap::Flat();
        map.Node(EntryPoint(1, { 0, 0, 0 }));
        if (underWater) {
            map.Water(-2000, -2000, 2000, 2000, 200);
        }
        Enter(map, 1);
    }
    // The landing begins as a fall ends: moving down.
    static void Land() {
        player_velocity_y_set(-300.0f);
        movestate_set(kLanding);
    }
    static void PressA() { qztest::Seams().faceButtons = std::array<int32_t, 6> { 1, 0, 0, 0, 0, 0 }; }
};

struct NextCase {
    const char* name;
    float height;
    bool underWater;
    bool pressA;
    MoveStateId next;
};

class LandingNextTest : public LandingStateTest, public testing::WithParamInterface<NextCase> {};

// The first frame of the landing: on the floor it stays while the animation plays; off
// it the player falls; under water it swims; a jump press wins over all of these.
TEST_P(LandingNextTest, TheFirstFrameChoosesTheNextState) {
    const NextCase& c = GetParam();
    EnterFlat(c.underWater);
    const Vec3f at = { 0.0f, c.height, 0.0f };
    player_respawn_at(&at);
    Tick();
    Land();
    if (c.pressA) {
        PressA();
    }
    Tick();
    EXPECT_EQ(movestate_current(), c.next);
}

INSTANTIATE_TEST_SUITE_P(Situations, LandingNextTest,
                         testing::Values(NextCase { "OnTheFloor", 0.0f, false, false, kLanding },
                                         NextCase { "OnTheFloorJumping", 0.0f, false, true, 5 },
                                         NextCase { "InTheAir", 400.0f, false, false, 47 },
                                         NextCase { "InTheAirJumping", 400.0f, false, true, 5 },
                                         NextCase { "UnderWater", 0.0f, true, false, 76 },
                                         NextCase { "UnderWaterJumping", 0.0f, true, true, 5 }),
                         [](const testing::TestParamInfo<NextCase>& info) { return info.param.name; });

// The impacts of the landing animation, as the phases between which the landing still
// hurts what lies under the player.
bool InImpact(float phase) {
    return (phase > 0.0488f && phase < 0.2488f) || (phase > 0.2288f && phase < 0.4288f) ||
           (phase > 0.4788f && phase < 0.6788f);
}

// A landing on the floor plays its 1.3 s animation through: the stumble's speed of 160
// stops at phase 0.5788, the impact window is up through the three impacts, three grunts
// sound at their pitches, and the player stands once the animation has stopped, with the
// landing's hint on the way out.
TEST_F(LandingStateTest, ALandingPlaysThroughAndStands) {
    EnterFlat();
    Tick();
    heading_set_target(90.0f);
    player_anim_duration_mode_set(PLAYER_ANIM_DURATION_HORIZONTAL);
    Land();
    EXPECT_TRUE(player_anim_is(5));
    EXPECT_EQ(player_anim_duration_mode_get(), PLAYER_ANIM_DURATION_FIXED);
    EXPECT_EQ(player_move_mode_get(), FACING_MODE_TURN_ONLY);
    EXPECT_EQ(player_ground_mode_get(), GROUND_MODE_STEER);
    EXPECT_FLOAT_EQ(player_move_yaw_get(), 90.0f);
    EXPECT_FLOAT_EQ(player_target_speed_get(), 160.0f);
    EXPECT_FALSE(landing_window_get());
    SeamLog::Clear();

    int ticks = 0;
    bool windowSeen = false;
    while (movestate_current() == kLanding && ticks < 60) {
        const float phase = player_anim_phase_get();
        const bool stopped = player_anim_stopped();
        Tick();
        ticks++;
        if (movestate_current() != kLanding) {
            EXPECT_TRUE(stopped);
            break;
        }
        EXPECT_EQ(landing_window_get(), InImpact(phase)) << "phase " << phase;
        windowSeen = windowSeen || landing_window_get();
        if (phase > 0.6f) {
            EXPECT_FLOAT_EQ(player_target_speed_get(), 0.0f);
        } else if (phase < 0.55f) {
            EXPECT_FLOAT_EQ(player_target_speed_get(), 160.0f);
        }
    }
    EXPECT_TRUE(windowSeen);
    EXPECT_EQ(movestate_current(), 1);
    // 1.3 s at 30 frames per second, and the frame that sees the animation stopped.
    EXPECT_NEAR(ticks, 40, 1);

    const std::vector<std::string> grunts = SeamLog::Calls({ "sfx_play_id_pitch" });
    ASSERT_EQ(grunts.size(), 3u);
    const float ranges[3][2] = { { 0.98f, 1.0f }, { 1.04f, 1.06f }, { 1.1f, 1.12f } };
    for (size_t i = 0; i < grunts.size(); i++) {
        const float pitch = std::stof(grunts[i].substr(grunts[i].find(',') + 1));
        EXPECT_EQ(grunts[i].rfind("sfx_play_id_pitch(2, ", 0), 0u) << grunts[i];
        EXPECT_GE(pitch, ranges[i][0] - 0.0005f) << grunts[i];
        EXPECT_LE(pitch, ranges[i][1] + 0.0005f) << grunts[i];
    }
    const std::vector<std::string> steps = SeamLog::Calls({ "transform_fx_trigger_at" });
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(steps.begin(), steps.begin() + 3),
              (std::vector<std::string> { "transform_fx_trigger_at(0.08, 3)", "transform_fx_trigger_at(0.34, 4)",
                                          "transform_fx_trigger_at(0.53, 3)" }));
    EXPECT_EQ(SeamLog::Calls({ "ability_first_use_hint" }), (std::vector<std::string> { "ability_first_use_hint(11)" }));
    EXPECT_FALSE(landing_window_get());
}

struct CrocExitCase {
    MoveStateId next;
    bool keepsForm;
};

class CrocExitTest : public LandingStateTest, public testing::WithParamInterface<CrocExitCase> {};

// Leaving a crocodile state always gives back hurt immunity, gravity, the marker, the
// eyelids and the plain animation duration; leaving the form as well gives back the
// stick's zones, the appearance, flags 3 and 4 and the probe's size.
TEST_P(CrocExitTest, TheFormsSettingsStayOnlyWithinTheForm) {
    const CrocExitCase& c = GetParam();
    EnterFlat();
    constexpr MoveStateId kKnockBack = 99;
    movestate_exit_fn_set(kKnockBack, croc_form_exit_common);
    movestate_set(kKnockBack);
    player_stick_threshold_set(0, 0.3f);
    player_flag_set(3);
    player_flag_set(4);
    groundprobe_set_size(50.0f, 25.0f);
    player_gravity_set(-1200.0f);
    player_anim_duration_mode_set(PLAYER_ANIM_DURATION_HORIZONTAL);
    SeamLog::Clear();

    movestate_set(c.next);

    EXPECT_EQ(player_hurt_immunity_get(), PLAYER_HURT_IMMUNE);
    EXPECT_FLOAT_EQ(player_gravity_get(), PLAYER_GRAVITY_DEFAULT);
    EXPECT_EQ(player_anim_duration_mode_get(), PLAYER_ANIM_DURATION_FIXED);
    std::vector<std::string> calls = { "player_collidable_set", "player_eyes_open" };
    if (!c.keepsForm) {
        calls.insert(calls.end(), { "player_ripsy_upper_set(0)", "player_ripsy_feet_set(0)" });
    }
    // Only the exit's own calls: the next state's enter may log its own.
    EXPECT_EQ(SeamLog::Calls({ "player_collidable_set", "player_eyes_open", "player_ripsy_upper_set",
                               "player_ripsy_feet_set" }),
              calls);

    // A quarter stick lies below the form's first zone threshold only.
    qztest::Seams().stick = std::array<float, 2> { 0.25f, 0.0f };
    player_stick_update();
    EXPECT_EQ(player_stick_zone_get() == 0, c.keepsForm);
    EXPECT_EQ(player_flag_test(3), c.keepsForm);
    EXPECT_EQ(player_flag_test(4), c.keepsForm);
    float height = 0.0f;
    float radius = 0.0f;
    groundprobe_size_get(&height, &radius);
    EXPECT_FLOAT_EQ(height, c.keepsForm ? 50.0f : 80.0f);
    EXPECT_FLOAT_EQ(radius, c.keepsForm ? 25.0f : 35.0f);
}

INSTANTIATE_TEST_SUITE_P(NextStates, CrocExitTest,
                         testing::Values(CrocExitCase { 94, true }, CrocExitCase { 148, true },
                                         CrocExitCase { 110, true }, CrocExitCase { 1, false },
                                         CrocExitCase { 47, false }, CrocExitCase { 90, false }));

} // namespace

}  // namespace landing_state_test

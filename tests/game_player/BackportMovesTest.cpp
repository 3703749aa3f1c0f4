// The backported moves on the real player, driven by the pad: the steered roll that
// walks on, the leg kick of fast swimming, the beak bomb's aim and its steering once
// launched. Each frame is the player's update, the camera's where a case needs it, then
// the frame's end that the port's frame listeners hear.
#include "PlayerMap.h"
#include "Seams.h"
#include "core1/math_trig.h"
#include "core1/vec3.h"
#include "core1/viewport.h"
#include "core2/actor/abilityprogress.h"
#include "core2/anim/animctrl.h"
#include "core2/anim/bonepose.h"
#include "core2/nc/camera.h"
#include "core2/nc/camera_dynamic.h"
#include "core2/state/gamestate.h"
#include "core2/zk/flight.h"
#include "core2/zk/waterstates.h"
#include "core2/zv/movestate.h"
#include "core2/zv/movestate_queries.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Backports/Backports.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Enhancements/Gameplay/BeakBombAiming.h"
#include "support/AnimImage.h"
#include "support/ContextFixture.h"
#include "support/GameLoopHarness.h"
#include "support/NullPortHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace backport_moves_test {

namespace {

using qztest::AnimImage;
using qztest::WorldKitMap;

constexpr int32_t kA = 0; // in the seam's face-button order
constexpr int32_t kB = 1;
constexpr int32_t kRotationX = 0;
constexpr int32_t kTranslationX = 6;

// A channel that runs from 0 at frame 0 to 60 at frame 30, so that each phase has a
// value of its own.
qztest::AnimElement Ramp(int32_t bone, int32_t channel) {
    return { bone, channel, { { 0, 0.0f }, { 10, 20.0f }, { 20, 40.0f }, { 30, 60.0f } } };
}

Bone PoseBone(const BonePose* pose, int32_t n) {
    return pose->bones[n];
}

// The bone of animation id sampled at phase.
Bone Sampled(int32_t animation, float phase, int32_t n) {
    BonePose* pose = bone_pose_new();
    anim_sample_pose(animcommoncache_get(static_cast<uint32_t>(animation)), phase, pose);
    const Bone bone = PoseBone(pose, n);
    bone_pose_free(pose);
    return bone;
}

class BackportMovesTest : public playertest::PlayerMapTest {
  protected:
    void SetUp() override {
        PlayerMapTest::SetUp();
        ASSERT_TRUE(mContext.Get()->InitEventSystem());
        qztest::RegisterPortEvents();
        qztest::Seams().gameMode = 3;
        animcommoncache_init();
    }
    void TearDown() override {
        PlayerMapTest::TearDown();
        qztest::ClearCachedAssets();
        qztest::ForgetPortEvents();
        qztest::Seams().gameMode.reset();
    }

    static void Switch(const char* key, int32_t value, void (*init)(void)) {
        CVarSetInteger(key, value);
        init();
    }
    static void Buttons(int32_t a, int32_t b) {
        qztest::Seams().faceButtons = std::array<int32_t, 6> { a, b, 0, 0, 0, 0 };
    }
    static void Stick(float x, float y) { qztest::Seams().stick = std::array<float, 2> { x, y }; }
    // The frame's end as the game loop raises it.
    static void FrameEnd() {
        PortEventArgs args {};
        EventSystemCallEvent(PortEventIds::GameFrameUpdate, &args, __FILE__, __LINE__, "test");
    }
    // The player's frame, the pose the model would draw, and the frame's end.
    void Frame() {
        Tick();
        player_anim_pose_refresh();
        FrameEnd();
    }
    // The pose the player's model draws this frame.
    static const BonePose* PlayerPose() {
        AnimState* state = anim_controller_state_get(player_anim_controller_get());
        BonePose* pose = nullptr;
        anim_pose_slot_get(state->slots[state->current], &pose);
        return pose;
    }

    // Runs on the flat map with the stick forward, then rolls with a press of B;
    // answers whether the roll began.
    bool RunAndRoll() {
        EnterFlatMap();
        ability_set_optional_event(12, 1, 0);
        Stick(0.0f, 1.0f);
        for (int frame = 0; frame < 60 && player_target_speed_get() <= 225.0f; frame++) {
            Frame();
        }
        Buttons(0, 1);
        Frame();
        Buttons(0, 0);
        return movestate_current() == 49;
    }

    qztest::ContextScope mContext;
};

} // namespace

// The roll --------------------------------------------------------------------------

namespace {

constexpr int32_t kRollAnimation = 79;

using RollBackportTest = BackportMovesTest;

// With the backport the roll walks on (32) in the frame its animation passes phase
// 0.8011; the game's own roll slows on and stands.
TEST_F(RollBackportTest, TheRollWalksOnAtItsEndInsteadOfStopping) {
    struct Case {
        int32_t backport;
        MoveStateId after;
    };
    for (const Case& c : { Case { 1, 32 }, Case { 0, 49 } }) {
        SCOPED_TRACE(c.backport);
        Switch("gEnhancements.Backports.Roll", c.backport, DuskleRoll_Init);
        ASSERT_TRUE(RunAndRoll());
        int frames = 0;
        while (movestate_current() == 49 && !player_anim_crossed(0.8011f) && frames < 60) {
            Frame();
            frames++;
        }
        ASSERT_TRUE(player_anim_crossed(0.8011f));
        // The roll's update sees the crossing in the next frame.
        Frame();
        EXPECT_EQ(movestate_current(), c.after);
        Leave();
    }
}

// From phase 0.6 of the roll the curled bones (8, 14, 16, 22, 28, 30) hold the pose of
// phase 0.6 while the others roll on; when the roll's animation ends, so does the hold.
TEST_F(RollBackportTest, TheCurledBonesHoldFromPhaseSixTenthsToTheRollsEnd) {
    AnimImage roll;
    for (int32_t bone : { 8, 9, 30 }) {
        roll.elements.push_back(Ramp(bone, kRotationX));
    }
    qztest::CacheAnimation(kRollAnimation, roll);
    Switch("gEnhancements.Backports.Roll", 1, DuskleRoll_Init);
    ASSERT_TRUE(RunAndRoll());
    EXPECT_NE(player_anim_pose_hook_get(), nullptr);
    const float curled = Sampled(kRollAnimation, 0.6f, 8).rotation[0];
    bool held = false;
    for (int frame = 0; frame < 40 && player_anim_is(kRollAnimation); frame++) {
        Frame();
        const float phase = player_anim_phase_get();
        if (!player_anim_is(kRollAnimation) || phase < 0.61f || phase > 0.95f) {
            continue;
        }
        held = true;
        const BonePose* pose = PlayerPose();
        EXPECT_FLOAT_EQ(PoseBone(pose, 8).rotation[0], curled) << "phase " << phase;
        EXPECT_FLOAT_EQ(PoseBone(pose, 30).rotation[0], curled) << "phase " << phase;
        EXPECT_NE(PoseBone(pose, 9).rotation[0], curled) << "bone 9 rolls on, phase " << phase;
    }
    EXPECT_TRUE(held);
    for (int frame = 0; frame < 60 && player_anim_is(kRollAnimation); frame++) {
        Frame();
    }
    ASSERT_FALSE(player_anim_is(kRollAnimation));
    Frame();
    EXPECT_EQ(player_anim_pose_hook_get(), nullptr);
}

} // namespace

// Fast swimming ---------------------------------------------------------------------

namespace {

constexpr int32_t kKickAnimation = 113;
constexpr int32_t kStrokeState = 44;

class FastSwimTest : public BackportMovesTest {
  protected:
    // Deep under water, stroking with B held for the first time.
    void Stroke() {
        WorldKitMap map({ -4, -2, -4 }, { 3, 0, 3 });
        map.Floor(-4000, -4000, 4000, 4000, -1500);
        map.Water(-4000, -4000, 4000, 4000, 0);
        map.Node(playertest::EntryPoint(1, { 0, -70, 0 }));
        Enter(map, 1);
        ability_set_optional_event(15, 1, 0);
        for (int frame = 0; frame < 120 && movestate_current() != 45; frame++) {
            Frame();
        }
        player_pos_y_set(-600.0f);
        movestate_set(43);
        Frame();
        mHeldB = 1;
        Hold(0);
        Frame();
    }
    // A held for a frames (0: up) beside B.
    void Hold(int32_t a) {
        Buttons(a, mHeldB);
        mHeldB++;
    }
    // The push of the next stroke.
    float NextPush(bool holdA) {
        float push = 0.0f;
        for (int frame = 0; frame < 45 && push == 0.0f; frame++) {
            Hold(holdA ? frame + 1 : 0);
            const float before = swim_stroke_speed_get();
            Frame();
            if (swim_stroke_speed_get() > before) {
                push = swim_stroke_speed_get();
            }
        }
        return push;
    }
    int32_t mHeldB = 0;
};

// Each stroke pushes with 600; with the backport on and A held, 720.
TEST_F(FastSwimTest, AHeldAddsAHundredAndTwentyToEachStroke) {
    struct Case {
        int32_t backport;
        bool holdA;
        float push;
    };
    const Case cases[] = { { 1, true, 720.0f }, { 1, false, 600.0f }, { 0, true, 600.0f } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.backport << " " << c.holdA);
        Switch("gEnhancements.Backports.FastSwim", c.backport, FastSwim_Init);
        Stroke();
        ASSERT_EQ(movestate_current(), kStrokeState);
        EXPECT_FLOAT_EQ(NextPush(c.holdA), c.push);
        EXPECT_EQ(movestate_current(), kStrokeState);
        Leave();
    }
}

// While A is held in the stroke the leg bones take the kick animation, a pass every
// 0.75 s counted from the first kicking frame; the other bones keep the stroke's pose.
// Letting A go ends the kick.
TEST_F(FastSwimTest, TheLegsKickAPassEveryThreeQuartersOfASecond) {
    AnimImage kick;
    kick.elements = { Ramp(6, kTranslationX), Ramp(28, kTranslationX), Ramp(8, kTranslationX) };
    qztest::CacheAnimation(kKickAnimation, kick);
    Switch("gEnhancements.Backports.FastSwim", 1, FastSwim_Init);
    Stroke();
    ASSERT_EQ(movestate_current(), kStrokeState);
    EXPECT_EQ(player_anim_pose_hook_get(), nullptr);
    Hold(1);
    Tick();
    FrameEnd();
    ASSERT_NE(player_anim_pose_hook_get(), nullptr);
    // The pose sampled k times since the kick began: phase k / 22.5, wrapped.
    const int32_t samples[] = { 1, 11, 22, 23, 30 };
    int32_t done = 0;
    for (int32_t k : samples) {
        while (done < k) {
            Hold(done + 2);
            Tick();
            player_anim_pose_refresh();
            FrameEnd();
            done++;
        }
        ASSERT_EQ(movestate_current(), kStrokeState);
        const float phase = std::fmod(static_cast<float>(k) / 22.5f, 1.0f);
        const BonePose* pose = PlayerPose();
        for (int32_t bone : { 6, 28 }) {
            EXPECT_NEAR(PoseBone(pose, bone).translation[0], Sampled(kKickAnimation, phase, bone).translation[0], 0.05f)
                << "bone " << bone << " after " << k;
        }
        EXPECT_FLOAT_EQ(PoseBone(pose, 8).translation[0], 0.0f) << "bone 8 is no leg";
    }
    Hold(0);
    Frame();
    EXPECT_EQ(player_anim_pose_hook_get(), nullptr);
}

} // namespace

// The beak bomb -----------------------------------------------------------------------

namespace {

constexpr float kFloor = -2500.0f;
constexpr int32_t kDiveState = 42;

class BeakBombFlightTest : public BackportMovesTest {
  protected:
    // Flying 300 above a wide floor with feathers, the view along yaw and pitch.
    void Fly(float yaw, float pitch = 0.0f) {
        WorldKitMap map({ -8, -3, -8 }, { 7, 0, 7 });
        map.Floor(-8000, -8000, 8000, 8000, kFloor);
        map.Node(playertest::EntryPoint(1, { 0, static_cast<int32_t>(kFloor), 0 }));
        Enter(map, 1);
        Tick();
        gamestate_item_set(ITEM_RED_FEATHERS, 10);
        ability_set_optional_event(1, 1, 0);
        player_pos_y_set(kFloor + 300.0f);
        movestate_set(36);
        viewport_rotation_set_xyz(pitch, yaw, 0.0f);
        viewport_update_frustum();
        for (int frame = 0; frame < 35; frame++) {
            Frame();
        }
    }
    // B pressed in flight: the dive's wind-up; B stays held for held frames after.
    void Dive(int held) {
        Buttons(0, 1);
        Frame();
        for (int frame = 0; frame < held; frame++) {
            Buttons(0, frame + 2);
            Frame();
        }
        Buttons(0, 0);
    }
};

// Once the bomb rushes, the stick pushes it 1000 across the camera's view: right along
// the view's x, up as minus y; the push turns with the camera's yaw.
TEST_F(BeakBombFlightTest, TheStickSteersTheLaunchedBomb) {
    struct Case {
        float yaw;
        float stickX;
        float stickY;
        Vec3f push;
    };
    const Case cases[] = {
        { 0.0f, 0.0f, 0.0f, { 0.0f, 0.0f, 0.0f } },
        { 0.0f, 1.0f, 0.0f, { 1000.0f, 0.0f, 0.0f } },
        { 0.0f, 0.0f, 0.5f, { 0.0f, -500.0f, 0.0f } },
        { 180.0f, 1.0f, 0.0f, { -1000.0f, 0.0f, 0.0f } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.yaw << " " << c.stickX << " " << c.stickY);
        Switch("gEnhancements.Backports.BeakBomb", 1, DuskleBeakBomb_Init);
        Fly(c.yaw);
        Dive(0);
        ASSERT_EQ(movestate_current(), kDiveState);
        for (int frame = 0; frame < 40 && player_fly_value_get() == 0; frame++) {
            Frame();
        }
        ASSERT_NE(player_fly_value_get(), 0);
        Stick(c.stickX, c.stickY);
        Tick();
        FrameEnd();
        Vec3f bomb;
        player_fly_dive_velocity_get(&bomb);
        Vec3f velocity;
        player_velocity_get(&velocity);
        EXPECT_NEAR(velocity.x, bomb.x + c.push.x, 0.5f);
        EXPECT_NEAR(velocity.y, bomb.y + c.push.y, 0.5f);
        EXPECT_NEAR(velocity.z, bomb.z + c.push.z, 0.5f);
        const Vec3f before = Position();
        Stick(0.0f, 0.0f);
        Tick();
        const Vec3f after = Position();
        EXPECT_NEAR(after.x - before.x, velocity.x / 30.0f, 1.0f) << "the player flies at the steered velocity";
        Leave();
    }
}

// Holding B through the wind-up holds it at phase 0.6 with the camera 120 along the aim
// and 60 higher, looking along it; the stick turns the aim, pitch no further than 80;
// letting B go launches the bomb at 4200 along the camera's look.
TEST_F(BeakBombFlightTest, HoldingBAimsTheBombAndLettingGoLaunchesIt) {
    Switch("gEnhancements.Gameplay.BeakBombAiming", 1, BeakBombAiming_Init);
    camera_init();
    Fly(0.0f);
    camera_set_mode_dynamic();
    Dive(30);
    Buttons(0, 40);
    ASSERT_EQ(movestate_current(), kDiveState);
    EXPECT_EQ(player_fly_value_get(), 0) << "held on the wind-up";
    EXPECT_NEAR(anim_controller_phase_get(player_anim_controller_get()), 0.6f, 0.04f);
    EXPECT_EQ(camera_controller_kind(), 22);

    struct Case {
        float stickX;
        float stickY;
        int frames;
    };
    const Case turns[] = { { 0.0f, 0.0f, 3 }, { 1.0f, 0.0f, 15 }, { 0.0f, -1.0f, 45 }, { 0.0f, 1.0f, 90 } };
    int held = 40;
    for (const Case& c : turns) {
        SCOPED_TRACE(testing::Message() << c.stickX << " " << c.stickY);
        float yaw = 0.0f;
        float pitch = 0.0f;
        BeakBombAiming_Angles(&yaw, &pitch);
        const float wantYaw = math_angle_wrap_360(yaw - c.stickX * 120.0f * c.frames / 30.0f);
        const float wantPitch = std::clamp(pitch - c.stickY * 90.0f * c.frames / 30.0f, -80.0f, 80.0f);
        Stick(c.stickX, c.stickY);
        for (int frame = 0; frame < c.frames; frame++) {
            Buttons(0, held++);
            Frame();
            camera_update();
        }
        BeakBombAiming_Angles(&yaw, &pitch);
        EXPECT_NEAR(yaw, wantYaw, 0.05f);
        EXPECT_NEAR(pitch, wantPitch, 0.05f);
        ASSERT_EQ(movestate_current(), kDiveState);

        Vec3f player;
        player_pos_get(&player);
        Vec3f offset;
        vec3f_rotate_pitch_yaw_deg(&offset, -pitch, yaw, 0.0f, 0.0f, 120.0f);
        Vec3f camera;
        camera_position_get(&camera);
        EXPECT_NEAR(camera.x, player.x + offset.x, 0.5f);
        EXPECT_NEAR(camera.y, player.y + offset.y + 60.0f, 0.5f);
        EXPECT_NEAR(camera.z, player.z + offset.z, 0.5f);
        Vec3f rotation;
        camera_rotation_get(&rotation);
        EXPECT_NEAR(rotation.y, math_angle_wrap_360(yaw + 180.0f), 0.05f);
    }
    Stick(0.0f, 0.0f);
    Buttons(0, 0);
    for (int frame = 0; frame < 10 && player_fly_value_get() == 0; frame++) {
        Frame();
        camera_update();
    }
    EXPECT_NE(player_fly_value_get(), 0) << "launched once B was let go";
    Vec3f bomb;
    player_fly_dive_velocity_get(&bomb);
    EXPECT_NEAR(std::sqrt(bomb.x * bomb.x + bomb.y * bomb.y + bomb.z * bomb.z), 4200.0f, 1.0f);
}

// The aim starts along the bomb's velocity: its yaw, and its pitch as a signed angle
// kept within 80 degrees either way.
TEST_F(BeakBombFlightTest, TheAimStartsAlongTheBombsVelocity) {
    Switch("gEnhancements.Gameplay.BeakBombAiming", 1, BeakBombAiming_Init);
    for (float viewPitch : { 0.0f, 30.0f, 330.0f, 85.0f, 275.0f }) {
        SCOPED_TRACE(viewPitch);
        camera_init();
        Fly(40.0f, viewPitch);
        Buttons(0, 1);
        Frame();
        ASSERT_EQ(movestate_current(), kDiveState);
        Vec3f bomb;
        player_fly_dive_velocity_get(&bomb);
        const float length = std::sqrt(bomb.x * bomb.x + bomb.y * bomb.y + bomb.z * bomb.z);
        const float signedPitch = std::asin(bomb.y / length) * 57.29578f;
        for (int frame = 0; frame < 30 && camera_controller_kind() != 22; frame++) {
            Buttons(0, frame + 2);
            Frame();
        }
        ASSERT_EQ(camera_controller_kind(), 22);
        float yaw = 0.0f;
        float pitch = 0.0f;
        BeakBombAiming_Angles(&yaw, &pitch);
        EXPECT_NEAR(pitch, std::clamp(signedPitch, -80.0f, 80.0f), 0.1f);
        float wantYaw = 0.0f;
        vec3f_yaw_of(&bomb, &wantYaw);
        EXPECT_NEAR(yaw, wantYaw, 0.1f);
        Buttons(0, 0);
        Leave();
    }
}

} // namespace

// A map load takes the hook of either move away.
namespace {

class BackportHookTest : public FastSwimTest {
  protected:
    bool Rolling() {
        Switch("gEnhancements.Backports.Roll", 1, DuskleRoll_Init);
        return RunAndRoll();
    }
    bool Kicking() {
        Switch("gEnhancements.Backports.FastSwim", 1, FastSwim_Init);
        Stroke();
        Hold(1);
        Frame();
        return movestate_current() == kStrokeState;
    }
};

TEST_F(BackportHookTest, AMapLoadTakesTheMovesHookAway) {
    for (bool roll : { true, false }) {
        SCOPED_TRACE(roll ? "roll" : "fast swim");
        ASSERT_TRUE(roll ? Rolling() : Kicking());
        ASSERT_NE(player_anim_pose_hook_get(), nullptr);
        MapLoadArgs args { false, 31, 32, 1 };
        EventSystemCallEvent(PortEventIds::OnMapLoad, &args, __FILE__, __LINE__, "test");
        EXPECT_EQ(player_anim_pose_hook_get(), nullptr);
        Leave();
    }
}

} // namespace

}  // namespace backport_moves_test

// The normal form's hurt (14) and knock-back (86) on the flat map: the preset throws
// away from the hit's origin and the aimed throws onto it.
#include "PlayerMap.h"
#include "core2/actor/actor_motioncurve.h"
#include "core2/state/gamestate.h"
#include "core2/util/heading.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playerinput.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hurt_state_test {

namespace {

class HurtStateTest : public playertest::PlayerMapTest {
  protected:
    void EnterFlat() {
        EnterFlatMap();
        Tick();
        gamestate_item_set(ITEM_HEALTH_MAX, 8);
        gamestate_item_set(ITEM_HEALTH, 5);
        qztest::SeamLog::Clear();
    }
    // A hit from origin with the argument and the aimed throw's launch and gravity.
    static void Hit(const Vec3f& origin, int32_t argument, float launch = 0.0f, float gravity = 0.0f) {
        motioncurve_hit_origin_set(&origin);
        motioncurve_hit_arg_set(argument);
        motioncurve_hit_speed_h_set(launch);
        motioncurve_hit_speed_v_set(gravity);
    }
    // Frames until the state is left, at most limit.
    int RunWhile(MoveStateId state, int limit = 150) {
        int frames = 0;
        while (movestate_current() == state && frames < limit) {
            Tick();
            frames++;
        }
        return frames;
    }
};

// Argument 2 selects the preset 600 up, gravity -1500, 300 across: the player flies away
// from the origin facing it, without its marker, and walks on after landing.
TEST_F(HurtStateTest, AHitWithArgument2LaunchesAwayFromTheOriginFacingIt) {
    EnterFlat();
    Hit({ 100.0f, 0.0f, 0.0f }, 2);
    ASSERT_EQ(player_interrupt(32), MOVESTATE_HANDLED);
    ASSERT_EQ(movestate_current(), 14);
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH), 4);
    Vec3f velocity;
    player_velocity_get(&velocity);
    EXPECT_FLOAT_EQ(velocity.y, 600.0f);
    EXPECT_NEAR(velocity.x, -300.0f, 0.01f);
    EXPECT_NEAR(velocity.z, 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(player_gravity_get(), -1500.0f);
    EXPECT_FLOAT_EQ(heading_current(), 90.0f);
    EXPECT_EQ(qztest::SeamLog::Calls({ "player_collidable_clear", "player_collidable_set" }),
              std::vector<std::string> { "player_collidable_clear" });
    Tick();
    EXPECT_LT(Position().x, 0.0f);
    RunWhile(14);
    // No stick: the landing still goes through the walk.
    EXPECT_EQ(movestate_previous(), 14);
    EXPECT_EQ(movestate_current(), 2);
    EXPECT_EQ(qztest::SeamLog::Calls({ "player_collidable_clear", "player_collidable_set" }),
              (std::vector<std::string> { "player_collidable_clear", "player_collidable_set" }));
    EXPECT_FLOAT_EQ(player_gravity_get(), PLAYER_GRAVITY_DEFAULT);
}

struct AimedCase {
    const char* name;
    PlayerInterruptId interrupt;
    MoveStateId state;
    int32_t argument;
    float launch;
    float gravity;
    Vec3f origin;
};

class AimedThrowTest : public HurtStateTest, public testing::WithParamInterface<AimedCase> {};

// Arguments 14 and 16 throw the player onto the origin: the horizontal motion stops
// exactly there, and the knock-back waits for the landing before it leaves.
TEST_P(AimedThrowTest, TheThrowLandsOnTheOrigin) {
    const AimedCase& c = GetParam();
    EnterFlat();
    Hit(c.origin, c.argument, c.launch, c.gravity);
    ASSERT_EQ(player_interrupt(c.interrupt), MOVESTATE_HANDLED);
    ASSERT_EQ(movestate_current(), c.state);
    EXPECT_FLOAT_EQ(player_velocity_y_get(), c.launch);
    EXPECT_FLOAT_EQ(player_gravity_get(), c.gravity);
    const int frames = RunWhile(c.state);
    EXPECT_GT(frames, 10);
    EXPECT_NE(movestate_current(), c.state);
    EXPECT_NE(movestate_current(), 61);
    EXPECT_NE(movestate_current(), 47);
    const Vec3f at = Position();
    EXPECT_NEAR(at.x, c.origin.x, 0.05f);
    EXPECT_NEAR(at.z, c.origin.z, 0.05f);
    EXPECT_FLOAT_EQ(player_horizontal_speed(), 0.0f);
    Tick();
    EXPECT_NEAR(Position().x, c.origin.x, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Throws, AimedThrowTest,
    testing::Values(AimedCase { "KnockBackArgument14", 35, 86, 14, 840.0f, -1500.0f, { 300.0f, 0.0f, -200.0f } },
                    AimedCase { "HurtArgument16", 32, 14, 16, 300.0f, -1500.0f, { -120.0f, 0.0f, 40.0f } },
                    AimedCase { "HighAndSteep", 35, 86, 16, 1620.0f, -4100.0f, { 0.0f, 0.0f, 350.0f } }),
    [](const testing::TestParamInfo<AimedCase>& info) { return std::string(info.param.name); });

// A preset knock-back (argument 13, flag 2) follows the stick while it flies and
// lands into the stand after its animation.
TEST_F(HurtStateTest, APresetKnockBackLandsIntoTheStandAfterItsAnimation) {
    EnterFlat();
    Hit({ 0.0f, 0.0f, -50.0f }, 13);
    ASSERT_EQ(player_interrupt(35), MOVESTATE_HANDLED);
    ASSERT_EQ(movestate_current(), 86);
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH), 5);
    EXPECT_FLOAT_EQ(player_velocity_y_get(), 300.0f);
    EXPECT_EQ(player_ground_mode_get(), GROUND_MODE_STEER_STICK);
    RunWhile(86);
    EXPECT_EQ(movestate_current(), 32);
    EXPECT_EQ(qztest::SeamLog::Count("player_collidable_set"), 1u);
}

// While hurt, interrupts are busy: a further hit is refused.
TEST_F(HurtStateTest, AHitWhileHurtIsRefused) {
    EnterFlat();
    Hit({ 100.0f, 0.0f, 0.0f }, 2);
    ASSERT_EQ(player_interrupt(32), MOVESTATE_HANDLED);
    EXPECT_EQ(player_interrupt(32), MOVESTATE_REFUSED);
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH), 4);
}

} // namespace

}  // namespace hurt_state_test

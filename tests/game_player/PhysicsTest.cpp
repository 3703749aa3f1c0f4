// The player's physics: the ground modes at the console's 30 frames per second, the
// steered step's grip and slope scaling, and the position record.
#include "core2/zv/physics.h"
#include "PlayerWorld.h"
#include "core2/ch/playerprobe.h"
#include "core2/state/frametime.h"

#include <cmath>
#include <utility>

namespace physics_test {

namespace {

using playertest::PlayerWorldTest;
using qztest::WorldKitMap;

// The tests step the motion in two ways: player_motion_integrate() runs the physics step alone,
// while Frame() also lets the ground probe update the contact that grip and slope depend on.
class PhysicsTest : public PlayerWorldTest {};

TEST_F(PhysicsTest, FallingReachesGravityAfterOneSecondAndStopsAtTheTerminalSpeed) {
    player_ground_mode_set(GROUND_MODE_FALL);
    for (int frame = 0; frame < 30; frame++) {
        player_motion_integrate();
    }
    // Each step of 1/30 s adds -90, so 30 steps give -2700. The tolerance covers the rounding of
    // the summed steps.
    EXPECT_NEAR(player_velocity_y_get(), -2700.0f, 0.05f);
    for (int frame = 30; frame < 45; frame++) {
        player_motion_integrate();
    }
    // Unlimited, 45 steps would give -4050. The speed is held at exactly -4000, hence the
    // comparison without a tolerance.
    EXPECT_EQ(player_velocity_y_get(), -4000.0f);
    // Position fell by the sum of the velocities times 1/30 s.
    EXPECT_LT(player_pos_y(), -2000.0f);
}

TEST_F(PhysicsTest, TheFirstSteeredStepOnLevelGroundClosesTheGripsShareOfTheSpeed) {
    Load(WorldKitMap::Flat());
    Place({ 0, 0, 0 });
    // A new probe reports the player airborne, with a grip of 0.07. Without this falling frame the
    // steered step would reach only 35 of the 500 units per second.
    player_ground_mode_set(GROUND_MODE_FALL);
    Frame(); // the probe lands the player: contact 2, grip 0.29
    ASSERT_EQ(player_contact_status(), GROUND_CONTACT_FLOOR);
    EXPECT_FLOAT_EQ(surface_grip_get(), 0.29f);
    // Drops the falling speed so that the steered step starts from rest. Yaw 90 points along +x,
    // and one step closes 0.29 of the gap: 500 x 0.29 = 145, which is also 0.29 of the target
    // speed.
    player_velocity_set(nullptr);
    player_ground_mode_set(GROUND_MODE_STEER);
    player_move_yaw_set(90.0f);
    player_target_speed_set(500.0f);
    player_motion_integrate();
    Vec3f velocity;
    player_velocity_get(&velocity);
    EXPECT_NEAR(velocity.x, 145.0f, 0.01f);
    EXPECT_NEAR(velocity.z, 0.0f, 0.01f);
    EXPECT_NEAR(player_speed_ratio_get(), 0.29f, 0.001f);
}

TEST_F(PhysicsTest, OnlyTheSteeredStepDropsAVanishingHorizontalVelocity) {
    struct Case {
        int32_t mode;
        float expected;
    };
    for (const Case& c : { Case { GROUND_MODE_STEER, 0.0f }, Case { GROUND_MODE_FALL, 0.00005f },
                           Case { GROUND_MODE_BALLISTIC, 0.00005f }, Case { GROUND_MODE_APPROACH, 0.00005f } }) {
        // The reset keeps one mode's leftovers out of the next case. The target velocity equals
        // the current one, so a mode that closes in on its target has no gap to close and must
        // return the same tiny value.
        player_motion_reset();
        const Vec3f tiny = { 0.00005f, 0.0f, 0.0f };
        player_velocity_set(&tiny);
        player_target_velocity_set(&tiny);
        player_ground_mode_set(c.mode);
        player_motion_integrate();
        Vec3f velocity;
        player_velocity_get(&velocity);
        EXPECT_EQ(velocity.x, c.expected) << "mode " << c.mode;
    }
}

TEST_F(PhysicsTest, HoverKeepsTheBaseHeightOfItsFirstEntry) {
    Place({ 0, 100, 0 });
    // One frozen step first, so that the hover is a real change of mode and takes its base height,
    // 100, from the place set above.
    player_ground_mode_set(GROUND_MODE_FROZEN);
    player_motion_integrate();
    player_ground_mode_set(GROUND_MODE_HOVER);
    for (int frame = 0; frame < 9; frame++) { // 0.3 s: a quarter of the 1.2 s bob
        player_motion_integrate();
    }
    // The bob swings 5 units around the base: a quarter of the period is its top, 100 + 5.
    EXPECT_NEAR(player_pos_y(), 105.0f, 0.01f);
    player_pos_y_set(500.0f);
    // Setting the mode again while already hovering must restart neither the base nor the bob. A
    // new base would put the player near 500, and a restarted bob would be at half its period, at
    // 100 instead of 95.
    player_ground_mode_set(GROUND_MODE_HOVER);
    for (int frame = 0; frame < 18; frame++) { // on to 0.9 s: three quarters
        player_motion_integrate();
    }
    EXPECT_NEAR(player_pos_y(), 95.0f, 0.01f);
}

TEST_F(PhysicsTest, MoveToArrivesExactlyAtItsDurationAndStops) {
    frametime_set_step(1.0f / 32.0f); // a step that adds up to 0.5 s exactly
    Place({ 0, 0, 0 });
    const Vec3f target = { 300, 60, -90 };
    player_moveto_target_set(&target);
    player_moveto_duration_set(0.5f);
    player_ground_mode_set(GROUND_MODE_MOVE_TO);
    player_motion_integrate(); // arms: start taken, nothing moves yet
    EXPECT_EQ(player_pos_y(), 0.0f);
    // Fifteen steps of 1/32 s make 0.46875 s, just short of the 0.5 s duration. The sixteenth,
    // below, lands exactly on it. The speed on the way is 300 / 0.5 = 600 along x.
    for (int frame = 0; frame < 15; frame++) {
        player_motion_integrate();
    }
    EXPECT_FALSE(player_moveto_arrived());
    Vec3f velocity;
    player_velocity_get(&velocity);
    EXPECT_NEAR(velocity.x, 600.0f, 1.0f);
    player_motion_integrate();
    ASSERT_TRUE(player_moveto_arrived());
    Vec3f at;
    player_pos_get_raw(&at);
    EXPECT_EQ(at.x, 300.0f);
    EXPECT_EQ(at.y, 60.0f);
    EXPECT_EQ(at.z, -90.0f);
    player_velocity_get(&velocity);
    EXPECT_EQ(velocity.x, 0.0f);
    // One more step after the arrival must not carry the player past the target.
    player_motion_integrate();
    player_pos_get_raw(&at);
    EXPECT_EQ(at.x, 300.0f);
}

TEST_F(PhysicsTest, FrozenAndUnknownModesMoveNothingButThePendingOffsetStillApplies) {
    // 13 and -1 stand for mode numbers without a step of their own. If any of the four modes moved
    // the player, the velocity of 100 would lift it by about 3.3 units in one step.
    for (int32_t mode : { int32_t { GROUND_MODE_NONE }, int32_t { GROUND_MODE_FROZEN }, 13, -1 }) {
        Place({ 10, 20, 30 });
        const Vec3f velocity = { 100, 100, 100 };
        player_velocity_set(&velocity);
        player_ground_mode_set(mode);
        player_motion_integrate();
        EXPECT_EQ(player_pos_y(), 20.0f) << "mode " << mode;
        const Vec3f offset = { 0, 5, 0 };
        player_pos_offset_set(&offset);
        // The offset is applied by its own call, outside the motion step, and is used up by it: y
        // goes from 20 to 25 and the pending offset returns to 0, so it cannot count twice.
        player_pos_offset_apply();
        EXPECT_EQ(player_pos_y(), 25.0f) << "mode " << mode;
        Vec3f left;
        player_pos_offset_get(&left);
        EXPECT_EQ(left.y, 0.0f);
    }
}

TEST_F(PhysicsTest, SlopesScaleTheSteeredTarget) {
    // A ramp rising toward +x (normal y 0.8): uphill slows by half the slope's share,
    // downhill speeds up by a fifth of it. Grip 1 makes the step reach the target.
    WorldKitMap map({ -2, -2, -2 }, { 1, 1, 1 });
    // The two triangles form one plane through the origin, rising 750 over 1000. Its normal is
    // (-0.6, 0.8, 0), and the horizontal part, 0.6, is the slope's share in the expected speeds.
    map.Tri({ -1000, -750, -1000 }, { -1000, -750, 1000 }, { 1000, 750, 1000 });
    map.Tri({ -1000, -750, -1000 }, { 1000, 750, 1000 }, { 1000, 750, -1000 });
    Load(std::move(map));
    // With the normal floor grip of 0.29 a single step would show only part of the scaled target.
    // The override stays in force for both cases.
    surface_grip_override_set(GROUND_CONTACT_FLOOR, true, 1.0f);
    struct Case {
        float yaw;
        float expectedX;
    };
    // Uphill the target is 500 x 0.7 = 350, downhill 500 x 1.12 = 560 toward -x.
    for (const Case& c :
         { Case { 90.0f, 500.0f * (1.0f - 0.5f * 0.6f) }, Case { 270.0f, -500.0f * (1.0f + 0.2f * 0.6f) } }) {
        // The previous case moved the player, so each one is placed and landed anew before it is
        // steered.
        Place({ 0, 0, 0 });
        player_ground_mode_set(GROUND_MODE_FALL);
        Frame();
        ASSERT_TRUE(groundprobe_on_floor());
        player_velocity_set(nullptr);
        player_ground_mode_set(GROUND_MODE_STEER);
        player_move_yaw_set(c.yaw);
        player_target_speed_set(500.0f);
        player_motion_integrate();
        Vec3f velocity;
        player_velocity_get(&velocity);
        EXPECT_NEAR(velocity.x, c.expectedX, 0.5f) << "yaw " << c.yaw;
    }
}

TEST_F(PhysicsTest, AGripOverrideHoldsWhileSetAndStatusesOutsideTheTableAreIgnored) {
    // A new probe reports the player airborne: grip 0.07.
    ASSERT_EQ(player_contact_status(), GROUND_CONTACT_AIRBORNE);
    EXPECT_FLOAT_EQ(surface_grip_get(), 0.07f);
    surface_grip_override_set(GROUND_CONTACT_AIRBORNE, true, 0.5f);
    // Neither call may change the 0.5 set above. A status outside the table that reached the
    // current slot would show as 0.9.
    surface_grip_override_set(5, true, 0.9f);
    surface_grip_override_set(-1, true, 0.9f);
    EXPECT_EQ(surface_grip_get(), 0.5f);
    // With false the override ends, whatever value is passed along, and the table's grip returns.
    surface_grip_override_set(GROUND_CONTACT_AIRBORNE, false, 0.5f);
    EXPECT_FLOAT_EQ(surface_grip_get(), 0.07f);
    surface_grip_override_set(GROUND_CONTACT_AIRBORNE, true, 0.5f);
    surface_grip_overrides_clear();
    EXPECT_FLOAT_EQ(surface_grip_get(), 0.07f);
}

TEST_F(PhysicsTest, VelocityAndPositionAccessors) {
    player_velocity_set_yaw_speed(90.0f, 200.0f);
    EXPECT_NEAR(player_horizontal_speed(), 200.0f, 0.01f);
    EXPECT_TRUE(player_speed_at_most(200.01f));
    EXPECT_FALSE(player_speed_at_most(199.0f));
    EXPECT_EQ(player_velocity_y_get(), 0.0f);
    player_target_speed_set(100.0f);
    // The speed is 200 against a target of 100, so the ratio is capped at 1 instead of reading 2.
    EXPECT_EQ(player_speed_ratio_get(), 1.0f);
    // Stopping clears the target speed as well as the velocity.
    player_horizontal_stop();
    EXPECT_EQ(player_horizontal_speed(), 0.0f);
    EXPECT_EQ(player_target_speed_get(), 0.0f);
    player_move_yaw_set(-30.0f);
    EXPECT_FLOAT_EQ(player_move_yaw_get(), 330.0f);
    player_gravity_set(-100.0f);
    player_terminal_speed_set(-50.0f);
    player_gravity_terminal_reset();
    EXPECT_EQ(player_gravity_get(), PLAYER_GRAVITY_DEFAULT);
    Place({ 1, 2, 3 });
    player_pos_y_add(4.0f);
    // Ending the frame makes the current position the previous one: 2 + 4 = 6.
    player_pos_frame_end();
    Vec3f previous;
    player_pos_prev_get(&previous);
    EXPECT_EQ(previous.y, 6.0f);
}

} // namespace

}  // namespace physics_test

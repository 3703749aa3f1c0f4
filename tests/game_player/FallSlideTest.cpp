// The fall, slide and height trackers: fall damage by the drop since the last solid
// footing, the slide factor on steep sliding floors and the peak of an airborne phase.
#include "core2/zv/fallslide.h"
#include "core2/zv/movestate.h"
#include "PlayerWorld.h"
#include "core2/ch/floortracker.h"
#include "core2/ch/playerprobe.h"
#include "core2/state/timerslot.h"
#include "core2/zv/physics.h"
#include "support/GameLoopHarness.h"

#include <cmath>
#include <utility>

namespace fall_slide_test {

namespace {

using playertest::PlayerWorldTest;
using qztest::WorldKitMap;

// Places the player at chosen heights or on built floors, runs one tracker update at a time and
// compares the result with numbers worked out by hand. The fall tracker measures the drop from a
// take-off point that player_fall_reset puts at the player, so a test places the player, resets
// and only then moves. The slide tracker adds to a factor on each update according to the slope
// and flags of the floor last probed, so Stand has to come before player_slide_height_update. That
// same update also follows the height peak.
class FallSlideTest : public PlayerWorldTest {
  protected:
    // The base fixture is set up first. The timer slots are cleared because the slide test reads
    // whether slots 5 and 6 run.
    void SetUp() override {
        PlayerWorldTest::SetUp();
        timer_slot_clear_all();
        player_slide_reset();
        player_fall_reset();
    }

    // A ramp of the slope (degrees) falling toward +x, through the origin, flagged.
    static WorldKitMap Ramp(float slope, uint32_t flags) {
        // Height lost per unit of x: at 40 degrees about 0.839, so the ramp goes from 839 at x
        // -1000 to -839 at x 1000. Both triangles are wound so that their normals point up.
        const float fall = std::tan(slope * 3.14159265f / 180.0f);
        WorldKitMap map({ -2, -2, -2 }, { 1, 1, 1 });
        map.Tri({ -1000, 1000 * fall, -1000 }, { -1000, 1000 * fall, 1000 }, { 1000, -1000 * fall, 1000 },
                qztest::kWorldKitSolid | flags);
        map.Tri({ -1000, 1000 * fall, -1000 }, { 1000, -1000 * fall, 1000 }, { 1000, -1000 * fall, -1000 },
                qztest::kWorldKitSolid | flags);
        return map;
    }

    // Stands the player on the floor at the origin.
    void Stand() {
        // Both the flat map and the ramps have their surface at the origin. The downward speed
        // brings the player onto it during the frame, which also refreshes the ground probe that
        // the trackers read.
        Place({ 0, 0, 0 });
        player_velocity_y_set(-10.0f);
        Frame();
        ASSERT_TRUE(groundprobe_on_floor());
    }
};

TEST_F(FallSlideTest, TheDamageTableStartsAboveAThousandAndEndsAtEightOfTheHeavyKind) {
    struct Case {
        int32_t drop;
        int32_t kind;
        int32_t damage;
    };
    for (const Case& c :
         { Case { -50, FALL_KIND_NONE, 0 }, Case { 0, FALL_KIND_NONE, 0 }, Case { 1000, FALL_KIND_NONE, 0 },
           Case { 1001, FALL_KIND_HURT, 1 }, Case { 2001, FALL_KIND_HURT, 2 }, Case { 7000, FALL_KIND_HURT, 6 },
           Case { 7001, FALL_KIND_HURT, 7 }, Case { 8000, FALL_KIND_HURT, 7 }, Case { 8001, FALL_KIND_HEAVY, 8 },
           Case { 2000000000, FALL_KIND_HEAVY, 8 } }) {
        // Starting from -1 shows that a harmless drop writes 0 instead of leaving the caller's
        // value. The rows change just past each thousand: 7000 gives 6, 7001 gives 7.
        int32_t damage = -1;
        EXPECT_EQ(fall_damage_for_drop(c.drop, &damage), c.kind) << c.drop;
        EXPECT_EQ(damage, c.damage) << c.drop;
    }
}

TEST_F(FallSlideTest, TheDropFromTheTakeOffPointIsTruncatedToWholeUnits) {
    struct Case {
        float drop;
        int32_t kind;
        int32_t damage;
    };
    // 1000.5 is cut to 1000 and stays harmless, where rounding up would hurt. 1.0e12 does not fit
    // an int32_t, so the drop must be limited before it is converted to still count as heavy.
    for (const Case& c : { Case { 1000.0f, FALL_KIND_NONE, 0 }, Case { 1000.5f, FALL_KIND_NONE, 0 },
                           Case { 1001.0f, FALL_KIND_HURT, 1 }, Case { 8001.0f, FALL_KIND_HEAVY, 8 },
                           Case { 1.0e12f, FALL_KIND_HEAVY, 8 } }) {
        Place({ 0, 10000, 0 });
        player_fall_reset();
        player_pos_y_set(10000.0f - c.drop);
        player_fall_update();
        int32_t damage = -1;
        EXPECT_EQ(player_fall_damage_get(&damage), c.kind) << c.drop;
        EXPECT_EQ(damage, c.damage) << c.drop;
    }
}

TEST_F(FallSlideTest, SwimmingFlyingAndLandingKeepTheTakeOffPointAtThePlayer) {
    Load(WorldKitMap::Flat());
    struct Case {
        const char* name;
        // A state that swims at the surface, flies, or stands; the table holds no
        // handlers here, so the state stays as set.
        int32_t state;
        bool land;
    };
    movestate_table_clear();
    for (const Case& c : { Case { "swimming", 46, false }, Case { "flying", 24, false }, Case { "landed", 1, true } }) {
        movestate_set(c.state);
        Place({ 0, 5000, 0 });
        player_fall_reset();
        // Mode 2 is set by hand so that the return to 1 after the update can be seen. The 5000
        // units down to the origin would hurt if the take-off point had stayed behind.
        player_takeoff_mode_set(2);
        EXPECT_EQ(player_takeoff_mode_get(), 2);
        Place({ 0, 0, 0 });
        if (c.land) {
            Stand();
        }
        player_fall_update();
        int32_t damage = -1;
        EXPECT_EQ(player_fall_damage_get(&damage), FALL_KIND_NONE) << c.name;
        EXPECT_EQ(player_takeoff_mode_get(), 1) << c.name;
    }
    movestate_reset();
    // Otherwise (the floor left behind, not moving down) the drop is a heavy fall.
    player_velocity_y_set(0.0f);
    // From 5000 to -4000 is a drop of 9000, past the 8000 where the heavy kind begins. The speed
    // is zeroed first because Stand left it at -10 in the last case.
    Place({ 0, 5000, 0 });
    player_fall_reset();
    Place({ 0, -4000, 0 });
    player_fall_update();
    int32_t damage = 0;
    EXPECT_EQ(player_fall_damage_get(&damage), FALL_KIND_HEAVY);
}

TEST_F(FallSlideTest, ASlidingFloorOfFortyDegreesFillsTheFactorInThirtyTwoFrames) {
    Load(Ramp(40.0f, 0x10));
    Stand();
    ASSERT_NEAR(groundprobe_floor_slope(), 40.0f, 0.5f);
    // At 40 degrees this is (0.6 + 0.5 * 0.7) / 30, about 0.0317 per frame: 31 frames give 0.982
    // and the 32nd would pass 1. The probed slope is used because it may differ slightly from the
    // nominal one.
    const float rate = (0.6f + (groundprobe_floor_slope() - 20.0f) / 40.0f * 0.7f) / 30.0f;
    for (int frame = 1; frame <= 31; frame++) {
        player_slide_height_update();
        EXPECT_NEAR(player_slide_factor_get(), frame * rate, 1e-4f) << frame;
    }
    EXPECT_LT(player_slide_factor_get(), 1.0f);
    EXPECT_FALSE(timer_slot_running(5));
    player_slide_height_update();
    // Exact equality holds because the factor is capped at 1.0 instead of keeping the sum of about
    // 1.013. Slot 5 starts in the same update that fills it.
    EXPECT_EQ(player_slide_factor_get(), 1.0f);
    EXPECT_TRUE(timer_slot_running(5));
    EXPECT_FALSE(timer_slot_running(6));
}

TEST_F(FallSlideTest, AFloorWithoutTheSlideBitsEmptiesTheFactor) {
    // The same 40 degree ramp without flags: steepness alone must not build up any slide.
    Load(Ramp(40.0f, 0));
    Stand();
    player_slide_height_update();
    EXPECT_EQ(player_slide_factor_get(), 0.0f);
}

TEST_F(FallSlideTest, OnMapTwelveTheFactorFillsTwiceAsFast) {
    Load(Ramp(20.0f, 0x40), 12);
    Stand();
    player_slide_height_update();
    // At 20 degrees the slope term is zero, leaving 0.6 / 30 = 0.02 per frame, doubled here to
    // 0.04. The wider tolerance leaves room for the probed slope.
    EXPECT_NEAR(player_slide_factor_get(), 2.0f * 0.6f / 30.0f, 1e-3f);
}

TEST_F(FallSlideTest, TheTrackedHeightFollowsARiseAndKeepsThePeakWhileFalling) {
    Place({ 0, 0, 0 });
    player_slide_reset();
    for (float y : { 100.0f, 200.0f }) {
        player_pos_y_set(y);
        player_slide_height_update();
    }
    // Height A is the value before the last change: 100; no water: -10000.
    EXPECT_EQ(player_height_above_water(), 100.0f + 10000.0f);
    // Neither step down may change the result; if 150 or 50 were recorded, height A would move off
    // 100.
    for (float y : { 150.0f, 50.0f }) {
        player_pos_y_set(y);
        player_slide_height_update();
        EXPECT_EQ(player_height_above_water(), 100.0f + 10000.0f) << y;
    }
    player_pos_y_set(250.0f);
    player_slide_height_update();
    // Passing the old peak of 200 makes that peak the value before the last change, so 200 shows
    // it was kept through the fall.
    EXPECT_EQ(player_height_above_water(), 200.0f + 10000.0f);
}

TEST_F(FallSlideTest, HandedOverValuesAndTheirResets) {
    const Vec3f origin = { 1, 2, 3 };
    player_hurt_origin_set(&origin);
    player_option_set(7);
    player_minigame_value_set(9);
    player_pending_transform_set(4);
    player_trot_pad_value_set(0.5f);
    Vec3f out;
    player_hurt_origin_get(&out);
    EXPECT_EQ(out.z, 3.0f);
    EXPECT_EQ(player_pending_transform_get(), 4);
    EXPECT_EQ(player_trot_pad_value_get(), 0.5f);
    // The slide reset clears the hurt origin and the minigame value to 0, but puts the option byte
    // back to 1, not 0.
    player_slide_reset();
    player_hurt_origin_get(&out);
    EXPECT_EQ(out.z, 0.0f);
    EXPECT_EQ(player_option_byte_get(), 1);
    EXPECT_EQ(player_minigame_value_get(), 0);
    EXPECT_EQ(player_pending_transform_get(), 4); // kept: no reset names it
}

} // namespace

}  // namespace fall_slide_test

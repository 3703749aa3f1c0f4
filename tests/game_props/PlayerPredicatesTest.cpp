/*
 * Feeds chosen heights, speeds, movement classes and maps to the player's water step, then reads
 * back the under-water state, the water flag and the splash answer. That state lives outside the
 * fixture and carries over from step to step, so the fixture resets it before a test and the order
 * of the steps inside a test matters. The other tests compare headings for turning around and
 * facing a point, and check a scaling by 600.
 */
#include "core2/zv/playerpredicates.h"
#include "core1/math_trig.h"
#include "core2/util/heading.h"

#include <gtest/gtest.h>

namespace player_predicates_test {

namespace {

class PlayerWaterTest : public testing::Test {
  protected:
    void SetUp() override { player_water_state_reset(); }

    // One step with the water surface at 1000.
    static bool Step(float y, float velocityY = 0.0f, int32_t movementClass = 0, int32_t map = 1, bool inWater = true) {
        PlayerWaterInput input = {};
        input.waterStatus = 1;
        input.waterHeight = 1000.0f;
        input.inWater = inWater;
        input.playerY = y;
        input.velocityY = velocityY;
        input.movementClass = movementClass;
        input.map = map;
        return player_water_step(&input);
    }
};

TEST_F(PlayerWaterTest, TheUnderWaterStateKeepsItsHysteresis) {
    // Sinking: under only below surface - 52.
    Step(949);
    EXPECT_FALSE(player_is_underwater());
    Step(948.5f);
    EXPECT_FALSE(player_is_underwater());
    Step(947);
    EXPECT_TRUE(player_is_underwater());
    // Rising: out only above surface - 48.
    Step(950);
    // 949 read as not under on the way down, yet 950 reads as under here: between 948 and 952 the
    // previous state decides.
    EXPECT_TRUE(player_is_underwater());
    Step(951.9f);
    EXPECT_TRUE(player_is_underwater());
    Step(952);
    EXPECT_FALSE(player_is_underwater());
}

TEST_F(PlayerWaterTest, GoingUnderFasterThanFortySplashes) {
    EXPECT_FALSE(Step(900, -40.0f));
    // The step before has already put the player under; without this reset the next one would be
    // no crossing and could not splash.
    player_water_state_reset();
    EXPECT_TRUE(Step(900, -41.0f));
    EXPECT_FALSE(Step(890, -41.0f)); // already under
}

TEST_F(PlayerWaterTest, NoWaterOrTheDryMapMeansNotUnderWater) {
    // The zeroed input has inWater false and no water status, so being 1000 below the given
    // surface is not enough.
    PlayerWaterInput input = {};
    input.waterHeight = 1000.0f;
    input.playerY = 0.0f;
    player_water_step(&input);
    EXPECT_FALSE(player_is_underwater());
    Step(0, -100.0f, 0, 6);
    EXPECT_FALSE(player_is_underwater());
}

TEST_F(PlayerWaterTest, TheWaterFlagStaysUntilThePlayerSinksOrChangesClass) {
    Step(900);
    EXPECT_TRUE(player_water_flag_get());
    Step(990); // surfaced, idle: the flag stays
    EXPECT_TRUE(player_water_flag_get());
    Step(990, 0, 5);
    EXPECT_FALSE(player_water_flag_get());
    // Going under sets the flag again, so the next case starts from a set flag.
    Step(900);
    Step(990, -1.0f); // sinking in the water volume
    EXPECT_FALSE(player_water_flag_get());
    Step(900);
    Step(990, -1.0f, 0, 1, false); // moving down outside the volume
    EXPECT_TRUE(player_water_flag_get());
    EXPECT_FALSE(player_in_water_volume());
}

TEST(PlayerPredicates, TurningAroundIsMoreThan135Degrees) {
    struct Case {
        float current;
        float target;
        bool turning;
    };
    // Angles are compared the short way round: 10 to 200 is 170 degrees, 350 to 124 is 134 and 350
    // to 126 is 136. Exactly 135 does not count, from either side.
    for (const Case& c : { Case { 0, 135, false }, Case { 0, 136, true }, Case { 0, 225, false },
                           Case { 10, 200, true }, Case { 350, 124, false }, Case { 350, 126, true } }) {
        heading_reset();
        heading_set_current(c.current);
        heading_set_target(c.target);
        EXPECT_EQ(player_turning_around(), c.turning) << c.current << " -> " << c.target;
    }
    // The heading is shared state, so the last case's target is not left to later tests.
    heading_reset();
}

TEST(PlayerPredicates, FacingWithinComparesAgainstTheFacingDirection) {
    math_asin_table_init();
    const Vec3f player = { 0, 0, 0 };
    const Vec3f ahead = { 0, 0, 100 }; // yaw 0 looks along +z
    const Vec3f right = { 100, 0, 0 }; // yaw 90
    const Vec3f behind = { 0, 0, -100 };
    EXPECT_TRUE(player_facing_within_at(&player, 0, &ahead, 10));
    EXPECT_FALSE(player_facing_within_at(&player, 0, &behind, 10));
    EXPECT_FALSE(player_facing_within_at(&player, 0, &right, 89));
    EXPECT_TRUE(player_facing_within_at(&player, 0, &right, 91));
    EXPECT_TRUE(player_facing_within_at(&player, 90, &right, 1));
    // From 350 to 0 is 10 degrees across the wrap, inside the 11 allowed.
    EXPECT_TRUE(player_facing_within_at(&player, 350, &ahead, 11));
}

TEST(PlayerPredicates, ScaleBy600) {
    EXPECT_EQ(scale_by_600(2), 1200);
    EXPECT_EQ(scale_by_600(0), 0);
}

} // namespace

}  // namespace player_predicates_test

// The climb target: a pole's offer and the guard that keeps a released pole from being
// grabbed again for 0.6 seconds while another pole can be taken at once.
#include "core2/ch/climbtarget.h"
#include "core2/state/frametime.h"

#include <gtest/gtest.h>

namespace climb_target_test {

namespace {

class ClimbTargetTest : public testing::Test {
  protected:
    void SetUp() override {
        climb_target_reset();
        frametime_set_step(0.05f);
    }
    void TearDown() override { frametime_reset(); }

    static void Offer(const Vec3f& base, float value) {
        const Vec3f top = { base.x, base.y + 500, base.z };
        climb_target_offer(&base, &top, value, 1);
    }
};

TEST_F(ClimbTargetTest, AnOfferIsReadableAfterThePlayerUpdate) {
    Offer({ 10, 20, 30 }, 80);
    climb_target_update();
    Vec3f base;
    climb_target_base_get(&base);
    EXPECT_FLOAT_EQ(base.x, 10);
    EXPECT_FLOAT_EQ(climb_target_base_height(), 20);
    EXPECT_FLOAT_EQ(climb_target_top_height(), 520);
    EXPECT_FLOAT_EQ(climb_target_value(), 80);
    EXPECT_EQ(climb_target_option(), 1);
}

TEST_F(ClimbTargetTest, AReleasedPoleIsGuardedForSixTenthsOfASecond) {
    const Vec3f pole = { 10, 20, 30 };
    Offer(pole, 80);
    climb_target_update();
    climb_target_release();
    // The same pole is ignored while the guard runs: its value stays.
    for (int frame = 0; frame < 11; frame++) {
        Offer(pole, 99);
        climb_target_update();
        EXPECT_FLOAT_EQ(climb_target_value(), 80) << frame;
    }
    // Another pole is taken at once.
    Offer({ 11, 20, 30 }, 60);
    EXPECT_FLOAT_EQ(climb_target_value(), 60);
    climb_target_update();
    climb_target_update();
    // Once the guard has run out the first pole can be grabbed again.
    Offer(pole, 99);
    EXPECT_FLOAT_EQ(climb_target_value(), 99);
}

TEST_F(ClimbTargetTest, AResetClearsThePointsAndTheGuard) {
    const Vec3f pole = { 10, 20, 30 };
    Offer(pole, 80);
    climb_target_release();
    climb_target_reset();
    EXPECT_FLOAT_EQ(climb_target_base_height(), 0);
    EXPECT_FLOAT_EQ(climb_target_top_height(), 0);
    Offer(pole, 50);
    EXPECT_FLOAT_EQ(climb_target_value(), 50);
}

} // namespace

}  // namespace climb_target_test

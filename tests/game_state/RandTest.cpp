/*
 * Pins the exact values drawn from two pseudo-random streams that start from the same seed and
 * advance separately. Resetting, skipping and mixing are checked by which entry of kFirstValues
 * comes next, so the number of values a call consumes matters as much as its result. The streams
 * outlive a test, hence the reset in SetUp.
 */
#include "core2/util/rand.h"

#include <gtest/gtest.h>

#include <vector>

namespace rand_test {

namespace {

const float kFirstValues[] = { 0.7173f, 0.82909f, 0.197f, 0.619f, 0.4746f, 0.6886f, 0.4922f, 0.1932f };

std::vector<float> Draw(float (*draw)(void), int32_t count) {
    std::vector<float> values;
    for (int32_t i = 0; i < count; i++) {
        values.push_back(draw());
    }
    return values;
}

class RandTest : public testing::Test {
  protected:
    void SetUp() override { rand_seed_reset(); }
};

TEST_F(RandTest, TheSeedGivesTheGamesSequence) {
    EXPECT_EQ(Draw(rand_unit, 8), std::vector<float>(std::begin(kFirstValues), std::end(kFirstValues)));
    rand_seed_reset();
    EXPECT_EQ(rand_unit(), kFirstValues[0]);
}

TEST_F(RandTest, StreamTwoHasTheSameSeedAndNeverDisturbsStreamOne) {
    EXPECT_EQ(Draw(rand2_unit, 8), std::vector<float>(std::begin(kFirstValues), std::end(kFirstValues)));
    rand_seed_reset();
    std::vector<float> interleaved;
    for (int32_t i = 0; i < 8; i++) {
        rand2_unit();
        rand2_range(0, 10);
        rand2_int_range(-5, 5);
        interleaved.push_back(rand_unit());
    }
    EXPECT_EQ(interleaved, std::vector<float>(std::begin(kFirstValues), std::end(kFirstValues)));
}

TEST_F(RandTest, ResetWithSkipStartsFurtherAlongTheSequence) {
    rand_seed_reset_skip(3);
    EXPECT_EQ(rand_unit(), kFirstValues[3]);
    for (const int32_t count : { 0, -4 }) {
        rand_unit();
        rand2_unit();
        rand_seed_reset_skip(count);
        EXPECT_EQ(rand_unit(), kFirstValues[0]);
        EXPECT_EQ(rand2_unit(), kFirstValues[0]);
    }
}

// Mixing draws one value and then takes the further steps it asks for. From the seed, entries 0 to
// 4 are used up and entry 5 is next; after a skip of 3, entry 3 and three more are used, leaving
// entry 7.
TEST_F(RandTest, FrameMixingTakesThreeToFiveSteps) {
    // The first value, 0.7173, asks for four further steps.
    rand_mix_frame();
    EXPECT_EQ(rand_unit(), kFirstValues[5]);

    // 0.197 asks for two.
    rand_seed_reset_skip(2);
    rand_mix_frame();
    EXPECT_EQ(rand_unit(), kFirstValues[5]);

    // 0.619 asks for three.
    rand_seed_reset_skip(3);
    rand_mix_frame();
    EXPECT_EQ(rand_unit(), kFirstValues[7]);
}

TEST_F(RandTest, DerivedDrawsTakeOneValueEach) {
    EXPECT_FLOAT_EQ(rand_range(10, 20), kFirstValues[0] * 10 + 10);
    EXPECT_EQ(rand_int_range(0, 10), 8);
    // In each of these two calls one bound equals the value being drawn, which pins a range that
    // leaves out its top and includes its bottom: 0.197 against an upper bound of 0.197 is false,
    // 0.619 against a lower bound of 0.619 is true.
    EXPECT_FALSE(rand_chance(0.0f, kFirstValues[2]));
    EXPECT_TRUE(rand_chance(kFirstValues[3], 1.0f));
    EXPECT_EQ(rand_unit(), kFirstValues[4]);

    EXPECT_FLOAT_EQ(rand2_range(-1, 1), kFirstValues[0] * 2 - 1);
    EXPECT_EQ(rand2_int_range(100, 110), 108);
}

TEST_F(RandTest, IntRangesTruncateTowardZeroAndNeverReachTheUpperBound) {
    EXPECT_EQ(rand_int_range(0, -3), -2);
    // The cut is made after the low bound is added: 0.82909 * 10 - 10 = -1.7091 gives -1, where
    // cutting 8.2909 to 8 first would give -2.
    EXPECT_EQ(rand_int_range(-10, 0), -1);
    for (int32_t i = 0; i < 1000; i++) {
        const int32_t value = rand_int_range(0, 3);
        EXPECT_GE(value, 0);
        EXPECT_LT(value, 3);
    }
}

TEST_F(RandTest, BackupAndRestoreReturnBothStreams) {
    rand_unit();
    rand_backup();
    const std::vector<float> one = Draw(rand_unit, 5);
    const std::vector<float> two = Draw(rand2_unit, 3);
    rand_restore();
    EXPECT_EQ(Draw(rand_unit, 5), one);
    EXPECT_EQ(Draw(rand2_unit, 3), two);
}

} // namespace

}  // namespace rand_test

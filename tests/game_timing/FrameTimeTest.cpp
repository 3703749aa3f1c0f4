#include "core2/state/frametime.h"

#include <gtest/gtest.h>

namespace frame_time_test {

namespace {

class FrameTimeTest : public testing::Test {
  protected:
    void SetUp() override { frametime_reset(); }
};

TEST_F(FrameTimeTest, RetracesAreKeptToOneToFifteenAndTheStepToAtMostOneTwentieth) {
    struct Case {
        int32_t n;
        int32_t retraces;
        float step;
    };
    const Case cases[] = {
        { -4, 1, 1.0f / 60 }, { 0, 1, 1.0f / 60 }, { 1, 1, 1.0f / 60 }, { 2, 2, 1.0f / 30 },
        { 3, 3, 0.05f },      { 15, 15, 0.05f },   { 16, 15, 0.05f },
    };
    for (const Case& c : cases) {
        frametime_set_retraces(c.n);
        EXPECT_EQ(frametime_retraces(), c.retraces) << c.n;
        EXPECT_FLOAT_EQ(frametime_delta(), c.step) << c.n;
    }
}

TEST_F(FrameTimeTest, AZeroStepMeansOneHundredthAndLongStepsStopAtOneTwentieth) {
    struct Case {
        float seconds;
        float step;
    };
    const Case cases[] = { { 0.0f, 0.01f }, { 0.02f, 0.02f }, { 0.05f, 0.05f }, { 0.2f, 0.05f }, { -0.5f, -0.5f } };
    for (const Case& c : cases) {
        frametime_set_step(c.seconds);
        EXPECT_FLOAT_EQ(frametime_delta(), c.step) << c.seconds;
    }
}

TEST_F(FrameTimeTest, GameStartLeavesOneRetraceOfOneSixtieth) {
    frametime_set_retraces(4);
    frametime_reset();
    EXPECT_FLOAT_EQ(frametime_delta(), 0.01f);
    EXPECT_EQ(frametime_retraces(), 0);

    frametime_set_step(0);
    frametime_set_retraces(0);
    EXPECT_EQ(frametime_retraces(), 1);
    EXPECT_FLOAT_EQ(frametime_delta(), 1.0f / 60);
}

TEST_F(FrameTimeTest, TheDeltaAtThirtyFramesPerSecondCountsFrames) {
    frametime_set_retraces(1);
    EXPECT_FLOAT_EQ(frametime_delta_30(), 0.5f);
    frametime_set_retraces(2);
    EXPECT_FLOAT_EQ(frametime_delta_30(), 1.0f);
    frametime_set_retraces(3);
    EXPECT_FLOAT_EQ(frametime_delta_30(), 1.5f);
}

TEST_F(FrameTimeTest, MeasuringDividesTheRetracesOfTheLastFrameBySixty) {
    // The retrace manager reports one retrace before its first swap.
    EXPECT_FLOAT_EQ(frametime_measure(), 1.0f / 60);
}

} // namespace

}  // namespace frame_time_test

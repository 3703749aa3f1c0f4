// The last resort's deadline on a clock the test moves: the process is ended once,
// kOrdinaryEnd after the watch first saw the stop request, never without one.
#include "corran/utils/LastResortStop.h"
#include "corran/utils/StopRequest.h"

#include <gtest/gtest.h>

namespace last_resort_stop_test {

namespace {

using Corran::StopDeadline;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

class LastResortStopTest : public testing::Test {
  protected:
    void SetUp() override { Corran::ClearStopRequest(); }
    void TearDown() override { Corran::ClearStopRequest(); }

    steady_clock::time_point mNow { std::chrono::hours(100) };
    int mEnds = 0;
    StopDeadline mDeadline { [this] { return mNow; }, [this] { mEnds++; } };
};

TEST_F(LastResortStopTest, WithoutARequestTheProcessIsNeverEnded) {
    for (int look = 0; look < 10; look++) {
        EXPECT_FALSE(mDeadline.Look());
        mNow += std::chrono::hours(1);
    }
    EXPECT_EQ(mEnds, 0);
}

TEST_F(LastResortStopTest, TheProcessIsEndedOnceTheOrdinaryEndsTimeHasPassedSinceTheRequestWasSeen) {
    // Long before the request: the deadline counts from the request, not from the watch's start.
    mNow += std::chrono::minutes(5);
    EXPECT_FALSE(mDeadline.Look());
    Corran::RequestStop();
    EXPECT_FALSE(mDeadline.Look());
    mNow += StopDeadline::kOrdinaryEnd - milliseconds(1);
    EXPECT_FALSE(mDeadline.Look());
    EXPECT_EQ(mEnds, 0);

    mNow += milliseconds(1);
    EXPECT_TRUE(mDeadline.Look());
    EXPECT_EQ(mEnds, 1);
    mNow += std::chrono::seconds(10);
    EXPECT_TRUE(mDeadline.Look());
    EXPECT_EQ(mEnds, 1);
}

} // namespace

} // namespace last_resort_stop_test

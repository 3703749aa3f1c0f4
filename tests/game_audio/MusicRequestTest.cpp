// A music slot's volume requests: overlapping ducks withdrawn in any order, requests
// above the base, and withdrawals of requests never made.
#include "core1/musicrequests.h"

#include <gtest/gtest.h>

namespace music_request_test {

namespace {

constexpr int32_t kDefault = 20000;

class MusicRequestTest : public testing::Test {
  protected:
    // Reset takes the base volume and its step, and drops the requests held so far.
    void SetUp() override { mPool.Reset(kDefault, kDefault); }

    // Makes, changes or, with a volume of -1, withdraws the request of a slot, and returns the
    // volume then in force. Update keeps the request's id in mIds, where 0 means none.
    int32_t Request(int32_t slot, int32_t volume, int32_t step = 4000) {
        return mPool.Update(volume, step, &mIds[slot], kDefault).volume;
    }

    MusicRequestPool mPool;
    int32_t mIds[14] {};
};

TEST_F(MusicRequestTest, TwoDucksFadeToTheLowerAndBackInTheOrderTheyAreWithdrawn) {
    EXPECT_EQ(Request(1, 8000), 8000);
    EXPECT_EQ(Request(6, 4000), 4000);
    EXPECT_EQ(Request(6, -1), 8000);
    EXPECT_EQ(Request(1, -1), 20000);
    EXPECT_EQ(mIds[1], 0);
    EXPECT_EQ(mIds[6], 0);
}

TEST_F(MusicRequestTest, WithdrawingTheLowerDuckFirstOrLastEndsTheSame) {
    Request(1, 8000);
    Request(6, 4000);
    EXPECT_EQ(Request(1, -1), 4000);
    EXPECT_EQ(Request(6, -1), 20000);
}

TEST_F(MusicRequestTest, AWithdrawalFadesWithTheStepOfTheWithdrawnRequest) {
    mPool.Update(8000, 300, &mIds[1], kDefault);
    // The step of 50 passed with the withdrawal is ignored; the 300 of the request itself comes
    // back.
    const MusicVolumeRequest result = mPool.Update(-1, 50, &mIds[1], kDefault);
    EXPECT_EQ(result.volume, 20000);
    EXPECT_EQ(result.step, 300);
}

TEST_F(MusicRequestTest, ARequestAboveTheBaseReplacesEveryRequest) {
    Request(1, 8000);
    // 25000 is above the base of 20000, so it becomes the new base and not a request: its id stays
    // 0, and withdrawing the old duck changes nothing.
    EXPECT_EQ(Request(2, 25000), 25000);
    EXPECT_EQ(mIds[2], 0);
    EXPECT_EQ(mPool.Lowest().volume, 25000);
    EXPECT_EQ(Request(1, -1), 25000) << "the replaced duck is gone";
}

TEST_F(MusicRequestTest, WithdrawingANeverMadeRequestRaisesALowBaseToTheDefault) {
    mPool.Reset(5000, 100);
    // The result is the larger of base and default: 5000 is raised to 20000, while 26000 stays.
    EXPECT_EQ(Request(3, -1), kDefault);
    mPool.Reset(26000, 100);
    EXPECT_EQ(Request(3, -1, 100), 26000);
}

TEST_F(MusicRequestTest, EqualVolumesPreferTheSmallerStep) {
    mPool.Update(6000, 900, &mIds[1], kDefault);
    mPool.Update(6000, 200, &mIds[2], kDefault);
    EXPECT_EQ(mPool.Lowest().step, 200);
}

TEST_F(MusicRequestTest, AStaleIdMakesANewRequest) {
    Request(1, 8000);
    const int32_t id = mIds[1];
    mPool.Reset(kDefault, 0);
    // The id outlives the reset but names no request any more, so Update has to make a new one.
    mIds[1] = id;
    EXPECT_EQ(Request(1, 9000), 9000);
    EXPECT_NE(mIds[1], 0);
}

TEST_F(MusicRequestTest, ThePoolGrowsPastItsFirstRoom) {
    // Volumes fall from 10000 to 8700, so the lowest is the last one added.
    for (int32_t slot = 0; slot < 14; slot++) {
        Request(slot, 10000 - slot * 100);
    }
    EXPECT_EQ(mPool.Lowest().volume, 10000 - 13 * 100);
}

} // namespace

}  // namespace music_request_test

// The controller lock between the scheduler's poll reads and the rumble code, and the
// controller thread's handling of a finished read.
#include "OS/OSCont.h"
#include "core1/joy.h"
#include "game_input/InputFixture.h"
#include "support/TestQueues.h"

#include <gtest/gtest.h>

namespace controller_lock_test {

namespace {

using qztest::Drain;
using qztest::InputTest;

class ControllerLockTest : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        // A read left pending by an earlier case is answered first.
        OS_SiService();
    }
};

TEST_F(ControllerLockTest, PollHoldsTheLockUntilItsReadIsDone) {
    ASSERT_FALSE(pad_lock_state_get());
    pad_poll_start();
    EXPECT_TRUE(pad_lock_state_get());
    EXPECT_TRUE(OS_SiService());

    // A second poll while the first is out asks for nothing.
    pad_poll_start();
    EXPECT_FALSE(OS_SiService());

    joy_handleReadDone(0);
    EXPECT_FALSE(pad_lock_state_get());
    EXPECT_EQ(pad_lock_queue_get()->validCount, 1);
    EXPECT_TRUE(Drain(pad_read_done_queue_get()).empty());
}

TEST_F(ControllerLockTest, PollIsSkippedWhileTheRumbleCodeHoldsTheLock) {
    pad_lock_set(PAD_LOCK_RUMBLE);
    EXPECT_TRUE(pad_lock_state_get());
    pad_poll_start();
    EXPECT_FALSE(OS_SiService());
    pad_lock_set(PAD_LOCK_FREE);
    EXPECT_FALSE(pad_lock_state_get());
}

TEST_F(ControllerLockTest, ReadDoneOutsideAPollIsPassedOn) {
    Drain(pad_read_done_queue_get());
    joy_handleReadDone(0x42);
    EXPECT_EQ(Drain(pad_read_done_queue_get()), std::vector<OSMesg> { 0x42 });
}

TEST_F(ControllerLockTest, PassedOnReadsNeverWait) {
    // The reply queue holds one message and is never opened: a second is dropped.
    Drain(pad_read_done_queue_get());
    joy_handleReadDone(1);
    joy_handleReadDone(2);
    EXPECT_EQ(Drain(pad_read_done_queue_get()), std::vector<OSMesg> { 1 });
}

} // namespace

}  // namespace controller_lock_test

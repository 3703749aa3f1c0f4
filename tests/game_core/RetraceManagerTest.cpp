// The retrace manager: per-retrace messages to its clients, and the buffer swap that
// waits for the minimum retraces per frame. The test delivers each retrace itself and
// runs the swap on a thread of its own, as the game thread would.
#include "OS/OSSignal.h"
#include "OS/OSVI.h"
#include "OS/RetraceService.h"
#include "core1/framebuffer.h"
#include "core1/vimgr.h"
#include "support/ProcessClock.h"
#include "support/TestQueues.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>

namespace retrace_manager_test {

namespace {

using qztest::AwaitBlockedWaits;
using qztest::Drain;
using qztest::NewQueue;

class RetraceManagerTest : public testing::Test {
  protected:
    void SetUp() override {
        qztest::ManualProcessClock();
        vimgr_init();
        OSCall_SetSignalStatus(OS_SIGNAL_CLEAR_HOLD);
    }
    void TearDown() override {
        if (mSwapper.joinable()) {
            mSwapper.join();
        }
        OSCall_SetSignalStatus(OS_SIGNAL_CLEAR_HOLD);
    }

    void StartSwap(bool waitForToken) {
        mSwapper = std::thread([waitForToken] { vimgr_swap_buffers(waitForToken ? 1 : 0); });
    }
    // The swap is waiting on queue; a swap that did not wait fails here.
    void ExpectSwapWaitsOn(MesgQueue* queue) {
        ASSERT_TRUE(AwaitBlockedWaits(queue, 1));
        EXPECT_TRUE(mSwapper.joinable());
    }
    void FinishSwap() { mSwapper.join(); }

    std::thread mSwapper;
};

TEST_F(RetraceManagerTest, EveryRetraceReachesEachClientAndTheFrameQueue) {
    MesgQueue* a = NewQueue(4);
    MesgQueue* b = NewQueue(4);
    vimgr_register_client(a, 0x11);
    vimgr_register_client(b, 0x22);
    viMgr_handleRetrace();
    viMgr_handleRetrace();
    EXPECT_EQ(Drain(a), (std::vector<OSMesg> { 0x11, 0x11 }));
    EXPECT_EQ(Drain(b), (std::vector<OSMesg> { 0x22, 0x22 }));
    std::array<int32_t, 4> state {};
    vimgr_debug_state_get(state.data());
    EXPECT_EQ(state[0], 2);
    EXPECT_EQ(state[3], 2);
}

TEST_F(RetraceManagerTest, NinthClientIsIgnored) {
    std::vector<MesgQueue*> clients;
    for (int i = 0; i < 9; i++) {
        clients.push_back(NewQueue(2));
        vimgr_register_client(clients.back(), static_cast<OSMesg>(i));
    }
    viMgr_handleRetrace();
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(Drain(clients[i]), std::vector<OSMesg> { static_cast<OSMesg>(i) });
    }
    EXPECT_TRUE(Drain(clients[8]).empty());
}

TEST_F(RetraceManagerTest, FullClientQueueLosesTheMessage) {
    MesgQueue* slow = NewQueue(1);
    vimgr_register_client(slow, 7);
    viMgr_handleRetrace();
    viMgr_handleRetrace();
    EXPECT_EQ(Drain(slow).size(), 1u);
}

TEST_F(RetraceManagerTest, FrameWaitsForTwoRetraces) {
    OSCall_SetSignalStatus(OS_SIGNAL_SET_HOLD); // the flip need not wait for the display
    viMgr_handleRetrace();
    StartSwap(false);
    ExpectSwapWaitsOn(vimgr_frame_queue_get());
    EXPECT_EQ(vimgr_fb_index(), 0);
    viMgr_handleRetrace();
    FinishSwap();
    EXPECT_EQ(vimgr_fb_index(), 1);
    EXPECT_EQ(vimgr_fb_index_other(), 0);
    EXPECT_EQ(OSCall_GetQueuedFramebuffer(), framebuffer_pixels(1));
    EXPECT_EQ(vimgr_last_frame_retraces(), 2);
}

TEST_F(RetraceManagerTest, LateFramesDoNotWaitAgain) {
    OSCall_SetSignalStatus(OS_SIGNAL_SET_HOLD);
    for (int i = 0; i < 5; i++) {
        viMgr_handleRetrace();
    }
    vimgr_swap_buffers_nowait();
    EXPECT_EQ(vimgr_fb_index(), 1);
    EXPECT_EQ(vimgr_last_frame_retraces(), 5);
    // The retraces that piled up are all taken.
    EXPECT_EQ(vimgr_frame_queue_get()->validCount, 0);
}

TEST_F(RetraceManagerTest, SwapWaitsForTheTokenFirst) {
    OSCall_SetSignalStatus(OS_SIGNAL_SET_HOLD);
    viMgr_handleRetrace();
    viMgr_handleRetrace();
    StartSwap(true);
    ExpectSwapWaitsOn(vimgr_swap_queue_get());
    EXPECT_EQ(vimgr_fb_index(), 0);
    vimgr_signal_swap();
    FinishSwap();
    EXPECT_EQ(vimgr_fb_index(), 1);
}

TEST_F(RetraceManagerTest, SecondTokenIsDroppedWhileOneWaits) {
    vimgr_signal_swap();
    vimgr_request_swap_cb();
    EXPECT_EQ(Drain(vimgr_swap_queue_get()).size(), 1u);
}

TEST_F(RetraceManagerTest, RetracesSpentOnTheFlipShortenTheNextFrame) {
    // The host shows frame buffer 0; without the hold, the flip waits until it shows
    // the new one.
    qztest::AdvanceRetraces(2);
    ASSERT_TRUE(qztest::WaitUntil([] { return OSCall_GetShownFramebuffer() == framebuffer_pixels(0); }));
    viMgr_handleRetrace();
    viMgr_handleRetrace();
    StartSwap(false);
    ExpectSwapWaitsOn(vimgr_frame_queue_get());
    qztest::AdvanceRetraces(1);
    ASSERT_TRUE(qztest::WaitUntil([] { return OSCall_GetShownFramebuffer() == framebuffer_pixels(1); }));
    viMgr_handleRetrace();
    FinishSwap();
    EXPECT_EQ(vimgr_last_frame_retraces(), 3);

    // One retrace went to the flip, so the next frame needs only one more.
    OSCall_SetSignalStatus(OS_SIGNAL_SET_HOLD);
    StartSwap(false);
    ExpectSwapWaitsOn(vimgr_frame_queue_get());
    viMgr_handleRetrace();
    FinishSwap();
    EXPECT_EQ(vimgr_fb_index(), 0);
    EXPECT_EQ(vimgr_last_frame_retraces(), 1);
}

TEST_F(RetraceManagerTest, MinimumRetracesAddTheCutsceneDivisor) {
    const int32_t base = vimgr_min_retraces_get();
    vimgr_min_retraces_set(5);
    EXPECT_EQ(vimgr_min_retraces_get(), base - VIMGR_MIN_RETRACES_DEFAULT + 5);
    vimgr_init();
    EXPECT_EQ(vimgr_min_retraces_get(), base);
}

TEST_F(RetraceManagerTest, InitShowsFrameBufferZeroAndStartsOver) {
    EXPECT_EQ(OSCall_GetQueuedFramebuffer(), framebuffer_pixels(0));
    EXPECT_EQ(vimgr_fb_index(), 0);
    EXPECT_EQ(vimgr_last_frame_retraces(), 1);
    std::array<int32_t, 4> state {};
    vimgr_debug_state_get(state.data());
    EXPECT_EQ(state[0], 0);
}

} // namespace

}  // namespace retrace_manager_test

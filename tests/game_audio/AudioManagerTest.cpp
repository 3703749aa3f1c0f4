// The audio manager's frame builds driven tick by tick: the host's queue level is set
// by the test, submitted frames and audio tasks are captured, and the scheduler's reply
// is posted at once as the scheduler does.
#include "core1/audio.h"
#include "core1/audiomgr.h"
#include "corran/utils/DmaRegion.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace audio_manager_test {

namespace {

struct Submitted {
    const int16_t* samples;
    uint32_t bytes;
};

uint32_t sQueuedBytes = 0;
int32_t sSubmitAnswer = 0;
std::vector<Submitted> sSubmitted;
int32_t sTasks = 0;

uint32_t QueuedBytes() {
    return sQueuedBytes;
}

int32_t Submit(const int16_t* samples, uint32_t bytes) {
    sSubmitted.push_back({ samples, bytes });
    return sSubmitAnswer;
}

// The reply is already in the queue when the manager comes to wait for the task, so a single
// thread can drive the ticks without blocking.
void SubmitTask(const void*, const void*, MesgQueue* reply, OSMesg message) {
    sTasks++;
    osSendMesg(reply, message, OS_MESG_NOBLOCK);
}

int32_t Idle(void*) {
    return 10'000'000;
}

class AudioManagerTest : public testing::Test {
  protected:
    void SetUp() override {
        sQueuedBytes = 0;
        sSubmitAnswer = 0;
        sSubmitted.clear();
        sTasks = 0;
        const AudioOutputHooks hooks { QueuedBytes, Submit, SubmitTask };
        audio_manager_set_output_hooks(&hooks);
        audio_heap_create();
        audio_manager_init();
        mClient.handler = Idle;
        mClient.argument = nullptr;
        synth_client_add(&mClient);
    }
    void TearDown() override {
        synth_uninstall();
        audio_manager_set_output_hooks(nullptr);
        // A derived fixture registers regions inside its own vector, which is destroyed after
        // TearDown, so the regions go first.
        dma_regions_clear();
    }

    static void SetQueuedFrames(uint32_t frames) { sQueuedBytes = frames * 4; }

    // The sample count of each of count ticks' frames.
    static std::vector<int32_t> FrameSizes(int32_t count) {
        std::vector<int32_t> sizes;
        for (int32_t i = 0; i < count; i++) {
            const uint32_t before = audio_frame_counter_get();
            EXPECT_TRUE(audio_thread_tick());
            EXPECT_EQ(audio_frame_counter_get(), before + 1);
            // The counter before the tick picks the buffer out of three: with before = 4 the frame
            // just built is in slot 1. A skipped tick would leave the counter alone and fail the
            // check above.
            sizes.push_back(audio_output_frame_get(static_cast<int32_t>(before % 3))->sampleCount);
        }
        return sizes;
    }

    SynthClient mClient {};
};

TEST_F(AudioManagerTest, ChoosesShortFramesByTheQueueBeyondTheDesiredLevel) {
    struct Case {
        uint32_t queued;
        std::vector<int32_t> sizes;
    };
    // The queue level stays fixed over a case's ticks. At 312 every frame is full; at 313 a short
    // one comes first, and two full ones follow before the next short one, although the queue
    // stays as high.
    const Case cases[] = {
        { 0, { 736, 736, 736 } },
        { 312, { 736, 736, 736 } },
        { 313, { 552, 736, 736, 552 } },
        { 735, { 552, 736, 736, 552, 736 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queued);
        // A fresh start puts the frame counter and the rhythm of short frames back to the
        // beginning. It also zeroes the queue level, so SetQueuedFrames has to follow it.
        SetUp();
        SetQueuedFrames(c.queued);
        EXPECT_EQ(FrameSizes(static_cast<int32_t>(c.sizes.size())), c.sizes);
    }
}

TEST_F(AudioManagerTest, SkipsTheTickWhileAFullFrameIsQueuedBeyondTheDesiredLevel) {
    SetQueuedFrames(736);
    EXPECT_TRUE(audio_thread_tick());
    EXPECT_EQ(audio_frame_counter_get(), 0u);
    EXPECT_EQ(sTasks, 0);
    SetQueuedFrames(735);
    EXPECT_TRUE(audio_thread_tick());
    EXPECT_EQ(audio_frame_counter_get(), 1u);
    EXPECT_EQ(sTasks, 1);
}

TEST_F(AudioManagerTest, EachBuildSubmitsTheFrameMadeTwoBuildsBefore) {
    FrameSizes(6);
    EXPECT_EQ(sTasks, 6);
    // Builds 1 and 2 have nothing to submit, so six builds give four submits. Slots go round in
    // threes: the fourth submit has the pointer of slot 0 again.
    ASSERT_EQ(sSubmitted.size(), 4u);
    for (size_t i = 0; i < sSubmitted.size(); i++) {
        const AudioOutputFrame* made = audio_output_frame_get(static_cast<int32_t>(i % 3));
        EXPECT_EQ(sSubmitted[i].samples, made->samples) << i;
        EXPECT_EQ(sSubmitted[i].bytes, 736u * 4) << i;
    }
}

TEST_F(AudioManagerTest, SubmitsTheShortFrameWithItsOwnLength) {
    SetQueuedFrames(400);
    FrameSizes(3);
    ASSERT_EQ(sSubmitted.size(), 1u);
    EXPECT_EQ(sSubmitted[0].bytes, 552u * 4);
}

TEST_F(AudioManagerTest, ReportsAFailedSubmitAndGoesOn) {
    qztest::LogCapture log;
    sSubmitAnswer = -1;
    FrameSizes(4);
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "manager fault 2002"), 2u);
    EXPECT_EQ(sTasks, 4);
}

TEST_F(AudioManagerTest, WithoutAClientNoTaskIsSubmittedAndNothingIsAwaited) {
    synth_uninstall();
    // Initialising again gives a synthesizer without the client SetUp added. With no task there is
    // no reply either, so a tick that waited for one would hang here.
    audio_manager_init();
    for (int32_t i = 0; i < 3; i++) {
        EXPECT_TRUE(audio_thread_tick());
    }
    EXPECT_EQ(sTasks, 0);
    EXPECT_TRUE(sSubmitted.empty());
}

TEST_F(AudioManagerTest, EndsWhenTheDoneQueueClosesWhileItWaits) {
    const AudioOutputHooks silentScheduler { QueuedBytes, Submit, [](const void*, const void*, MesgQueue*, OSMesg) {} };
    audio_manager_set_output_hooks(&silentScheduler);
    OS_SetQueueOpen(audio_done_queue_get(), false);
    // The first tick submits a task whose reply will not come. The second has to wait for it, and
    // the closed queue turns that wait into the answer false that ends the audio thread.
    EXPECT_TRUE(audio_thread_tick());
    EXPECT_FALSE(audio_thread_tick());
}

class SampleWindowTest : public AudioManagerTest {
  protected:
    void SetUp() override {
        AudioManagerTest::SetUp();
        mSource.resize(8192);
        // Each byte holds its offset modulo 256, so a fetched byte tells where it was read from.
        std::iota(mSource.begin(), mSource.end(), uint8_t { 0 });
        dma_region_register(mSource.data(), mSource.size());
        void* state = nullptr;
        mFetch = audio_dma_new(&state);
        mState = state;
    }

    uintptr_t At(size_t offset) const { return reinterpret_cast<uintptr_t>(mSource.data()) + offset; }
    const uint8_t* Fetch(size_t offset, int32_t length) { return mFetch(At(offset), length, mState); }
    static void Build() { audio_thread_tick(); }

    std::vector<uint8_t> mSource;
    SynthFetchFn mFetch = nullptr;
    void* mState = nullptr;
};

TEST_F(SampleWindowTest, AWindowServesRequestsEndingAtItsEndAndNotOneByteFurther) {
    // The miss at 100 loads a window of 512 bytes, offsets 100 to 611. A request ending at 612
    // still fits; one byte more takes a new window at 600.
    const uint8_t* first = Fetch(100, 16);
    EXPECT_EQ(first[0], uint8_t { 100 });
    EXPECT_EQ(audio_dma_used_count(), 1);
    const uint8_t* end = Fetch(600, 12); // 600 + 12 = 100 + 512
    EXPECT_EQ(end, first + 500);
    EXPECT_EQ(audio_dma_used_count(), 1);
    const uint8_t* beyond = Fetch(600, 13);
    EXPECT_EQ(audio_dma_used_count(), 2);
    EXPECT_EQ(beyond[0], static_cast<uint8_t>(600 & 0xFF));
    EXPECT_EQ(audio_dma_used_head()->next->source, At(600));
}

TEST_F(SampleWindowTest, AnOddMissLoadsFromTheEvenAddressBelowIt) {
    const uint8_t* odd = Fetch(301, 4);
    const AudioSampleWindow* window = audio_dma_used_head();
    EXPECT_EQ(window->source, At(300));
    EXPECT_EQ(odd, window->data + 1);
    EXPECT_EQ(odd[0], uint8_t { 45 }); // 301 mod 256
}

TEST_F(SampleWindowTest, KeepsTheUsedListInAscendingSourceOrder) {
    Fetch(4000, 8);
    Fetch(1000, 8);
    Fetch(2500, 8);
    std::vector<uint64_t> sources;
    for (const AudioSampleWindow* w = audio_dma_used_head(); w != nullptr; w = w->next) {
        sources.push_back(w->source);
    }
    EXPECT_EQ(sources, (std::vector<uint64_t> { At(1000), At(2500), At(4000) }));
}

TEST_F(SampleWindowTest, AWindowLastUsedInBuildNIsFreedAtTheStartOfBuildNPlus3) {
    // Counting builds from 1, the window is first used in build 1 and again in build 3, where the
    // hit renews its age. It outlives builds 4 and 5 and goes at the start of build 6, which is 3
    // + 3.
    Build();
    const uint8_t* used = Fetch(0, 8);
    Build();
    Build();
    EXPECT_EQ(Fetch(8, 8), used + 8) << "still cached two builds on";
    Build();
    Build();
    EXPECT_EQ(audio_dma_used_count(), 1);
    Build();
    EXPECT_EQ(audio_dma_used_count(), 0);
}

TEST_F(SampleWindowTest, WithNoWindowFreeReportsAndAnswersTheFirstUsedWindow) {
    for (size_t i = 0; i < AUDIO_SAMPLE_WINDOWS; i++) {
        // 600 bytes are more than a window holds, so no earlier window can serve the request and
        // each call takes a new one.
        Fetch(i * 2, 600);
    }
    qztest::LogCapture log;
    // The fallback answer is the head of the used list, whatever bytes it holds, so the caller
    // gets a readable pointer and not the data at 7000.
    const uint8_t* answer = Fetch(7000, 8);
    EXPECT_EQ(answer, audio_dma_used_head()->data);
    EXPECT_TRUE(log.Contains("manager fault 2001"));
}

TEST_F(SampleWindowTest, CopiesNoFurtherThanTheRegisteredRegion) {
    const uint8_t* tail = Fetch(mSource.size() - 8, 8);
    EXPECT_EQ(tail[7], static_cast<uint8_t>((mSource.size() - 1) & 0xFF));
    const AudioSampleWindow* window = audio_dma_used_head();
    for (int32_t i = 8; i < AUDIO_WINDOW_BYTES; i++) {
        ASSERT_EQ(window->data[i], 0) << i;
    }
}

TEST_F(SampleWindowTest, ARegionRightAfterAWindowsRegionIsReadFromItsOwnBytes) {
    // Two regions back to back, as two banks' sample blocks may lie in host memory.
    dma_regions_clear();
    dma_region_register(mSource.data(), 1000);
    dma_region_register(mSource.data() + 1000, mSource.size() - 1000);
    const uint8_t* tail = Fetch(900, 8);
    // The window loaded at 900 spans up to 1412, but its copy stopped at 1000, where the region
    // ends. Byte 10 of the request at 990 is offset 1000 and therefore 0. The request at 1000 also
    // lies in that span, yet it starts in the second region and must get a window of its own, or
    // it would read those zeros as samples.
    const uint8_t* across = Fetch(990, 16);
    EXPECT_EQ(across, tail + 90) << "a request from inside the first region stays in its window";
    EXPECT_EQ(across[10], 0);
    EXPECT_EQ(audio_dma_used_count(), 1);
    const uint8_t* next = Fetch(1000, 8);
    EXPECT_EQ(audio_dma_used_count(), 2);
    for (int32_t i = 0; i < 8; i++) {
        EXPECT_EQ(next[i], static_cast<uint8_t>((1000 + i) & 0xFF)) << i;
    }
}

} // namespace

}  // namespace audio_manager_test

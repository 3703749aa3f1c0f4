// The host's audio output calls: volume scaling, first-frame priming and the catch-up
// rule, over a player the test owns.
#include "OS/AudioFeed.h"

#include <gtest/gtest.h>

#include <vector>

namespace audio_output_test {

namespace {

using HostOs::AudioFeed;
using HostOs::kAudioCatchUpFrames;

// Stands in for the player and counts its level in player frames of 4 bytes, two 16-bit samples
// each. The tests write the fields directly to choose what the feed will read next.
class FakeAudioHost : public HostOs::AudioFeedHost {
  public:
    int32_t Buffered() override { return buffered; }
    int32_t DesiredBuffered() override { return desired; }
    void PlayFrame(const int16_t* samples, uint64_t byteCount) override {
        // Copies the samples so that a test can look at them after the call. An 8-byte submission
        // is stored as 4 samples and raises buffered by 2.
        frames.emplace_back(samples, samples + byteCount / 2);
        // Queued frames raise the level the next reads see.
        buffered += static_cast<int32_t>(byteCount / 4);
    }
    bool Held() override { return held; }
    bool DeadlinePassed() override { return deadlinePassed; }
    int32_t MasterVolume() override { return volume; }

    int32_t buffered = 0;
    int32_t desired = 0;
    bool held = false;
    bool deadlinePassed = false;
    // The feed scales by this percentage, so a test that expects its samples back unchanged has to
    // set 100 first.
    int32_t volume = 40;
    std::vector<std::vector<int16_t>> frames;
};

class AudioOutputTest : public testing::Test {
  protected:
    // The first submission primes the player; start each case after it.
    void Prime() {
        // Call this before setting desired. At the default level of 0 the priming adds nothing to
        // buffered, while a larger level would queue silence and shift the numbers a case sets up.
        const int16_t none[2] = { 0, 0 };
        mFeed.SubmitFrame(none, 0);
        mHost->frames.clear();
    }
    // Returns the last frame the player received, so the submission has to reach PlayFrame: back()
    // on an empty list is undefined.
    std::vector<int16_t> Submit(const std::vector<int16_t>& samples) {
        mFeed.SubmitFrame(samples.data(), static_cast<uint32_t>(samples.size() * 2));
        return mHost->frames.back();
    }

    std::shared_ptr<FakeAudioHost> mHost = std::make_shared<FakeAudioHost>();
    // Declared after mHost because members are initialized in declaration order and the feed is
    // built from that pointer.
    AudioFeed mFeed { mHost };
};

TEST_F(AudioOutputTest, FirstSubmissionQueuesTheDesiredLevelOfSilenceOnce) {
    mHost->desired = 3;
    mHost->volume = 100;
    const std::vector<int16_t> frame = { 1, 2, 3, 4 };
    mFeed.SubmitFrame(frame.data(), 8);
    mFeed.SubmitFrame(frame.data(), 8);
    ASSERT_EQ(mHost->frames.size(), 3u);
    // Three player frames of silence are 6 zero samples. The second submission adds only its own
    // frame, which makes 3 entries and not 4.
    EXPECT_EQ(mHost->frames[0], std::vector<int16_t>(6, 0));
    EXPECT_EQ(mHost->frames[1], frame);
    EXPECT_EQ(mHost->frames[2], frame);
}

struct VolumeCase {
    int32_t volume;
    int16_t in;
    int16_t out;
};

class AudioVolume : public AudioOutputTest, public testing::WithParamInterface<VolumeCase> {};

TEST_P(AudioVolume, ScalesEachSampleTruncatingTowardZero) {
    Prime();
    mHost->volume = GetParam().volume;
    const std::vector<int16_t> out = Submit({ GetParam().in, GetParam().in });
    EXPECT_EQ(out, (std::vector<int16_t> { GetParam().out, GetParam().out }));
}

// The sample is multiplied by the volume and divided by 100, dropping the fraction: -32768 at 40
// is -13107.2 and gives -13107, and 3 at 40 is 1.2 and gives 1. Volumes outside 0 to 100 act as
// the nearer limit, so 150 leaves 1234 alone and -20 silences.
INSTANTIATE_TEST_SUITE_P(Master, AudioVolume,
                         testing::Values(VolumeCase { 40, -32768, -13107 }, VolumeCase { 40, 32767, 13106 },
                                         VolumeCase { 40, 2, 0 }, VolumeCase { 40, -2, 0 }, VolumeCase { 40, 3, 1 },
                                         VolumeCase { 99, 100, 99 }, VolumeCase { 100, -32768, -32768 },
                                         VolumeCase { 150, 1234, 1234 }, VolumeCase { 0, 32767, 0 },
                                         VolumeCase { -20, 32767, 0 }),
                         [](const testing::TestParamInfo<VolumeCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // index is used and not a value such as -32768.
                             return "Case" + std::to_string(info.index);
                         });

TEST_F(AudioOutputTest, SilenceKeepsTheFrameLength) {
    Prime();
    mHost->volume = 0;
    // At volume 0 the player still gets a full frame of zeros, so its level rises just as it does
    // with sound.
    EXPECT_EQ(Submit(std::vector<int16_t>(1470, 999)), std::vector<int16_t>(1470, 0));
}

TEST_F(AudioOutputTest, QueuedBytesCountOnlyWhatLiesBeyondTheDesiredLevel) {
    mHost->desired = 800;
    mHost->buffered = 1000;
    // 1000 buffered less 800 desired leaves 200 player frames, or 800 bytes. At or below the
    // desired level the answer stays at 0 and does not wrap around as an unsigned value.
    EXPECT_EQ(mFeed.QueuedBytes(), 800u);
    mHost->buffered = 800;
    EXPECT_EQ(mFeed.QueuedBytes(), 0u);
    mHost->buffered = 10;
    EXPECT_EQ(mFeed.QueuedBytes(), 0u);
}

struct CatchUpCase {
    int32_t shortAfterSubmit; // desired − buffered after the submission
    bool held;
    bool deadlinePassed;
    int32_t answer; // of port_audioShouldWaitForTick
};

class AudioCatchUp : public AudioOutputTest, public testing::WithParamInterface<CatchUpCase> {};

TEST_P(AudioCatchUp, BuildsAnExtraFrameOnlyWhenAFullFrameIsMissing) {
    Prime();
    mHost->desired = 4000;
    mHost->held = GetParam().held;
    mHost->deadlinePassed = GetParam().deadlinePassed;
    const std::vector<int16_t> frame(8, 1); // 4 player frames
    // Submitting 8 samples adds 4 player frames, so the level starts 4 lower. After the call the
    // output is short by exactly the amount the case names.
    mHost->buffered = mHost->desired - GetParam().shortAfterSubmit - 4;
    Submit(frame);
    EXPECT_EQ(mFeed.ShouldWaitForTick(), GetParam().answer);
}

// The limit is inclusive: a shortage of kAudioCatchUpFrames answers 0, and one frame less answers
// 1. Being held or past the deadline answers 1 even at the limit.
INSTANTIATE_TEST_SUITE_P(Rule, AudioCatchUp,
                         testing::Values(CatchUpCase { kAudioCatchUpFrames, false, false, 0 },
                                         CatchUpCase { kAudioCatchUpFrames + 500, false, false, 0 },
                                         CatchUpCase { kAudioCatchUpFrames - 1, false, false, 1 },
                                         CatchUpCase { 0, false, false, 1 },
                                         CatchUpCase { kAudioCatchUpFrames, true, false, 1 },
                                         CatchUpCase { kAudioCatchUpFrames, false, true, 1 }),
                         [](const testing::TestParamInfo<CatchUpCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

TEST_F(AudioOutputTest, AtMostOneExtraFramePerTick) {
    Prime();
    mHost->desired = 4000;
    const std::vector<int16_t> frame(8, 1);
    mHost->buffered = mHost->desired - kAudioCatchUpFrames - 4;
    Submit(frame);
    EXPECT_EQ(mFeed.ShouldWaitForTick(), 0); // build the extra frame now
    EXPECT_EQ(mFeed.ShouldWaitForTick(), 1); // the count is spent

    // The extra frame's own submission never asks for another, however short the output.
    Submit(frame);
    // Set after Submit, which would otherwise raise it again. The output is now short by the full
    // 4000 frames and the answer must still be to wait.
    mHost->buffered = 0;
    EXPECT_EQ(mFeed.ShouldWaitForTick(), 1);

    // Once caught up the rule applies again.
    mHost->buffered = mHost->desired - kAudioCatchUpFrames - 4;
    Submit(frame);
    EXPECT_EQ(mFeed.ShouldWaitForTick(), 0);
}

TEST_F(AudioOutputTest, WithoutAPlayerNoCatchUpIsAsked) {
    Prime();
    mHost->desired = 0;
    mHost->buffered = 0;
    Submit(std::vector<int16_t>(4, 5));
    // The submission raised the level by 2 frames, so it is emptied again. With a desired level of
    // 0 nothing counts as missing, even when nothing is buffered.
    mHost->buffered = 0;
    EXPECT_EQ(mFeed.QueuedBytes(), 0u);
    EXPECT_EQ(mFeed.ShouldWaitForTick(), 1);
}

} // namespace

}  // namespace audio_output_test

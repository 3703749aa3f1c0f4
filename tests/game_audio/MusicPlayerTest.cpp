// The music players over the audio manager, driven tick by tick: pauses at zero
// volume, restarts, sequence markers, channel masks faded over audio frames, the
// oscillators, and the game thread's waits for an audio thread that is gone or stalls.
#include "MusicScene.h"
#include "SequenceBytes.h"
#include "core1/audio.h"
#include "core1/audiomgr.h"
#include "core1/music.h"
#include "core1/musicplayer.h"
#include "port/OS/OSThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace music_player_test {

namespace {

using audiotest::Bytes;
using audiotest::Join;

// A sequence of one track: `notes` short notes on channel 0, one every 24 ticks (96
// ticks a quarter note).
Bytes LongSequence(int32_t notes) {
    // The track grows by one five-byte note per turn: a delta of 24 ticks, a note-on for channel
    // 0, key 60, velocity 100 and a length of 12 ticks. 200 notes make 4800 ticks, or 50 quarter
    // notes, so that the music is still running when a test looks at it.
    audiotest::SequenceBuilder builder;
    Bytes track;
    for (int32_t i = 0; i < notes; i++) {
        track = Join({ track, { 24, 0x90, 60, 100, 12 } });
    }
    // The closing bytes are a delta of zero and the end-of-track event, so the track ends on the
    // tick of its last note-on.
    builder.Track(0, Join({ track, { 0x00, 0xFF, 0x2F } }));
    return builder.Data();
}

class MusicPlayerTest : public testing::Test {
  protected:
    // Built before each test body and torn down after it, so the tests do not share a started
    // player.
    audiotest::MusicScene mScene;

    // Runs the audio frames on the test's own thread, so the results do not depend on timing.
    static void Ticks(int32_t count) {
        for (int32_t i = 0; i < count; i++) {
            audio_thread_tick();
        }
    }
    static SeqPlayer& Sequencer(int32_t player) { return music_player_get(player)->player; }
    static uint8_t ChannelVolume(int32_t channel) { return Sequencer(0).channels[channel].secondVolume; }
    // Starts a track without a sequence on player and lets the audio thread play it.
    static void StartPlaying(int32_t player, int32_t track) {
        // The volume is written straight into the player before the start, so the track does not
        // begin at the zero volume that pauses a player.
        music_player_get(player)->volume = 20000;
        music_player_start_track(player, track);
        Ticks(1);
        // A failed assertion here leaves only this helper; the calling test carries on.
        ASSERT_EQ(Sequencer(player).state, SEQP_PLAYING);
    }
};

TEST_F(MusicPlayerTest, ZeroVolumeStopsThePlayerAndAVolumeResumesItWhereItWas) {
    const Bytes sequence = LongSequence(200);
    music_track_sequence_set(3, sequence.data(), static_cast<uint32_t>(sequence.size()));
    StartPlaying(1, 3);
    Ticks(20);
    music_player_set_volume(1, 0);
    // The new volume is acted on by the update, and the sequencer then needs audio ticks to reach
    // the stopped state. The order is volume, update, ticks, here and for the resume below.
    music_players_update();
    Ticks(2);
    EXPECT_EQ(Sequencer(1).state, SEQP_STOPPED);
    EXPECT_FALSE(music_player_is_idle(1)) << "paused, not idle";
    const uint32_t position = music_player_position(1);
    EXPECT_GT(position, 0u);

    music_player_set_volume(1, 12000);
    music_players_update();
    Ticks(1);
    EXPECT_EQ(Sequencer(1).state, SEQP_PLAYING);
    // At least, not equal: the tick after the resume may already have moved the sequence on.
    EXPECT_GE(music_player_position(1), position) << "resumed without restarting";
    EXPECT_EQ(music_player_get(1)->track, 3);
}

TEST_F(MusicPlayerTest, ZeroVolumeRestartsTheRestartingTracksFromTheirBeginning) {
    const Bytes sequence = LongSequence(200);
    music_track_sequence_set(45, sequence.data(), static_cast<uint32_t>(sequence.size()));
    StartPlaying(2, 45);
    Ticks(20);
    const uint32_t before = music_player_position(2);
    ASSERT_GT(before, 0u);
    music_player_set_volume(2, 0);
    music_players_update();
    Ticks(2);
    // The second update comes once the ticks have let the sequencer stop, and it starts the track
    // again. No tick follows it, so the position is still exactly 0 when it is read.
    music_players_update();
    EXPECT_EQ(music_player_get(2)->track, 45);
    EXPECT_EQ(music_player_position(2), 0u) << "started again from the beginning";
    EXPECT_FALSE(music_player_get(2)->paused);
}

TEST_F(MusicPlayerTest, AMarkerOnAChannelMarksThePlayerOfTheSequence) {
    // The player is found by the address of its sequence. A sequence that belongs to no player
    // gives MUSIC_PLAYERS, one past the last index, so callers must check the result before using
    // it as an index.
    EXPECT_EQ(music_player_on_marker(&music_player_get(2)->sequence, 106, 3), 2);
    int32_t flag = 0;
    music_player_marker_get(2, 106, &flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(music_player_get(2)->markerValues[0], 3);
    music_player_marker_get(1, 106, &flag);
    EXPECT_EQ(flag, 0);
    CompactSeq other {};
    EXPECT_EQ(music_player_on_marker(&other, 106, 3), MUSIC_PLAYERS);
}

TEST_F(MusicPlayerTest, TheFirstMaskAfterAStartIsInstantAndLaterOnesFadeOverThirtyFramesASecond) {
    const Bytes sequence = LongSequence(200);
    music_track_sequence_set(7, sequence.data(), static_cast<uint32_t>(sequence.size()));
    StartPlaying(0, 7);
    EXPECT_EQ(Sequencer(0).channelMask, 0xFFFF);
    // Three seconds are asked for, yet two ticks are enough, because the first mask after a start
    // skips the fade. Bits 0 to 7 stay on, so channel 0 is at 127 and channel 8 at 0.
    music_channel_mask_set(0, 0x00FF, 3.0f);
    Ticks(2);
    EXPECT_EQ(ChannelVolume(0), 127);
    EXPECT_EQ(ChannelVolume(8), 0);
    EXPECT_EQ(Sequencer(0).channelMask, 0x00FF);

    // One second is 30 audio frames. After 15 of them both halves are near 127 x 15 / 30 = 63.5,
    // one falling and one rising; 17 more make 32, just past the end.
    music_channel_mask_set(0, 0xFF00, 1.0f);
    Ticks(15);
    EXPECT_NEAR(ChannelVolume(0), 64, 5);
    EXPECT_NEAR(ChannelVolume(8), 64, 5);
    Ticks(17);
    EXPECT_EQ(ChannelVolume(0), 0);
    EXPECT_EQ(ChannelVolume(8), 127);
    EXPECT_EQ(Sequencer(0).channelMask, 0xFF00);
}

TEST_F(MusicPlayerTest, AFadeOfNoTimeTakesOneAudioFrame) {
    StartPlaying(0, 200);
    // This mask uses up the instant change that follows a start, so the fade of channel 5 below is
    // tested as a later one.
    music_channel_mask_set(0, 0xFFFF, 0.0f);
    music_channel_fade_to(0, 5, 0, 0.0f);
    Ticks(2);
    EXPECT_EQ(ChannelVolume(5), 0);
    EXPECT_EQ(Sequencer(0).channelMask & (1 << 5), 0);
}

TEST_F(MusicPlayerTest, OscillatorsStartAtTheirRestValueAndSwingAroundIt) {
    void* tremolo = nullptr;
    float value = 0.0f;
    // The last argument is the delay in units of 16384 microseconds, returned as the time until
    // the first step. A tremolo of depth 20 rests at 127 - 20 / 2 = 117 and swings 10 to either
    // side.
    EXPECT_EQ(music_osc_init(&tremolo, &value, 1, 3, 20, 2), 2 * 16384);
    EXPECT_EQ(value, 117.0f);
    float lowest = 200.0f;
    float highest = 0.0f;
    for (int32_t i = 0; i < 256; i++) {
        EXPECT_EQ(music_osc_update(tremolo, &value), 16000);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_NEAR(lowest, 107.0f, 0.01f);
    EXPECT_NEAR(highest, 127.0f, 0.01f);
    music_osc_stop(tremolo);

    void* vibrato = nullptr;
    // A vibrato's value is a pitch ratio, so 1.0 leaves the note as it is. With no delay the
    // returned time is 0.
    EXPECT_EQ(music_osc_init(&vibrato, &value, 128, 200, 0, 0), 0);
    EXPECT_EQ(value, 1.0f);
    music_osc_stop(vibrato);
}

TEST_F(MusicPlayerTest, TheOscillatorPoolRunsOutAfterFortyEight) {
    std::vector<void*> taken(48);
    float value = 0.0f;
    for (void*& state : taken) {
        music_osc_init(&state, &value, 1, 3, 20, 1);
    }
    void* none = nullptr;
    // A return of 0 alone does not tell a full pool from an oscillator without delay; the state
    // pointer left null does.
    EXPECT_EQ(music_osc_init(&none, &value, 1, 3, 20, 1), 0);
    EXPECT_EQ(none, nullptr);
    music_osc_stop(taken.back());
    EXPECT_EQ(music_osc_init(&none, &value, 1, 3, 20, 1), 16384);
}

// The game thread's waits: the audio thread runs on a thread of the test, fed ticks
// by the test or by nobody.
class MusicWaitTest : public MusicPlayerTest {
  protected:
    void StartAudioThread() {
        // Closing all queues at the end of an earlier test also closes these two, so they are
        // opened again before the thread waits on them.
        OS_SetQueueOpen(audio_tick_queue_get(), true);
        OS_SetQueueOpen(audio_done_queue_get(), true);
        mAudio = std::thread([] { audioManagerThread_entry(nullptr); });
        // Without this wait a test could run before the thread counts as responsive, and a stop
        // wait would then end at once as if there were no audio thread.
        ASSERT_TRUE(WaitFor([] { return audio_thread_responsive(); }));
    }
    // Both threads must be joined here: destroying a joinable std::thread ends the program, and
    // the base class tears down the scene, which the audio thread uses, right after this body.
    ~MusicWaitTest() override {
        mTicking = false;
        if (mTicker.joinable()) {
            mTicker.join();
        }
        if (mAudio.joinable()) {
            // Closing the queues wakes the audio thread's wait for a tick, and it ends.
            OS_CloseAllQueues();
            mAudio.join();
        }
    }
    void StartTicking() {
        mTicking = true;
        mTicker = std::thread([this] {
            while (mTicking) {
                // Without blocking, a full queue drops the tick instead of holding this thread,
                // which the destructor has to join.
                osSendMesg(audio_tick_queue_get(), 0, OS_MESG_NOBLOCK);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    // Polls for about two seconds at least, then asks once more, so a failure shows as false and
    // not as a hang.
    template <typename Condition> static bool WaitFor(Condition condition) {
        for (int32_t i = 0; i < 2000 && !condition(); i++) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }

    std::thread mAudio;
    std::thread mTicker;
    // Written by the test's thread and read by the ticking one, hence atomic.
    std::atomic<bool> mTicking { false };
};

TEST_F(MusicWaitTest, WithoutAnAudioThreadTheStopWaitEndsAtOnce) {
    StartPlaying(1, 200);
    music_players_stop_all_wait();
    EXPECT_EQ(music_player_get(1)->track, -1);
}

TEST_F(MusicWaitTest, AStalledAudioThreadEndsTheStopWait) {
    // Started before the audio thread, because StartPlaying ticks on this thread and the two would
    // otherwise run audio frames at the same time.
    StartPlaying(1, 200);
    StartAudioThread();
    music_players_stop_all_wait();
    EXPECT_FALSE(audio_thread_responsive());
    EXPECT_EQ(Sequencer(1).state, SEQP_PLAYING) << "nobody ticked the audio thread";
}

TEST_F(MusicWaitTest, ATickingAudioThreadIsWaitedForUntilEveryPlayerHasStopped) {
    StartPlaying(1, 200);
    StartPlaying(4, 201);
    StartAudioThread();
    StartTicking();
    music_players_stop_all_wait();
    for (int32_t player = 0; player < MUSIC_PLAYERS; player++) {
        EXPECT_TRUE(music_player_is_idle(player)) << player;
    }
}

TEST_F(MusicWaitTest, StoppingAllAudioWaitsForEveryPlayerToStop) {
    const Bytes sequence = LongSequence(200);
    music_track_sequence_set(3, sequence.data(), static_cast<uint32_t>(sequence.size()));
    StartPlaying(1, 3);
    StartAudioThread();
    StartTicking();
    audio_stop_all();
    EXPECT_TRUE(music_player_is_idle(1));
    EXPECT_EQ(music_player_get(1)->track, -1);
}

} // namespace

}  // namespace music_player_test

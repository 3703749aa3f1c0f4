// The music slots over the music players: ducks through the slots' volume requests
// stepped frame by frame, fades of tracks that do not play, and release at silence.
#include "MusicScene.h"
#include "SequenceBytes.h"
#include "core1/audiomgr.h"
#include "core1/music.h"
#include "core1/musicplayer.h"
#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"

#include <gtest/gtest.h>

namespace music_slot_test {

namespace {

class MusicSlotTest : public testing::Test {
  protected:
    // The scene is a member and so already built: the players exist before the slots are set up
    // over them. A step of 1/30 second makes 30 frames one second of the timed calls.
    void SetUp() override {
        music_init();
        frametime_set_step(1.0f / 30.0f);
    }

    audiotest::MusicScene mScene;

    // Runs game frames until slot's volume stops moving; answers it.
    static int32_t Settle(int32_t slot) {
        // The count is fixed and the volume is not watched. The longest fade here, 12000 in steps
        // of 4000, needs 3 frames, so 100 leave plenty of room.
        for (int32_t i = 0; i < 100; i++) {
            music_update();
            audio_thread_tick();
        }
        return music_slot_volume_get(slot);
    }
};

TEST_F(MusicSlotTest, TwoDucksOnTheMainTrackFadeDownAndBackInTheOrderTheyAreWithdrawn) {
    music_main_track_set(5, 20000);
    // The arguments are volume, step and the id of the request; -1 as the volume withdraws the
    // request of that id. The lowest request left is in force, and the track's own 20000 once none
    // is.
    music_main_fade_request(8000, 4000, 1);
    EXPECT_EQ(Settle(0), 8000);
    music_main_fade_request(4000, 4000, 6);
    EXPECT_EQ(Settle(0), 4000);
    music_main_fade_request(-1, 4000, 6);
    EXPECT_EQ(Settle(0), 8000);
    music_main_fade_request(-1, 4000, 1);
    EXPECT_EQ(Settle(0), 20000);
    EXPECT_EQ(music_player_get(0)->volume, 20000);
}

TEST_F(MusicSlotTest, AFadeStepsOncePerFrame) {
    music_main_track_set(5, 20000);
    music_main_fade(12000, 1000);
    music_update();
    EXPECT_EQ(music_slot_volume_get(0), 19000);
    music_update();
    EXPECT_EQ(music_slot_volume_get(0), 18000);
}

TEST_F(MusicSlotTest, FadingATrackThatDoesNotPlayToSilenceStartsNothing) {
    music_track_fade_to(30, 0, 500);
    EXPECT_FALSE(music_track_is_playing(30));
    // Slot 0 is the main track's, so the track takes slot 1. It starts at volume 0 and climbs by
    // 3000 with each update.
    music_track_fade_to(30, 9000, 3000);
    EXPECT_TRUE(music_track_is_playing(30));
    EXPECT_EQ(music_slot_volume_get(1), 0);
    music_update();
    EXPECT_EQ(music_slot_volume_get(1), 3000);
}

TEST_F(MusicSlotTest, AReleasedTrackStopsInTheFrameItsFadeReachesSilence) {
    music_track_play(30, 2000);
    music_track_fade_to(30, 0, 1000);
    // The release only marks the track. The first update brings it from 2000 to 1000 and it plays
    // on; the second reaches 0 and frees the slot in the same call.
    music_track_release(30);
    music_update();
    EXPECT_TRUE(music_track_is_playing(30));
    music_update();
    EXPECT_FALSE(music_track_is_playing(30));
    EXPECT_EQ(music_slot_track_get(1), -1);
}

TEST_F(MusicSlotTest, FourOtherTracksLeaveNoSlotForAFifth) {
    for (int32_t track = 30; track < 34; track++) {
        music_track_play(track, 10000);
    }
    // With slots 1 to 4 held by tracks 30 to 33, a further track is dropped and does not push out
    // another.
    music_track_play(40, 10000);
    EXPECT_FALSE(music_track_is_playing(40));
    for (int32_t slot = 1; slot <= 4; slot++) {
        EXPECT_EQ(music_slot_track_get(slot), 29 + slot);
    }
}

TEST_F(MusicSlotTest, FourOtherTracksLeaveNoSlotIndex) {
    // For a track that does not play, the answer is the slot it would get, not one it holds, so an
    // index alone does not show that a track is playing. -1 means that no slot is free.
    EXPECT_EQ(music_slot_index_of(40), 1) << "the first free slot";
    for (int32_t track = 30; track < 34; track++) {
        music_track_play(track, 10000);
    }
    music_main_track_set(5, 20000);
    EXPECT_EQ(music_active_count(), 5);
    EXPECT_EQ(music_slot_index_of(32), 3);
    EXPECT_EQ(music_slot_index_of(40), -1);
    EXPECT_TRUE(music_is_main_track(5));
    EXPECT_FALSE(music_is_main_track(30));
}

TEST_F(MusicSlotTest, TimedOperationsUndoThemselves) {
    delaycall_init();
    // A sequence that lasts: the track's player stays busy until the timed stop.
    audiotest::SequenceBuilder builder;
    audiotest::Bytes notes;
    for (int32_t i = 0; i < 200; i++) {
        notes = audiotest::Join({ notes, { 24, 0x90, 60, 100, 12 } });
    }
    builder.Track(0, audiotest::Join({ notes, { 0x00, 0xFF, 0x2F } }));
    music_track_sequence_set(30, builder.Data().data(), static_cast<uint32_t>(builder.Data().size()));
    music_main_track_set(5, 20000);
    // Track 30 starts after half a second, or 15 frames, and stops a second later, near frame 45.
    // The main fade goes to silence in steps of 4000, which takes 5 frames, and is withdrawn near
    // frame 30.
    music_track_play_timed(30, 0.5f, 1.0f);
    music_main_fade_timed(4000, 1.0f);
    // Delayed calls run first, so that one falling due in a frame already counts in that frame's
    // music update.
    auto frames = [](int32_t count) {
        for (int32_t i = 0; i < count; i++) {
            delaycall_update();
            music_update();
            audio_thread_tick();
        }
    };
    frames(10);
    EXPECT_EQ(music_slot_volume_get(0), 0);
    EXPECT_FALSE(music_track_is_playing(30)) << "not yet";
    frames(10);
    EXPECT_TRUE(music_track_is_playing(30));
    EXPECT_EQ(music_slot_volume_get(0), 0);
    // Frame 35 is reached: the main track has had just the 5 steps of 4000 it needs to climb back
    // to 20000.
    frames(15);
    EXPECT_EQ(music_slot_volume_get(0), 20000) << "the fade withdrawn after a second";
    EXPECT_TRUE(music_track_is_playing(30));
    frames(15);
    EXPECT_FALSE(music_track_is_playing(30)) << "stopped a second after it started";
    delaycall_free();
}

TEST_F(MusicSlotTest, AllMusicDucksForAWhile) {
    delaycall_init();
    music_main_track_set(5, 20000);
    music_track_play(30, 12000);
    // The first argument is the step, not a volume. 10 frames are enough to silence both slots,
    // and the duck ends after 15; in the 15 frames left, each slot climbs back to its own volume.
    music_all_duck_timed(4000, 0.5f);
    for (int32_t i = 0; i < 10; i++) {
        delaycall_update();
        music_update();
    }
    EXPECT_EQ(music_slot_volume_get(0), 0);
    EXPECT_EQ(music_slot_volume_get(1), 0);
    for (int32_t i = 0; i < 20; i++) {
        delaycall_update();
        music_update();
    }
    EXPECT_EQ(music_slot_volume_get(0), 20000);
    EXPECT_EQ(music_slot_volume_get(1), 12000);
    delaycall_free();
}

TEST_F(MusicSlotTest, PersistentTracksOutliveTheStopOfTheOthers) {
    music_track_play(30, 10000);
    music_track_play(31, 10000);
    music_track_set_persistent(30, 1);
    music_track_set_persistent(31, 1);
    // Clearing the mark puts track 31 back among those that the stop ends, so the last call
    // counts.
    music_track_set_persistent(31, 0);
    music_stop_nonpersistent();
    EXPECT_TRUE(music_track_is_playing(30));
    EXPECT_FALSE(music_track_is_playing(31));
}

TEST_F(MusicSlotTest, TheMainMarkerIsTakenOnce) {
    EXPECT_EQ(music_main_marker106_take(), 0);
    // The marker arrives through the sequence of player 0, the main slot's player. Taking it
    // reports 1, not the marker's value of 2, and clears it.
    music_player_on_marker(&music_player_get(0)->sequence, 106, 2);
    EXPECT_EQ(music_main_marker106_take(), 1);
    EXPECT_EQ(music_main_marker106_take(), 0);
}

TEST_F(MusicSlotTest, TheDefaultVolumesFollowTheTrackTable) {
    EXPECT_EQ(music_track_builtin_volume(0), 15000);
    EXPECT_EQ(music_track_builtin_volume(14), 32767);
    EXPECT_EQ(music_track_builtin_volume(98), 17000);
    // Track numbers without a default volume, -1 among them, give 0.
    EXPECT_EQ(music_track_builtin_volume(175), 0);
    EXPECT_EQ(music_track_builtin_volume(176), 0);
    EXPECT_EQ(music_track_builtin_volume(-1), 0);
}

} // namespace

}  // namespace music_slot_test

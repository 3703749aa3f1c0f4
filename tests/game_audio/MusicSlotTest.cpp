// The music slots over the music players: ducks through the slots' volume requests
// stepped frame by frame, fades of tracks that do not play, and release at silence.
#include "MusicScene.h"
#include "core1/audiomgr.h"
#include "core1/music.h"
#include "core1/musicplayer.h"
#include "core2/frametime.h"

#include <gtest/gtest.h>

namespace {

class MusicSlotTest : public testing::Test {
  protected:
    void SetUp() override {
        music_init();
        frametime_set_step(1.0f / 30.0f);
    }

    audiotest::MusicScene mScene;

    // Runs game frames until slot's volume stops moving; answers it.
    static int32_t Settle(int32_t slot) {
        for (int32_t i = 0; i < 100; i++) {
            music_update();
            audio_thread_tick();
        }
        return music_slot_volume_get(slot);
    }
};

TEST_F(MusicSlotTest, TwoDucksOnTheMainTrackFadeDownAndBackInTheOrderTheyAreWithdrawn) {
    music_main_track_set(5, 20000);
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
    music_track_fade_to(30, 9000, 3000);
    EXPECT_TRUE(music_track_is_playing(30));
    EXPECT_EQ(music_slot_volume_get(1), 0);
    music_update();
    EXPECT_EQ(music_slot_volume_get(1), 3000);
}

TEST_F(MusicSlotTest, AReleasedTrackStopsInTheFrameItsFadeReachesSilence) {
    music_track_play(30, 2000);
    music_track_fade_to(30, 0, 1000);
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
    music_track_play(40, 10000);
    EXPECT_FALSE(music_track_is_playing(40));
    for (int32_t slot = 1; slot <= 4; slot++) {
        EXPECT_EQ(music_slot_track_get(slot), 29 + slot);
    }
}

TEST_F(MusicSlotTest, TheDefaultVolumesFollowTheTrackTable) {
    EXPECT_EQ(music_track_builtin_volume(0), 15000);
    EXPECT_EQ(music_track_builtin_volume(14), 32767);
    EXPECT_EQ(music_track_builtin_volume(98), 17000);
    EXPECT_EQ(music_track_builtin_volume(175), 0);
    EXPECT_EQ(music_track_builtin_volume(176), 0);
    EXPECT_EQ(music_track_builtin_volume(-1), 0);
}

} // namespace

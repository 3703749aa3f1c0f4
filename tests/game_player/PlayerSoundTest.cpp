// The player's sounds, recorded at the audio subsystem's calls: the voice and movement
// lists, the breathing pitch, the countdown ticks and the music modes.
#include "core2/zv/playersound.h"
#include "core2/state/frametime.h"
#include "core2/state/timerslot.h"
#include "core2/zv/player.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace player_sound_test {

namespace {

using qztest::SeamLog;

// The slots are taken in the order step, breath, voice, effort, tick.
constexpr int32_t kStepSlot = 1;
constexpr int32_t kVoiceSlot = 3;
constexpr int32_t kTickSlot = 5;

class PlayerSoundTest : public testing::Test {
  protected:
    void SetUp() override {
        frametime_reset();
        qztest::Seams().logSounds = true;
        qztest::Seams().currentMap = 31;
        // Opening takes the slots in a fixed order, which is what makes the slot numbers above
        // hold; TearDown closes them so that the next test gets the same ones. The log is cleared
        // afterwards, leaving the test's own calls.
        player_sound_slots_open();
        SeamLog::Clear();
    }

    void TearDown() override { player_sound_slots_close(); }

    static std::vector<std::string> SoundsOn(int32_t slot) {
        std::vector<std::string> sounds;
        // The comma in the prefix keeps slot 1 from matching slot 10. For "sfx_slot_set_sound(3,
        // 84)" the prefix is 22 characters, and dropping the closing bracket as well leaves "84".
        const std::string prefix = "sfx_slot_set_sound(" + std::to_string(slot) + ", ";
        for (const std::string& call : SeamLog::Calls({ "sfx_slot_set_sound" })) {
            if (call.rfind(prefix, 0) == 0) {
                sounds.push_back(call.substr(prefix.size(), call.size() - prefix.size() - 1));
            }
        }
        return sounds;
    }
};

TEST_F(PlayerSoundTest, TheVoiceListPlaysInTurnAndWraps) {
    for (int i = 0; i < 4; i++) {
        player_voice_play();
    }
    EXPECT_EQ(SoundsOn(kVoiceSlot), (std::vector<std::string> { "84", "85", "86", "84" }));
    EXPECT_EQ(SeamLog::Count("sfx_slot_play(3)"), 4u);
}

TEST_F(PlayerSoundTest, TheMovementListCyclesThroughItsEightSounds) {
    for (int i = 0; i < 9; i++) {
        player_step_sound_play(1.0f);
    }
    EXPECT_EQ(SoundsOn(kStepSlot), (std::vector<std::string> { "50", "52", "53", "55", "56", "57", "58", "59", "50" }));
}

TEST_F(PlayerSoundTest, TheBreathPitchNeverLeavesItsRange) {
    for (int i = 0; i < 2000; i++) {
        player_breath_play();
        // ASSERT ends the test at the first value out of range instead of repeating the failure up
        // to 2000 times.
        ASSERT_GE(player_breath_pitch_get(), 0.9f);
        ASSERT_LE(player_breath_pitch_get(), 1.5f);
    }
}

TEST_F(PlayerSoundTest, TheLastSecondBeginsOnceAndTheEndStopsTheTicks) {
    // The arguments are the time left before and after the step. 1.02 to 0.98 crosses 1.0 and
    // starts sound 28; 0.98 to 0.95 lies wholly below it, so nothing starts again.
    player_countdown_tick(1.02f, 0.98f);
    player_countdown_tick(0.98f, 0.95f);
    EXPECT_EQ(SoundsOn(kTickSlot), (std::vector<std::string> { "28" }));
    player_countdown_tick(0.5f, 0.0f);
    EXPECT_EQ(SeamLog::Count("sfx_slot_stop(5)"), 1u);
}

TEST_F(PlayerSoundTest, TicksFallOnTheirPointsWithAlternatingSounds) {
    player_countdown_tick(5.1f, 4.99f); // passes 5.0
    player_countdown_tick(4.99f, 4.9f); // no point between
    player_countdown_tick(4.9f, 4.7f);  // passes 4.75
    // The step without a point does not use up a turn: the sound after 81 is still 42.
    EXPECT_EQ(SoundsOn(kTickSlot), (std::vector<std::string> { "81", "42" }));
}

TEST_F(PlayerSoundTest, TheTrotModeOnMap39PlaysItsOwnTrackAndKeepsTheMainTrack) {
    qztest::Seams().currentMap = 39;
    player_music_mode_apply(4);
    EXPECT_EQ(SeamLog::Calls({ "music_track_play_default", "music_main_fade_request" }),
              (std::vector<std::string> { "music_track_play_default(138)" }));
    // Applying mode 4 again after the map change acts afresh, and here the main track is faded
    // before track 87 starts.
    SeamLog::Clear();
    qztest::Seams().currentMap = 31;
    player_music_mode_apply(4);
    EXPECT_EQ(SeamLog::Calls({ "music_track_play_default", "music_main_fade_request" }),
              (std::vector<std::string> { "music_main_fade_request(0, 4000, 7)", "music_track_play_default(87)" }));
}

TEST_F(PlayerSoundTest, TheTrotModeEndsWithItsTimer) {
    // The fixture leaves timers alone, so slot 3 could still be running from an earlier test.
    timer_slot_clear_all();
    player_music_mode_apply(4);
    timer_slot_start(3, 1.0f);
    player_music_timer_check();
    EXPECT_EQ(player_music_mode_get(), 4);
    // While slot 3 runs, the check leaves mode 4 alone; once it is cleared, the next check goes
    // back to mode 1.
    timer_slot_clear(3);
    player_music_timer_check();
    EXPECT_EQ(player_music_mode_get(), 1);
}

} // namespace

}  // namespace player_sound_test

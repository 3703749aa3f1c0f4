// The game select screen: moving between slots, the camera's glide and the summary of
// the selected slot.
#include "core2/dialog/binload.h"
#include "core2/state/gamestate.h"
#include "core2/gc/fileselect.h"
#include "core2/gc/gameselect.h"
#include "core2/hud/plinketscore.h"
#include "core2/state/savedata.h"
#include "core2/hud/text_menus_hud.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace game_select_test {

namespace {

// Holds the stick at x for one frame, then lets it go for one.
int32_t Flick(float x) {
    // A push moves the selection once and the stick must return before it can move again, so the
    // second call both reads the slot and readies the next flick.
    gameselect_stick(x);
    return gameselect_stick(0.0f);
}

TEST(GameSelectTest, TheStickWalksTheRowZeroTwoOne) {
    fileselect_state_set(0);
    // The stick's state outlives a test, so it is centred before the first push.
    gameselect_stick(0.0f);
    EXPECT_EQ(Flick(1.0f), 2);
    EXPECT_EQ(Flick(1.0f), 1);
    // Slot 1 is the right end of the row and slot 0 the left end; a further push stays there and
    // does not wrap.
    EXPECT_EQ(Flick(1.0f), 1);
    EXPECT_EQ(Flick(-1.0f), 2);
    EXPECT_EQ(Flick(-1.0f), 0);
    EXPECT_EQ(Flick(-1.0f), 0);
}

TEST(GameSelectTest, TheStickMustComeBackBeforeTheNextMove) {
    fileselect_state_set(0);
    gameselect_stick(0.0f);
    EXPECT_EQ(gameselect_stick(0.9f), 2);
    EXPECT_EQ(gameselect_stick(0.9f), 2);
    // Easing back to 0.5 does not count as letting go, so the next 0.9 is still the same push.
    // Only after 0.2 does it move on to slot 1.
    EXPECT_EQ(gameselect_stick(0.5f), 2);
    EXPECT_EQ(gameselect_stick(0.9f), 2);
    gameselect_stick(0.2f);
    EXPECT_EQ(gameselect_stick(0.9f), 1);
    gameselect_stick(0.0f);
    EXPECT_EQ(gameselect_stick(0.6f), 1);
}

float Distance(Vec3f a, Vec3f b) {
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

TEST(GameSelectTest, TheCameraOvershootsAndSettlesAtTheNewSlot) {
    const Vec3f cases[][2] = {
        { { -320, 340, 350 }, { 110, 340, 110 } },
        { { 0, 0, 0 }, { 81, 0, 0 } },
        { { 0, 0, 0 }, { 3, 0, 0 } },
    };
    for (const auto& [from, to] : cases) {
        // Each case starts at its own origin, free of the motion left by the one before.
        gameselect_camera_reset(from, from);
        float farthest = 0.0f;
        Vec3f point = from;
        for (int32_t frame = 0; frame < 120; frame++) {
            // The last argument is the time since the start, not a step: it runs from 0 to 119/30,
            // just under four seconds.
            point = gameselect_camera_glide(from, to, frame / 30.0f);
            farthest = std::max(farthest, Distance(from, point));
        }
        EXPECT_LT(Distance(point, to), 0.01f);
        // Short moves get a floor of 10, so the move of 3 may reach 20 units from its start, while
        // the move of 81 must stay under 162.
        EXPECT_LT(farthest, 2.0f * std::max(Distance(from, to), 10.0f));
    }
}

class GameSelectSummaryTest : public testing::Test {
  protected:
    void SetUp() override {
        savedata_layout_init();
        fileselect_slots_init();
    }

    // Packs a game with the play time, pieces and notes into slot.
    void SaveGame(int32_t slot, int32_t seconds, int32_t pieces, int32_t notes) {
        // Builds the save in the live game state and overwrites what was there, so a caller that
        // wants proof of loading resets the state afterwards.
        gamestate_reset_all();
        puzzlepiece_clear_all();
        for (int32_t n = 1; n <= pieces; n++) {
            puzzlepiece_set(n, 1);
        }
        gamestate_level_score_record(1, notes);
        int32_t size;
        uint8_t* times;
        gamestate_level_times_section(&size, &times);
        const uint16_t value = static_cast<uint16_t>(seconds);
        // The time goes into the packed section as 16 bits, and the unpack below carries it into
        // the live state before the slot is saved.
        std::memcpy(times, &value, sizeof(value));
        gamestate_level_times_unpack();
        fileselect_slot_save(slot);
        fileselect_open_slot(slot);
    }
};

TEST_F(GameSelectSummaryTest, AUsedSlotShowsItsGameNumberTimePiecesAndNotes) {
    SaveGame(1, 3725, 12, 40);
    SaveGame(2, 59, 1, 1);
    gamestate_reset_all();
    fileselect_enter(1);
    EXPECT_EQ(fileselect_state_get(), 1);
    // Slot and game numbers differ: the row 0, 2, 1 is numbered 1, 2, 3, so slot 1 is game 3. The
    // time is 3725 = 3600 + 2 * 60 + 5.
    EXPECT_STREQ(fileselect_info_line(0), "GAME 3: TIME 1:02:05,");
    EXPECT_STREQ(fileselect_info_line(1), "12 JIGSAWS, 40 NOTES.");
    EXPECT_EQ(puzzlepiece_total(), 12);
    fileselect_enter(2);
    EXPECT_STREQ(fileselect_info_line(0), "GAME 2: TIME 0:00:59,");
    EXPECT_STREQ(fileselect_info_line(1), "1 JIGSAW, 1 NOTE.");
}

TEST_F(GameSelectSummaryTest, AnEmptySlotSaysSoAndLeavesANewGame) {
    SaveGame(1, 100, 3, 3);
    fileselect_enter(0);
    EXPECT_STREQ(fileselect_info_line(0), "GAME 1: EMPTY");
    EXPECT_STREQ(fileselect_info_line(1), "");
    // SaveGame left three pieces in the live state; entering the empty slot must remove them.
    EXPECT_EQ(puzzlepiece_total(), 0);
    EXPECT_FALSE(gameselect_any_slot_flag());
}

TEST_F(GameSelectSummaryTest, NoAutosaveWithoutASlotOrOutsideTheLevels) {
    fileselect_state_clear();
    fileselect_autosave();
    fileselect_state_set(0);
    level_leave_cleanup(1);
    EXPECT_FALSE(fileselect_any_slot_used());
}

TEST(GameSelectTextsTest, PromptLinesExistInEnglishOnly) {
    EXPECT_STREQ(fileselect_prompt_line(0, 0), "USE THE CONTROL STICK TO SELECT A GAME.");
    EXPECT_STREQ(fileselect_prompt_line(1, 0), "PRESS A TO PLAY THE GAME OR Z TO ERASE IT!");
    // The first argument picks one of two lines and the second the language; other values tried
    // here give null, so callers must check.
    EXPECT_EQ(fileselect_prompt_line(0, 1), nullptr);
    EXPECT_EQ(fileselect_prompt_line(2, 0), nullptr);
    EXPECT_EQ(fileselect_prompt_line(0, 3), nullptr);
}

} // namespace

}  // namespace game_select_test

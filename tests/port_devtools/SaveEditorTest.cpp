// The save editor: its limits and world lists, and the changes it posts to the game
// thread, made on the game's own state (and, for a randomizer file, on the slot's
// record and run state).
#include "port/DevTools/SaveEditor.h"

#include "Game.h"
#include "core2/hud/plinketscore.h"
#include "core2/hud/zorblescore.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "corran/Context.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "port/DevTools/SaveEditorTables.h"
#include "port/Rando/RandoCheck.h"
#include "port_rando/RandomizedSlotFixture.h"
#include "support/GameStateFixture.h"
#include "support/HeadlessGui.h"

#include <gtest/gtest.h>

#include <imgui.h>

#include <string>
#include <vector>

namespace save_editor_test {

namespace {

// Most tests here post a change through the editor, then call Game_DrainGameThreadTasks, which
// runs the queued work on the test's own thread, and then read the game state back. Until that
// drain nothing has changed, so each post needs one before its result is checked. The plain
// fixture works on the bare game state, while the second one further down adds a randomized slot
// with its record and run state.
class SaveEditorTest : public qztest::GameStateTest {
  protected:
    void SetUp() override {
        GameStateTest::SetUp();
        // The token test below sets a console variable, so the context needs its configuration and
        // its console variables before the test body runs.
        const auto context = Corran::Context::GetInstance();
        context->InitConfiguration();
        context->InitConsoleVariables();
    }
    void TearDown() override {
        // Keeps the setting made by the token test from reaching a later test, where world 10
        // would list sixteen tokens instead of fifteen.
        CVarClear("gEnhancements.Fixes.ZorbleTokenZWM");
        GameStateTest::TearDown();
    }
};

TEST_F(SaveEditorTest, MaximumHealthStopsAtEightOrSixteenWithDoubleHealth) {
    EXPECT_EQ(SaveEditor_MaxHealthLimit(), 8);
    // Flag 185 is double health: with it clear the limit reads 8, with it set 16.
    flags_progress_set(185, 1);
    EXPECT_EQ(SaveEditor_MaxHealthLimit(), 16);
}

TEST_F(SaveEditorTest, ClearingDoubleHealthLowersOnlyHealthAboveEight) {
    struct Case {
        int32_t health;
        bool lowered;
    };
    // 9 and 8 are the two sides of the limit: 9 must come down, 8 must stay as it is.
    for (const Case c : { Case { 12, true }, Case { 9, true }, Case { 8, false }, Case { 3, false } }) {
        flags_progress_set(185, 1);
        // Item 21 is the maximum and item 20 the current health. A maximum of 10 lies above the
        // plain limit, as only double health allows.
        gamestate_item_set(21, 10);
        gamestate_item_set(20, c.health);
        // Read back instead of using c.health, so the unchanged cases compare with what the game
        // really stored.
        const int32_t before = gamestate_item_get(20);
        SaveEditor_PostDoubleHealthToggle();
        EXPECT_TRUE(flags_progress_get(185)) << "nothing changes before the game thread's turn";
        Game_DrainGameThreadTasks();
        EXPECT_FALSE(flags_progress_get(185));
        EXPECT_EQ(gamestate_item_get(20), c.lowered ? gamestate_item_get(21) : before) << c.health;
    }
    // The last case left the flag clear, so this same call now takes the other direction and sets
    // it.
    SaveEditor_PostDoubleHealthToggle();
    Game_DrainGameThreadTasks();
    EXPECT_TRUE(flags_progress_get(185));
}

TEST_F(SaveEditorTest, ClearingTheRedFeatherCapacityCutsOnlyACounterAboveFifty) {
    const int32_t flag = AmmoCapacityFlag(15);
    for (const auto& [held, after] : std::vector<std::pair<int32_t, int32_t>> { { 80, 50 }, { 30, 30 } }) {
        flags_progress_set(flag, 1);
        gamestate_item_set(15, held);
        // Makes sure the counter really holds 80 before the toggle. Had the setter already cut it
        // to 50, the check after the toggle would prove nothing.
        ASSERT_EQ(gamestate_item_get(15), held);
        // 50 is the capacity without the flag: 80 is cut to it, and 30 is already below and stays.
        SaveEditor_PostAmmoCapacityToggle(15, 50);
        Game_DrainGameThreadTasks();
        EXPECT_FALSE(flags_progress_get(flag));
        EXPECT_EQ(gamestate_item_get(15), after) << held;
    }
}

TEST_F(SaveEditorTest, WorldsAreListedInTheirOrderWithTheirCollectibles) {
    // The order is the editor's own and not numeric, so the comparison fixes both the sequence and
    // the eleven entries.
    EXPECT_EQ(SaveEditor_ListedWorlds(), (std::vector<int32_t> { 11, 6, 1, 2, 3, 4, 5, 7, 10, 9, 8 }));
    const SaveEditorWorldRow* lair = SaveEditor_WorldRow(6);
    ASSERT_NE(lair, nullptr);
    EXPECT_FALSE(lair->hasNotes);
    EXPECT_EQ(lair->honeycombCount, 0);
    const SaveEditorWorldRow* hub = SaveEditor_WorldRow(11);
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->firstHoneycomb, 19);
    EXPECT_EQ(hub->honeycombCount, 6);
    EXPECT_EQ(hub->pieceCount + hub->tokenCount, 0);
    // A world outside the list gives a null row, so callers have to test the pointer before they
    // use it.
    EXPECT_EQ(SaveEditor_WorldRow(13), nullptr);
}

TEST_F(SaveEditorTest, TheTokenFixAddsTokenInsideKlonkoToWorldTen) {
    // Dereferenced without a test because world 10 is among the listed worlds.
    const SaveEditorWorldRow& row = *SaveEditor_WorldRow(10);
    std::vector<int32_t> ids = SaveEditor_TokenIds(row);
    ASSERT_EQ(ids.size(), 15u);
    EXPECT_EQ(ids.front(), 51);
    EXPECT_EQ(ids.back(), 65);
    CVarSetInteger("gEnhancements.Fixes.ZorbleTokenZWM", 1);
    // The list has to be fetched again after the variable changes, since the earlier vector is a
    // copy. The extra id 116 comes last and does not follow on from 65.
    ids = SaveEditor_TokenIds(row);
    ASSERT_EQ(ids.size(), 16u);
    EXPECT_EQ(ids.back(), 116);
    EXPECT_STREQ(GetZorbleTokenDescription(116), "Inside Klonko");
    EXPECT_EQ(SaveEditor_TokenIds(*SaveEditor_WorldRow(9)).size(), 15u) << "only world 10 gains it";
}

TEST_F(SaveEditorTest, PieceAndTokenTogglesKeepTheirCountersInStep) {
    // Starting at 5 lets the counter show a step in both directions: 5 to 6 when the piece is
    // collected, and back to 5 when it is taken away.
    gamestate_item_set(38, 5);
    SaveEditor_PostPieceToggle(15, 2);
    Game_DrainGameThreadTasks();
    EXPECT_TRUE(puzzlepiece_is_collected(15));
    EXPECT_EQ(gamestate_item_get(38), 6);
    SaveEditor_PostPieceToggle(15, 2);
    Game_DrainGameThreadTasks();
    EXPECT_FALSE(puzzlepiece_is_collected(15));
    EXPECT_EQ(gamestate_item_get(38), 5);

    gamestate_item_set(28, 3);
    SaveEditor_PostTokenToggle(52);
    Game_DrainGameThreadTasks();
    EXPECT_TRUE(tokenscore_is_collected(52));
    EXPECT_EQ(gamestate_item_get(28), 4);
}

TEST_F(SaveEditorTest, EveryTabDrawsFromTheGameState) {
    // The window is first drawn for two frames inside a shell, which shows that it opens. The tabs
    // are then drawn one by one in a separate ImGui context that returns their text.
    qztest::HeadlessShell shell;
    auto window = std::make_shared<SaveEditorWindow>("gOpenWindows.SaveEditor", "Save Editor", ImVec2(480, 600));
    shell.Bind({ window });
    window->Show();
    shell.Steps(2);
    ASSERT_NE(ImGui::FindWindowByName("Save Editor"), nullptr);
    qztest::HeadlessImGui gui;
    const std::string progress = gui.LoggedText([] { SaveEditor_DrawProgressTab(); });
    EXPECT_NE(progress.find("Plinkets"), std::string::npos) << progress;
    EXPECT_NE(progress.find("Empty Honeycombs"), std::string::npos);
    // Neither a save file nor randomizer data is loaded here, so both editors must fall back to
    // their notices instead of reading a record.
    const std::string flags = gui.LoggedText([] { DrawRandoFlagEditor(); });
    EXPECT_NE(flags.find("No Save File Loaded"), std::string::npos) << flags;
    const std::string checks = gui.LoggedText([] { DrawRandoCheckEditor(); });
    EXPECT_NE(checks.find("No Rando Save Data"), std::string::npos) << checks;
}

// Runs on a randomized slot. The tests collect piece 12 and move counter 38, so both are put back
// before the base fixture closes down.
class SaveEditorRandoTest : public RandomizedSlotTest {
  protected:
    void TearDown() override {
        puzzlepiece_clear_all();
        gamestate_item_set(38, 0);
        RandomizedSlotTest::TearDown();
    }
};

TEST_F(SaveEditorRandoTest, ObtainedMovesThePieceAndItsCounterWhileSkippedAloneDoesNot) {
    const int32_t check = Rando_GetCheckForPiece(12);
    Place(check, RI_PLINKET, check);
    gamestate_item_set(38, 4);

    // Judging by the checks below, the second value concerns obtained and the third skipped.
    // Skipped alone must leave the piece and its counter at 4.
    SaveEditor_PostCheckUpdate(check, { false, false, true });
    Game_DrainGameThreadTasks();
    EXPECT_TRUE(RandoRecord_GetCheck(*mRecord, check).skipped);
    EXPECT_FALSE(puzzlepiece_is_collected(12));
    EXPECT_EQ(gamestate_item_get(38), 4);

    SaveEditor_PostCheckUpdate(check, { false, true, false });
    Game_DrainGameThreadTasks();
    EXPECT_TRUE(StoredObtained(check));
    // Obtained is kept twice, in the slot's record and in the run state, and one post has to
    // change both.
    EXPECT_TRUE(Rando_RunState().front().obtained);
    EXPECT_TRUE(puzzlepiece_is_collected(12));
    EXPECT_EQ(gamestate_item_get(38), 5);

    // The same values as before now undo the change, so they say which fields to flip and not
    // which state to reach: the counter goes from 4 to 5 and back to 4.
    SaveEditor_PostCheckUpdate(check, { false, true, false });
    Game_DrainGameThreadTasks();
    EXPECT_FALSE(StoredObtained(check));
    EXPECT_FALSE(puzzlepiece_is_collected(12));
    EXPECT_EQ(gamestate_item_get(38), 4);
}

TEST_F(SaveEditorRandoTest, ATaskWhoseFileClosedBeforeItRanDoesNothing) {
    const int32_t check = Rando_GetCheckForPiece(12);
    Place(check, RI_PLINKET, check);
    SaveEditor_PostCheckUpdate(check, { false, true, false });
    SaveEditor_PostInfFlagToggle(2);
    // Closes the slot between post and drain. The tasks are still queued, so they must look at the
    // current slot when they run and not rely on the one open when they were posted.
    Rando_SetCurrentSlot(-1);
    Game_DrainGameThreadTasks();
    EXPECT_FALSE(StoredObtained(check));
    EXPECT_EQ(RandoRecord_GetFlag(*mRecord, 2), 0);
    EXPECT_FALSE(puzzlepiece_is_collected(12));
}

TEST_F(SaveEditorRandoTest, TheFlagToggleGoesThroughTheRandomizersListener) {
    // Two posts take flag 3 from 0 to 1 and back to 0, with a drain after each so that both steps
    // can be seen in the record.
    SaveEditor_PostInfFlagToggle(3);
    Game_DrainGameThreadTasks();
    EXPECT_EQ(RandoRecord_GetFlag(*mRecord, 3), 1);
    SaveEditor_PostInfFlagToggle(3);
    Game_DrainGameThreadTasks();
    EXPECT_EQ(RandoRecord_GetFlag(*mRecord, 3), 0);
}

} // namespace

}  // namespace save_editor_test

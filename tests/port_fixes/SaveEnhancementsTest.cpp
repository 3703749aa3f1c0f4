// The save extras: lives read back from the slot file, bonus puzzles kept across game
// files and the hidden items a finished file unlocks.
#include "RetentionFixture.h"

#include "core1/stopnjubb.h"
#include "core2/ch/dorrelsbonus.h"
#include "core2/ch/dorrelsbonus_internal.h"
#include "core2/ch/shared_actors.h"
#include "port/Enhancements/SaveEnhancements.h"
#include "support/Files.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace save_enhancements_test {

namespace {

constexpr const char* kLives = "gEnhancements.Saving.PersistExtraLives";
constexpr const char* kBonus = "gEnhancements.Saving.PersistDorrelsBonus";
constexpr const char* kHiddenItems = "gEnhancements.Gameplay.StopNJubb100";

// Fixture for the save extras. The features hear of a load or a start through events, so a test
// sets its options, writes a slot file and then raises the event. Lives are item 22 in
// mGame.items.
class SaveEnhancementsTest : public qztest::RetentionTest {
  protected:
    // Options, slot files and the bonus state outlive a single test, so each is put back before
    // the base fixture is torn down.
    void TearDown() override {
        for (const char* key : { kLives, kBonus, kHiddenItems }) {
            CVarSetInteger(key, 0);
            PortFeature_RunCommitted(key);
        }
        std::filesystem::remove_all("saves");
        bonus_state_reset();
        RetentionTest::TearDown();
    }

    // The slot number is not the file number: slot 0 reads file1.json and slot 1 reads file3.json.
    static void LoadGame(int32_t slot) {
        SaveSlotEvent event {};
        event.slot = slot;
        Raise(PortEventIds::OnGameLoad, &event);
    }

    static void StartGame() {
        PortEventArgs args {};
        Raise(PortEventIds::OnGameStart, &args);
    }
};

TEST_F(SaveEnhancementsTest, LivesComeBackFromTheSlotFileWhenTheOptionIsOn) {
    struct Case {
        const char* file;
        int32_t lives;
    };
    // A fraction is cut, 4.9 to 4, and 4000000000 exceeds the 32-bit range and is held at
    // INT32_MAX. The rows ending in 3 have no usable value, down to JSON broken off in the middle,
    // and leave the count alone.
    const Case cases[] = {
        { R"({"enhancements": {"life": 0}})", 0 },
        { R"({"enhancements": {"life": 7}})", 7 },
        { R"({"enhancements": {"life": 4.9}})", 4 },
        { R"({"enhancements": {"life": 4000000000}})", INT32_MAX },
        { R"({"enhancements": {}})", 3 },
        { R"({"enhancements": 5})", 3 },
        { R"({"other": {"life": 9}})", 3 },
        { R"([1, 2])", 3 },
        { R"({"enhancements": {"life": )", 3 },
    };
    CVarSetInteger(kLives, 1);
    PortFeature_RunCommitted(kLives);
    for (const Case& c : cases) {
        // Set anew for each row, so a 3 afterwards means the load left the item untouched.
        mGame.items[22] = 3;
        qztest::WriteFile("saves/file3.json", c.file);
        LoadGame(1);
        EXPECT_EQ(mGame.items[22], c.lives) << c.file;
        std::filesystem::remove_all("saves");
    }
}

TEST_F(SaveEnhancementsTest, LivesThatAreNoNumberChangeNothingWithOneWarning) {
    CVarSetInteger(kLives, 1);
    PortFeature_RunCommitted(kLives);
    qztest::LogCapture log;
    mGame.items[22] = 3;
    qztest::WriteFile("saves/file1.json", R"({"enhancements": {"life": "x"}})");
    LoadGame(0);
    EXPECT_EQ(mGame.items[22], 3);
    // Stronger than comparing the value: writing the same 3 back would show up here.
    EXPECT_TRUE(mGame.itemWrites.empty());
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "[SaveEnhancements]"), 1u);
}

TEST_F(SaveEnhancementsTest, LivesAreIgnoredWhenOffAndForSlotsWithoutAFile) {
    // The file is present and valid, so the first load shows that the option alone holds the 9
    // back.
    qztest::WriteFile("saves/file1.json", R"({"enhancements": {"life": 9}})");
    mGame.items[22] = 3;
    LoadGame(0);
    EXPECT_EQ(mGame.items[22], 3);
    CVarSetInteger(kLives, 1);
    PortFeature_RunCommitted(kLives);
    // Slot 0's file with 9 lives is still on disk, so falling back to it for a slot that has no
    // file would be noticed.
    for (const int32_t slot : { 3, 4, -1 }) {
        LoadGame(slot);
        EXPECT_EQ(mGame.items[22], 3) << slot;
    }
}

TEST_F(SaveEnhancementsTest, OnlyPuzzle3CompletedMakesTheCurrentPuzzle4) {
    bonus_state_reset();
    // The puzzles before it stay open. The current puzzle is the one after the completed 3, not
    // the first open one.
    bonus_completed[3] = 1;
    SaveEnhancements_ApplyDorrelsBonus();
    EXPECT_EQ(bonus_puzzle_index(), 4);
}

// The same load is raised twice with the option on; between the two, only the completed puzzle
// changes, so that is what marks the introductions as seen.
TEST_F(SaveEnhancementsTest, AKeptCompletedPuzzleSkipsTheBonusIntroductions) {
    bonus_state_reset();
    CVarSetInteger(kBonus, 1);
    PortFeature_RunCommitted(kBonus);
    LoadGame(0);
    EXPECT_FALSE(dbonus::gGame.introSeen) << "nothing completed";
    bonus_completed[5] = 1;
    LoadGame(0);
    EXPECT_TRUE(dbonus::gGame.introSeen);
    EXPECT_TRUE(dbonus::gGame.failureSeen);
}

TEST_F(SaveEnhancementsTest, OnlyAFinishedFileUnlocksTheHiddenItems) {
    CVarSetInteger(kHiddenItems, 1);
    PortFeature_RunCommitted(kHiddenItems);
    struct Case {
        int32_t pieces;
        bool bossBeaten;
        bool unlocks;
    };
    // Each of the first two rows meets one condition and fails the other, so neither 100 pieces
    // nor the beaten boss is enough alone. The unlocking row has to stay last, because the loop
    // after this one reads what it left behind.
    for (const Case& c : { Case { 99, true, false }, Case { 100, false, false }, Case { 100, true, true } }) {
        // The fakes collect calls across rows and must be emptied, or an earlier row would count
        // toward the next.
        mFakes->hiddenItemsSet.clear();
        mFakes->hiddenItemStores = 0;
        mFakes->pieceTotal = c.pieces;
        mGame.flags[{ GAME_FLAG_PROGRESS, 252 }] = c.bossBeaten ? 1 : 0;
        StartGame();
        EXPECT_EQ(mFakes->hiddenItemsSet.size(), c.unlocks ? 7u : 0u) << c.pieces << " " << c.bossBeaten;
        // Seven items are set but stored once, after the whole group.
        EXPECT_EQ(mFakes->hiddenItemStores, c.unlocks ? 1 : 0);
    }
    // Items count from 1 and the vector from 0; the order of the calls is checked too.
    for (int32_t item = 1; item <= 7; item++) {
        EXPECT_EQ(mFakes->hiddenItemsSet[item - 1], std::make_pair(item, 11)) << "unlocked bit set";
    }
}

} // namespace

}  // namespace save_enhancements_test

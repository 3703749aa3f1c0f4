// The world tracker: the game thread takes the counts from the game's own state at each
// "GameFrameUpdate", and the tracker draws the last copy: per level the kinds that
// count there, the token ranges, the Wimbits of plain and randomizer files, and the
// game totals.
#include "support/FakeGameServices.h"
#include "support/HeadlessGui.h"
#include "support/NullPortHooks.h"

#include "core2/gc/fileselect.h"
#include "core2/gc/section.h"
#include "core2/hud/honeycombscore.h"
#include "core2/hud/plinketscore.h"
#include "core2/hud/zorblescore.h"
#include "core2/state/gamestate.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Enhancements/Retention/Retention.h"
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoItems.h"
#include "port/Rando/RandoOptions.h"
#include "port/Rando/RandoRecord.h"
#include "port/Rando/RandoState.h"
#include "port/Save/SaveManager.h"
#include "port/UI/WorldTracker.h"

#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace world_tracker_test {

namespace {

constexpr int32_t kFileSelectMap = 145;

// A map of the level in the game's section table; 0 when none.
int32_t MapOfLevel(int32_t level) {
    for (int32_t map = 1; map < 0x100; map++) {
        if (map != kFileSelectMap && map_level_of(map) == level) {
            return map;
        }
    }
    return 0;
}

void ClearCollectibles() {
    puzzlepiece_clear_all();
    bonuspiece_clear_all();
    tokenscore_clear();
    gamestate_level_scores_clear();
}

class WorldTrackerTest : public qztest::NullPortHooksTest {
  protected:
    void SetUp() override {
        NullPortHooksTest::SetUp();
        ClearCollectibles();
        WorldTracker::ClearPublishedSnapshot();
        WorldTracker::RegisterFrameListener();
        CVarSetInteger("gOpenWindows.WorldTrackerSettings", 1);
        mGame.map = MapOfLevel(1);
        ASSERT_NE(mGame.map, 0);
    }

    void TearDown() override {
        WorldTracker::UnregisterFrameListener();
        WorldTracker::ClearPublishedSnapshot();
        Rando_SetCurrentSlot(-1);
        Rando_ClearRunState();
        ClearCollectibles();
        NullPortHooksTest::TearDown();
    }

    // The end of a game frame, as the game raises it.
    static void GameFrame() {
        PortEventArgs args {};
        EventSystemCallEvent(PortEventIds::GameFrameUpdate, &args, __FILE__, __LINE__, "");
    }

    // What the tracker's contents show.
    std::string Shown() { return mGui.LoggedText(WorldTracker::DrawTrackerContents); }

    // Only the level being played, so that the text is that level's.
    std::string ShownForLevel(int32_t level) {
        mGame.map = MapOfLevel(level);
        CVarSetInteger("gRando.WorldTracker.ShowCurrentLevel", 1);
        GameFrame();
        return Shown();
    }

    // A randomizer file in slot 0 with the Wimbit shuffle option as given.
    void RandomizerFile(bool wimbitShuffle) {
        *mRecord = {};
        Rando_ResetSlotRecord(mRecord.get());
        RandoRecord_SetFileType(*mRecord, kRandoFileType);
        RandoRecord_SetOption(*mRecord, RO_SHUFFLE_WIMBITS, { "RO_SHUFFLE_WIMBITS", wimbitShuffle ? 1 : 0 });
        mGame.records[0] = mRecord.get();
        Rando_SetCurrentSlot(0);
    }

    static RandoCheckState State(int32_t checkId, int32_t itemId, bool obtained) {
        RandoCheckState state {};
        state.checkId = checkId;
        state.itemId = itemId;
        state.shuffled = true;
        state.obtained = obtained;
        return state;
    }

    qztest::FakeGameServices mGame;
    qztest::HeadlessImGui mGui;
    std::unique_ptr<SaveBuffer> mRecord = std::make_unique<SaveBuffer>();
};

TEST_F(WorldTrackerTest, NoFileIsShownOnTheGameSelectOrBeforeTheGameRan) {
    EXPECT_NE(Shown().find("No File Selected..."), std::string::npos);
    mGame.map = kFileSelectMap;
    GameFrame();
    EXPECT_NE(Shown().find("No File Selected..."), std::string::npos);
    mGame.map = MapOfLevel(1);
    GameFrame();
    EXPECT_EQ(Shown().find("No File Selected..."), std::string::npos);
}

TEST_F(WorldTrackerTest, EachLevelShowsTheKindsThatCountThere) {
    struct Case {
        int32_t level;
        std::vector<const char*> shown;
        std::vector<const char*> absent;
    };
    for (const Case& c : std::vector<Case> {
             // The hub: its Plinkets and its tokens 81..90, no notes, honeycombs or Wimbits.
             { 6, { "0 / 10" }, { "/ 100", "/ 2" } },
             // The starting world: only its honeycombs, out of 6.
             { 11, { "0 / 6" }, { "/ 100", "/ 10", "/ 2" } },
             { 2, { "0 / 100", "0 / 10", "0 / 2" }, {} },
             { 8, { "0 / 100", "0 / 25" }, {} } }) {
        const std::string text = ShownForLevel(c.level);
        for (const char* shown : c.shown) {
            EXPECT_NE(text.find(shown), std::string::npos) << c.level << ": " << shown << "\n" << text;
        }
        for (const char* absent : c.absent) {
            EXPECT_EQ(text.find(absent), std::string::npos) << c.level << ": " << absent << "\n" << text;
        }
    }
    // The hub counts its own token numbers.
    tokenscore_set_collected(81, true);
    tokenscore_set_collected(90, true);
    tokenscore_set_collected(91, true);
    EXPECT_NE(ShownForLevel(6).find("2 / 10"), std::string::npos);
    // A boss level is not tracked.
    EXPECT_NE(ShownForLevel(12).find("No World Data for this level..."), std::string::npos);
}

TEST_F(WorldTrackerTest, CountsAreTakenOnlyWhileAWindowThatShowsThemIsOpen) {
    CVarClear("gOpenWindows.WorldTrackerSettings");
    GameFrame();
    EXPECT_EQ(WorldTracker::PublishedSnapshot(), nullptr);
    for (const char* key : { "gOpenWindows.WorldTracker", "gOpenWindows.WorldTrackerSettings", "gOpenWindows.Menu" }) {
        WorldTracker::ClearPublishedSnapshot();
        CVarSetInteger(key, 1);
        GameFrame();
        EXPECT_NE(WorldTracker::PublishedSnapshot(), nullptr) << key;
        CVarClear(key);
    }
}

TEST_F(WorldTrackerTest, TokensCountOnlyInTheLevelsRange) {
    for (const int32_t token : { 1, 3, 5, 6 }) {
        tokenscore_set_collected(token, true);
    }
    puzzlepiece_set(1, 1);
    gamestate_level_score_record(1, 37);
    const std::string text = ShownForLevel(1);
    EXPECT_NE(text.find("3 / 5"), std::string::npos) << text;
    EXPECT_NE(text.find("1 / 10"), std::string::npos) << text;
    EXPECT_NE(text.find("37 / 100"), std::string::npos) << text;
    GameFrame();
    const auto snapshot = WorldTracker::PublishedSnapshot();
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->levels[1].tokens, 3);
    EXPECT_EQ(snapshot->levels[2].tokens, 1);
}

TEST_F(WorldTrackerTest, TheWindowDrawsTheLastFramesCopyNotTheLiveState) {
    tokenscore_set_collected(2, true);
    EXPECT_NE(ShownForLevel(1).find("1 / 5"), std::string::npos);
    // Collected after the frame: the tracker shows it from the next frame on.
    tokenscore_set_collected(4, true);
    EXPECT_NE(Shown().find("1 / 5"), std::string::npos);
    GameFrame();
    EXPECT_NE(Shown().find("2 / 5"), std::string::npos);
}

TEST_F(WorldTrackerTest, GameTotalsCountTokensAgainst116AndWimbitsOverNineLevels) {
    CVarSetInteger("gRando.WorldTracker.ShowTotalCollected", 1);
    tokenscore_set_collected(1, true);
    tokenscore_set_collected(95, true);
    puzzlepiece_set(11, 1);
    GameFrame();
    const auto snapshot = WorldTracker::PublishedSnapshot();
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->totals.tokens, 2);
    EXPECT_EQ(snapshot->totals.plinkets, 1);
    // Plinkets in the ten worlds with pieces, honeycombs in all but the hub, notes in nine.
    EXPECT_EQ(snapshot->totals.availablePlinkets, 100);
    EXPECT_EQ(snapshot->totals.availableHoneycombs, 9 * 2 + 6);
    EXPECT_EQ(snapshot->totals.availableNotes, 900);
    for (const int32_t levels : snapshot->totals.wimbitLevels) {
        EXPECT_EQ(levels, 9);
    }
    const std::string text = Shown();
    EXPECT_NE(text.find("2 / 116"), std::string::npos) << text;
    EXPECT_NE(text.find("0 / 9"), std::string::npos) << text;
    CVarClear("gRando.WorldTracker.ShowTotalCollected");
}

TEST_F(WorldTrackerTest, APlainFilesWimbitsFollowTheRetentionMask) {
    // Record 0 is the game file in play; the randomizer knows no file of its own.
    const int32_t state = fileselect_state_get();
    fileselect_state_set(0);
    Rando_SetCurrentSlot(0);
    uint8_t* area = SaveManager_GetActiveSlotSave();
    ASSERT_NE(area, nullptr);
    area[RETENTION_CREATURE_MASKS + 4] = 0b01010;
    GameFrame();
    const auto snapshot = WorldTracker::PublishedSnapshot();
    area[RETENTION_CREATURE_MASKS + 4] = 0;
    fileselect_state_set(state);
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->levels[4].wimbits, (std::array<int32_t, 5> { 0, 1, 0, 1, 0 }));
    EXPECT_EQ(snapshot->levels[5].wimbits, (std::array<int32_t, 5> {}));
}

TEST_F(WorldTrackerTest, ARandomizerFileWithoutWimbitShuffleLightsAllFiveWithTheLevelsFirstPiece) {
    RandomizerFile(false);
    const int32_t pieceCheck = Rando_GetWimbitPieceCheck(1);
    ASSERT_NE(pieceCheck, RC_UNKNOWN);
    // Not collected: the level being played shows the game's Wimbit counter.
    mGame.items[18] = 0b00101;
    Rando_RunState() = { State(pieceCheck, RI_PLINKET, false) };
    EXPECT_EQ(WorldTracker::GetWimbitMask(1), 0b00101);
    EXPECT_EQ(WorldTracker::GetWimbitMask(2), 0);
    Rando_RunState() = { State(pieceCheck, RI_PLINKET, true) };
    GameFrame();
    const auto snapshot = WorldTracker::PublishedSnapshot();
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->levels[1].wimbits, (std::array<int32_t, 5> { 1, 1, 1, 1, 1 }));
    // Without a shuffled entry the game's own piece decides.
    Rando_RunState().clear();
    mGame.items[18] = 0;
    EXPECT_EQ(WorldTracker::GetWimbitMask(1), 0);
    puzzlepiece_set(1, 1);
    EXPECT_EQ(WorldTracker::GetWimbitMask(1), 31);
}

TEST_F(WorldTrackerTest, ShuffledWimbitsCountWhereTheirChecksLie) {
    RandomizerFile(true);
    int32_t levelThreeCheck = RC_UNKNOWN;
    for (const RandoCheck& check : Rando_CheckTable()) {
        if (check.level == 3 && check.kind == RIK_PLINKET) {
            levelThreeCheck = check.id;
            break;
        }
    }
    ASSERT_NE(levelThreeCheck, RC_UNKNOWN);
    Rando_RunState() = { State(levelThreeCheck, RI_WIMBIT_BLUE, true), State(levelThreeCheck, RI_WIMBIT_PINK, false),
                         State(levelThreeCheck, RI_PLINKET, true) };
    EXPECT_EQ(WorldTracker::GetWimbitMask(3), 1);
    EXPECT_EQ(WorldTracker::GetWimbitMask(1), 0);
}

// The settings window's contents, drawn where a test puts them.
class OpenSettings : public WorldTracker::SettingsWindow {
  public:
    using WorldTracker::SettingsWindow::DrawElement;
    using WorldTracker::SettingsWindow::SettingsWindow;
};

TEST_F(WorldTrackerTest, TheSettingsEmbedTheTrackerUnlessItIsPoppedOut) {
    OpenSettings settings("gOpenWindows.WorldTrackerSettings", "World Tracker Settings");
    ShownForLevel(3);
    const auto drawn = [&] { return mGui.LoggedText([&] { settings.DrawElement(); }); };
    std::string text = drawn();
    EXPECT_NE(text.find("Popout World Tracker"), std::string::npos) << text;
    EXPECT_NE(text.find("0 / 100"), std::string::npos) << text;
    CVarSetInteger("gOpenWindows.WorldTracker", 1);
    text = drawn();
    EXPECT_NE(text.find("Return World Tracker"), std::string::npos) << text;
    EXPECT_NE(text.find("Tracker popped out"), std::string::npos) << text;
    EXPECT_EQ(text.find("0 / 100"), std::string::npos) << text;
    CVarClear("gOpenWindows.WorldTracker");
}

} // namespace

}  // namespace world_tracker_test

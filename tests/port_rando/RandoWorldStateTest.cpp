// The game's progress questions answered in a randomized slot: collected and spawned
// pieces by check, level counts by the items obtained, the randomizer flags and their
// world changes, and the portrait of a randomized file on the file-select screen.
#include "RandomizedSlotFixture.h"

#include "core2/ch/sharedkinds.h"
#include "core2/gc/fileselect.h"
#include "core2/gc/zoombox_internal.h"
#include "core2/hud/honeycombscore.h"
#include "core2/hud/plinketscore.h"
#include "core2/hud/zorblescore.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Romhack/GameConfig.h"
#include "port/Romhack/GameConfigState.h"

#include <cstring>

namespace rando_world_state_test {

namespace {

// The helpers work through port events and the slot's stored record, so the tests exercise the
// listeners the fixture registered along with the answers the game gets.
class WorldStateTest : public RandomizedSlotTest {
  protected:
    // The base fixture puts back the slot, the maps and the listeners but not the piece bits or
    // the romhack configuration. Left set, they would leak into the next test's counts and
    // answers.
    void TearDown() override {
        puzzlepiece_clear_all();
        bonuspiece_clear_all();
        GameConfig_Reset();
        RandomizedSlotTest::TearDown();
    }

    void SetFlag(int32_t flag, int32_t value) {
        RandoInfFlagArgs args = {};
        args.flag = flag;
        args.value = value;
        EventSystemCallEvent(PortEventIds::SetRandoInfFlag, &args, "test", 1, "test:1");
    }

    // The shuffled, obtained stored state of check.
    void Obtain(int32_t check, bool obtained = true) {
        // Starting from the stored state keeps the item and source already at the check; only the
        // two booleans change. Unlike Place, this adds nothing to the run state.
        RandoCheckState state = RandoRecord_GetCheck(*mRecord, check);
        state.shuffled = true;
        state.obtained = obtained;
        RandoRecord_SetCheck(*mRecord, check, state);
    }

    // Raises "OnActorSpawn" for kind; whether a listener cancelled the spawn.
    static bool SpawnCancelled(int32_t kind) {
        ActorSpawnArgs args = {};
        args.actorKind = kind;
        // The result starts as a non-null address, used here just for the comparison with null. A
        // listener that cancels must therefore both mark the event handled and clear the result,
        // and an untouched event can't pass for a cancelled one.
        args.result = reinterpret_cast<ActorRecord*>(&args);
        EventSystemCallEvent(PortEventIds::OnActorSpawn, &args, "test", 1, "test:1");
        return args.handled && args.result == nullptr;
    }
};

// Flags 0 to 5 are the valid range, so 6 and -1 probe just past either end. The loop then shows
// that neither write spilled into flags 0 to 4.
TEST_F(WorldStateTest, OnlyTheSixFlagsAreStored) {
    SetFlag(RANDO_INF_WATER_PYRAMID_DRAINED, 1);
    SetFlag(6, 1);
    SetFlag(-1, 1);
    EXPECT_EQ(Rando_GetInfFlag(RANDO_INF_WATER_PYRAMID_DRAINED), 1);
    for (int32_t flag = 0; flag < 5; flag++) {
        EXPECT_EQ(Rando_GetInfFlag(flag), 0);
    }
}

TEST_F(WorldStateTest, APieceReadsAsItsChecksStateAndTheDrainedPyramidInLevelSeven) {
    const int32_t check = Rando_GetCheckForPiece(66);
    const int32_t other = Rando_GetCheckForPiece(12);
    Obtain(check, false);
    Obtain(other, true);
    // The game's own bit for piece 66 now disagrees with its check, which is stored as not
    // obtained. The check has to win, so the piece still reads uncollected.
    puzzlepiece_set(66, 1);
    EXPECT_FALSE(puzzlepiece_is_collected(66));
    EXPECT_TRUE(puzzlepiece_is_collected(12));

    // Entering level 7 alone changes nothing. The piece reads as collected once the drained flag
    // is set too, though its check is still not obtained.
    GoTo(7);
    EXPECT_FALSE(puzzlepiece_is_collected(66));
    SetFlag(RANDO_INF_WATER_PYRAMID_DRAINED, 1);
    EXPECT_TRUE(puzzlepiece_is_collected(66));
}

TEST_F(WorldStateTest, ASpawnedPieceIsPendingOrObtained) {
    const int32_t check = Rando_GetCheckForPiece(12);
    Obtain(check, false);
    EXPECT_FALSE(puzzlepiece_is_known(12));
    // Place writes the run state as well as the stored state, with the check's own item and
    // obtained left false. The piece can thus become known through the spawned object alone.
    Place(check, RI_PLINKET, check);
    ASSERT_NE(CustomObject_SpawnForCheck(check, 0, 0, 0, false, nullptr), nullptr);
    EXPECT_TRUE(puzzlepiece_is_known(12));
}

TEST_F(WorldStateTest, LevelCountsFollowTheItemsObtained) {
    for (int32_t piece = 21; piece <= 23; piece++) {
        puzzlepiece_set(piece, 1);
    }
    // Piece 31 belongs to neither level asked about below: level 3 stays at the three pieces 21 to
    // 23, and level 11 stays at 0.
    puzzlepiece_set(31, 1);
    // The level's checks say nothing about the count.
    Obtain(Rando_GetCheckForPiece(25));
    EXPECT_EQ(puzzlepiece_level_count(3), 3);
    EXPECT_EQ(puzzlepiece_level_count(11), 0);

    // These four split as 1, 1 and 2 over levels 3, 8 and 11, which accounts for all of them;
    // level 6 is the empty case.
    bonuspiece_set(5, 1);
    bonuspiece_set(13, 1);
    bonuspiece_set(20, 1);
    bonuspiece_set(24, 1);
    EXPECT_EQ(bonuspiece_level_count(3), 1);
    EXPECT_EQ(bonuspiece_level_count(8), 1);
    EXPECT_EQ(bonuspiece_level_count(11), 2);
    EXPECT_EQ(bonuspiece_level_count(6), 0);
}

// Honeycomb 22 is the control: both checks are stored as obtained in the same way, so the
// differing answers come from the number 23 itself.
TEST_F(WorldStateTest, HoneycombTwentyThreeAlwaysReadsUncollected) {
    Obtain(Rando_GetCheckForHoneycomb(23));
    Obtain(Rando_GetCheckForHoneycomb(22));
    EXPECT_FALSE(bonuspiece_is_collected(23));
    EXPECT_TRUE(bonuspiece_is_collected(22));
}

TEST_F(WorldStateTest, ATokenReadsAsWhereverItWasPlaced) {
    const int32_t token = Rando_GetCheckForToken(7);
    ASSERT_NE(token, RC_UNKNOWN);
    // Token 7 went to check 100, which is obtained; token 7's own check is not.
    RandoCheckState placed = RandoRecord_GetCheck(*mRecord, token);
    // Token 7's own check now holds something else, so a lookup by home check would answer
    // wrongly. The token has to be found by its item and source sub id, which check 100 carries
    // below.
    placed.itemId = RI_PLINKET;
    RandoRecord_SetCheck(*mRecord, token, placed);
    RandoCheckState at = RandoRecord_GetCheck(*mRecord, 100);
    at.itemId = RI_ZORBLE_TOKEN;
    at.sourceSubId = 7;
    at.obtained = true;
    RandoRecord_SetCheck(*mRecord, 100, at);
    EXPECT_TRUE(tokenscore_is_collected(7));

    // The record is unchanged; the game mode alone turns the answer off.
    game.mode = 4;
    EXPECT_FALSE(tokenscore_is_collected(7));
}

TEST_F(WorldStateTest, NothingIsAnsweredOutsideARandomizedSlot) {
    const int32_t check = Rando_GetCheckForHoneycomb(22);
    Obtain(check);
    // This first answer proves the stored state is being read, which gives the two refusals below
    // their meaning.
    EXPECT_TRUE(bonuspiece_is_collected(22));
    GameConfig_State().loadAttempted = true;
    GameConfig_State().active = true;
    EXPECT_FALSE(bonuspiece_is_collected(22));
    // The configuration must be inactive again before the file type is changed, or the last
    // refusal could still be owed to the romhack.
    GameConfig_Reset();
    RandoRecord_SetFileType(*mRecord, 0);
    EXPECT_FALSE(bonuspiece_is_collected(22));
}

TEST_F(WorldStateTest, BehaviourAnswersForCustomObjects) {
    Place(100, RI_PLINKET, Rando_GetCheckForPiece(12), true);
    // The actor comes from the randomizer's own spawn path, which is what sets it apart from the
    // plain record further down.
    ActorRecord* actor = CustomObject_SpawnActor(100, 0, 0, 0, &gSharedKind70, 0);
    ASSERT_NE(actor, nullptr);
    EXPECT_TRUE(PortEnhancements_VanillaBehavior(49, 0, actor));
    EXPECT_TRUE(PortEnhancements_VanillaBehavior(50, 0, actor));
    EXPECT_FALSE(PortEnhancements_VanillaBehavior(112, 1));
    ActorRecord plain {};
    ActorMarker marker {};
    plain.marker = &marker;
    // Behaviour 50 was answered true for the custom object above. An ordinary actor with a marker
    // gets false, so the answer depends on the actor and not on the id alone.
    EXPECT_FALSE(PortEnhancements_VanillaBehavior(50, 0, &plain));
}

TEST_F(WorldStateTest, MapsMirrorTheChecksOnSpawns) {
    EXPECT_FALSE(SpawnCancelled(15));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((game.flags[{ GAME_FLAG_MAP, 2 }]), 0);
    Obtain(RC_ZM_PLINKET_PIBBO);
    EXPECT_TRUE(SpawnCancelled(15));
    // Kind 16 is spawned while the same check is obtained, which shows that the cancellation is
    // tied to kind 15 and not to the map.
    EXPECT_FALSE(SpawnCancelled(16));
    for (const int32_t flag : { 0, 2, 3 }) {
        EXPECT_EQ((game.flags[{ GAME_FLAG_MAP, flag }]), 1);
    }

    GoTo(10);
    EXPECT_FALSE(SpawnCancelled(57));
    Obtain(RC_ZWM_PLINKET_MANSION_TABLE);
    EXPECT_TRUE(SpawnCancelled(57));

    GoTo(9);
    Obtain(RC_XQB_EMPTY_HONEYCOMB_BOAT_HOUSE);
    // Unlike the two maps above, an obtained check here lets the actor spawn.
    EXPECT_FALSE(SpawnCancelled(399));
    EXPECT_EQ((game.flags[{ GAME_FLAG_MAP, 0 }]), 1);
}

// The game's four records as the file-select screen reads them from the port.
SaveBuffer sFiles[4];

void ServeFile(void* event) {
    auto* load = static_cast<SaveFileLoadEvent*>(event);
    // A zero first byte stands for an empty record, answered with result 2 and no data copied.
    // Either way the event is marked handled.
    if (sFiles[load->slot].game[0] == 0) {
        load->result = 2;
    } else {
        std::memcpy(load->data, &sFiles[load->slot], sizeof(SaveBuffer));
        load->result = 0;
    }
    load->handled = true;
}

TEST_F(WorldStateTest, ARandomizedFileShowsItsOwnPortrait) {
    std::memset(sFiles, 0, sizeof(sFiles));
    // Record 1 holds a randomized game shown at the first position, record 0 a plain
    // game at the second.
    sFiles[1].game[0] = SAVEBUFFER_MARKER;
    // The second byte is the position counted from one, so record 1 goes to position 0 and record
    // 0 to position 1. Crossing them catches code that mistakes a record number for a position.
    sFiles[1].game[1] = 1;
    RandoRecord_SetFileType(sFiles[1], kRandoFileType);
    sFiles[0].game[0] = SAVEBUFFER_MARKER;
    sFiles[0].game[1] = 2;
    const ListenerID listener =
        EventSystemRegisterListener(PortEventIds::OnSaveFileLoad, ServeFile, EVENT_PRIORITY_NORMAL, "test", 1);
    fileselect_slots_init();
    // The files are needed during the init alone; a listener left registered would go on answering
    // loads in later tests.
    EventSystemUnregisterListener(PortEventIds::OnSaveFileLoad, listener);

    // Position 0 shows record 1, the randomized file, and gets 91. Position 1 holds a plain file
    // and position 2 none, and both keep 12.
    EXPECT_EQ(FileSelect_PortraitForPosition(0), 91);
    EXPECT_EQ(FileSelect_PortraitForPosition(1), 12);
    EXPECT_EQ(FileSelect_PortraitForPosition(2), 12);

    auto box = std::make_unique<ZoomBox>();
    box->state = kZbOffScreen;
    box->portrait = 12;
    // The box is caught in the middle of a cross-fade. The new portrait must end the fade,
    // clearing both fade flags and the fade value, while the unrelated lowest bit survives.
    box->flags = kZbCrossFading | kZbTwoPortraits | 1u;
    box->fade = 0.5f;
    FileSelectPortraitArgs args = { false, 0, box.get() };
    EventSystemCallEvent(PortEventIds::OnFileSelectPortrait, &args, "test", 1, "test:1");
    EXPECT_EQ(box->portrait, 91);
    EXPECT_EQ(box->flags, 1u);
    EXPECT_FLOAT_EQ(box->fade, 0.0f);

    // Not a position: nothing changes.
    FileSelectPortraitArgs outside = { false, 3, box.get() };
    box->portrait = 12;
    EventSystemCallEvent(PortEventIds::OnFileSelectPortrait, &outside, "test", 1, "test:1");
    EXPECT_EQ(box->portrait, 12);
}

} // namespace

}  // namespace rando_world_state_test

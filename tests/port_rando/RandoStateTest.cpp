// A slot record's reset, its restore into the run state, packing the run state into a
// record being saved, and the start flags of a new randomizer file.
#include "port/Rando/RandoState.h"
#include "port/Rando/RandoItems.h"
#include "port/Rando/RandoPublished.h"
#include "port/Rando/RandoRecord.h"

#include "libquillon/bridge/consolevariablebridge.h"
#include "support/ContextFixture.h"
#include "support/FakeGameServices.h"
#include "support/GameStateFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace rando_state_test {

namespace {

// Gives every byte of the record, the game's part included, the same value, so a test can tell the
// bytes a call wrote from those it left alone.
std::unique_ptr<SaveBuffer> FilledRecord(uint8_t byte) {
    auto record = std::make_unique<SaveBuffer>();
    std::memset(record.get(), byte, sizeof(SaveBuffer));
    return record;
}

// Builds a run state entry for an item that comes from another check. The sub id is looked up from
// the source check, so sourceCheckId must be an id the check table holds, while checkId may lie
// outside it. The name is not filled in here.
RandoCheckState Shuffled(int32_t checkId, int32_t itemId, int32_t sourceCheckId) {
    RandoCheckState state {};
    state.checkId = checkId;
    state.itemId = itemId;
    state.sourceCheckId = sourceCheckId;
    state.sourceSubId = Rando_GetCheck(sourceCheckId).subId;
    state.shuffled = true;
    return state;
}

class RandoStateTest : public testing::Test {
  protected:
    void SetUp() override {
        // The fake gets a plain pointer while mCurrent keeps ownership, so what a test writes to
        // *mCurrent is what the code under test reads as the current slot.
        mGame.records[kCurrent] = mCurrent.get();
        Rando_SetCurrentSlot(kCurrent);
    }

    void TearDown() override {
        // The current slot and the run state live outside the fixture, so without this they would
        // carry over into the next test.
        Rando_SetCurrentSlot(-1);
        Rando_ClearRunState();
    }

    static constexpr int32_t kCurrent = 1;
    qztest::ContextScope mContext;
    qztest::FakeGameServices mGame;
    std::unique_ptr<SaveBuffer> mCurrent = FilledRecord(0);
};

TEST_F(RandoStateTest, AResetStoresEveryChecksOwnItemEveryOptionAndClearsTheFlags) {
    // Both options must be set before the reset, which copies the option values into the record.
    // The others stay unset and are expected as 0.
    CVarSetInteger("gRando.Options.RO_SHUFFLE_PLINKETS", 1);
    CVarSetInteger("gRando.Options.RO_LOGIC", 1);
    // A fill other than zero makes a field that the reset forgot to write show up, as zeros could
    // pass for a proper reset.
    const auto record = FilledRecord(0xAB);
    Rando_ResetSlotRecord(record.get());

    for (const RandoCheck& check : Rando_CheckTable()) {
        const RandoCheckState state = RandoRecord_GetCheck(*record, check.id);
        EXPECT_EQ(state.name, check.name);
        // An entry that is not shuffled holds 0 as its checkId. Its own id stands in sourceCheckId
        // instead.
        EXPECT_EQ(state.checkId, 0) << check.name;
        EXPECT_EQ(state.itemId, Rando_GetItemForObject(check.objectId)) << check.name;
        EXPECT_EQ(state.sourceCheckId, check.id) << check.name;
        EXPECT_EQ(state.sourceSubId, check.subId) << check.name;
        EXPECT_FALSE(state.shuffled || state.obtained || state.skipped) << check.name;
    }
    EXPECT_EQ(RandoRecord_GetCheck(*record, RC_ZP_SNJ_ICE_KEY).itemId, RI_STOP_N_JUBB_KEY);
    EXPECT_EQ(RandoRecord_GetCheck(*record, RC_VQS_WIMBIT_BLUE).itemId, RI_WIMBIT_BLUE);
    EXPECT_EQ(RandoRecord_GetCheck(*record, RC_QM_MOLEHILL_BEAK_BARGE).sourceSubId, 0);
    for (const RandoOption& option : Rando_OptionTable()) {
        const RandoOptionState stored = RandoRecord_GetOption(*record, option.id);
        EXPECT_EQ(stored.name, option.name);
        EXPECT_EQ(stored.value, option.id == RO_SHUFFLE_PLINKETS || option.id == RO_LOGIC ? 1 : 0) << option.name;
    }
    for (int32_t flag = 0; flag < kRandoFlagWordCount; flag++) {
        EXPECT_EQ(RandoRecord_GetFlag(*record, flag), 0);
    }
    // The reset leaves the game's part and the file type alone.
    EXPECT_EQ(record->game[0], 0xAB);
    // The cast keeps the bit pattern, as 0xABABABAB is too large for a positive int32_t. Equality
    // means all four bytes still hold the fill.
    EXPECT_EQ(RandoRecord_GetFileType(*record), static_cast<int32_t>(0xABABABAB));
}

TEST_F(RandoStateTest, AnUnshuffledRecordRestoresToAnEmptyRunState) {
    // A leftover entry shows that the restore replaces the run state even when the record has
    // nothing shuffled to put in it.
    Rando_RunState().push_back(Shuffled(5, RI_PLINKET, 5));
    const auto record = FilledRecord(0);
    Rando_ResetSlotRecord(record.get());
    Rando_RestoreRunState(record.get());
    EXPECT_TRUE(Rando_RunState().empty());
    EXPECT_TRUE(Rando_PublishedRunState()->empty());
}

TEST_F(RandoStateTest, TheRestoreTakesTheShuffledStatesInIdOrderWithTheirNames) {
    const auto record = FilledRecord(0);
    Rando_ResetSlotRecord(record.get());
    // The two checks trade items, and the one expected last is written first, so the order checked
    // below can't come from the order of the writes.
    RandoCheckState late = Shuffled(RC_ZM_PLINKET_WUBU, RI_MUSIC_NOTE, RC_VQS_NOTE_MAZE_1);
    late.obtained = true;
    RandoRecord_SetCheck(*record, RC_ZM_PLINKET_WUBU, late);
    RandoRecord_SetCheck(*record, RC_VQS_NOTE_MAZE_1, Shuffled(RC_VQS_NOTE_MAZE_1, RI_PLINKET, RC_ZM_PLINKET_WUBU));

    Rando_RestoreRunState(record.get());
    const std::vector<RandoCheckState>& run = Rando_RunState();
    // Stops the test here on a wrong size, since the lines below index both entries.
    ASSERT_EQ(run.size(), 2u);
    EXPECT_STREQ(run[0].name, "RC_VQS_NOTE_MAZE_1");
    EXPECT_EQ(run[0].itemId, RI_PLINKET);
    // The sub id belongs to the check the item came from, RC_ZM_PLINKET_WUBU, and not to the one
    // it now lies at.
    EXPECT_EQ(run[0].sourceSubId, 4);
    EXPECT_STREQ(run[1].name, "RC_ZM_PLINKET_WUBU");
    EXPECT_TRUE(run[1].obtained);
    ASSERT_EQ(Rando_PublishedRunState()->size(), 2u);
    EXPECT_EQ((*Rando_PublishedRunState())[1].checkId, RC_ZM_PLINKET_WUBU);
}

TEST_F(RandoStateTest, PackingAnEmptyRunStateCopiesOnlyTheCurrentSlotsFlags) {
    for (int32_t flag = 0; flag < kRandoFlagWordCount; flag++) {
        // Each word gets its own value, 10, 11 and so on, so a copy that shifts or swaps words
        // fails.
        RandoRecord_SetFlag(*mCurrent, flag, 10 + flag);
    }
    const auto saved = FilledRecord(0x5C);
    const auto before = std::make_unique<SaveBuffer>(*saved);
    RandoSave_Pack(saved.get());
    for (int32_t flag = 0; flag < kRandoFlagWordCount; flag++) {
        EXPECT_EQ(RandoRecord_GetFlag(*saved, flag), 10 + flag);
        // Once checked, the word is put back to its old value. The whole-buffer comparison after
        // the loop then fails on any other byte that packing changed.
        RandoRecord_SetFlag(*saved, flag, RandoRecord_GetFlag(*before, flag));
    }
    EXPECT_EQ(std::memcmp(saved.get(), before.get(), sizeof(SaveBuffer)), 0);
}

TEST_F(RandoStateTest, PackingPutsEachRunStateAtItsCheckAndSkipsIdsTheTableLacks) {
    qztest::LogCapture log;
    RandoCheckState marked = Shuffled(RC_JQC_SNJ_PINK_EGG, RI_ZORBLE_TOKEN, RC_QV_ZORBLE_TOKEN_INSIDE_MURKEL);
    marked.skipped = true;
    // The two bad ids lie on either side of the table: kRandoCheckCount is the first past its end
    // and -4 is below its start. Each is expected to log one warning, hence the count of 2.
    Rando_RunState() = { marked, Shuffled(kRandoCheckCount, RI_PLINKET, 3), Shuffled(-4, RI_PLINKET, 3) };
    const auto saved = FilledRecord(0);
    RandoSave_Pack(saved.get());

    const RandoCheckState packed = RandoRecord_GetCheck(*saved, RC_JQC_SNJ_PINK_EGG);
    EXPECT_EQ(packed.checkId, RC_JQC_SNJ_PINK_EGG);
    EXPECT_EQ(packed.itemId, RI_ZORBLE_TOKEN);
    EXPECT_EQ(packed.sourceCheckId, RC_QV_ZORBLE_TOKEN_INSIDE_MURKEL);
    EXPECT_TRUE(packed.shuffled && packed.skipped && !packed.obtained);
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "no such check"), 2u) << log.Text();
}

TEST_F(RandoStateTest, TheStartFlagsAreSetInListOrder) {
    Rando_SetStartFlags();
    ASSERT_EQ(mGame.flagWrites.size(), 52u);
    for (size_t i = 0; i < mGame.flagWrites.size(); i++) {
        EXPECT_EQ(mGame.flagWrites[i],
                  (qztest::FakeGameServices::FlagWrite { GAME_FLAG_PROGRESS, Rando_StartFlags()[i], 1 }));
    }
    // The loop compares the writes with the list itself, so a changed list would still pass it.
    // These fixed entries at the front, at position 21 and at the back pin the list's content too.
    EXPECT_EQ(mGame.flagWrites.front().index, 3);
    EXPECT_EQ(mGame.flagWrites[21].index, 85);
    EXPECT_EQ(mGame.flagWrites.back().index, 243);
}

using RandoStartFlagsInGame = qztest::GameStateTest;

// Runs the same call against the game state fixture, where a flag write has to raise an event and
// also read back as 1 through the game services.
TEST_F(RandoStartFlagsInGame, EachStartFlagRaisesOneFlagEventOnce) {
    Rando_SetStartFlags();
    ASSERT_EQ(sFlagEvents.size(), 52u);
    for (size_t i = 0; i < sFlagEvents.size(); i++) {
        EXPECT_EQ(sFlagEvents[i].flagKind, GAME_FLAG_PROGRESS);
        EXPECT_EQ(sFlagEvents[i].index, Rando_StartFlags()[i]);
        EXPECT_EQ(sFlagEvents[i].value, 1);
        EXPECT_EQ(GameServices_Get()->flagGet(GAME_FLAG_PROGRESS, Rando_StartFlags()[i]), 1);
    }
    // Flags already set change nothing and raise nothing.
    Rando_SetStartFlags();
    // A second pass that raised events again would bring the count to 104.
    EXPECT_EQ(sFlagEvents.size(), 52u);
}

} // namespace

}  // namespace rando_state_test

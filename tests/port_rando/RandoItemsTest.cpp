// The item, option and randomizer-flag tables, and the randomizer flags set through
// "SetRandoInfFlag".
#include "port/Rando/RandoItems.h"
#include "port/Rando/RandoOptions.h"
#include "port/Rando/RandoRecord.h"
#include "port/Rando/RandoState.h"

#include "core2/gc/fileselect.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "support/ContextFixture.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace rando_items_test {

namespace {

TEST(RandoItems, ObjectsFindTheirItemAndOthersTheUnknownOne) {
    const std::pair<int32_t, RandoItemId> cases[] = {
        { 605, RI_STOP_N_JUBB_KEY }, { 606, RI_STOP_N_JUBB_EGG }, { 1, RI_UNKNOWN },       { 80, RI_UNKNOWN },
        { 96, RI_WIMBIT_BLUE },      { 94, RI_WIMBIT_YELLOW },    { 300, RI_MOLEHILL },    { 81, RI_MUSIC_NOTE },
        { 70, RI_PLINKET },          { 71, RI_EMPTY_HONEYCOMB },  { 45, RI_ZORBLE_TOKEN }, { 65536 + 605, RI_UNKNOWN },
    };
    // The last case, 65536 + 605, would become the key's 605 if the object id were cut to 16 bits,
    // so the lookup has to compare the whole number.
    for (const auto& [object, item] : cases) {
        EXPECT_EQ(Rando_GetItemForObject(object), item) << object;
    }
}

TEST(RandoItems, EveryCheckHoldsAnItemOfItsKindUnshuffledAndTheKeyIsAKindOfItsOwn) {
    for (const RandoCheck& check : Rando_CheckTable()) {
        const RandoItem& item = Rando_GetItem(Rando_GetItemForObject(check.objectId));
        // The key is the one object whose item has a kind apart, whatever kind its check carries;
        // for all others the item's kind equals the check's.
        if (check.objectId == 605) {
            EXPECT_EQ(item.id, RI_STOP_N_JUBB_KEY);
            EXPECT_EQ(item.kind, RIK_SNJ_KEY);
        } else {
            EXPECT_EQ(item.kind, check.kind) << check.name;
        }
    }
    EXPECT_EQ(Rando_GetItemForObject(Rando_GetCheck(RC_ZP_SNJ_ICE_KEY).objectId), RI_STOP_N_JUBB_KEY);
}

TEST(RandoItems, ArticlesAndNamesAreStoredAsAnnounced) {
    EXPECT_STREQ(Rando_GetItem(RI_WIMBIT_ORANGE).article, "an");
    EXPECT_STREQ(Rando_GetItem(RI_WIMBIT_ORANGE).displayName, "Orange Wimbit");
    EXPECT_STREQ(Rando_GetItem(RI_UNKNOWN).article, "");
    EXPECT_STREQ(Rando_GetItem(RI_MOLEHILL).displayName, "New Ability");
    EXPECT_EQ(Rando_ItemTable().size(), 13u);
    // 13 is one past the last row. Comparing addresses shows that the lookup hands back the
    // unknown item's own row and not a copy.
    EXPECT_EQ(&Rando_GetItem(13), &Rando_GetItem(RI_UNKNOWN));
}

TEST(RandoOptions, ShuffleOptionsAreTheirKindPlusOneAndEachReadsItsConsoleVariable) {
    qztest::ContextScope context;
    for (const RandoOption& option : Rando_OptionTable()) {
        // With a fresh context no variable is set, so each option reads 0.
        EXPECT_EQ(Rando_GetOptionCVar(option.id), 0) << option.name;
        EXPECT_EQ(std::string(option.cvar), std::string("gRando.Options.") + option.name);
    }
    // A kind's shuffle option can be worked out as the kind plus one, so neither enumeration can
    // be reordered alone.
    EXPECT_EQ(RO_SHUFFLE_EMPTY_HONEYCOMBS, RIK_EMPTY_HONEYCOMB + 1);
    EXPECT_EQ(RO_SHUFFLE_STOP_N_JUBB, RIK_SNJ_ITEM + 1);
    CVarSetInteger("gRando.Options.RO_SHUFFLE_MUSIC_NOTES", 1);
    EXPECT_EQ(Rando_GetOptionCVar(RO_SHUFFLE_MUSIC_NOTES), 1);
    EXPECT_EQ(Rando_GetOptionCVar(RO_SHUFFLE_PLINKETS), 0);
    CVarClear("gRando.Options.RO_SHUFFLE_MUSIC_NOTES");
}

TEST(RandoOptions, TheFlagTableNamesSixFlags) {
    // Ids run from 0 to 5, which makes 6 the first id outside the table; looking it up gives the
    // placeholder row.
    ASSERT_EQ(Rando_InfTable().size(), 6u);
    EXPECT_STREQ(Rando_GetInf(RANDO_INF_WATER_PYRAMID_DRAINED).name, "RANDO_INF_WATER_PYRAMID_DRAINED");
    EXPECT_STREQ(Rando_GetInf(6).name, "RANDO_INF_UNKNOWN");
}

// The game's own save record 2 is the file in play.
class RandoInfFlagTest : public qztest::GameStateTest {
  protected:
    void SetUp() override {
        GameStateTest::SetUp();
        mRecord = fileselect_record_get(kRecord);
        // Clearing comes before the file type is written, as it would wipe it out. The record has
        // to count as randomized before flags are raised on it.
        std::memset(mRecord, 0, sizeof(SaveBuffer));
        RandoRecord_SetFileType(*mRecord, kRandoFileType);
        Rando_SetCurrentSlot(kRecord);
        Rando_RegisterInfFlagListener();
    }

    void TearDown() override {
        // The listener goes first, so that no event can reach the record while it is taken out of
        // play and cleared. Slot -1 means that no file is in play.
        Rando_UnregisterInfFlagListener();
        Rando_SetCurrentSlot(-1);
        std::memset(mRecord, 0, sizeof(SaveBuffer));
        GameStateTest::TearDown();
    }

    static void Raise(int32_t flag, int32_t value) {
        RandoInfFlagArgs args = {};
        args.flag = flag;
        args.value = value;
        // Goes through the event system, as the game would, so the listener's own checks of slot,
        // file type and flag id are part of each test.
        EventSystemCallEvent(PortEventIds::SetRandoInfFlag, &args, "test", 1, "test:1");
    }

    static constexpr int32_t kRecord = 2;
    SaveBuffer* mRecord = nullptr;
};

TEST_F(RandoInfFlagTest, TheEventStoresAFlagOfTheFileInPlay) {
    Raise(RANDO_INF_JORRUM_RAISED, 1);
    // Read once from the record itself and once through the current slot, which shows that the
    // listener wrote to the file in play.
    EXPECT_EQ(RandoRecord_GetFlag(*mRecord, RANDO_INF_JORRUM_RAISED), 1);
    EXPECT_EQ(Rando_GetInfFlag(RANDO_INF_JORRUM_RAISED), 1);
    Raise(RANDO_INF_JORRUM_RAISED, 0);
    EXPECT_EQ(Rando_GetInfFlag(RANDO_INF_JORRUM_RAISED), 0);
}

TEST_F(RandoInfFlagTest, FlagIdsOutsideTheTableChangeNothing) {
    // The whole record is kept and compared byte for byte, so a bit written anywhere by an id out
    // of range is noticed.
    const auto before = std::make_unique<SaveBuffer>(*mRecord);
    // 6 is the first id past the table; the others lie below it and far beyond it.
    for (const int32_t flag : { 6, -1, 1000 }) {
        Raise(flag, 1);
        EXPECT_EQ(std::memcmp(before.get(), mRecord, sizeof(SaveBuffer)), 0) << flag;
    }
}

TEST_F(RandoInfFlagTest, OnlyARandomizedFileInPlayTakesFlags) {
    // Each condition fails alone: first the slot is valid but the file is not randomized, then the
    // file is randomized but no slot is in play.
    RandoRecord_SetFileType(*mRecord, 0);
    Raise(RANDO_INF_ANCHOR_RAISED, 1);
    EXPECT_EQ(RandoRecord_GetFlag(*mRecord, RANDO_INF_ANCHOR_RAISED), 0);

    RandoRecord_SetFileType(*mRecord, kRandoFileType);
    Rando_SetCurrentSlot(-1);
    Raise(RANDO_INF_ANCHOR_RAISED, 1);
    EXPECT_EQ(RandoRecord_GetFlag(*mRecord, RANDO_INF_ANCHOR_RAISED), 0);
    // With no file in play the getter answers 0.
    EXPECT_EQ(Rando_GetInfFlag(RANDO_INF_ANCHOR_RAISED), 0);
}

} // namespace

}  // namespace rando_items_test

// The game's texts outside its dialog assets following the language: the listeners
// of the game's port events, raised here as the game raises them.
#include "LanguagePacks.h"

#include "port/Localization/ActiveStringTable.h"
#include "port/Localization/LocalizationHooks.h"

#include "core2/gc/zoombox.h"
#include "core2/level/levelspecificflags.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <gtest/gtest.h>

namespace localized_texts_test {

namespace {

// Pairs the address of a port event id with the name it is registered under. Holding the address
// lets SetUp and TearDown write to the port's own global ids from a single table.
struct EventSlot {
    EventID* id;
    const char* name;
};

// SetUp assigns ids from this table alone and TearDown clears them from it, so a test that raises
// a further event needs a row here first.
const EventSlot kEvents[] = {
    { &PortEventIds::VanillaBehavior, "VanillaBehavior" },
    { &PortEventIds::OnModelLoad, "OnModelLoad" },
    { &PortEventIds::LocalizeUiString, "LocalizeUiString" },
    { &PortEventIds::OnFileSelectInfoBuild, "OnFileSelectInfoBuild" },
    { &PortEventIds::LocalizeFileSelectPrompt, "LocalizeFileSelectPrompt" },
    { &PortEventIds::OnFileSelectLanguageRefresh, "OnFileSelectLanguageRefresh" },
    { &PortEventIds::ParadeCreditDialogId, "ParadeCreditDialogId" },
    { &PortEventIds::PresentDialogId, "PresentDialogId" },
    { &PortEventIds::OnGetLevelSpecificFlag, "OnGetLevelSpecificFlag" },
    { &PortEventIds::OnGameFlagSet, "OnGameFlagSet" },
};

// The arguments travel as an untyped pointer, so the struct must be the one that belongs to the
// event. Results come back through that struct, or through the pointers inside it, and are read
// once the call returns.
void Raise(EventID event, void* args) {
    EventSystemCallEvent(event, args, __FILE__, __LINE__, "test");
}

// The events registered and the localization listeners on them, a Latin-alphabet
// single language active.
class LocalizedTextsTest : public qztest::PortResourceTest {
  protected:
    // The order matters: the event system has to exist before names can be registered, and the ids
    // have to be filled in before the localization hooks put their listeners on them.
    void SetUp() override {
        PortResourceTest::SetUp();
        ASSERT_TRUE(mContext.Get()->InitEventSystem());
        for (const EventSlot& slot : kEvents) {
            *slot.id = EventSystemRegisterEvent(slot.name);
        }
        // Level flags and the active string table are global state that outlives a test, so each
        // test starts with no flag set and no translations.
        flags_level_clear();
        Localization_SetActiveStringTable(nullptr);
        Localization_RegisterHooks();
    }

    // The ids belong to the event system of this test's context, so they are reset before the base
    // class takes its turn. None of them then carries over into the next test.
    void TearDown() override {
        for (const EventSlot& slot : kEvents) {
            *slot.id = EVENT_ID_NONE;
        }
        Localization_SetActiveStringTable(nullptr);
        PortResourceTest::TearDown();
    }

    // Sets the language state the listeners consult: whether it is Japanese, how many languages
    // the source has and the zero-based index of the active one. Apply(false, 3, 1) is the second
    // of three languages. Leaving out the table means that no asset is overridden.
    static void Apply(bool japanese, int32_t count, int32_t index, LanguageOverrideTable table = {}) {
        ResourceHelpers_ApplyLanguage(std::move(table), {}, japanese, count, index, 0);
    }

    // The table stays active until another call replaces it or TearDown drops it. Tests that never
    // call this run without any table.
    static void UseStrings(UiStringTable strings) {
        Localization_SetActiveStringTable(std::make_shared<const UiStringTable>(std::move(strings)));
    }

    // The listener gets the address of this function's own copy of the id and may overwrite it.
    // Getting the same number back therefore means that the dialog was not renumbered.
    int32_t PresentDialog(int32_t id) {
        PresentDialogIdArgs args = { false, &id };
        Raise(PortEventIds::PresentDialogId, &args);
        return id;
    }

    // Works like PresentDialog, with the position in the parade as an extra input, since the new
    // id depends on the entry.
    int32_t ParadeDialog(int32_t entry, int32_t id) {
        ParadeCreditDialogIdArgs args = { false, entry, &id };
        Raise(PortEventIds::ParadeCreditDialogId, &args);
        return id;
    }

    // The result starts at 0, so a listener that does nothing reads as "no reload". The entry
    // serves as an identity only: tests pass the address of any object, and the cast merely fits
    // the non-const field.
    int32_t ModelReload(int32_t modelId, const void* entry) {
        int32_t reload = 0;
        ModelLoadArgs args = { false, modelId, const_cast<void*>(entry), &reload };
        Raise(PortEventIds::OnModelLoad, &args);
        return reload;
    }
};

// Flags 42 to 44 are set one after another and add up, so the same dialog is asked for with one,
// two and then three of them set. Dialog 3107 lies just past the renumbered range and keeps its id
// with two flags set.
TEST_F(LocalizedTextsTest, JapanesePresentDialogsDependOnHowManyOfTheirFlagsAreSet) {
    Apply(true, 1, 0);
    flags_level_set(42, 1);
    EXPECT_EQ(PresentDialog(3104), 3104) << "one flag";
    flags_level_set(43, 1);
    EXPECT_EQ(PresentDialog(3104), 5652);
    EXPECT_EQ(PresentDialog(3106), 5656);
    EXPECT_EQ(PresentDialog(3107), 3107);
    flags_level_set(44, 1);
    EXPECT_EQ(PresentDialog(3105), 5655);
    // All three flags are still set here, so the change of language alone brings the original id
    // back.
    Apply(false, 1, 0);
    EXPECT_EQ(PresentDialog(3104), 3104) << "only in Japanese";
}

// The expected ids follow 5652 + 2 * (id - 3104) + (flags - 2): dialog 3106 with three flags gives
// 5652 + 4 + 1 = 5657. Fewer than two flags, or an id below 3104, returns the id as it came.
TEST(PresentDialogId, Table) {
    EXPECT_EQ(Localization_PresentDialogId(3104, 2), 5652);
    EXPECT_EQ(Localization_PresentDialogId(3104, 3), 5653);
    EXPECT_EQ(Localization_PresentDialogId(3105, 2), 5654);
    EXPECT_EQ(Localization_PresentDialogId(3106, 3), 5657);
    EXPECT_EQ(Localization_PresentDialogId(3104, 1), 3104);
    EXPECT_EQ(Localization_PresentDialogId(3103, 2), 3103);
}

// With the gate open, entry 20 becomes the added credit 4554 and the later entries checked get
// 4526 + entry: 21 gives 4547 and 27 gives 4553. The incoming id plays no part from entry 20 on,
// which is why 0 and 1 are passed as well. Entry 19 keeps its id.
TEST_F(LocalizedTextsTest, ParadeCreditsAreRenumberedWhileTheGateIsOpen) {
    Apply(false, 1, 0);
    EXPECT_EQ(ParadeDialog(21, 4567), 4567) << "a single-language source keeps the game's parade";
    Apply(false, 3, 1);
    EXPECT_EQ(ParadeDialog(19, 4545), 4545);
    EXPECT_EQ(ParadeDialog(20, 4546), 4554);
    EXPECT_EQ(ParadeDialog(21, 4546), 4547);
    EXPECT_EQ(ParadeDialog(27, 0), 4553);
    // This is a single language and not Japanese, so the override of 4554 is the one thing left
    // that can open the gate.
    Apply(false, 1, 0, { { 4554, "lang/us/dialog/ASSET_11CA_X" } });
    EXPECT_EQ(ParadeDialog(21, 4546), 4547) << "an override of the added credit opens the gate";
    Apply(true, 1, 0);
    EXPECT_EQ(ParadeDialog(20, 1), 4554) << "so does Japanese";
}

// A reload is remembered per cache entry. The two locals hold equal values but have different
// addresses, and the address is what tells the entries apart.
TEST_F(LocalizedTextsTest, ACachedModelIsReloadedOncePerLanguageChangeOnlyWhenItHadAnOverride) {
    const int kEntryA = 0;
    const int kEntryB = 0;
    Apply(false, 1, 0, { { 0x3B1, "lang/us/model/ASSET_3B1_X" } });
    EXPECT_EQ(ModelReload(0x3B1, &kEntryA), 1);
    EXPECT_EQ(ModelReload(0x3B1, &kEntryA), 0) << "same language";
    EXPECT_EQ(ModelReload(0x3B1, &kEntryB), 1) << "another cache entry";
    EXPECT_EQ(ModelReload(0x3B2, &kEntryA), 0) << "never overridden";
    // The new language overrides nothing, yet entry A still holds the model loaded through the old
    // override and has to be fetched again. Model 0x3B2 never had one, so its cached copy remains
    // valid.
    Apply(false, 1, 0);
    EXPECT_EQ(ModelReload(0x3B1, &kEntryA), 1) << "back to the base game's model";
    EXPECT_EQ(ModelReload(0x3B2, &kEntryA), 0);
}

// One argument struct serves both raises because it holds the address of the text pointer. The
// listener swaps that pointer for the translation, and a null string stays null even while a table
// is active.
TEST_F(LocalizedTextsTest, InterfaceStringsAreTranslatedThroughTheStringTable) {
    const char* text = "VIEW TOTALS";
    LocalizeUiStringArgs args = { false, &text };
    Raise(PortEventIds::LocalizeUiString, &args);
    EXPECT_STREQ(text, "VIEW TOTALS");
    UseStrings({ { "VIEW TOTALS", "TOTAUX" } });
    Raise(PortEventIds::LocalizeUiString, &args);
    EXPECT_STREQ(text, "TOTAUX");
    const char* none = nullptr;
    LocalizeUiStringArgs empty = { false, &none };
    Raise(PortEventIds::LocalizeUiString, &empty);
    EXPECT_EQ(none, nullptr);
}

// Both calls pass true as the game's default, so the false for behaviour 51 comes from a listener.
TEST_F(LocalizedTextsTest, TheGameStartKeepsThePortsLanguage) {
    EXPECT_FALSE(PortEnhancements_VanillaBehavior(51, true));
    EXPECT_TRUE(PortEnhancements_VanillaBehavior(50, true)) << "other behaviours are left alone";
}

// The offset moves only when the language is Japanese and the scale is below 1. The first two
// calls each miss one condition and leave 10 in place, so the last one gives 10 + 4 = 14.
TEST_F(LocalizedTextsTest, SmallJapaneseZoomBoxTextSitsLower) {
    float textScale = 1.0f;
    int32_t offset = 10;
    PortEnhancements_VanillaBehavior(2, true, 0.5, &textScale, &offset);
    EXPECT_EQ(offset, 10) << "not Japanese";
    Apply(true, 1, 0);
    PortEnhancements_VanillaBehavior(2, true, 1.0, &textScale, &offset);
    EXPECT_EQ(offset, 10) << "full scale";
    PortEnhancements_VanillaBehavior(2, true, 0.75, &textScale, &offset);
    EXPECT_EQ(offset, 14);
    EXPECT_EQ(textScale, 1.0f);
}

// The handled flag tells the game whether its own lines are still needed. The table holds neither
// prompt's text, so the presence of a table is enough to take both prompts over. The boxes are
// freed last because the argument structs point at them through every raise.
TEST_F(LocalizedTextsTest, PromptsComeFromTheStringTableWhenThereIsOne) {
    ZoomBox* eraseBox = zoombox_new(0, 0, ZOOMBOX_KIND_SILENT, false, nullptr);
    ZoomBox* mainBox = zoombox_new(0, 0, ZOOMBOX_KIND_SILENT, false, nullptr);
    FileSelectPromptArgs erase = { false, 1, eraseBox };
    FileSelectPromptArgs main = { false, 0, mainBox };
    Raise(PortEventIds::LocalizeFileSelectPrompt, &erase);
    Raise(PortEventIds::LocalizeFileSelectPrompt, &main);
    EXPECT_FALSE(erase.handled) << "the game shows its own lines";
    EXPECT_FALSE(main.handled);
    UseStrings({ { "GAME ", "PARTIDA " } });
    Raise(PortEventIds::LocalizeFileSelectPrompt, &erase);
    Raise(PortEventIds::LocalizeFileSelectPrompt, &main);
    EXPECT_TRUE(erase.handled);
    EXPECT_TRUE(main.handled);
    zoombox_free(eraseBox);
    zoombox_free(mainBox);
}

TEST_F(LocalizedTextsTest, WithoutAStringTableTheGamesSlotLinesStay) {
    char first[FILESELECT_INFO_LINE_SIZE] = "GAME 1: EMPTY";
    char second[FILESELECT_INFO_LINE_SIZE] = "";
    FileSelectInfoBuildArgs args = { false, 0, first, second };
    Raise(PortEventIds::OnFileSelectInfoBuild, &args);
    EXPECT_STREQ(first, "GAME 1: EMPTY");
}

// Calls the summary builder directly instead of raising its event, and inherits the fixture for
// its string table handling.
class SlotSummaryTest : public LocalizedTextsTest {
  protected:
    // The size may be smaller than the buffers, to test cutting, but must not exceed
    // FILESELECT_INFO_LINE_SIZE. The buffers start uninitialized, so the builder has to terminate
    // both lines, even for an empty slot.
    std::pair<std::string, std::string> Lines(const SlotSummary& summary, size_t size = FILESELECT_INFO_LINE_SIZE) {
        char first[FILESELECT_INFO_LINE_SIZE];
        char second[FILESELECT_INFO_LINE_SIZE];
        Localization_BuildSlotSummary(summary, first, second, size);
        return { first, second };
    }
};

TEST_F(SlotSummaryTest, LinesAreBuiltFromTranslatedPieces) {
    // The spaces and the colon are part of the lookup keys, and singular and plural are separate
    // keys.
    UseStrings({ { "GAME ", "PARTIE " },
                 { ": EMPTY", " : VIDE" },
                 { ": TIME ", " : TEMPS " },
                 { " JIGSAW", " PIECE" },
                 { " JIGSAWS", " PIECES" },
                 { " NOTE", " NOTE" },
                 { " NOTES", " NOTES" } });
    EXPECT_EQ(Lines({ 0, false, "", 0, 0 }), std::make_pair(std::string("PARTIE 1 : VIDE"), std::string()));
    // The number shown is not the slot index plus one: index 0 reads 1, but index 1 reads 3. A
    // count of exactly 1 picks the singular piece.
    EXPECT_EQ(Lines({ 1, true, "1:02:03", 1, 1 }),
              std::make_pair(std::string("PARTIE 3 : TEMPS 1:02:03,"), std::string("1 PIECE, 1 NOTE.")));
    EXPECT_EQ(Lines({ 2, true, "0:00:09", 2, 2 }).second, "2 PIECES, 2 NOTES.");
    EXPECT_EQ(Lines({ 2, true, "0:00:00", 0, -5 }).second, "0 PIECES, 0 NOTES.") << "zero and below read 0";
}

TEST_F(SlotSummaryTest, UntranslatedPiecesStayEnglishAndLongLinesAreCut) {
    // Keys the table lacks fall back to the English piece. The title of 100 letters is cut to 63
    // plus the terminator, and the second line is not affected by that.
    UseStrings({ { "GAME ", std::string(100, 'G') } });
    const auto lines = Lines({ 2, true, "0:00:01", 1, 3 });
    EXPECT_EQ(lines.first, std::string(63, 'G'));
    EXPECT_EQ(lines.second, "1 JIGSAW, 3 NOTES.");
    // The limit counts the terminator: a size of 5 leaves room for four letters.
    EXPECT_EQ(Lines({ 0, false, "", 0, 0 }, 5).first, "GGGG");
}

} // namespace

}  // namespace localized_texts_test

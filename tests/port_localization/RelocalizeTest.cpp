// Open texts brought into a new language: dialog positions, quiz question lines and
// the pause menu's rebuild.
#include "LanguagePacks.h"

#include "port/Localization/Relocalize.h"

#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"

#include <gtest/gtest.h>

namespace relocalize_test {

namespace {

// Line types as these tests use them. Lines of type kShown count as shown, and so does the -2 used
// below, while kEvent, kChoice and kCommand lines are skipped.
constexpr int32_t kShown = -1;
constexpr int32_t kEvent = -8;
constexpr int32_t kChoice = -9;
constexpr int32_t kCommand = 4;

// The position is exclusive: 5 covers "a" and "b", and only 6 takes in "d" as well. A position
// past the list is limited to the count, so 200 with a count of 4 still gives 2.
TEST(DialogLines, ShownLinesBeforeTheCurrentOneAreCounted) {
    const DialogLine lines[] = { { kShown, "a" },  { kEvent, "e" },   { kShown, "b" },
                                 { kChoice, "c" }, { kCommand, "x" }, { -2, "d" } };
    EXPECT_EQ(Relocalize_CountShownLines(lines, 6, 0), 0);
    EXPECT_EQ(Relocalize_CountShownLines(lines, 6, 2), 1);
    EXPECT_EQ(Relocalize_CountShownLines(lines, 6, 5), 2);
    EXPECT_EQ(Relocalize_CountShownLines(lines, 6, 6), 3);
    EXPECT_EQ(Relocalize_CountShownLines(lines, 4, 200), 2) << "never past the count";
    EXPECT_EQ(Relocalize_CountShownLines(nullptr, 4, 2), 0);
}

// The counterpart of the count above: it returns the index right after the given number of shown
// lines, whatever type of line stands there. Two shown lines lead to index 3, the command line, so
// commands and events between texts are not skipped.
TEST(DialogLines, ThePositionAfterTheShownLinesIsFoundInTheNewList) {
    const DialogLine lines[] = {
        { kEvent, "e" }, { kShown, "a" }, { kShown, "b" }, { kCommand, "x" }, { kShown, "c" }
    };
    EXPECT_EQ(Relocalize_LineAfterShown(lines, 5, 0), 0) << "no shown line: the first line";
    EXPECT_EQ(Relocalize_LineAfterShown(lines, 5, 1), 2);
    EXPECT_EQ(Relocalize_LineAfterShown(lines, 5, 2), 3);
    EXPECT_EQ(Relocalize_LineAfterShown(lines, 5, 3), 5) << "the last shown line passed: past the end";
    EXPECT_EQ(Relocalize_LineAfterShown(lines, 5, 9), 5) << "fewer shown lines than passed";
}

// A question asset: the section table from byte 3, then each language's section.
std::string QuizAsset(const std::vector<std::vector<std::pair<uint8_t, std::string>>>& sections) {
    // Three leading bytes are followed by a two-byte offset per language, low byte first. With two
    // sections the first one starts at 3 + 4 = 7.
    std::string bytes(3 + 2 * sections.size(), '\0');
    for (size_t slot = 0; slot < sections.size(); slot++) {
        const size_t offset = bytes.size();
        bytes[3 + 2 * slot] = static_cast<char>(offset & 0xFF);
        bytes[4 + 2 * slot] = static_cast<char>(offset >> 8);
        // A section is its entry count, then a tag, a length and the text for each entry. Counts
        // and lengths take one byte each, so neither may exceed 255, and the texts have no
        // terminator.
        bytes.push_back(static_cast<char>(sections[slot].size()));
        for (const auto& [tag, text] : sections[slot]) {
            bytes.push_back(static_cast<char>(tag));
            bytes.push_back(static_cast<char>(text.size()));
            bytes += text;
        }
    }
    return bytes;
}

// Has the array shapes that Relocalize_ReadQuizLines fills. The counts start at zero, so a slot
// the reader never touches reads as empty.
struct QuizSlots {
    const char* lines[QUIZ_TEXT_SLOTS][QUIZ_SLOT_LINES] = {};
    uint8_t counts[QUIZ_TEXT_SLOTS] = {};

    std::vector<std::string> Slot(int32_t k) const {
        std::vector<std::string> texts;
        for (int32_t i = 0; i < counts[k]; i++) {
            // The pointers lead into the asset itself, where the byte before each text is its
            // length. The asset therefore has to outlive the slots.
            texts.emplace_back(lines[k][i], static_cast<size_t>(lines[k][i][-1]));
        }
        return texts;
    }
};

// Language 1 selects the second section, so "QUESTION" must not appear. "JA" has tag 0x20, which
// no slot asks for, and is skipped, while a slot without a tag stays empty.
TEST(QuizLines, EachEntryGoesToTheSlotsOfItsTag) {
    const std::string asset = QuizAsset({ { { 0x10, "QUESTION" } },
                                          { { 0x10, "FRAGE" },
                                            { 0x20, "JA" },
                                            { 0x21, "NEIN" },
                                            { 0x10, "ZWEI" },
                                            { 0x10, "DREI" },
                                            { 0x10, "VIER" },
                                            { 0x10, "FUNF" } } });
    QuizSlots slots;
    const QuizSlotTags tags = { 0x10, 0x21, std::nullopt, 0x33 };
    Relocalize_ReadQuizLines(reinterpret_cast<const uint8_t*>(asset.data()), asset.size(), 1, tags, slots.lines,
                             slots.counts);
    EXPECT_EQ(slots.Slot(0), (std::vector<std::string> { "FRAGE", "ZWEI", "DREI", "VIER" })) << "a fifth is dropped";
    EXPECT_EQ(slots.Slot(1), std::vector<std::string> { "NEIN" });
    EXPECT_TRUE(slots.Slot(2).empty());
    EXPECT_TRUE(slots.Slot(3).empty()) << "a tag the new language lacks leaves its slot empty";
}

// The asset is 16 bytes long and "TWO" ends on the last of them, so a shortened copy can hold one
// whole entry at most.
TEST(QuizLines, DamagedAssetsAreReadOnlyWithinTheirBytes) {
    const std::string asset = QuizAsset({ { { 0x10, "ONE" }, { 0x10, "TWO" } } });
    const QuizSlotTags tags = { 0x10, std::nullopt, std::nullopt, std::nullopt };
    for (size_t size = 0; size < asset.size(); size++) {
        QuizSlots slots;
        // Each cut is a separate buffer of exactly that size. A read past its end therefore leaves
        // the allocation instead of landing in the rest of the full asset.
        const std::vector<uint8_t> cut(asset.begin(), asset.begin() + static_cast<std::ptrdiff_t>(size));
        Relocalize_ReadQuizLines(cut.data(), cut.size(), 0, tags, slots.lines, slots.counts);
        EXPECT_LE(slots.counts[0], 1) << size;
    }
    QuizSlots slots;
    Relocalize_ReadQuizLines(reinterpret_cast<const uint8_t*>(asset.data()), asset.size(), 5, tags, slots.lines,
                             slots.counts);
    EXPECT_EQ(slots.counts[0], 0) << "a language slot beyond the table";
}

class PauseMenuRebuildTest : public qztest::PortResourceTest {};

// Each change is reported once: the call that answers 1 also records the new state, so the next
// one answers 0.
TEST_F(PauseMenuRebuildTest, ALanguageChangeOrTheReturnToLairSettingAsksForARebuild) {
    // The first call of a run records; later calls compare.
    Relocalize_PauseMenuNeedsRebuild();
    EXPECT_EQ(Relocalize_PauseMenuNeedsRebuild(), 0);
    CVarSetInteger("gEnhancements.Gameplay.ReturnToLair", 1);
    EXPECT_EQ(Relocalize_PauseMenuNeedsRebuild(), 1);
    EXPECT_EQ(Relocalize_PauseMenuNeedsRebuild(), 0);
    // The setting stays at 1 from here on, so this second rebuild is due to the language call
    // alone.
    ResourceHelpers_ApplyLanguage({}, {}, false, 1, 0, 0);
    EXPECT_EQ(Relocalize_PauseMenuNeedsRebuild(), 1);
    EXPECT_EQ(Relocalize_PauseMenuNeedsRebuild(), 0);
}

// The dialog listener on a registered "OnDialogUpdate".
class DialogRelocalizeTest : public qztest::PortResourceTest {
  protected:
    // The ids are registered before the hooks so that the listeners attach to the events of this
    // test's event system.
    void SetUp() override {
        PortResourceTest::SetUp();
        ASSERT_TRUE(mContext.Get()->InitEventSystem());
        PortEventIds::OnDialogUpdate = EventSystemRegisterEvent("OnDialogUpdate");
        PortEventIds::OnQuizUpdate = EventSystemRegisterEvent("OnQuizUpdate");
        PortEventIds::OnQuizStateChange = EventSystemRegisterEvent("OnQuizStateChange");
        Relocalize_RegisterHooks();
    }
    void TearDown() override {
        PortEventIds::OnDialogUpdate = PortEventIds::OnQuizUpdate = PortEventIds::OnQuizStateChange = EVENT_ID_NONE;
        PortResourceTest::TearDown();
    }

    // The dialog module's state for its two boxes; the second box is empty.
    DialogLine lines[4] = { { kShown, "one" }, { kEvent, "event" }, { kShown, "two" }, { kShown, "three" } };
    // The arrays below run in parallel, one element per box, and go to the listener as pointers,
    // as the dialog module's own state would.
    DialogLine* lists[2] = { lines, nullptr };
    uint8_t counts[2] = { 4, 0 };
    uint8_t types[2] = {};
    uint8_t currents[2] = { 3, 0 };
    const char* texts[2] = { "stale", nullptr };
    // Starts at a value other than 0, so a reset by the listener can be told from no action.
    uint8_t typing = 9;
    // Short names for the first box. They refer to the array elements, so a test sees what the
    // listener wrote and can also set the state through them.
    uint8_t& type = types[0];
    uint8_t& current = currents[0];
    const char*& text = texts[0];

    // The struct is built anew each time but points at the fixture's members, so the listener's
    // changes remain after the call.
    void Update() {
        DialogUpdateArgs args = { false, 1200, 1, 0, lists, counts, types, currents, texts, nullptr, &typing };
        EventSystemCallEvent(PortEventIds::OnDialogUpdate, &args, __FILE__, __LINE__, "test");
    }
};

// The type is stored as a byte, so kEvent, which is -8, is expected as 0xF8. The typing position
// returns to 0 because the box now shows another line, and a further update without a language
// change leaves it alone.
TEST_F(DialogRelocalizeTest, TheFirstEventRecordsAndALanguageChangeKeepsThePosition) {
    Update();
    EXPECT_EQ(typing, 9) << "the first event only records";
    current = 2;
    ResourceHelpers_ApplyLanguage({}, {}, false, 1, 0, 0);
    Update();
    // One shown line was passed before line 2: the line after it is line 1.
    EXPECT_EQ(current, 1);
    EXPECT_EQ(type, static_cast<uint8_t>(kEvent & 0xFF));
    EXPECT_STREQ(text, "event");
    EXPECT_EQ(typing, 0);
    typing = 7;
    Update();
    EXPECT_EQ(typing, 7) << "the same generation again";
}

// All three shown lines lie before position 4, so the line after them is again 4, which equals the
// count. No line exists there to load a type or text from.
TEST_F(DialogRelocalizeTest, ADialogWhoseShownLinesWereAllPassedEndsPastTheLastLine) {
    Update();
    current = 4;
    type = 0x55;
    text = "kept";
    ResourceHelpers_ApplyLanguage({}, {}, false, 1, 0, 0);
    Update();
    EXPECT_EQ(current, 4);
    EXPECT_EQ(type, 0x55) << "past the end the current line is left as it was";
    EXPECT_STREQ(text, "kept");
}

// With the last line turned into a command, only "one" and "two" count as passed. The position
// moves back from 4 to 3, and the command's type and text are loaded, so it comes up again.
TEST_F(DialogRelocalizeTest, ACommandLineIsNoShownLine) {
    Update();
    current = 4;
    lines[3].type = kCommand;
    ResourceHelpers_ApplyLanguage({}, {}, false, 1, 0, 0);
    Update();
    EXPECT_EQ(current, 3);
    EXPECT_EQ(type, kCommand);
    EXPECT_STREQ(text, "three");
}

} // namespace

}  // namespace relocalize_test

// Text banks: sections picked from the offsets table with every read inside the bank,
// banks written by the extractor's text writer and rebuilt by the port's reader, the
// text language and the two small text functions.
#include "core2/dialog/binload.h"
#include "core2/gc/dialog_internal.h"
#include "core2/hud/text_menus_hud.h"
#include "factories/qz64/TextFactory.h"
#include "port/Engine.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/ResourceHelpers.h"
#include "port/ResourceHelpersState.h"
#include "support/AssetTable.h"
#include "support/ContextFixture.h"
#include "support/LogCapture.h"
#include "support/NullPortHooks.h"
#include "support/ZipFixture.h"

#include "corran/resource/ResourceManager.h"
#include "libquillon/bridge/eventbridge.h"

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <sstream>
#include <string>
#include <vector>

namespace qztest {
namespace text_bank_test {

namespace {

using Bytes = std::vector<uint8_t>;

// Picks sections out of small hand-built banks first, then runs the whole path: the fixture
// exports a bank of three languages into an archive, mounts it and loads it by asset id under
// different language settings. In a bank, one leading byte is followed by a two-byte offset per
// slot, low byte first, and then by the sections. The chosen slot comes from the text language
// unless an overlay names the bank. Language and resource state outlive a test, so the fixture
// resets them before and after each one.
struct SectionCase {
    const char* name;
    Bytes bank;
    int32_t slot;
    // The section's offset; -1 when refused.
    int32_t offset;
};

class BankSectionTest : public testing::TestWithParam<SectionCase> {};

TEST_P(BankSectionTest, TheSlotsSectionOrNothing) {
    const SectionCase& c = GetParam();
    // An exact copy: a read past the bank would be caught.
    std::vector<uint8_t> bank(c.bank);
    // Starts at a value no case expects, so a refusal has to write 0 and not just leave the
    // variable alone.
    size_t size = 99;
    // data() of an empty vector may or may not be null, so the empty case passes null explicitly.
    const uint8_t* section = dialog_bank_section(bank.empty() ? nullptr : bank.data(), bank.size(), c.slot, &size);
    if (c.offset < 0) {
        EXPECT_EQ(section, nullptr);
        EXPECT_EQ(size, 0u);
    } else {
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(section - bank.data(), c.offset);
        // The size runs to the end of the bank, not to the next section: the third slot of three
        // starts at 9 in 11 bytes, which gives 2.
        EXPECT_EQ(size, bank.size() - static_cast<size_t>(c.offset));
    }
}

// A table of n slots takes 1 + 2n bytes, so the lowest usable offset is 3 for one slot and 7 for
// three. An offset equal to the bank's size is refused too, as no byte is left to read there. In
// OffsetHighByte the bytes 3, 1 make 3 + 256 = 259, far past a bank of five bytes; a reader that
// dropped the high byte would wrongly accept 3.
INSTANTIATE_TEST_SUITE_P(Banks, BankSectionTest,
                         testing::Values(
                             // One slot: its section follows the three header bytes; its bottom list is
                             // empty, the top list holds one empty line.
                             SectionCase { "OneSlot", { 1, 3, 0, 0, 1, 4, 1, 0 }, 0, 3 },
                             SectionCase { "SlotPastAOneSlotTable", { 1, 3, 0, 0, 1, 4, 1, 0 }, 1, -1 },
                             SectionCase { "ThirdSlotOfThree", { 3, 7, 0, 8, 0, 9, 0, 0, 0, 0, 0 }, 2, 9 },
                             SectionCase { "SlotPastThreeSlots", { 3, 7, 0, 8, 0, 9, 0, 0, 0, 0, 0 }, 3, -1 },
                             SectionCase { "OffsetPastTheBank", { 1, 9, 0, 0, 0 }, 0, -1 },
                             SectionCase { "OffsetAtTheBanksEnd", { 1, 5, 0, 0, 0 }, 0, -1 },
                             SectionCase { "OffsetHighByte", { 1, 3, 1, 0, 0 }, 0, -1 },
                             SectionCase { "SectionInsideTheTable", { 1, 2, 0, 0, 0 }, 0, -1 },
                             // Slot 1's entry lies where slot 0's section starts.
                             SectionCase { "TableCutShortByAnEarlierSection", { 1, 4, 0, 4, 0, 0, 0 }, 1, -1 },
                             SectionCase { "TooShortForAnOffset", { 1, 3 }, 0, -1 }, SectionCase { "Empty", {}, 0, -1 },
                             SectionCase { "NegativeSlot", { 1, 3, 0, 0, 0 }, -1, -1 }),
                         [](const testing::TestParamInfo<SectionCase>& info) { return std::string(info.param.name); });

TEST(TextBankText, DigitsBecomeTheExtendedFontsDigitCodes) {
    // The conversion works in place, so the text must be a writable array and not a pointer to a
    // literal.
    uint8_t text[] = "12:30 Ab9";
    dialog_text_digits_to_font(text);
    // Digits 0 to 9 map to 16 to 25 and the colon to '>', while spaces and letters stay. sizeof
    // counts the closing zero, so the comparison also proves that it survives.
    EXPECT_EQ(Bytes(text, text + sizeof(text)), (Bytes { 17, 18, '>', 19, 16, ' ', 'A', 'b', 25, 0 }));
}

TEST(TextBankText, AnExtendedLineBeginsWith253AndJ) {
    // The hex escape stops at j because j is no hex digit; a letter from a to f in its place would
    // be read as part of the number.
    EXPECT_TRUE(dialog_text_is_extended(reinterpret_cast<const uint8_t*>("\xFDjA")));
    EXPECT_TRUE(dialog_text_is_extended(reinterpret_cast<const uint8_t*>("\xFDj")));
    EXPECT_FALSE(dialog_text_is_extended(reinterpret_cast<const uint8_t*>("\xFDk")));
    EXPECT_FALSE(dialog_text_is_extended(reinterpret_cast<const uint8_t*>("j\xFD")));
    EXPECT_FALSE(dialog_text_is_extended(reinterpret_cast<const uint8_t*>("")));
    EXPECT_FALSE(dialog_text_is_extended(nullptr));
}

constexpr uint32_t kTextId = 0x4D2;
constexpr const char* kBankPath = "assets/dialog/ASSET_4D2_DIALOG";

// The zero is added by hand because the exporter is given each line's text with its terminator
// already in it.
QZ64::DialogLangBlock Block(const std::string& bottom, const std::string& top) {
    return { { { 0x80, bottom + std::string(1, '\0') } }, { { 0x04, top + std::string(1, '\0') } } };
}

// One line as the bank holds it: code, length, text and its zero.
Bytes Line(uint8_t code, const std::string& text) {
    // The length counts the closing zero, so HELLO is stored as 0x80, 6, five letters and 0. It
    // has to fit one byte, which limits a text to 254 characters.
    Bytes bytes { code, static_cast<uint8_t>(text.size() + 1) };
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// Builds the expected bytes independently of the exporter: a line count and the bottom line, then
// a line count and the top line. For HELLO and BYE that is 1 + 8 + 1 + 6 = 16 bytes.
Bytes Section(const std::string& bottom, const std::string& top) {
    Bytes bytes { 1 };
    const Bytes first = Line(0x80, bottom);
    bytes.insert(bytes.end(), first.begin(), first.end());
    bytes.push_back(1);
    const Bytes second = Line(0x04, top);
    bytes.insert(bytes.end(), second.begin(), second.end());
    return bytes;
}

// Banks written by the extractor's dialog writer into an archive, read back through
// the port's dialog reader by asset id.
class TextBankTest : public ContextTest {
  protected:
    void SetUp() override {
        ResourceHelpers_ResetState();
        dialog_language_reset();
        auto dialog = std::make_shared<QZ64::DialogData>();
        // The first block becomes slot 0, and the entries of languages follow as slots 1 and 2.
        dialog->SetFirst(Block("HELLO", "BYE"));
        dialog->languages = { Block("SALUT", "ADIEU"), Block("HALLO", "TSCHUESS") };
        QZ64::DialogFactory factory;
        std::ostringstream entry;
        std::string name = "txt";
        YAML::Node node = YAML::Load("{}");
        factory.GetExporter().at(QZ64::ExportType::Binary)->Export(entry, dialog, name, node, &name);
        // The archive needs both entries: the bank itself and the asset table that leads from
        // kTextId to the bank's path.
        WriteZip("game.v2k",
                 { { kBankPath, entry.str() }, { kAssetTablePath, AssetTableEntry({ { kTextId, kBankPath } }) } });
        ASSERT_TRUE(mContext.Get()->InitResourceManager({ "game.v2k" }, {}, 100000, true));
        // The factories are registered with the resource manager's own loader, so the manager has
        // to be initialised first.
        GameEngine::RegisterResourceFactories(mContext.Get()->GetResourceManager()->GetResourceLoader());
    }
    void TearDown() override {
        dialog_bank_reset();
        dialog_language_reset();
        ResourceHelpers_ResetState();
    }

    // A language source of three languages with index in use.
    static void ApplyLanguages(int32_t index, LanguageOverrideTable overlay = {}, int32_t overlaySlot = 0) {
        ResourceHelpers_ApplyLanguage({}, std::move(overlay), false, 3, index, overlaySlot);
    }

    // The section's first expected.size() bytes, when the bank holds that many past it.
    static Bytes Loaded(const uint8_t* section, const Bytes& expected) {
        // Only a prefix is compared, because the size of an earlier section also covers the
        // sections behind it. A section that is too short yields an empty result, which fails the
        // comparison without reading past the bank.
        const auto size = static_cast<size_t>(dialog_bank_section_size());
        if (section == nullptr || size < expected.size()) {
            return {};
        }
        return Bytes(section, section + expected.size());
    }
    static void ExpectSection(const uint8_t* section, const Bytes& expected) {
        EXPECT_EQ(Loaded(section, expected), expected);
    }

    LogCapture log;
};

TEST_F(TextBankTest, TheSectionOfTheTextLanguageIsLoaded) {
    ExpectSection(dialog_bank_load(kTextId), Section("HELLO", "BYE"));
    ApplyLanguages(1);
    EXPECT_EQ(dialog_language_get(), 1);
    ExpectSection(dialog_bank_load(kTextId), Section("SALUT", "ADIEU"));
    ApplyLanguages(2);
    const Bytes last = Section("HALLO", "TSCHUESS");
    ExpectSection(dialog_bank_load(kTextId), last);
    // Equality holds only for the last slot, with nothing behind it: 1 + 8 + 1 + 11 = 21 bytes.
    EXPECT_EQ(dialog_bank_section_size(), static_cast<int32_t>(last.size())) << "the last section ends the bank";
}

TEST_F(TextBankTest, ALanguagePacksSlotWinsOverTheTextLanguage) {
    // The overlay lists this bank with slot 1, so SALUT is loaded although the language index
    // stays 0.
    ApplyLanguages(0, { { kTextId, kBankPath } }, 1);
    EXPECT_EQ(dialog_language_get(), 0);
    ExpectSection(dialog_bank_load(kTextId), Section("SALUT", "ADIEU"));
}

TEST_F(TextBankTest, ASlotPastTheBanksTableIsRefused) {
    ApplyLanguages(0, { { kTextId, kBankPath } }, 40);
    EXPECT_EQ(dialog_bank_load(kTextId), nullptr);
    EXPECT_EQ(dialog_bank_section_size(), 0);
    EXPECT_TRUE(log.Contains("holds no section for language slot 40"));
}

TEST_F(TextBankTest, AMissingBankLoadsNothing) {
    EXPECT_EQ(dialog_bank_load(kTextId + 1), nullptr);
    EXPECT_EQ(dialog_bank_section_size(), 0);
}

TEST_F(TextBankTest, ReleasingForgetsTheBank) {
    // The load must succeed first, or a size of 0 after the release would prove nothing.
    ASSERT_NE(dialog_bank_load(kTextId), nullptr);
    dialog_bank_release(kTextId);
    EXPECT_EQ(dialog_bank_section_size(), 0);
}

TEST_F(TextBankTest, TheLanguageStaysWhenTheIndexIsOutOfRange) {
    ApplyLanguages(2);
    // With three languages the valid indices are 0 to 2, so 3 is the first one refused. Starting
    // from 2 also shows that a refused index does not fall back to 0.
    for (const int32_t index : { 3, -1, 100 }) {
        dialog_language_set(index);
        EXPECT_EQ(dialog_language_get(), 2) << index;
    }
    dialog_language_set(1);
    EXPECT_EQ(dialog_language_get(), 1);
    dialog_language_reset();
    EXPECT_EQ(dialog_language_get(), 0);
}

// The extractor's writer on one side, the dialog's line lists on the other.
TEST_F(TextBankTest, TheDialogReadsTheWrittenLinesInTheTextLanguage) {
    dialog_reset();
    ApplyLanguages(1);
    ASSERT_TRUE(dialog_start(kTextId, 0, nullptr, nullptr, nullptr, nullptr));
    // Held by reference, so the checks after dialog_map_unload see the current state and not a
    // copy.
    const DialogState& dialog = dialog_state();
    ASSERT_EQ(dialog.lineCount[0], 1);
    ASSERT_EQ(dialog.lineCount[1], 1);
    EXPECT_EQ(dialog.lines[0][0].type, 0) << "a speaker";
    EXPECT_STREQ(dialog.lines[0][0].text, "SALUT");
    // The type is not the raw code of the bank: 0x80 arrives as 0 and 0x04 as -4.
    EXPECT_EQ(dialog.lines[1][0].type, -4) << "side done, close";
    EXPECT_STREQ(dialog.lines[1][0].text, "ADIEU");
    EXPECT_NE(dialog.box[0], nullptr);
    EXPECT_EQ(dialog.box[1], nullptr);
    dialog_map_unload();
    EXPECT_FALSE(dialog_is_open());
    EXPECT_EQ(dialog.box[0], nullptr);
}

class TextBankEventTest : public TextBankTest {
  protected:
    void SetUp() override {
        TextBankTest::SetUp();
        // The event system has to exist before the port's events are registered with it.
        ASSERT_TRUE(mContext.Get()->InitEventSystem());
        RegisterPortEvents();
    }
    void TearDown() override {
        ForgetPortEvents();
        TextBankTest::TearDown();
    }
};

int32_t sHeardId = 0;

// Changes the first letter of the first line: code, length, then the text.
void EditFirstLetter(void* event) {
    auto* args = static_cast<DialogLoadedArgs*>(event);
    sHeardId = args->bankId;
    // Byte 0 is the line count, 1 the code and 2 the length, so 3 is the H of HELLO. Replacing one
    // letter keeps the stored length valid.
    args->text[3] = 'J';
}

TEST_F(TextBankEventTest, ListenersMayEditTheLoadedSectionInPlace) {
    // Registered before the load, since the event is raised while the bank is being loaded.
    EventSystemRegisterListener(PortEventIds::OnDialogLoaded, EditFirstLetter, 0, __FILE__, __LINE__);
    sHeardId = 0;
    const uint8_t* section = dialog_bank_load(kTextId);
    EXPECT_EQ(sHeardId, static_cast<int32_t>(kTextId));
    ExpectSection(section, Section("JELLO", "BYE"));
}

} // namespace

}  // namespace text_bank_test
} // namespace qztest

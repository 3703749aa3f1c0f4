/*
 * Checks how the three text factories read console bytes into records, and what they log when the
 * bytes run out. Each test builds an asset from a header, an optional offset table and blocks,
 * parses it under a symbol, and compares the record and often the exact log text. An unknown
 * header gives no record, while damage behind a valid header keeps what was read before it and
 * logs a warning. The symbol appears in the messages, so the names given to ParseRom are part of
 * the expected strings. A last test feeds random bytes to all three factories.
 */
#include "TextFixtures.h"
#include "factories/qz64/TextFactory.h"
#include "support/LogCapture.h"

#include <random>

namespace text_rom_test {

namespace {

using namespace qztest;
using QZ64::DialogString;

// What the reader puts into a box that is empty or cannot be read, so a parsed dialog box still
// holds one entry.
const DialogString kFiller = { 0x04, Z("") };

// Parses under the symbol D_T, which the expected messages repeat. The log capture is a member, so
// each test starts with its own.
class DialogRom : public testing::Test {
  protected:
    std::shared_ptr<QZ64::DialogData> Parse(const TextBytes& rom) {
        auto parsed = ParseRom(factory, rom, "D_T");
        // An empty optional becomes a null pointer, so the tests can compare with nullptr. The
        // cast is unchecked and relies on the factory making DialogData.
        return parsed ? std::static_pointer_cast<QZ64::DialogData>(*parsed) : nullptr;
    }

    QZ64::DialogFactory factory;
    LogCapture log;
};

struct DialogCase {
    const char* name;
    TextBytes rom;
    std::vector<DialogString> bottom;
    std::vector<DialogString> top;
};

TEST_F(DialogRom, OneLanguageBlocksReadWithTheirEmptyBoxes) {
    // The header 1, 3, 0 means one language with its block at byte 3: a bottom count and its
    // entries, then a top count and its entries. In TextWithInnerZero the length 3 decides where
    // the text ends, taking A, 0 and B, and the last 0 is the top count.
    const std::vector<DialogCase> cases = {
        { "TopEmpty",
          TextBytes { 1, 3, 0, 1 } + ConsoleEntry(0x80, "HI") + TextBytes { 0 },
          { { 0x80, Z("HI") } },
          { kFiller } },
        { "MarkerAfterEmptyBottom",
          TextBytes { 1, 3, 0, 0, 4, 1, 0, 1 } + ConsoleEntry(0x81, "A"),
          { kFiller },
          { { 0x81, Z("A") } } },
        { "NoMarker", TextBytes { 1, 3, 0, 0, 1 } + ConsoleEntry(0x81, "A"), { kFiller }, { { 0x81, Z("A") } } },
        // After an empty bottom box 04 01 00 is always the marker, even where it was a
        // top count of 4; the byte after it is the top count.
        { "MarkerTakenOverTopCount",
          TextBytes { 1, 3, 0, 0, 4, 1, 0, 1 } + ConsoleEntry(0x82, "B"),
          { kFiller },
          { { 0x82, Z("B") } } },
        { "BothBoxesCutOff", TextBytes { 1, 3, 0 }, { kFiller }, { kFiller } },
        { "TextWithInnerZero",
          TextBytes { 1, 3, 0, 1, 0x80, 3, 'A', 0, 'B', 0 },
          { { 0x80, std::string("A\0B", 3) } },
          { kFiller } },
    };
    // The case name goes with each check, since all cases share these lines.
    for (const DialogCase& c : cases) {
        const auto dialog = Parse(c.rom);
        ASSERT_NE(dialog, nullptr) << c.name;
        EXPECT_EQ(dialog->bottom, c.bottom) << c.name;
        EXPECT_EQ(dialog->top, c.top) << c.name;
        EXPECT_TRUE(dialog->languages.empty()) << c.name;
    }
}

TEST_F(DialogRom, ABottomEntryPastTheEndKeepsWhatCameBeforeAndSkipsTheTop) {
    // The second entry claims 9 bytes and only one is left. The start of the top box depends on
    // where the bottom entries end, so it can no longer be found and the top gets the filler.
    const auto dialog = Parse(TextBytes { 1, 3, 0, 2 } + ConsoleEntry(0x80, "A") + TextBytes { 0x81, 9, 'B' });
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->bottom, (std::vector<DialogString> { { 0x80, Z("A") } }));
    EXPECT_EQ(dialog->top, std::vector<DialogString> { kFiller });
    // The whole list is compared, which also shows that the skipped top box adds no warning of its
    // own.
    EXPECT_EQ(log.Texts(), std::vector<std::string> { "[QZ64] Dialog D_T: bottom entry 2 of 2 claims 9 bytes the "
                                                      "blob doesn't hold; dropping the rest." });
}

TEST_F(DialogRom, ATopEntryWithoutItsLengthIsDropped) {
    // The top count is 2, but the asset stops after the second command. With no length to quote,
    // the message says that the entry runs past the end, not how many bytes it claims.
    const auto dialog = Parse(TextBytes { 1, 3, 0, 0, 2 } + ConsoleEntry(0x81, "A") + TextBytes { 0x82 });
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->top, (std::vector<DialogString> { { 0x81, Z("A") } }));
    EXPECT_TRUE(log.Has("warning", "[QZ64] Dialog D_T: top entry 2 of 2 runs past the end of the blob; dropping "
                                   "the rest."));
}

TEST_F(DialogRom, ThreeLanguagesAreReadAtTheirTableOffsets) {
    // Header, table, then the blocks in the order third, first, second: the table
    // decides where each block lies.
    const TextBytes first = TextBytes { 1 } + ConsoleEntry(0x80, "EN") + TextBytes { 0 };
    const TextBytes second = TextBytes { 1 } + ConsoleEntry(0x80, "FR") + TextBytes { 0 };
    const TextBytes third = TextBytes { 0, 1 } + ConsoleEntry(0x81, "DE");
    // Offsets count from the start of the asset: the first block at 7 is 7 bytes long, so the
    // second lies at 14 and the third at 21.
    const size_t secondAt = 7 + first.size();
    const size_t thirdAt = secondAt + second.size();
    const TextBytes rom = TextBytes { 3, 7, 0, static_cast<uint8_t>(secondAt), 0, static_cast<uint8_t>(thirdAt), 0 } +
                          first + second + third;
    const auto dialog = Parse(rom);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->bottom, (std::vector<DialogString> { { 0x80, Z("EN") } }));
    // The first language is stored in the record itself, so only the other two are in languages.
    ASSERT_EQ(dialog->languages.size(), 2u);
    EXPECT_EQ(dialog->languages[0].bottom, (std::vector<DialogString> { { 0x80, Z("FR") } }));
    EXPECT_EQ(dialog->languages[1].bottom, std::vector<DialogString> { kFiller });
    EXPECT_EQ(dialog->languages[1].top, (std::vector<DialogString> { { 0x81, Z("DE") } }));
}

TEST_F(DialogRom, AnOffsetPastTheEndGivesAFillerBlock) {
    // The table's low bytes come first, so the second and third offsets are 0x00FF and 0x1000,
    // both far beyond this 14-byte asset.
    const auto dialog =
        Parse(TextBytes { 3, 7, 0, 0xFF, 0, 0x00, 0x10, 1 } + ConsoleEntry(0x80, "EN") + TextBytes { 0 });
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->languages.size(), 2u);
    for (const QZ64::DialogLangBlock& block : dialog->languages) {
        EXPECT_EQ(block.bottom, std::vector<DialogString> { kFiller });
        EXPECT_EQ(block.top, std::vector<DialogString> { kFiller });
    }
    // One warning for each bad offset; the top box of such a block is filled without a further
    // one.
    EXPECT_EQ(log.Count(spdlog::level::warn, "[QZ64] Dialog D_T: blob ends before the bottom box count."), 2u);
}

TEST_F(DialogRom, AnUnknownHeaderGivesNoRecord) {
    // Only the first three bytes decide. Each row differs from the accepted dialog headers 1, 3, 0
    // and 3, 7, 0 in at least one of them.
    const std::vector<std::pair<TextBytes, std::string>> cases = {
        { { 2, 3, 0, 0, 0 }, "02 03 00" },
        { { 1, 3, 1, 0, 0 }, "01 03 01" },
        { { 0xFD, 7, 0 }, "FD 07 00" },
    };
    for (const auto& [rom, shown] : cases) {
        // Without this, a message from an earlier row would still be in the log.
        log.Clear();
        EXPECT_EQ(Parse(rom), nullptr) << shown;
        EXPECT_TRUE(log.Has("error", "Invalid Header For QZ64 Dialog D_T: " + shown)) << log.Text();
    }
}

TEST_F(DialogRom, AnAssetShorterThanAHeaderGivesNoRecord) {
    // Two bytes cannot hold the three-byte header, so the message gives the size instead of the
    // bytes.
    EXPECT_EQ(Parse({ 1, 3 }), nullptr);
    EXPECT_TRUE(log.Has("error", "Invalid Header For QZ64 Dialog D_T: the asset holds only 2 bytes"));
}

TEST_F(DialogRom, ANodeWithoutSymbolThrows) {
    TextBytes rom = { 1, 3, 0, 0, 0 };
    YAML::Node node = YAML::Load("{offset: 0, size: 5}");
    // The missing symbol is an error in the node and not in the asset, so it throws instead of
    // logging and returning nothing.
    EXPECT_THROW(factory.parse(rom, node), std::runtime_error);
}

// The counterpart of DialogRom for jelvy questions, with the symbol J_Q in its messages.
class JelvyRom : public testing::Test {
  protected:
    std::shared_ptr<QZ64::JelvyQuestionData> Parse(const TextBytes& rom) {
        auto parsed = ParseRom(factory, rom, "J_Q");
        return parsed ? std::static_pointer_cast<QZ64::JelvyQuestionData>(*parsed) : nullptr;
    }

    QZ64::JelvyQuestionFactory factory;
    LogCapture log;
};

// An option's length byte counts its prefix, text and zero: YES gives 2 + 3 + 1 = 6.
const TextBytes kThreeOptions =
    ConsoleOption(0x01, 0xFD, 0x6C, "YES") + ConsoleOption(0x02, 0xAA, 0xBB, "NO") + ConsoleOption(0x03, 0, 0, "");

TEST_F(JelvyRom, AOneLanguageQuestionSkipsTheTwoBytesAfterItsHeader) {
    // 0x55 and 0x66 are skipped unread, and the block starts at byte 5. Its count 4 covers lines
    // and options together; the last three are the options, which leaves one line.
    const auto question = Parse(TextBytes { 1, 3, 0, 0x55, 0x66, 4 } + ConsoleEntry(0x80, "Q") + kThreeOptions);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->question, (std::vector<DialogString> { { 0x80, Z("Q") } }));
    const std::vector<QZ64::JelvyQuestionOption> options = { { 0x01, { 0xFD, 0x6C }, Z("YES") },
                                                             { 0x02, { 0xAA, 0xBB }, Z("NO") },
                                                             { 0x03, { 0, 0 }, Z("") } };
    EXPECT_EQ(question->options, options);
    EXPECT_TRUE(question->languages.empty());
    EXPECT_TRUE(log.Texts().empty()) << log.Text();
}

TEST_F(JelvyRom, CountsBelowThreeHoldNeitherLinesNorOptions) {
    // Three options are taken off the count, so below 3 nothing is read, although option bytes
    // follow, and nothing is logged. With exactly 3 there are options and no lines.
    for (const uint8_t count : { 0, 2 }) {
        const auto question = Parse(TextBytes { 1, 3, 0, 0, 0, count } + kThreeOptions);
        ASSERT_NE(question, nullptr);
        EXPECT_TRUE(question->question.empty());
        EXPECT_TRUE(question->options.empty());
    }
    const auto three = Parse(TextBytes { 1, 3, 0, 0, 0, 3 } + kThreeOptions);
    EXPECT_TRUE(three->question.empty());
    EXPECT_EQ(three->options.size(), 3u);
    EXPECT_TRUE(log.Texts().empty()) << log.Text();
}

TEST_F(JelvyRom, AnOptionTooShortForItsPrefixEndsTheOptions) {
    // The length includes the two prefix bytes, so 0 and 1 cannot be valid. The third option is
    // intact, but it is dropped with the second because reading stops there.
    for (const uint8_t length : { 0, 1 }) {
        log.Clear();
        const auto question = Parse(TextBytes { 1, 3, 0, 0, 0, 3 } + ConsoleOption(1, 0, 0, "A") +
                                    TextBytes { 2, length, 0, 0 } + ConsoleOption(3, 0, 0, "C"));
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->options.size(), 1u);
        EXPECT_EQ(log.Texts(), std::vector<std::string> { fmt::format(
                                   "[QZ64] JelvyQuestion J_Q: option 2 of 3 claims {} bytes the blob doesn't hold; "
                                   "dropping the rest.",
                                   length) });
    }
}

TEST_F(JelvyRom, OptionsAreReadWhereCutOffLinesStopped) {
    // The count 5 promises two lines and three options, but the asset ends after the first line.
    // The lines stop with one warning, then the options are tried from the same place and give
    // their own.
    const auto question = Parse(TextBytes { 1, 3, 0, 0, 0, 5 } + ConsoleEntry(0x80, "Q"));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->question.size(), 1u);
    EXPECT_TRUE(question->options.empty());
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string> {
                  "[QZ64] JelvyQuestion J_Q: entry 2 of 2 runs past the end of the blob; dropping the rest.",
                  "[QZ64] JelvyQuestion J_Q: option 1 of 3 runs past the end of the blob; dropping the rest." }));
}

TEST_F(JelvyRom, ThreeLanguagesUseTheSecondAndThirdOffsets) {
    // The first block has no lines, unlike the other two, so a mixed-up language would show in the
    // question checks.
    const TextBytes block = TextBytes { 3 } + kThreeOptions;
    const TextBytes second = TextBytes { 4 } + ConsoleEntry(0x80, "FR") + kThreeOptions;
    const TextBytes third = TextBytes { 4 } + ConsoleEntry(0x80, "DE") + kThreeOptions;
    // The first block starts at 9, after three header bytes and three 16-bit offsets.
    const size_t secondAt = 9 + block.size();
    const size_t thirdAt = secondAt + second.size();
    // The first offset is not used: the first block follows the table.
    const auto question =
        Parse(TextBytes { 3, 3, 0, 0xEE, 0xEE, static_cast<uint8_t>(secondAt), 0, static_cast<uint8_t>(thirdAt), 0 } +
              block + second + third);
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->question.empty());
    ASSERT_EQ(question->languages.size(), 2u);
    EXPECT_EQ(question->languages[0].question, (std::vector<DialogString> { { 0x80, Z("FR") } }));
    EXPECT_EQ(question->languages[1].question, (std::vector<DialogString> { { 0x80, Z("DE") } }));
    EXPECT_EQ(question->languages[1].options.size(), 3u);
}

TEST(QuestionRom, EachKindRefusesTheOthersHeader) {
    LogCapture log;
    QZ64::JelvyQuestionFactory jelvy;
    QZ64::QuizQuestionFactory quiz;
    // The second and third header bytes tell the two kinds apart: 3, 0 for jelvy and 1, 2 for
    // quiz. A refused header gives an empty optional.
    EXPECT_FALSE(ParseRom(jelvy, { 1, 1, 2, 0, 0, 0 }, "q").has_value());
    EXPECT_FALSE(ParseRom(quiz, { 1, 3, 0, 0, 0, 0 }, "q").has_value());
    EXPECT_TRUE(log.Has("error", "Invalid Header For QZ64 JelvyQuestion q: 01 01 02"));
    EXPECT_TRUE(log.Has("error", "Invalid Header For QZ64 QuizQuestion q: 01 03 00"));
}

// As with jelvy questions, the last three of the count are options, so 5 leaves two lines. Quiz
// options are plain entries, and 0xFD stays in the text as its first byte.
TEST(QuestionRom, AQuizBlockOfFiveHoldsTwoLinesAndThreeOptions) {
    LogCapture log;
    QZ64::QuizQuestionFactory factory;
    const auto parsed =
        ParseRom(factory, TextBytes { 1, 1, 2, 0, 0, 5 } + ConsoleEntry(0x80, "L1") + ConsoleEntry(0x80, "L2") +
                              ConsoleEntry(1, "\xFD"
                                              "lA") +
                              ConsoleEntry(2, "B") + ConsoleEntry(3, "C"));
    ASSERT_TRUE(parsed.has_value());
    const auto quiz = std::static_pointer_cast<QZ64::QuizQuestionData>(*parsed);
    EXPECT_EQ(quiz->question, (std::vector<DialogString> { { 0x80, Z("L1") }, { 0x80, Z("L2") } }));
    EXPECT_EQ(quiz->options, (std::vector<DialogString> { { 1, Z("\xFD"
                                                                 "lA") },
                                                          { 2, Z("B") },
                                                          { 3, Z("C") } }));
}

TEST(QuestionRom, CutOffQuizOptionsAreNamedAsOptions) {
    LogCapture log;
    QZ64::QuizQuestionFactory factory;
    // The count 3 leaves no lines, so the first entry is already an option. The message keeps the
    // word entry and shows the option part in its prefix, unlike the jelvy wording.
    const auto parsed = ParseRom(factory, TextBytes { 1, 1, 2, 0, 0, 3 } + ConsoleEntry(1, "A"), "q");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(std::static_pointer_cast<QZ64::QuizQuestionData>(*parsed)->options.size(), 1u);
    EXPECT_TRUE(log.Has("warning", "[QZ64] QuizQuestion option q: entry 2 of 3 runs past the end of the blob; "
                                   "dropping the rest."));
}

TEST(QuestionRom, AQuestionEndingAfterItsHeaderGivesAnEmptyRecord) {
    LogCapture log;
    QZ64::QuizQuestionFactory factory;
    // A valid header is enough for a record: the missing count only logs a warning, and lines and
    // options stay empty without any filler.
    const auto parsed = ParseRom(factory, { 1, 1, 2 }, "q");
    ASSERT_TRUE(parsed.has_value());
    const auto quiz = std::static_pointer_cast<QZ64::QuizQuestionData>(*parsed);
    EXPECT_TRUE(quiz->question.empty());
    EXPECT_TRUE(quiz->options.empty());
    EXPECT_TRUE(log.Has("warning", "[QZ64] QuizQuestion q: blob ends before the block's count."));
}

} // namespace

namespace {

// Random bytes behind each valid header: every factory reads within the asset and
// answers a record or nothing, whatever the counts, lengths and offsets say.
TEST(TextRom, RandomAssetsAreReadWithinTheirBytes) {
    qztest::LogCapture log;
    QZ64::DialogFactory dialogs;
    QZ64::JelvyQuestionFactory jelvys;
    QZ64::QuizQuestionFactory quizzes;
    // Dialog and jelvy share the header 1, 3, 0, so an asset's kind cannot be told from its bytes
    // and the caller has to pick the factory.
    const std::vector<std::pair<QZ64::BaseFactory*, qztest::TextBytes>> heads = {
        { &dialogs, { 1, 3, 0 } }, { &dialogs, { 3, 7, 0 } }, { &jelvys, { 1, 3, 0 } },
        { &jelvys, { 3, 3, 0 } },  { &quizzes, { 1, 1, 2 } }, { &quizzes, { 3, 1, 2 } },
    };
    // The fixed seed makes each run read the same assets, so a failure can be repeated.
    std::mt19937 random(58);
    for (int round = 0; round < 400; round++) {
        for (const auto& [factory, head] : heads) {
            qztest::TextBytes rom = head;
            // From 0 to 39 bytes follow the header, so an asset may end right after it or inside a
            // table, count or entry.
            const size_t size = random() % 40;
            for (size_t i = 0; i < size; i++) {
                // About one byte in eight takes the full range; the others stay from 0 to 5, so
                // that counts and lengths are often small enough for reading to get past the first
                // entry.
                rom.push_back(static_cast<uint8_t>(random() % 8 == 0 ? random() : random() % 6));
            }
            // With a valid header a record has to come back, whatever the bytes behind it say.
            EXPECT_TRUE(qztest::ParseRom(*factory, rom).has_value());
        }
    }
}

} // namespace

}  // namespace text_rom_test

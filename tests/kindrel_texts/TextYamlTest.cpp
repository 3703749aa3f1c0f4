/*
 * Checks the YAML documents of dialogs and questions in both directions: data is written as a
 * document, and the document is parsed back and compared with the start. Hand-written documents
 * then pin down the defaults, the handling of numbers and the exact error messages. The round-trip
 * test joins the paths: a ROM form is parsed once, exported both as a payload and as a document,
 * and the document must lead to the same payload again. The Write functions are also called
 * directly where the text itself matters.
 */
#include "factories/qz64/TextYaml.h"
#include "TextFixtures.h"
#include "factories/qz64/TextFactory.h"
#include "support/LogCapture.h"

namespace text_yaml_test {

namespace {

using namespace qztest;
using QZ64::DialogString;
using QZ64::ExportType;

TEST(TextYaml, AOneLanguageDialogIsFiveLines) {
    auto dialog = std::make_shared<QZ64::DialogData>();
    dialog->bottom = { { 0x80, Z("HI") } };
    dialog->top = { { 0x04, Z("") } };
    QZ64::DialogFactory factory;
    std::string name;
    // The symbol given in the node becomes the top key of the document, and the export also
    // changes the entry's name, which comes back through the last argument.
    EXPECT_EQ(ExportWith(factory, ExportType::Modding, dialog, "{symbol: D_TEXT_1}", &name),
              "D_TEXT_1:\n  Bottom:\n    - [0x80, \"HI\"]\n  Top:\n    - [0x4, \"\"]");
    EXPECT_EQ(name, "txt.yaml");
}

TEST(TextYaml, TextsWithBackslashesOrControlBytesReadBackUnchanged) {
    auto dialog = std::make_shared<QZ64::DialogData>();
    // The second literal is split because a \x escape takes all the hex digits that follow it:
    // "\x01B" in one piece would be the single byte 0x1B.
    dialog->bottom = { { 0x80, Z("A\\B") },
                       { 0x81, Z("A\x01"
                                 "B") },
                       { 0x82, Z("\xFD\xFF") } };
    dialog->top = { { 0x04, Z("") } };
    const std::string document = QZ64::WriteDialogYaml(*dialog, "d");
    // The document holds two backslashes for the one in the text. YAML leaves backslashes in
    // single quotes alone, so the parser of these documents has to undo the escapes itself, which
    // the comparison at the end proves.
    EXPECT_NE(document.find("[0x80, 'A\\\\B']"), std::string::npos) << document;
    EXPECT_NE(document.find("[0x81, 'A\\x01B']"), std::string::npos) << document;
    QZ64::DialogFactory factory;
    const auto back = std::static_pointer_cast<QZ64::DialogData>(ParseDocument(factory, document, "d"));
    EXPECT_EQ(*back, *dialog);
}

TEST(TextYaml, TextsLoseWhatFollowsAnInnerZero) {
    auto dialog = std::make_shared<QZ64::DialogData>();
    // The explicit length of 5 keeps the inner zero and "CD" in the string; built from the bare
    // literal it would end after "AB" and test nothing.
    dialog->bottom = { { 0x80, std::string("AB\0CD", 5) }, { 0x81, "" } };
    dialog->top = { { 0x04, Z("") } };
    QZ64::DialogFactory factory;
    const auto back =
        std::static_pointer_cast<QZ64::DialogData>(ParseDocument(factory, QZ64::WriteDialogYaml(*dialog, "d"), "d"));
    EXPECT_EQ(back->bottom, (std::vector<DialogString> { { 0x80, Z("AB") }, { 0x81, Z("") } }));
}

TEST(TextYaml, ADoubleQuotedEscapeAndMissingBoxesRead) {
    QZ64::DialogFactory factory;
    // The C++ literal puts \x41 into a double-quoted YAML string, where YAML itself turns it into
    // A, so the text reads as "AA". This is the other way in for escapes, beside the single-quoted
    // form that the writer uses.
    const auto dialog = std::static_pointer_cast<QZ64::DialogData>(
        ParseDocument(factory, "d:\n  Top:\n    - [12, \"A\\x41\"]\n    - [0x1ff, \"\"]\n", "d"));
    // A box missing from the document is filled with one entry of command 4 and an empty text, as
    // an empty box in the ROM is.
    EXPECT_EQ(dialog->bottom, (std::vector<DialogString> { { 0x04, Z("") } }));
    // Commands may be decimal or hex and keep their low byte only: 0x1ff becomes 0xFF.
    EXPECT_EQ(dialog->top, (std::vector<DialogString> { { 12, Z("AA") }, { 0xFF, Z("") } }));
    EXPECT_TRUE(dialog->languages.empty());
}

TEST(TextYaml, LanguagesComeTogetherOrNotAtAll) {
    QZ64::DialogFactory dialogs;
    QZ64::JelvyQuestionFactory jelvys;
    // The presence of the key decides, not its content: the empty German map in the second case
    // still counts as given and asks for French.
    const std::vector<std::tuple<QZ64::BaseFactory*, std::string, std::string>> cases = {
        { &dialogs, "d:\n  Bottom: []\n  French: {Bottom: [], Top: []}\n",
          "QZ64 Dialog: d has French but no German; give it both or neither" },
        { &jelvys, "d:\n  Text: []\n  Options: [[1,0,0,a],[1,0,0,b],[1,0,0,c]]\n  German: {}\n",
          "QZ64 JelvyQuestion: d has German but no French; give it both or neither" },
    };
    for (const auto& [factory, document, message] : cases) {
        try {
            ParseDocument(*factory, document, "d");
            // Reached only when parsing did not throw. An exception of a type outside
            // std::runtime_error is not caught here and fails the test as well.
            ADD_FAILURE() << "no error for " << message;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
}

TEST(TextYaml, QuestionsNeedExactlyThreeOptions) {
    LogCapture log;
    QZ64::JelvyQuestionFactory jelvys;
    const auto four = std::static_pointer_cast<QZ64::JelvyQuestionData>(ParseDocument(
        jelvys, "q:\n  Text: [[0x80, \"Q\"]]\n  Options: [[1,2,3,a],[4,5,6,b],[7,8,9,c],[1,1,1,d]]\n", "q"));
    // The third option is now the last one: [7,8,9,c] gives command 7, the two bytes 8 and 9 and
    // the text c. The fourth is dropped with a warning, whereas too few options are an error.
    EXPECT_EQ(four->options.back(), (QZ64::JelvyQuestionOption { 7, { 8, 9 }, Z("c") }));
    EXPECT_EQ(four->options.size(), 3u);
    EXPECT_TRUE(log.Has("warning", "QZ64 JelvyQuestion: Only 3 Options Allowed; extra options ignored"));

    QZ64::QuizQuestionFactory quizzes;
    // The last case has three options, so the count passes and the shape of the first is refused:
    // three items fit neither the two-item nor the four-item form.
    const std::vector<std::tuple<QZ64::BaseFactory*, std::string, std::string>> cases = {
        { &jelvys, "q:\n  Options: [[1,2,3,a],[4,5,6,b]]\n", "QZ64 JelvyQuestion: Requires Exactly 3 Options" },
        { &quizzes, "q:\n  Options: [[1,a]]\n", "QZ64 QuizQuestion: Requires Exactly 3 Options" },
        { &quizzes, "q:\n  Options: [[1,0xfd,a],[1,a],[1,a]]\n",
          "QZ64 QuizQuestion: option must be [cmd, 0xfd, 0x6c, \"text\"] or [cmd, \"text\"]" },
    };
    for (const auto& [factory, document, message] : cases) {
        try {
            ParseDocument(*factory, document, "q");
            ADD_FAILURE() << "no error for " << document;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
}

TEST(TextYaml, QuizOptionsKeepTheirLeadingBytes) {
    QZ64::QuizQuestionFactory factory;
    const auto quiz = std::static_pointer_cast<QZ64::QuizQuestionData>(
        ParseDocument(factory, "q:\n  Options: [[0x1, 0xfd, 0x6c, \"YES\"], [0x1, \"YES\"], [2, 1, 2, \"\"]]\n", "q"));
    // The two numbers between command and text become the first bytes of the text; 0x6c is the
    // letter l, hence "\xFDlYES". The third option shows that other pairs are taken too.
    EXPECT_EQ(quiz->options, (std::vector<DialogString> { { 1, Z("\xFD"
                                                                 "lYES") },
                                                          { 1, Z("YES") },
                                                          { 2, Z(std::string("\x01\x02", 2)) } }));
    const std::string document = QZ64::WriteQuizQuestionYaml(*quiz, "q");
    EXPECT_NE(document.find("- [0x1, 0xfd, 0x6c, \"YES\"]"), std::string::npos) << document;
    EXPECT_NE(document.find("- [0x1, \"YES\"]"), std::string::npos) << document;
    // Only the pair 0xfd, 0x6c was written back as numbers above. The bytes 1 and 2 return as
    // escapes inside the text, so this option changes its form in the document but not its data.
    EXPECT_NE(document.find("- [0x2, '\\x01\\x02']"), std::string::npos) << document;
}

TEST(TextYaml, AModdingFileNotOneMapIsRefused) {
    QZ64::DialogFactory factory;
    EXPECT_THROW(ParseDocument(factory, "- a\n- b\n", "d"), std::runtime_error);
    // A negative command fails in the conversion to a number, unlike 0x1ff, which is merely cut to
    // a byte.
    EXPECT_THROW(ParseDocument(factory, "d:\n  Bottom: [[-1, \"A\"]]\n", "d"), YAML::Exception);
}

// ROM form, payload, document, payload: both payloads equal for each kind, in one
// language and in three.
struct RoundTrip {
    const char* name;
    // Not owned: points at a factory local to the test, which must outlive the table.
    QZ64::BaseFactory* factory;
    TextBytes rom;
};

// Joins the head, a table of 16-bit little-endian offsets and the language blocks into one ROM
// form. Offsets count from the start of the ROM, so the first block lies at the head's size plus
// two bytes for each table entry. With a head of 3 bytes and a table of 2 that is 7, the number
// already present in the head { 3, 7, 0 }; with a table of 3 it is 9.
TextBytes ThreeLanguages(const TextBytes& head, size_t tableSize, const std::vector<TextBytes>& blocks) {
    TextBytes rom = head;
    size_t at = head.size() + 2 * tableSize;
    std::vector<size_t> offsets;
    for (const TextBytes& block : blocks) {
        offsets.push_back(at);
        at += block.size();
    }
    // Writes the offsets of the last tableSize blocks: with three blocks and a table of 2 the
    // first block is left out. The table must not be larger than the number of blocks, or the
    // unsigned subtraction wraps.
    for (size_t i = offsets.size() - tableSize; i < offsets.size(); i++) {
        rom = rom + TextBytes { static_cast<uint8_t>(offsets[i]), static_cast<uint8_t>(offsets[i] >> 8) };
    }
    for (const TextBytes& block : blocks) {
        rom = rom + block;
    }
    return rom;
}

TEST(TextYaml, RomAssetsRoundTripThroughTheirDocuments) {
    LogCapture log;
    QZ64::DialogFactory dialogs;
    QZ64::JelvyQuestionFactory jelvys;
    QZ64::QuizQuestionFactory quizzes;
    // The text differs for each language, so swapped blocks would show in the payload. The other
    // two entries carry a backslash and control bytes, which the document has to escape.
    const auto dialogBlock = [](const std::string& text) {
        return TextBytes { 1 } + ConsoleEntry(0x80, text) + TextBytes { 2 } + ConsoleEntry(0x81, "A\\B") +
               ConsoleEntry(0x82, "\x01\xFD");
    };
    const auto jelvyBlock = [](const std::string& text) {
        // The leading 4 counts the one text entry and the three options together.
        return TextBytes { 4 } + ConsoleEntry(0x80, text) + ConsoleOption(1, 0xFD, 0x6C, "A") +
               ConsoleOption(2, 0, 1, "'B'") + ConsoleOption(3, 2, 3, "");
    };
    // Its options cover the lead pair 0xFD and l, the lead byte alone and a plain text, which take
    // different paths through the document.
    const auto quizBlock = [](const std::string& text) {
        return TextBytes { 4 } + ConsoleEntry(0x80, text) +
               ConsoleEntry(1, "\xFD"
                               "lA") +
               ConsoleEntry(2, "\xFD") + ConsoleEntry(3, "C");
    };
    const std::vector<RoundTrip> cases = {
        { "Dialog1", &dialogs, TextBytes { 1, 3, 0 } + dialogBlock("HI") },
        { "Dialog3", &dialogs,
          ThreeLanguages({ 3, 7, 0 }, 2, { dialogBlock("EN"), dialogBlock("FR"), dialogBlock("DE") }) },
        { "DialogEmpty", &dialogs, TextBytes { 1, 3, 0, 0, 4, 1, 0, 0 } },
        { "Jelvy1", &jelvys, TextBytes { 1, 3, 0, 0, 0 } + jelvyBlock("Q") },
        { "Jelvy3", &jelvys, ThreeLanguages({ 3, 3, 0 }, 3, { jelvyBlock("EN"), jelvyBlock("FR"), jelvyBlock("DE") }) },
        { "Quiz1", &quizzes, TextBytes { 1, 1, 2, 0, 0 } + quizBlock("Q") },
        { "Quiz3", &quizzes, ThreeLanguages({ 3, 1, 2 }, 3, { quizBlock("EN"), quizBlock("FR"), quizBlock("DE") }) },
    };
    for (const RoundTrip& c : cases) {
        const auto parsed = ParseRom(*c.factory, c.rom, "sym");
        // The parsed data is dereferenced below, so a failed parse has to end the test here.
        ASSERT_TRUE(parsed.has_value()) << c.name;
        const std::string payload = ExportWith(*c.factory, ExportType::Binary, *parsed);
        const std::string document = ExportWith(*c.factory, ExportType::Modding, *parsed, "{symbol: sym}");
        const auto edited = ParseDocument(*c.factory, document, "sym");
        EXPECT_EQ(ExportWith(*c.factory, ExportType::Binary, edited), payload) << c.name << "\n" << document;
        // The last character of the case's name tells the number of languages: "Quiz3" must have a
        // German section in its document and "Quiz1" must not.
        EXPECT_EQ(c.name[std::string(c.name).size() - 1] == '3', document.find("German:") != std::string::npos)
            << c.name;
    }
    // None of these forms may cause a log message, not even a warning that leaves the data intact.
    EXPECT_TRUE(log.Texts().empty()) << log.Text();
}

} // namespace

namespace {

// A lone 0xFD is not the pair and must stay in the text as an escape. The third option is the
// opposite edge: the pair with nothing after it.
TEST(TextYaml, AQuizOptionOfTheLeadByteAloneReadsBackUnchanged) {
    auto quiz = std::make_shared<QZ64::QuizQuestionData>();
    quiz->options = { { 1, qztest::Z("\xFD") },
                      { 2, qztest::Z("") },
                      { 3, qztest::Z("\xFD"
                                     "l") } };
    const std::string document = QZ64::WriteQuizQuestionYaml(*quiz, "q");
    EXPECT_NE(document.find("- [0x1, '\\xFD']"), std::string::npos) << document;
    QZ64::QuizQuestionFactory factory;
    EXPECT_EQ(*std::static_pointer_cast<QZ64::QuizQuestionData>(qztest::ParseDocument(factory, document, "q")), *quiz);
}

} // namespace

}  // namespace text_yaml_test

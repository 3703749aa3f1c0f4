/*
 * Checks the C array text that the Code exporters write for dialog, jelvy question and quiz
 * question records, and which export types the three factories offer. The records are filled in by
 * hand, so no reader takes part, and Code() sends them through a factory's exporter with a node
 * that gives symbol and offset. The first two tests compare the whole output, so even a changed
 * space or line break in an exporter makes them fail.
 */
#include "TextFixtures.h"
#include "factories/qz64/TextFactory.h"

namespace text_code_test {

namespace {

using namespace qztest;
using QZ64::ExportType;

// The offset is needed although the text does not show it, because the exporter throws on a node
// without one.
std::string Code(QZ64::BaseFactory& factory, const std::shared_ptr<QZ64::IParsedData>& data) {
    return ExportWith(factory, ExportType::Code, data, "{symbol: D_T, offset: 0x40}");
}

TEST(TextCode, ADialogIsOneArrayOfItsFirstLanguage) {
    auto dialog = std::make_shared<QZ64::DialogData>();
    // The second text mixes the cases of character output: quote and backslash are escaped, while
    // 0x1F and 0xFD come out as hex numbers. Its length 5 is these four bytes plus the closing
    // zero.
    dialog->bottom = { { 0x80, Z("HI") }, { 0x81, Z(std::string("'\\\x1f", 3) + "\xFD") } };
    dialog->top = { { 0x04, Z("") } };
    // Filled only to show that the further languages stay out of the array: neither FR nor DE
    // appears in the expected text.
    dialog->languages = { { { { 0x80, Z("FR") } }, {} }, { { { 0x80, Z("DE") } }, {} } };
    QZ64::DialogFactory factory;
    EXPECT_EQ(Code(factory, dialog), "u8 D_T[] = {\n"
                                     "    DIALOG_HEADER_1, DIALOG_HEADER_2, DIALOG_HEADER_3,\n"
                                     "    /* Bottom Dialog */\n"
                                     "    2,\n"
                                     "    0x80, 3, 'H', 'I', 0x00,\n"
                                     "    0x81, 5, '\\'', '\\\\', 0x1F, 0xFD, 0x00,\n"
                                     "    /* Top Dialog */\n"
                                     "    1,\n"
                                     "    0x04, 1, 0x00,\n"
                                     "};\n\n");
}

// Lines and options each get a count of their own, so a question without lines still writes 0
// ahead of its options.
TEST(TextCode, QuestionsWriteTheirCountsApart) {
    auto jelvy = std::make_shared<QZ64::JelvyQuestionData>();
    jelvy->options = { { 0x01, { 0xFD, 0x6C }, Z("A") } };
    QZ64::JelvyQuestionFactory jelvys;
    EXPECT_EQ(Code(jelvys, jelvy), "u8 D_T[] = {\n"
                                   "    JELVY_QUESTION_HEADER_1, JELVY_QUESTION_HEADER_2, JELVY_QUESTION_HEADER_3, "
                                   "JELVY_QUESTION_HEADER_4, JELVY_QUESTION_HEADER_5,\n"
                                   "    /* JelvyQuestion */\n"
                                   "    0,\n"
                                   "    /* Options */\n"
                                   "    1,\n"
                                   "    0x01, 2, 0xFD, 0x6C, 'A', 0x00,\n"
                                   "};\n\n");

    auto quiz = std::make_shared<QZ64::QuizQuestionData>();
    quiz->question = { { 0x80, Z("Q") } };
    quiz->options = { { 0x02, Z("B") } };
    QZ64::QuizQuestionFactory quizzes;
    EXPECT_EQ(Code(quizzes, quiz), "u8 D_T[] = {\n"
                                   "    QUIZ_QUESTION_HEADER_1, QUIZ_QUESTION_HEADER_2, QUIZ_QUESTION_HEADER_3, "
                                   "QUIZ_QUESTION_HEADER_4, QUIZ_QUESTION_HEADER_5,\n"
                                   "    /* QuizQuestion */\n"
                                   "    1,\n"
                                   "    0x80, 2, 'Q', 0x00,\n"
                                   "    /* Options */\n"
                                   "    1,\n"
                                   "    0x02, 2, 'B', 0x00,\n"
                                   "};\n\n");
}

TEST(TextCode, TheResultIsTheOffsetAndANodeWithoutOneWritesNothing) {
    auto dialog = std::make_shared<QZ64::DialogData>();
    QZ64::DialogFactory factory;
    auto exporter = factory.GetExporter().at(ExportType::Code);
    std::ostringstream out;
    std::string entry = "e";
    YAML::Node withOffset = YAML::Load("{offset: 0x1234}");
    // This node has no symbol, so the array takes its name from the entry, here e.
    const QZ64::ExportResult result = exporter->Export(out, dialog, entry, withOffset, &entry);
    // An assertion, because the next line dereferences the result.
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(std::get<size_t>(*result), 0x1234u);
    EXPECT_EQ(out.str().substr(0, 14), "u8 e[] = {\n   ");

    std::ostringstream none;
    YAML::Node withoutOffset = YAML::Load("{symbol: s}");
    // The offset is checked before the first write, so a failed export leaves the stream empty and
    // not half an array.
    EXPECT_THROW(exporter->Export(none, dialog, entry, withoutOffset, &entry), std::runtime_error);
    EXPECT_TRUE(none.str().empty());
}

TEST(TextFactories, AnswerTheirKindsExportTypes) {
    QZ64::DialogFactory dialogs;
    QZ64::JelvyQuestionFactory jelvys;
    QZ64::QuizQuestionFactory quizzes;
    // The element type is spelled out because the three addresses have different pointer types and
    // need the common base.
    for (QZ64::BaseFactory* factory : std::initializer_list<QZ64::BaseFactory*> { &dialogs, &jelvys, &quizzes }) {
        const auto exporters = factory->GetExporter();
        EXPECT_EQ(exporters.size(), 4u);
        EXPECT_EQ(exporters.count(ExportType::XML), 0u);
        EXPECT_TRUE(factory->SupportsModding());
        EXPECT_FALSE(factory->ParseWithoutExporter());
        EXPECT_EQ(factory->GetAlignment(), 4u);
    }
}

} // namespace

}  // namespace text_code_test

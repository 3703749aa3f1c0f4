/*
 * Checks the binary resources made from text records, and that the port turns them back into the
 * console's layout. ExportWith produces an entry, a 64-byte header with the payload behind it. The
 * payload tests compare the bytes after that header as hex, while the port tests start from
 * console bytes, parse and export them, and hand the entry to the port's resource loader through
 * GameImage. A change to the payload's field order therefore has to be made in the exporter and
 * the port's reader together.
 */
#include "TextFixtures.h"
#include "factories/qz64/TextFactory.h"
#include "port/Engine.h"
#include "support/LogCapture.h"

#include "corran/resource/File.h"
#include "corran/resource/ResourceLoader.h"
#include "corran/resource/type/Blob.h"

namespace text_resource_test {

namespace {

using namespace qztest;
using QZ64::DialogString;
using QZ64::ExportType;

constexpr size_t kHeaderSize = 64;

// The cast to uint8_t matters where char is signed: 0xFD would otherwise be formatted as a
// negative number instead of fd.
std::string Hex(const std::string& bytes) {
    std::string out;
    for (const char c : bytes) {
        out += fmt::format("{}{:02x}", out.empty() ? "" : " ", static_cast<uint8_t>(c));
    }
    return out;
}

std::string Payload(const std::string& entry) {
    // substr throws when the start lies past the end, so a short entry gives a marker that shows
    // up in the failed comparison. An entry of exactly 64 bytes gives an empty payload.
    return entry.size() >= kHeaderSize ? entry.substr(kHeaderSize) : "<short>";
}

std::shared_ptr<QZ64::DialogData> HiDialog() {
    auto dialog = std::make_shared<QZ64::DialogData>();
    dialog->bottom = { { 0x80, Z("HI") } };
    dialog->top = { { 0x04, Z("") } };
    return dialog;
}

TEST(TextResource, TheDialogPayloadIsTheRecordInFieldOrder) {
    QZ64::DialogFactory factory;
    const std::string entry = ExportWith(factory, ExportType::Binary, HiDialog());
    EXPECT_EQ(entry.substr(4, 4), "LDZQ"); // the type, little-endian
    // In order: one language, one bottom entry, command 80, length 3 and the text with its zero,
    // then one top entry in the same form. Counts and lengths are 32-bit little-endian, commands a
    // single byte.
    EXPECT_EQ(Hex(Payload(entry)), "01 00 00 00 01 00 00 00 80 03 00 00 00 48 49 00 01 00 00 00 04 01 00 00 00 00");
}

TEST(TextResource, FurtherLanguagesFollowTheFirstInOrder) {
    auto dialog = HiDialog();
    // The explicit length 3 keeps the H, since a plain literal would end at the inner zero.
    dialog->languages = { { { { 0x81, "F" } }, { { 0x82, "" } } }, { { { 0x83, std::string("G\0H", 3) } }, {} } };
    QZ64::DialogFactory factory;
    const std::string payload = Payload(ExportWith(factory, ExportType::Binary, dialog));
    // The count is the first language plus the two in languages. The first language's block ends
    // at byte 26, where the next check starts.
    EXPECT_EQ(Hex(payload.substr(0, 4)), "03 00 00 00");
    // French: one entry "F" without its zero, an entry of length 0; German: a text
    // holding a zero written whole, then an empty list.
    EXPECT_EQ(Hex(payload.substr(26)), "01 00 00 00 81 01 00 00 00 46 01 00 00 00 82 00 00 00 00 "
                                       "01 00 00 00 83 03 00 00 00 47 00 48 00 00 00 00");
}

TEST(TextResource, QuestionPayloadsCarryTheirOptions) {
    auto jelvy = std::make_shared<QZ64::JelvyQuestionData>();
    jelvy->options = { { 0x01, { 0xFD, 0x6C }, Z("A") } };
    QZ64::JelvyQuestionFactory jelvyFactory;
    const std::string jelvyEntry = ExportWith(jelvyFactory, ExportType::Binary, jelvy);
    EXPECT_EQ(jelvyEntry.substr(4, 4), "QJZQ");
    // The two prefix bytes fd 6c stand before the length, which counts only the text and its zero:
    // 2. In the quiz payload below, fd 6c is part of the text and is counted, giving 4.
    EXPECT_EQ(Hex(Payload(jelvyEntry)), "01 00 00 00 00 00 00 00 01 00 00 00 01 fd 6c 02 00 00 00 41 00");

    auto quiz = std::make_shared<QZ64::QuizQuestionData>();
    quiz->question = { { 0x80, Z("Q") } };
    quiz->options = { { 0x01, Z("\xFD"
                                "lA") } };
    QZ64::QuizQuestionFactory quizFactory;
    const std::string quizEntry = ExportWith(quizFactory, ExportType::Binary, quiz);
    EXPECT_EQ(quizEntry.substr(4, 4), "QQZQ");
    EXPECT_EQ(Hex(Payload(quizEntry)),
              "01 00 00 00 01 00 00 00 80 02 00 00 00 51 00 01 00 00 00 01 04 00 00 00 fd 6c 41 00");
}

// The port's reader of the entry's type: the console image it rebuilds.
std::string GameImage(const std::string& entry) {
    auto loader = std::make_shared<Corran::ResourceLoader>();
    // The loader can only build a blob for types whose factories are registered, so this comes
    // before LoadResource.
    GameEngine::RegisterResourceFactories(loader);
    auto file = std::make_shared<Corran::File>();
    file->Buffer = std::make_shared<std::vector<char>>(entry.begin(), entry.end());
    file->IsLoaded = true;
    // A missing resource and one that is not a Blob both end as null here, and the marker makes
    // the comparison fail instead of crashing.
    const auto blob = std::dynamic_pointer_cast<Corran::Blob>(loader->LoadResource("assets/t", file));
    return blob != nullptr ? std::string(blob->Data.begin(), blob->Data.end()) : "<null>";
}

TEST(TextResource, ThePortRebuildsTheConsoleBlocksFromTheRomAsset) {
    LogCapture log;
    QZ64::DialogFactory dialogs;
    const TextBytes dialogBlock =
        TextBytes { 1 } + ConsoleEntry(0x80, "HI") + TextBytes { 1 } + ConsoleEntry(0x81, "X");
    const std::string dialogImage =
        GameImage(ExportWith(dialogs, ExportType::Binary, *ParseRom(dialogs, TextBytes { 1, 3, 0 } + dialogBlock)));
    // One language: the count byte, a table of three offsets all pointing at the block.
    EXPECT_EQ(dialogImage, Str(TextBytes { 1, 7, 0, 7, 0, 7, 0 } + dialogBlock));

    QZ64::JelvyQuestionFactory jelvys;
    // The count 4 covers one question line and three options together.
    const TextBytes jelvyBlock = TextBytes { 4 } + ConsoleEntry(0x80, "Q") + ConsoleOption(1, 0xFD, 0x6C, "A") +
                                 ConsoleOption(2, 0, 1, "B") + ConsoleOption(3, 2, 3, "");
    const std::string jelvyImage =
        GameImage(ExportWith(jelvys, ExportType::Binary, *ParseRom(jelvys, TextBytes { 1, 3, 0, 0, 0 } + jelvyBlock)));
    // The three-byte header stays and the two bytes after it give way to three 16-bit offsets, so
    // the block moves from 5 to 3 + 6 = 9. All three offsets point there, as there is one
    // language.
    EXPECT_EQ(jelvyImage, Str(TextBytes { 1, 3, 0, 9, 0, 9, 0, 9, 0 } + jelvyBlock));

    QZ64::QuizQuestionFactory quizzes;
    const TextBytes quizBlock = TextBytes { 4 } + ConsoleEntry(0x80, "Q") +
                                ConsoleEntry(1, "\xFD"
                                                "lA") +
                                ConsoleEntry(2, "B") + ConsoleEntry(3, "C");
    const std::string quizImage =
        GameImage(ExportWith(quizzes, ExportType::Binary, *ParseRom(quizzes, TextBytes { 1, 1, 2, 0, 0 } + quizBlock)));
    EXPECT_EQ(quizImage, Str(TextBytes { 1, 1, 2, 9, 0, 9, 0, 9, 0 } + quizBlock));
}

TEST(TextResource, ThePortKeepsTheThreeLanguagesInOrder) {
    LogCapture log;
    const TextBytes first = TextBytes { 1 } + ConsoleEntry(0x80, "EN") + TextBytes { 1 } + ConsoleEntry(4, "");
    const TextBytes second = TextBytes { 1 } + ConsoleEntry(0x80, "FR") + TextBytes { 1 } + ConsoleEntry(4, "");
    const TextBytes third = TextBytes { 1 } + ConsoleEntry(0x80, "DE") + TextBytes { 1 } + ConsoleEntry(4, "");
    // Offsets count from the start of the asset, and the first block follows the 7 bytes of count
    // and table. The high bytes are written as 0, so the blocks must stay short enough for each
    // offset to fit in one byte.
    const uint8_t secondAt = static_cast<uint8_t>(7 + first.size());
    const uint8_t thirdAt = static_cast<uint8_t>(secondAt + second.size());
    const TextBytes rom = TextBytes { 3, 7, 0, secondAt, 0, thirdAt, 0 } + first + second + third;
    QZ64::DialogFactory factory;
    const std::string image = GameImage(ExportWith(factory, ExportType::Binary, *ParseRom(factory, rom)));
    // Image and asset are equal byte for byte because the asset already holds its blocks in
    // language order right behind the table.
    EXPECT_EQ(image, Str(TextBytes { 3, 7, 0, secondAt, 0, thirdAt, 0 } + first + second + third));
}

} // namespace

}  // namespace text_resource_test

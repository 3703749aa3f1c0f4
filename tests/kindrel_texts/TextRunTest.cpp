/*
 * Drives the extractor end to end over a made-up ROM: a binary run fills the archive, a modding
 * run writes YAML documents, and a second binary run takes an edited document back in. The fixture
 * copies the assets into the image and describes them in YAML before the test body starts. The
 * order of the runs matters, since the last one needs the document that the modding run left in
 * the working directory.
 */
#include "TextFixtures.h"
#include "support/ExtractorRun.h"
#include "support/Files.h"

namespace text_run_test {

namespace {

using namespace qztest;
using QZ64::ExportType;

constexpr uint32_t kTextsOffset = 0x18000;

struct TextAsset {
    const char* name;
    const char* type;
    TextBytes rom;
};

// The synthetic ROM with one asset of each text kind and one dialog with a bad
// header, and a driver over it in a fresh working directory.
class TextRun : public ExtractorRunTest {
  protected:
    void SetUp() override {
        YAML::Node assets;
        uint32_t offset = kTextsOffset;
        // Assets sit 0x100 bytes apart, the first at 0x18000 and the second at 0x18100, so none
        // may be longer than 0x100 bytes or the next copy would overwrite its tail.
        for (const TextAsset& asset : kAssets) {
            std::copy(asset.rom.begin(), asset.rom.end(), image.begin() + offset);
            assets[asset.name]["type"] = asset.type;
            assets[asset.name]["offset"] = offset;
            assets[asset.name]["size"] = asset.rom.size();
            assets[asset.name]["symbol"] = std::string(asset.name) + "_sym";
            offset += 0x100;
        }
        WriteSources(assets);
    }

    // An archive entry as text; "<none>" when there is none.
    std::string ArchiveText(const std::string& name) {
        const auto bytes = ArchiveEntry(name);
        return bytes.empty() ? "<none>" : std::string(bytes.begin(), bytes.end());
    }

    const std::vector<TextAsset> kAssets = {
        { "dialog", "QZ64:DIALOG", TextBytes { 1, 3, 0, 1 } + ConsoleEntry(0x80, "HI") + TextBytes { 0 } },
        { "villain", "QZ64:JELVYQ",
          TextBytes { 1, 3, 0, 0, 0, 3 } + ConsoleOption(1, 0xFD, 0x6C, "A") + ConsoleOption(2, 0, 0, "B") +
              ConsoleOption(3, 0, 0, "C") },
        { "quiz", "QZ64:QUIZQ",
          TextBytes { 1, 1, 2, 0, 0, 3 } + ConsoleEntry(1, "A") + ConsoleEntry(2, "B") + ConsoleEntry(3, "C") },
        { "broken", "QZ64:DIALOG", TextBytes { 2, 3, 0, 0, 0 } },
    };
};

TEST_F(TextRun, ExtractsEachKindAndImportsEditedDocuments) {
    Run(ExportType::Binary, false);
    // The payload starts after 64 bytes. Its length 3 counts "HI" and the closing zero, and the
    // top box, empty in the ROM, comes out as one entry of command 4 with an empty text.
    EXPECT_EQ(ArchiveText("assets/dialog").substr(64),
              Str(TextBytes { 1, 0, 0, 0, 1, 0, 0, 0, 0x80, 3, 0, 0, 0, 'H', 'I', 0, 1, 0, 0, 0, 4, 1, 0, 0, 0, 0 }));
    EXPECT_EQ(ArchiveText("assets/villain").substr(4, 4), "QJZQ");
    EXPECT_EQ(ArchiveText("assets/quiz").substr(4, 4), "QQZQ");
    // A bad header costs only its own asset: the run goes on, and the error names the symbol and
    // the three header bytes.
    EXPECT_EQ(ArchiveText("assets/broken"), "<none>");
    EXPECT_TRUE(log.Has("error", "Invalid Header For QZ64 Dialog broken_sym: 02 03 00")) << log.Text();

    Run(ExportType::Modding, false);
    const std::string exported = ReadFile("out/modding/assets/dialog.yaml");
    // A mismatch must stop the test here, because the edit below relies on finding "HI" in its
    // quotes.
    ASSERT_EQ(exported, "dialog_sym:\n  Bottom:\n    - [0x80, \"HI\"]\n  Top:\n    - [0x4, \"\"]") << log.Text();
    EXPECT_NE(ReadFile("out/modding/assets/quiz.yaml").find("[0x3, \"C\"]"), std::string::npos);

    std::string edited = exported;
    edited.replace(edited.find("\"HI\""), 4, "\"HEY\"");
    WriteFile("out/modding/assets/dialog.yaml", edited);
    // The image still holds HI, so HEY with its length of 4 can come only from the edited
    // document.
    Run(ExportType::Binary, true);
    EXPECT_EQ(
        ArchiveText("assets/dialog").substr(64),
        Str(TextBytes { 1, 0, 0, 0, 1, 0, 0, 0, 0x80, 4, 0, 0, 0, 'H', 'E', 'Y', 0, 1, 0, 0, 0, 4, 1, 0, 0, 0, 0 }))
        << log.Text();
}

} // namespace

}  // namespace text_run_test

#include "Companion.h"
#include "TextFixtures.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/SyntheticRom.h"
#include "support/TempDir.h"
#include "support/ZipFixture.h"
#include "utils/Decompressor.h"
#include "utils/Sha1.h"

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
class TextRun : public testing::Test {
  protected:
    void SetUp() override {
        image = SyntheticRom().Image();
        const SyntheticRom rom;
        YAML::Node config;
        YAML::Node assets;
        uint32_t offset = kTextsOffset;
        for (const TextAsset& asset : kAssets) {
            std::copy(asset.rom.begin(), asset.rom.end(), image.begin() + offset);
            assets[asset.name]["type"] = asset.type;
            assets[asset.name]["offset"] = offset;
            assets[asset.name]["size"] = asset.rom.size();
            assets[asset.name]["symbol"] = std::string(asset.name) + "_sym";
            offset += 0x100;
        }
        config[sha1::HashHex(image.data(), image.size())] = rom.Config()[rom.Sha1()];
        SyntheticRom::WriteSourceTree("src", config, assets);
    }

    void TearDown() override {
        QZ64::Companion::Instance = nullptr;
        QZ64::Decompressor::ClearCache();
    }

    void Run(ExportType mode, bool modding) {
        QZ64::Companion::Instance = nullptr;
        driver = std::make_unique<QZ64::Companion>(image, QZ64::ArchiveType::V2K, false, modding, "src", "out");
        QZ64::Companion::Instance = driver.get();
        driver->Init(mode, nullptr, true);
    }

    std::string ArchiveEntry(const std::string& name) {
        const auto entries = ReadZipByName("out/test.v2k");
        const auto entry = entries.find(name);
        return entry != entries.end() ? std::string(entry->second.begin(), entry->second.end()) : "<none>";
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
    TempDir dir;
    LogCapture log;
    std::vector<uint8_t> image;
    std::unique_ptr<QZ64::Companion> driver;
};

TEST_F(TextRun, ExtractsEachKindAndImportsEditedDocuments) {
    Run(ExportType::Binary, false);
    EXPECT_EQ(ArchiveEntry("assets/dialog").substr(64),
              Str(TextBytes { 1, 0, 0, 0, 1, 0, 0, 0, 0x80, 3, 0, 0, 0, 'H', 'I', 0, 1, 0, 0, 0, 4, 1, 0, 0, 0, 0 }));
    EXPECT_EQ(ArchiveEntry("assets/villain").substr(4, 4), "QJZQ");
    EXPECT_EQ(ArchiveEntry("assets/quiz").substr(4, 4), "QQZQ");
    EXPECT_EQ(ArchiveEntry("assets/broken"), "<none>");
    EXPECT_TRUE(log.Has("error", "Invalid Header For QZ64 Dialog broken_sym: 02 03 00")) << log.Text();

    Run(ExportType::Modding, false);
    const std::string exported = ReadFile("out/modding/assets/dialog.yaml");
    ASSERT_EQ(exported, "dialog_sym:\n  Bottom:\n    - [0x80, \"HI\"]\n  Top:\n    - [0x4, \"\"]") << log.Text();
    EXPECT_NE(ReadFile("out/modding/assets/quiz.yaml").find("[0x3, \"C\"]"), std::string::npos);

    std::string edited = exported;
    edited.replace(edited.find("\"HI\""), 4, "\"HEY\"");
    WriteFile("out/modding/assets/dialog.yaml", edited);
    Run(ExportType::Binary, true);
    EXPECT_EQ(
        ArchiveEntry("assets/dialog").substr(64),
        Str(TextBytes { 1, 0, 0, 0, 1, 0, 0, 0, 0x80, 4, 0, 0, 0, 'H', 'E', 'Y', 0, 1, 0, 0, 0, 4, 1, 0, 0, 0, 0 }))
        << log.Text();
}

} // namespace

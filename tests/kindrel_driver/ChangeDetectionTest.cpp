/*
 * The driver's decision whether a YAML file must be processed again is tested against a
 * hand-written cache. An entry holds the file's hash and one flag per run mode, and a file is
 * skipped only when the hash matches and the flag of the current mode is set. Tests write the
 * cache first, then create a driver, which loads it, and then ask NodeHasChanges; the last two
 * cases cover runs with modding on.
 */
#include "DriverFixture.h"
#include "utils/Sha1.h"

#include <gtest/gtest.h>

namespace change_detection_test {

namespace {

using QZ64::ExportType;

// SetUp writes this text to the file and Hash() is computed from it, so a cache entry using Hash()
// describes an unchanged file.
const std::string kFileText = "tex:\n  type: TEXTURE\n  offset: 0x100\n";

// A driver whose run mode is set (by a run that finds no configuration) and whose
// source folder holds one asset file, levels/level1.yaml.
class ChangeDetection : public testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories("src/levels");
        qztest::WriteFile(file, kFileText);
    }

    // Init sets the mode that NodeHasChanges checks flags against. The cache is read here, once,
    // so WriteCache has to be called before this.
    std::unique_ptr<QZ64::Companion> Driver(ExportType mode, bool modding = false) {
        auto driver = std::make_unique<QZ64::Companion>(std::vector<uint8_t> {}, QZ64::ArchiveType::V2K, false, modding,
                                                        "src", "out");
        driver->Init(mode, nullptr, false);
        driver->LoadHashCache();
        return driver;
    }

    // The driver has not written anything yet, so the output folder may not exist. Keys in the
    // text are relative to the source folder: levels/level1.yaml, without src.
    void WriteCache(const std::string& text) {
        std::filesystem::create_directories("out");
        qztest::WriteFile("out/kindrel.hash.yml", text);
    }

    std::string Hash() const { return sha1::HashHex(kFileText.data(), kFileText.size()); }

    qztest::TempDir dir;
    qztest::LogCapture log;
    const std::string file = "src/levels/level1.yaml";
};

TEST_F(ChangeDetection, AFileMetForTheFirstTimeIsProcessed) {
    auto driver = Driver(ExportType::Header);
    EXPECT_TRUE(driver->NodeHasChanges(file));
}

// The same entry is judged by two drivers. The hash matches for both, so only the flag differs:
// Header is true and the file is skipped, Code is false and it is processed.
TEST_F(ChangeDetection, AnUnchangedFileExtractedInThisModeIsSkipped) {
    WriteCache("levels/level1.yaml:\n  hash: " + Hash() +
               "\n  extracted: {Header: true, Code: false, Binary: false, Modding: false}\n");
    auto header = Driver(ExportType::Header);
    EXPECT_FALSE(header->NodeHasChanges(file));
    EXPECT_TRUE(log.Has(spdlog::level::info, "Skipping levels/level1.yaml as it has not changed"));

    // Another mode has not extracted it yet.
    auto code = Driver(ExportType::Code);
    EXPECT_TRUE(code->NodeHasChanges(file));
}

// The first call stores the new hash and clears the flags. On the second call the hash therefore
// matches, but Header is no longer marked as extracted, so the answer is still yes although the
// cache said true at the start.
TEST_F(ChangeDetection, AChangedFileIsProcessedAndItsEntryStartsAgain) {
    WriteCache("levels/level1.yaml:\n  hash: " + Hash() +
               "\n  extracted: {Header: true, Code: true, Binary: false, Modding: false}\n");
    qztest::WriteFile(file, kFileText + "# one more line\n");
    auto driver = Driver(ExportType::Header);
    EXPECT_TRUE(driver->NodeHasChanges(file));
    // The next run in the same mode still processes it: no mode has extracted it.
    EXPECT_TRUE(driver->NodeHasChanges(file));
}

TEST_F(ChangeDetection, AnEntryWithoutHashComparesAsNoHashAndIsReplaced) {
    WriteCache("levels/level1.yaml:\n  extracted: {Header: true, Code: true, Binary: true, Modding: true}\n");
    auto driver = Driver(ExportType::Header);
    EXPECT_TRUE(driver->NodeHasChanges(file));
    EXPECT_TRUE(driver->NodeHasChanges(file));
}

// The matching hash matters: it leads the check on to the mode flag, where XML has no key. Only
// the start of the message is compared, as the offending YAML follows it.
TEST_F(ChangeDetection, AnEntryWithoutTheRunsModeFailsWithTheMissingKeyText) {
    WriteCache("levels/level1.yaml:\n  hash: " + Hash() +
               "\n  extracted: {Header: true, Code: false, Binary: false, Modding: false}\n");
    auto driver = Driver(ExportType::XML);
    try {
        driver->NodeHasChanges(file);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with("Yaml asset missing the 'XML' node\nProblematic YAML:\n"))
            << error.what();
    }
}

TEST_F(ChangeDetection, AnUnreadableCacheIsStartedAfreshWithAWarningNamingIt) {
    // The first text is not valid YAML; the other two parse, but as a scalar and a list instead of
    // a map. The log is cleared on each pass so that the count of one covers that text alone.
    for (const char* text : { "levels/level1.yaml: {hash: [unclosed\n", "a line of text\n", "- a\n- list\n" }) {
        WriteCache(text);
        log.Clear();
        auto driver = Driver(ExportType::Header);
        EXPECT_TRUE(driver->NodeHasChanges(file)) << text;
        EXPECT_EQ(log.CountContaining(spdlog::level::warn, "Ignoring the unreadable change cache out/kindrel.hash.yml: "),
                  1u)
            << text << log.Text();
    }
}

// This entry would make an ordinary Header run skip the file, so the answer can only come from the
// modding switch.
TEST_F(ChangeDetection, WithModdingOnEveryFileIsProcessedAndTheCacheIsLeftAlone) {
    WriteCache("levels/level1.yaml:\n  hash: " + Hash() +
               "\n  extracted: {Header: true, Code: false, Binary: false, Modding: false}\n");
    auto driver = Driver(ExportType::Header, true);
    EXPECT_TRUE(driver->NodeHasChanges(file));
    EXPECT_FALSE(log.Contains("Skipping"));
}

TEST_F(ChangeDetection, TheModdingConfigurationIsRequiredForAnImportingRun) {
    auto driver = Driver(ExportType::Code, true);
    try {
        driver->LoadModdingConfig();
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "No modding config found, please run in export mode first");
    }
}

} // namespace

}  // namespace change_detection_test

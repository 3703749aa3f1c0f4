/*
 * Checks how the driver reads the configuration block of a single description file and which
 * malformed forms it refuses. Most tests pass YAML text to ParseCurrentFileConfig through the
 * fixture's Configure and then query the same driver, so no assets are extracted. Names for
 * segment values come from a list loaded with LoadFileList. Where the run mode matters, Init is
 * called first without a configuration file, just to store the mode.
 */
#include "DriverFixture.h"

#include <gtest/gtest.h>

namespace file_config_test {

namespace {

using QZ64::ExportType;
using QZ64::TableMode;

// A driver outside any run: its current file is the empty name and its mode Header
// until Init stores another.
class FileConfig : public testing::Test {
  protected:
    void Configure(const std::string& yaml) { driver.ParseCurrentFileConfig(YAML::Load(yaml), nullptr); }
    // Returns the error text, or "no error" when the YAML is accepted, so a failed comparison
    // shows which of the two happened.
    std::string Refusal(const std::string& yaml) {
        try {
            Configure(yaml);
        } catch (const std::exception& error) {
            return error.what();
        }
        return "no error";
    }

    // Members are built in this order and destroyed in reverse, so the directory, the log capture
    // and the ROM are there before the driver and outlast it.
    qztest::TempDir dir;
    qztest::LogCapture log;
    qztest::SyntheticRom rom;
    QZ64::Companion driver { rom.Image(), QZ64::ArchiveType::V2K, false, false, "src", "out" };
};

struct SegmentValueCase {
    const char* text;
    uint32_t value;
};

class SegmentValue : public testing::TestWithParam<SegmentValueCase> {};

// Shows where a number ends and a name begins. "7" is read as 7, but "12" is looked up in the list
// and gives 0x40, and "0x" with no digits after it is a name too, giving 0x50.
TEST_P(SegmentValue, IsANumberOrAFileListName) {
    qztest::TempDir dir;
    qztest::WriteFile("files.yml", "Files:\n  object_door: 0x821D10\n  \"12\": 0x40\n  \"0x\": 0x50\n");
    QZ64::Companion driver { {}, QZ64::ArchiveType::V2K, false, false, "src", "out" };
    driver.LoadFileList("files.yml");
    EXPECT_EQ(driver.ResolveSegmentValue(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Texts, SegmentValue,
                         testing::Values(SegmentValueCase { "0x821D10", 0x821D10 }, SegmentValueCase { "0X1f", 0x1F },
                                         SegmentValueCase { "7", 7 }, SegmentValueCase { "0", 0 },
                                         SegmentValueCase { "object_door", 0x821D10 }, SegmentValueCase { "12", 0x40 },
                                         SegmentValueCase { "0x", 0x50 }));

// With no list loaded, any text that is not taken as a number fails as a name. That covers "12",
// "0x12G" with its stray letter, and "0xFFFFFFFFF", whose nine digits do not fit in 32 bits.
TEST_F(FileConfig, AnUnknownSegmentNameIsAMissingKey) {
    for (const char* text : { "12", "0x", "object_door", "0x12G", "0xFFFFFFFFF" }) {
        EXPECT_THROW(driver.ResolveSegmentValue(text), std::out_of_range) << text;
    }
    try {
        driver.ResolveSegmentValue("object_door");
    } catch (const std::out_of_range& error) {
        // The text is compared exactly. The wording of a standard container's at() differs between
        // libraries, so a lookup relying on it would not pass everywhere.
        EXPECT_STREQ(error.what(), "invalid unordered_map<K, T> key");
    }
}

TEST_F(FileConfig, ALaterFileListEntryOfTheSameNameWins) {
    qztest::WriteFile("files.yml", "Files:\n  a: 0x10\n  b: 0x20\n  a: 0x30\n");
    driver.LoadFileList("files.yml");
    EXPECT_EQ(driver.ResolveSegmentValue("b"), 0x20u);
}

// The YAML does not state the compression; it is found by looking at the ROM at a segment's file
// offset. The result therefore depends on what the synthetic ROM holds there.
TEST_F(FileConfig, SegmentsSetTheFileSegmentsAndProbeTheCompression) {
    Configure("segments:\n  - [0x06, 0x12000]\n  - [0x07, 0x14000]\n");
    EXPECT_EQ(driver.FindSegment(6), 0x12000u);
    EXPECT_EQ(driver.FindSegment(7), 0x14000u);
    EXPECT_EQ(driver.GetCompressionType(), static_cast<uint32_t>(QZ64::CompressionType::MIO0));
}

// The presence of the key decides, not its value: "false" and the YAML null "~" switch the probe
// off just as "true" does.
TEST_F(FileConfig, AnyNoCompressionValueTurnsTheProbeOff) {
    for (const char* value : { "true", "false", "~" }) {
        Configure(std::string("segments:\n  - [0x06, 0x12000]\nno_compression: ") + value + "\n");
        EXPECT_EQ(driver.GetCompressionType(), 0u) << value;
    }
}

// An offset the ROM cannot satisfy must give 0 rather than an error or a read beyond the image.
TEST_F(FileConfig, AFileOffsetPastTheRomIsProbedAsUncompressed) {
    Configure("segments:\n  - [0x06, 0x1FFFE]\n");
    EXPECT_EQ(driver.GetCompressionType(), 0u);
    Configure("segments:\n  - [0x06, 0x7FFFFFF0]\n");
    EXPECT_EQ(driver.GetCompressionType(), 0u);
}

// Address 0x180 lies in both first and second, and the table written earlier wins; 0x201 is just
// past the end of first, so second answers. The lowercase "reference" is not recognised, which
// leaves third with the default APPEND.
TEST_F(FileConfig, TablesKeepTheirOrderModeAndIndexSize) {
    Configure("tables:\n"
              "  first: {range: [0x100, 0x200]}\n"
              "  second: {range: [0x150, 0x300], mode: REFERENCE, index_size: 2}\n"
              "  third: {range: [0x400, 0x500], mode: reference}\n");
    const auto first = driver.FindTableRange(0x180);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, "first");
    EXPECT_EQ(first->mode, TableMode::APPEND);
    EXPECT_EQ(first->indexSize, -1);
    const auto second = driver.FindTableRange(0x201);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->name, "second");
    EXPECT_EQ(second->mode, TableMode::REFERENCE);
    EXPECT_EQ(second->indexSize, 2);
    EXPECT_EQ(driver.FindTableRange(0x450)->mode, TableMode::APPEND);
}

TEST_F(FileConfig, TableRangesIncludeBothEnds) {
    Configure("tables:\n  t: {range: [0x100, 0x200]}\n");
    EXPECT_TRUE(driver.FindTableRange(0x100));
    EXPECT_TRUE(driver.FindTableRange(0x200));
    EXPECT_FALSE(driver.FindTableRange(0x201));
    EXPECT_FALSE(driver.FindTableRange(0xFF));
}

// The file's segment number goes into the top byte of both ends: with segment 6, 0x100 becomes
// 0x06000100. The segment's file offset 0x10000 plays no part, and the plain address no longer
// matches.
TEST_F(FileConfig, TableRangesTakeTheFileSegment) {
    Configure("segments:\n  - [0x06, 0x10000]\ntables:\n  t: {range: [0x100, 0x200]}\n");
    const auto table = driver.FindTableRange(0x06000100);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->start, 0x06000100u);
    EXPECT_EQ(table->end, 0x06000200u);
    EXPECT_FALSE(driver.FindTableRange(0x100));
}

TEST_F(FileConfig, FlagsHaveTheirDefaultsWhenAbsent) {
    Configure("path: shared/textures\n");
    EXPECT_TRUE(driver.IsAutopads());
    EXPECT_FALSE(driver.IsIndividualDataIncs());
    // Both values are the opposite of the defaults, so neither check can pass by the key being
    // ignored.
    Configure("autopads: false\nindividual_data_incs: true\n");
    EXPECT_FALSE(driver.IsAutopads());
    EXPECT_TRUE(driver.IsIndividualDataIncs());
}

TEST_F(FileConfig, VramSetsTheFixedAddressOfTheFile) {
    Configure("vram:\n  addr: 0x80200000\n  offset: 0x1000\n");
    ASSERT_TRUE(driver.GetVramTranslation());
    EXPECT_EQ(*driver.GetVramTranslation(), std::make_pair(0x80200000u, 0x1000u));
    // The two keys belong together: an address without an offset is an error, not an offset of 0.
    EXPECT_THROW(Configure("vram:\n  addr: 0x80200000\n"), std::runtime_error);
}

TEST_F(FileConfig, HeaderLinesBelongToHeaderAndCodeRunsOnly) {
    const std::string header = "header:\n  header: ['#include \"a.h\"', '#include \"b.h\"']\n  code: ['int x;']\n";
    Configure(header);
    EXPECT_EQ(driver.GetHeaderLines(), "#include \"a.h\"\n#include \"b.h\"\n");

    // A run without a configuration file stores its mode and ends at once.
    qztest::LogCapture quiet;
    driver.Init(ExportType::Code, nullptr, false);
    Configure(header);
    EXPECT_EQ(driver.GetHeaderLines(), "#include \"a.h\"\n#include \"b.h\"\nint x;\n");

    // A fresh driver has no lines from earlier parses, so the empty text shows that Binary mode
    // collects none.
    QZ64::Companion binary { rom.Image(), QZ64::ArchiveType::V2K, false, false, "src", "out" };
    binary.Init(ExportType::Binary, nullptr, false);
    binary.ParseCurrentFileConfig(YAML::Load(header), nullptr);
    EXPECT_EQ(binary.GetHeaderLines(), "");
}

// Both entries name the same address and the later one wins. The lookup is exact, so 0x05000010
// finds nothing although it lies just after a known address.
TEST_F(FileConfig, ManualSegmentsReplaceAssetPaths) {
    Configure("manual_segments:\n  - [0x05000000, textures/other/texture_6447C4]\n  - [0x05000000, textures/later]\n");
    EXPECT_EQ(driver.GetAssetPathByAddr(0x05000000), "textures/later");
    EXPECT_FALSE(driver.GetAssetPathByAddr(0x05000010));
}

// A plain string where a list belongs is passed over without an error, while a list whose item is
// itself a list is refused, as the malformed cases show.
TEST_F(FileConfig, AScalarExternalFilesEntryIsIgnored) {
    Configure("external_files: actors/actor1.yaml\n");
    EXPECT_TRUE(driver.GetExternalFiles().empty());
}

struct MalformedCase {
    const char* yaml;
    const char* message;
};

// FileConfig already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would add a second Test base.
class MalformedFileConfig : public FileConfig, public testing::WithParamInterface<MalformedCase> {};

// Only the start of the message is compared, so a case may give just its first line. The streamed
// Refusal runs only when the check fails.
TEST_P(MalformedFileConfig, IsRefusedWithItsSyntaxText) {
    EXPECT_TRUE(Refusal(GetParam().yaml).starts_with(GetParam().message)) << Refusal(GetParam().yaml);
}

// The double space in "of  leaves" is expected: outside a run the current file's name is empty.
// The second segments case puts a good entry first, which shows that later entries are checked as
// well.
INSTANTIATE_TEST_SUITE_P(
    Forms, MalformedFileConfig,
    testing::Values(
        MalformedCase { "external_files:\n  - [a.yaml, b.yaml]\n",
                        "Incorrect yaml syntax for external files.\n\nThe yaml expects:\n:config:\n  external_files:\n"
                        "  - <external_files>\n\ne.g.:\nexternal_files:\n  - actors/actor1.yaml" },
        MalformedCase { "manual_segments:\n  - [0x05000000]\n", "Incorrect yaml syntax for manual segments.\n" },
        MalformedCase { "manual_segments:\n  - 0x05000000\n", "Incorrect yaml syntax for manual segments.\n" },
        MalformedCase { "segments:\n  - 0x06\n",
                        "Incorrect yaml syntax for segments.\n\nThe yaml expects:\n:config:\n  segments:\n  - "
                        "[<segment>, <file_offset>] or - [<segment>, <file_name>] \n\nLike so:\nsegments:\n  - "
                        "[0x06, 0x821D10] or [0x06, object_jya_obj" },
        MalformedCase { "segments:\n  - [0x06, 0x1000]\n  - [0x07, 0x2000, 0x3000]\n",
                        "Incorrect yaml syntax for segments.\n" },
        MalformedCase { "tables:\n  t: {range: [0x100]}\n", "Table t needs a range of two numbers" },
        MalformedCase { "tables:\n  t: {mode: APPEND}\n", "Table t needs a range of two numbers" },
        MalformedCase { "directory: ../../elsewhere\n", "Output directory '../../elsewhere' of  leaves the output" },
        MalformedCase { "directory: /tmp/elsewhere\n", "Output directory '/tmp/elsewhere' of  leaves the output" }));

// The logged 2 is the length of the inner list [a.yaml, b.yaml], not the number of external_files
// entries, which is 1.
TEST_F(FileConfig, TheExternalFilesSyntaxErrorLogsTheItemsSize) {
    Refusal("external_files:\n  - [a.yaml, b.yaml]\n");
    EXPECT_TRUE(log.Has(spdlog::level::info, "External File size 2"));
}

} // namespace

}  // namespace file_config_test

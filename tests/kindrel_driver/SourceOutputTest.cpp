// Header and Code output: order of the blocks, overlap and gap checks, padding,
// file layout and prologues; and the order of a Binary run's archive entries.
#include "DriverFixture.h"
#include "support/ZipFixture.h"

#include <gtest/gtest.h>

namespace source_output_test {

namespace {

using QZ64::ExportType;

const std::string kTextType = "TEST:TEXT";

struct TextData : QZ64::IParsedData {
    std::string text;
};

// Writes the node's "text"; returns the node's "end" as an end offset, its "range"
// as an offset entry, or nothing.
class TextExporter : public QZ64::BaseExporter {
  public:
    QZ64::ExportResult Export(std::ostream& write, std::shared_ptr<QZ64::IParsedData> data, std::string&,
                              YAML::Node& node, std::string*) override {
        write << std::static_pointer_cast<TextData>(data)->text;
        // The keys are tried in order, so a node with both end and range reports its end.
        if (node["end"].IsDefined()) {
            return QZ64::ExportResult(node["end"].as<size_t>());
        }
        if (node["range"].IsDefined()) {
            return QZ64::ExportResult(
                QZ64::OffsetEntry { node["range"][0].as<uint32_t>(), node["range"][1].as<uint32_t>() });
        }
        return std::nullopt;
    }
};

class TextFactory : public QZ64::BaseFactory {
  public:
    std::optional<std::shared_ptr<QZ64::IParsedData>> parse(std::vector<uint8_t>&, YAML::Node& node) override {
        auto data = std::make_shared<TextData>();
        // Missing text becomes an empty block, which AFileWithoutTextIsNotWrittenNorMarked relies
        // on.
        data->text = node["text"].IsDefined() ? node["text"].as<std::string>() : "";
        return data;
    }
    std::unordered_map<ExportType, std::shared_ptr<QZ64::BaseExporter>> GetExporter() override {
        return { { ExportType::Code, std::make_shared<TextExporter>() },
                 { ExportType::Header, std::make_shared<TextExporter>() } };
    }
};

// Runs over src/yaml/boot.yaml, written as text, with the synthetic ROM's entry.
class SourceOutput : public testing::Test {
  protected:
    // sort is parsed as YAML, so LINEAR becomes a scalar and [TEST:TEXTV, TEST:TEXT] a list.
    // assets goes to the file as it stands, which keeps its entries in the written order.
    void Write(const std::string& assets, const std::string& sort = "LINEAR") {
        YAML::Node config = rom.Config();
        config[rom.Sha1()]["config"]["sort"] = YAML::Load(sort);
        qztest::WriteFile("src/config.yml", YAML::Dump(config));
        qztest::WriteFile("src/yaml/boot.yaml", assets);
    }
    // Takes a driver the test built itself, so further factories can be registered before Init
    // runs. Instance has to point at that driver during Init. The result is the text made from
    // boot.yaml: a .c file in a directory of its own for Code, a .h file for Header.
    std::string Run(QZ64::Companion& driver, ExportType mode) {
        driver.RegisterFactory(kTextType, std::make_shared<TextFactory>());
        QZ64::Companion::Instance = &driver;
        driver.Init(mode, nullptr, true);
        QZ64::Companion::Instance = nullptr;
        return qztest::ReadFile(mode == ExportType::Code ? "out/code/boot/boot.c" : "out/headers/boot.h");
    }
    // The driver is gone when this returns; what it did is left in the output files and the
    // captured log.
    std::string Run(ExportType mode, QZ64::ArchiveType archive = QZ64::ArchiveType::V2K, bool debug = false) {
        QZ64::Companion driver(rom.Image(), archive, debug, false, "src", "out");
        return Run(driver, mode);
    }

    qztest::TempDir dir;
    qztest::LogCapture log;
    qztest::SyntheticRom rom;
};

// In these cases block a covers 0xF8 to 0x100 and next is where block b starts. between is the
// exact text expected from a's last newline to the start of b.
struct GapCase {
    const char* name;
    uint32_t next;
    uint32_t alignment;
    std::string between;
};

class CodeGaps : public SourceOutput, public testing::WithParamInterface<GapCase> {};

TEST_P(CodeGaps, FillOrFlagTheSpaceBetweenTwoBlocks) {
    const GapCase& gap = GetParam();
    // The doubled backslash leaves \n for the YAML parser to turn into a newline. std::to_string
    // writes decimal, so 0x108 appears as 264, which reads back as the same number.
    Write("a: {type: TEST:TEXT, offset: 0xF8, end: 0x100, text: \"int a;\\n\"}\n"
          "b: {type: TEST:TEXT, offset: " +
          std::to_string(gap.next) + ", alignment: " + std::to_string(gap.alignment) + ", text: \"int b;\\n\"}\n");
    EXPECT_EQ(Run(ExportType::Code), "int a;\n" + gap.between + "int b;\n") << log.Text();
}

std::string Zeros(int count) {
    std::string text;
    for (int i = 0; i < count; i++) {
        text += "0x00, ";
    }
    return text;
}

// With a ending at 0x100, b at 0x108 leaves 8 bytes, a multiple of its alignment, and gets 8
// zeros. At 0x106 it leaves 6, of which 4 are written as a whole word. At 0x104 the gap is smaller
// than the alignment and 0x10C is no multiple of 8, so neither gets text. At 0x103 the 3 bytes
// round down to 0, which leaves the array body empty. The overlap case needs LINEAR sorting, which
// keeps b after a though 0xF0 lies below 0xF8.
INSTANTIATE_TEST_SUITE_P(
    Cases, CodeGaps,
    testing::Values(
        GapCase { "AlignedGapIsPadded", 0x108, 8, "char pad_boot_0[] = {\n\t" + Zeros(8) + "\n};\n\n" },
        GapCase { "PadIsRoundedDownToWords", 0x106, 2, "char pad_boot_0[] = {\n\t" + Zeros(4) + "\n};\n\n" },
        GapCase { "WideGapIsOnlyFlagged", 0x120, 8,
                  "// WARNING: Gap detected between 0x100 and 0x120 with size 0x20\n" },
        GapCase { "OverlapIsFlagged", 0xF0, 8, "// WARNING: Overlap detected between 0x100 and 0xf0 with size 0x10\n" },
        GapCase { "GapBelowTheAlignmentIsLeft", 0x104, 8, "" }, GapCase { "UnalignedNextIsLeft", 0x10C, 8, "" },
        GapCase { "NoGapNoText", 0x100, 4, "" },
        GapCase { "AlignmentZeroCountsAsOne", 0x103, 0, "char pad_boot_0[] = {\n\t\n};\n\n" }),
    [](const testing::TestParamInfo<GapCase>& info) { return std::string(info.param.name); });

TEST_F(SourceOutput, PaddingIsLoggedAndNumberedPerFile) {
    // Two gaps of 4 bytes, 0x4 to 0x8 and 0xC to 0x10, so the number in the pad's name goes from 0
    // to 1.
    Write("a: {type: TEST:TEXT, offset: 0x0, end: 0x4, text: \"a\\n\"}\n"
          "b: {type: TEST:TEXT, offset: 0x8, end: 0xC, text: \"b\\n\"}\n"
          "c: {type: TEST:TEXT, offset: 0x10, text: \"c\\n\"}\n");
    const std::string code = Run(ExportType::Code);
    EXPECT_NE(code.find("char pad_boot_0[]"), std::string::npos) << code;
    EXPECT_NE(code.find("char pad_boot_1[]"), std::string::npos) << code;
    EXPECT_TRUE(log.Has(spdlog::level::warn, "Gap detected between 0x4 and 0x8 with size 0x4 on file " +
                                                 std::filesystem::path("src/yaml/boot.yaml").generic_string()))
        << log.Text();
    EXPECT_EQ(log.Count(spdlog::level::warn, "Creating pad of 0x4 bytes"), 2u);
}

TEST_F(SourceOutput, WithoutAutopadsASmallAlignedGapStaysEmpty) {
    // The same 8-byte gap as in AlignedGapIsPadded, so the missing pad comes from the autopads
    // setting.
    Write(":config:\n  autopads: false\n"
          "a: {type: TEST:TEXT, offset: 0xF8, end: 0x100, text: \"a\\n\"}\n"
          "b: {type: TEST:TEXT, offset: 0x108, alignment: 8, text: \"b\\n\"}\n");
    EXPECT_EQ(Run(ExportType::Code), "a\nb\n");
    EXPECT_FALSE(log.Contains("Gap detected"));
}

TEST_F(SourceOutput, DebugCommentsShowAddressesAndMakeLaterWarningsUpperCase) {
    // The addresses print without their top byte, 0x060000A0 as 0xA0. b starts 8 bytes before a's
    // end, 0xBC - 0xB4, and the warning falls between a's closing comment and b's opening one.
    Write("a: {type: TEST:TEXT, offset: 0x060000A0, end: 0x060000BC, text: \"a\\n\"}\n"
          "b: {type: TEST:TEXT, offset: 0x060000B4, end: 0x060000C0, text: \"b\\n\"}\n");
    EXPECT_EQ(Run(ExportType::Code, QZ64::ArchiveType::V2K, true),
              "// 0xA0\na\n// 0xBC\n\n"
              "// WARNING: Overlap detected between 0xBC and 0xB4 with size 0x8\n"
              "// 0xB4\nb\n// 0xC0\n\n");
    EXPECT_TRUE(log.HasPrefix(spdlog::level::warn, "Overlap detected between 0xBC and 0xB4 with size 0x8 on file"));
}

TEST_F(SourceOutput, WarningsAreLowerCaseWithoutOffsetComments) {
    // The same overlap as in the debug test, so the letter case of the digits can be compared
    // directly.
    Write("a: {type: TEST:TEXT, offset: 0xA0, end: 0xBC, text: \"a\\n\"}\n"
          "b: {type: TEST:TEXT, offset: 0xB4, text: \"b\\n\"}\n");
    EXPECT_EQ(Run(ExportType::Code), "a\n// WARNING: Overlap detected between 0xbc and 0xb4 with size 0x8\nb\n");
}

TEST_F(SourceOutput, CommentsPrecedeTheirBlocks) {
    Write("a: {type: TEST:TEXT, offset: 0x10, comment: the first, text: \"a\\n\"}\n");
    EXPECT_EQ(Run(ExportType::Code), "// the first\na\n");
}

struct SortCase {
    const char* name;
    std::string sort;
    std::string expected;
};

class SourceSort : public SourceOutput, public testing::WithParamInterface<SortCase> {};

// Blocks of two types; "range" places c by its start, not by its node's offset.
TEST_P(SourceSort, OrdersTheBlocks) {
    // By position the blocks stand at a 0x10, v 0x18, b 0x20 and c 0x30. Placed by its node's
    // offset of 0x0, c would lead the OFFSET result instead of ending it.
    Write("b: {type: TEST:TEXT, offset: 0x20, text: \"b\\n\"}\n"
          "a: {type: TEST:TEXT, offset: 0x10, text: \"a\\n\"}\n"
          "c: {type: TEST:TEXT, offset: 0x0, range: [0x30, 0x34], text: \"c\\n\"}\n"
          "v: {type: TEST:TEXTV, offset: 0x18, text: \"v\\n\"}\n",
          GetParam().sort);
    QZ64::Companion driver(rom.Image(), QZ64::ArchiveType::V2K, false, false, "src", "out");
    // Run registers TEST:TEXT alone, so the second type has to be known before it calls Init.
    driver.RegisterFactory("TEST:TEXTV", std::make_shared<TextFactory>());
    EXPECT_EQ(Run(driver, ExportType::Header), "#pragma once\n\n" + GetParam().expected) << log.Text();
}

// LINEAR keeps the order of the file. The type list puts v first, and inside TEST:TEXT the blocks
// then come by falling position: c 0x30, b 0x20, a 0x10.
INSTANTIATE_TEST_SUITE_P(Modes, SourceSort,
                         testing::Values(SortCase { "Linear", "LINEAR", "b\na\nc\nv\n" },
                                         SortCase { "Offset", "OFFSET", "a\nv\nb\nc\n" },
                                         SortCase { "ReverseOffset", "ROFFSET", "c\nb\nv\na\n" },
                                         SortCase { "TypeList", "[TEST:TEXTV, TEST:TEXT]", "v\nc\nb\na\n" }),
                         [](const testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });

TEST_F(SourceOutput, AnUnknownSortModeEndsTheRun) {
    Write("a: {type: TEST:TEXT, offset: 0x10, text: \"a\\n\"}\n", "SIDEWAYS");
    QZ64::Companion driver(rom.Image(), QZ64::ArchiveType::V2K, false, false, "src", "out");
    // The explicit catch lets the message be compared, which EXPECT_THROW does not; an exception
    // of another kind would still fail the test.
    try {
        Run(driver, ExportType::Header);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Invalid write order");
    }
}

TEST_F(SourceOutput, HeadersWithoutArchiveTypeGetAnIncludeGuardNamedAfterTheFile) {
    // The code list shows that its lines stay out of a header: unused.h is absent from the
    // expected text.
    Write(":config:\n  header:\n    header: ['#include \"types.h\"']\n    code: ['#include \"unused.h\"']\n"
          "a: {type: TEST:TEXT, offset: 0x10, text: \"extern int a;\\n\"}\n");
    EXPECT_EQ(Run(ExportType::Header, QZ64::ArchiveType::None),
              "#ifndef BOOT_H\n#define BOOT_H\n\n#include \"types.h\"\n\nextern int a;\n\n#endif\n");
}

TEST_F(SourceOutput, HeadersOfArchiveRunsArePragmaOnce) {
    Write(":config:\n  header:\n    header: ['#include \"types.h\"']\n"
          "a: {type: TEST:TEXT, offset: 0x10, text: \"extern int a;\\n\"}\n");
    EXPECT_EQ(Run(ExportType::Header), "#pragma once\n\n#include \"types.h\"\n\nextern int a;\n");
    EXPECT_TRUE(log.Has(spdlog::level::info, "Writing " + std::filesystem::path("src/yaml/boot.yaml").generic_string() +
                                                 " to out/headers/boot.h"))
        << log.Text();
}

TEST_F(SourceOutput, CodeStartsWithItsHeaderLinesAndIsMarkedExtracted) {
    Write(":config:\n  header:\n    code: ['#include \"common.h\"']\n"
          "a: {type: TEST:TEXT, offset: 0x10, text: \"int a;\\n\"}\n");
    EXPECT_EQ(Run(ExportType::Code), "#include \"common.h\"\n\nint a;\n");
    // The hash file keys a source by its path below src, and the run's mode is the key under
    // extracted.
    const YAML::Node cache = YAML::LoadFile("out/kindrel.hash.yml");
    EXPECT_TRUE(cache["yaml/boot.yaml"]["extracted"]["Code"].as<bool>()) << YAML::Dump(cache);
}

TEST_F(SourceOutput, AFileWithoutTextIsNotWrittenNorMarked) {
    Write("a: {type: TEST:TEXT, offset: 0x10}\n");
    // The returned text is ignored because no boot.c comes into being.
    Run(ExportType::Code);
    EXPECT_FALSE(std::filesystem::exists("out/code/boot/boot.c"));
    EXPECT_TRUE(log.Has(spdlog::level::warn,
                        "No data to write for " + std::filesystem::path("src/yaml/boot.yaml").generic_string()));
    const YAML::Node cache = YAML::LoadFile("out/kindrel.hash.yml");
    // as<bool>() without a fallback throws on a missing key, so the entry has to exist and say
    // false.
    EXPECT_FALSE(cache["yaml/boot.yaml"]["extracted"]["Code"].as<bool>());
}

TEST_F(SourceOutput, IndividualIncludesGiveEachBlockItsOwnFile) {
    // a ends at 0x4 and b starts at 0x10, yet no gap is logged with the blocks in separate files.
    // The header lines are repeated in both.
    Write(":config:\n  individual_data_incs: true\n  header:\n    code: ['#include \"common.h\"']\n"
          "a: {type: TEST:TEXT, offset: 0x0, end: 0x4, text: \"int a;\\n\"}\n"
          "b: {type: TEST:TEXT, offset: 0x10, text: \"int b;\\n\"}\n");
    Run(ExportType::Code);
    EXPECT_EQ(qztest::ReadFile("out/code/boot/a.inc.c"), "#include \"common.h\"\n\nint a;\n");
    EXPECT_EQ(qztest::ReadFile("out/code/boot/b.inc.c"), "#include \"common.h\"\n\nint b;\n");
    EXPECT_FALSE(std::filesystem::exists("out/code/boot/boot.c"));
    EXPECT_FALSE(log.Contains("Gap detected"));
}

// The names of a zip's entries in the order they were written.
std::vector<std::string> EntryOrder(const std::filesystem::path& path) {
    std::vector<std::string> names;
    for (const qztest::ZipEntry& entry : qztest::ReadZip(path)) {
        names.push_back(entry.name);
    }
    return names;
}

TEST(ArchiveOrder, QueuedFilesThenAssetsThenVersionThenOrderedFiles) {
    qztest::TempDir dir;
    qztest::LogCapture log;
    qztest::SyntheticRom rom;
    kindreltest::DriverScope scope { rom };
    YAML::Node assets;
    assets["raw"] = rom.Assets(kindreltest::kBytesType)["raw"];
    qztest::SyntheticRom::WriteSourceTree(scope.source, rom.Config(), assets);
    // The backslash comes out as a slash in the entry name.
    scope.Driver().AddExtraFile("sub\\portVersion", { 0, 1, 0, 2, 0, 2 });
    // z_last is added before a_after and stays before it, so the order is that of the calls, not
    // of the names.
    scope.Driver().AddOrderedExtraFile("z_last", { 'z' });
    scope.Driver().AddOrderedExtraFile("a_after", { 'a' });
    scope.Driver().Init(ExportType::Binary, nullptr, true);

    EXPECT_EQ(EntryOrder("out/test.v2k"),
              (std::vector<std::string> { "sub/portVersion", "assets/raw", "version", "z_last", "a_after" }))
        << log.Text();
}

} // namespace

}  // namespace source_output_test

/*
 * Runs the driver over small description files and checks what it registers, parses, writes and
 * refuses. A run has a first pass that stores nodes by address, then a parse that calls the
 * factories, then an optional export, and several tests tell these stages apart by looking at
 * different maps. The fixture's Parse stops short of the export, while Thrown goes through it and
 * returns the error text. The later tests call the address and path functions directly, without a
 * run.
 */
#include "DriverFixture.h"
#include "ScriptFactory.h"
#include "utils/EntryPath.h"

#include <gtest/gtest.h>

namespace file_processing_test {

namespace {

using kindreltest::kBytesType;
using kindreltest::kScriptType;
using QZ64::AddressKind;
using QZ64::ExportType;

// Runs over description files written as text under src/yaml, with the synthetic
// ROM's configuration.
class FileProcessing : public testing::Test {
  protected:
    // All members are initialised before this body runs, so script exists here although it is
    // declared last. The bytes factory was already registered by DriverScope.
    FileProcessing() { scope.Driver().RegisterFactory(kScriptType, script); }

    void WriteConfig(const YAML::Node& config) { qztest::WriteFile("src/config.yml", YAML::Dump(config)); }
    void WriteAssets(const std::string& name, const std::string& yaml) { qztest::WriteFile("src/yaml/" + name, yaml); }
    // A run that parses but writes nothing, so the files' maps stay for the test.
    void Parse() { scope.Driver().Init(ExportType::Modding, nullptr, false); }
    // Runs with the export switched on. It also serves tests that expect success, which compare
    // the result with "no error".
    std::string Thrown(ExportType mode) {
        try {
            scope.Driver().Init(mode, nullptr, true);
        } catch (const std::exception& error) {
            return error.what();
        }
        return "no error";
    }
    // Looks up what the first pass registered. An address with no node gives nullopt, which a test
    // can tell from a wrong path.
    std::optional<std::string> PathAt(uint32_t address) {
        const auto entry = scope.Driver().GetNodeByAddr(address);
        return entry ? std::optional(entry->second) : std::nullopt;
    }

    // The order matters: the scope uses the relative folders "src" and "out", so the directory
    // comes first, and the ROM must exist before the scope takes its image.
    qztest::TempDir dir;
    qztest::LogCapture log;
    qztest::SyntheticRom rom;
    kindreltest::DriverScope scope { rom };
    std::shared_ptr<kindreltest::ScriptFactory> script = std::make_shared<kindreltest::ScriptFactory>();
};

// Segment 6 is merged into the top byte of addresses that lack it. The plain 0x20 becomes
// 0x06000020, 0x06000040 stays as it is, and the virtual 0x80000060 becomes 0x86000060, because
// the segment bits are added to the 0x80 already there.
TEST_F(FileProcessing, TheFileSegmentJoinsPlainAndVirtualOffsetsInTheFirstPass) {
    WriteConfig(rom.Config());
    WriteAssets("level.yaml", ":config:\n  segments:\n    - [0x06, 0x1000]\n"
                              "plain: {type: TEST:BYTES, offset: 0x20, size: 4}\n"
                              "segmented: {type: TEST:BYTES, offset: 0x06000040, size: 4}\n"
                              "virtual: {type: TEST:SCRIPT, offset: 0x80000060}\n");
    Parse();

    EXPECT_EQ(PathAt(0x06000020), "level/plain") << log.Text();
    EXPECT_EQ(PathAt(0x06000040), "level/segmented");
    EXPECT_EQ(PathAt(0x86000060), "level/virtual");
    // The parse read the plain asset from segment 6.
    const auto parsed = scope.Driver().GetParseDataByAddr(0x06000020);
    ASSERT_TRUE(parsed);
    const auto& bytes = std::static_pointer_cast<kindreltest::BytesData>(*parsed->data)->bytes;
    // Segment 6 starts at ROM offset 0x1000, so the asset is read from 0x1020 to 0x1023. These are
    // bytes 0x20 to 0x23 of the raw block, which starts at 0x1000.
    EXPECT_EQ(bytes, std::vector<uint8_t>(rom.RawBytes().begin() + 0x20, rom.RawBytes().begin() + 0x24));
}

// The two stages file the same asset under different addresses here. The first pass registers the
// node at 0x06001000, but the parse does not apply a segment whose file offset is 0 and stores its
// data under 0x1000, so code that goes from one map to the other cannot reuse the key.
TEST_F(FileProcessing, ASegmentAtOffsetZeroIsAppliedOnlyInTheFirstPass) {
    WriteConfig(rom.Config());
    WriteAssets("level.yaml", ":config:\n  segments:\n    - [0x06, 0]\n"
                              "plain: {type: TEST:BYTES, offset: 0x1000, size: 4}\n");
    Parse();

    EXPECT_EQ(PathAt(0x06001000), "level/plain");
    EXPECT_TRUE(scope.Driver().GetParseDataByAddr(0x1000));
    EXPECT_FALSE(scope.Driver().GetParseDataByAddr(0x06001000));
}

TEST_F(FileProcessing, FirstPassOffsetsMayNameFileListEntriesOrBeWrittenInDecimal) {
    YAML::Node config = rom.Config();
    // The list is named inside the entry for this ROM's hash, and its path is relative to the
    // source folder.
    config[rom.Sha1()]["filelist"] = "files.yml";
    WriteConfig(config);
    qztest::WriteFile("src/files.yml", "Files:\n  door_model: 0x2000\n");
    WriteAssets("level.yaml", "door: {type: TEST:SCRIPT, offset: door_model}\n"
                              "decimal: {type: TEST:BYTES, offset: 4096, size: 4}\n");
    // The parse reads "offset" as a number: there the name stops the run.
    EXPECT_THROW(Parse(), std::runtime_error);

    // The first pass had covered the whole file before the parse threw, so both nodes are still
    // registered. The decimal 4096 is 0x1000.
    EXPECT_EQ(PathAt(0x2000), "level/door");
    EXPECT_EQ(PathAt(0x1000), "level/decimal");
}

// Without a file list the name cannot be resolved. The lookup's message arrives as it is, without
// the "Error parsing" prefix that failures during the parse of an asset get.
TEST_F(FileProcessing, AnOffsetNamingNoFileListEntryStopsTheRun) {
    WriteConfig(rom.Config());
    WriteAssets("level.yaml", "door: {type: TEST:SCRIPT, offset: door_model}\n");
    EXPECT_EQ(Thrown(ExportType::Binary), "invalid unordered_map<K, T> key");
}

// The skipped key need not be exactly ":config": "old:config" is passed over too, although its
// value is a complete asset. Of the two, the script factory sees only level/kept.
TEST_F(FileProcessing, KeysHoldingConfigAreNeverParsed) {
    WriteConfig(rom.Config());
    WriteAssets("level.yaml", "old:config: {type: TEST:SCRIPT, offset: 0x100}\n"
                              "kept: {type: TEST:SCRIPT, offset: 0x200}\n");
    EXPECT_EQ(Thrown(ExportType::Binary), "no error");
    EXPECT_EQ(script->lines.size(), 1u);
    EXPECT_TRUE(script->lines.contains("level/kept"));
}

// The table in a.yaml covers 0x0 to 0xFFFF, so if it were carried over it would be found at 0x200,
// the address used by b.yaml. The driver is asked after the run, when its per-file state is that
// of the last file handled.
TEST_F(FileProcessing, ThePerFileStateOfOneFileDoesNotReachTheNext) {
    WriteConfig(rom.Config());
    WriteAssets("a.yaml", ":config:\n  path: shared/a\n  autopads: false\n  tables:\n    t: {range: [0x0, 0xFFFF]}\n"
                          "first: {type: TEST:SCRIPT, offset: 0x100}\n");
    WriteAssets("b.yaml", "second: {type: TEST:SCRIPT, offset: 0x200}\n");
    Parse();

    const auto second = scope.Driver().GetNodeByAddr(0x200);
    ASSERT_TRUE(second);
    // The const lookup only reads; the non-const operator[] of yaml-cpp may add the missing key to
    // the node.
    EXPECT_FALSE(std::as_const(second->first)["path"].IsDefined());
    EXPECT_FALSE(scope.Driver().FindTableRange(0x200));
    EXPECT_TRUE(scope.Driver().IsAutopads());
}

// Both files set a path, so a default taken from the wrong file would show up as "shared/a"
// instead of going unnoticed.
TEST_F(FileProcessing, TheFirstPassGivesNodesTheirFilesDefaultPath) {
    WriteConfig(rom.Config());
    WriteAssets("a.yaml", ":config:\n  path: shared/a\nfirst: {type: TEST:SCRIPT, offset: 0x100}\n");
    WriteAssets("b.yaml", ":config:\n  path: shared/b\nsecond: {type: TEST:SCRIPT, offset: 0x200}\n");
    Parse();

    const auto second = scope.Driver().GetNodeByAddr(0x200);
    ASSERT_TRUE(second);
    EXPECT_EQ(std::as_const(second->first)["path"].as<std::string>(), "shared/b");
}

// The top byte of 0x07000010 selects segment 7, which has no entry. The failure shows up three
// ways: the bare message in the log, a log line naming the asset, and the thrown text with its own
// prefix.
TEST_F(FileProcessing, AnAddressInAnUnknownSegmentStopsTheRunNamingTheAsset) {
    WriteConfig(rom.Config());
    WriteAssets("level.yaml", "kept: {type: TEST:BYTES, offset: 0x1000, size: 4}\n"
                              "lost: {type: TEST:BYTES, offset: 0x07000010, size: 4}\n");
    EXPECT_EQ(Thrown(ExportType::Binary),
              "Error parsing level/lost: Segment data missing from game config\nPlease add an entry for segment 7");

    EXPECT_TRUE(
        log.Has(spdlog::level::err, "Segment data missing from game config\nPlease add an entry for segment 7"));
    EXPECT_TRUE(log.HasPrefix(spdlog::level::err, "Exception parsing level/lost: Segment data missing"));
    // No archive is left behind, even though level/kept comes first and is valid.
    EXPECT_FALSE(std::filesystem::exists("out/test.v2k"));
}

// A bad name costs only that asset, and the run still ends without an error. "level/../../escape"
// climbs one step above the root and is refused, while "level/inner/../kept" comes back to level
// and is kept.
TEST_F(FileProcessing, NamesThatWouldLeaveTheOutputFolderAreRefused) {
    WriteConfig(rom.Config());
    WriteAssets("level.yaml", "../../escape: {type: TEST:BYTES, offset: 0x1000, size: 4}\n"
                              "..\\..\\back: {type: TEST:BYTES, offset: 0x1004, size: 4}\n"
                              "/abs/olute: {type: TEST:BYTES, offset: 0x1008, size: 4}\n"
                              "inner/../kept: {type: TEST:BYTES, offset: 0x100C, size: 4}\n");
    EXPECT_EQ(Thrown(ExportType::Binary), "no error");

    const auto entries = kindreltest::ReadArchive("out/test.v2k");
    EXPECT_EQ(entries.size(), 2u) << log.Text();
    // The entry keeps its name as written; the ".." is checked but not folded away.
    EXPECT_TRUE(entries.contains("level/inner/../kept"));
    EXPECT_TRUE(log.Has(spdlog::level::err, "Asset ../../escape of src/yaml/level.yaml would leave the output "
                                            "folder, skipping"));
    EXPECT_TRUE(log.Has(spdlog::level::err, "Asset /abs/olute of src/yaml/level.yaml would leave the output "
                                            "folder, skipping"));
}

TEST_F(FileProcessing, AModdingRunWritesNothingOutsideItsFolder) {
    WriteConfig(rom.Config());
    WriteAssets("level.yaml", "../../../escape: {type: TEST:BYTES, offset: 0x1000, size: 4}\n"
                              "kept: {type: TEST:BYTES, offset: 0x1004, size: 4}\n");
    EXPECT_EQ(Thrown(ExportType::Modding), "no error");

    EXPECT_TRUE(std::filesystem::exists("out/modding/level/kept.bin"));
    // This is where a plain join would land: from out/modding/level, three steps up reach the
    // working directory.
    EXPECT_FALSE(std::filesystem::exists("escape.bin"));
    EXPECT_FALSE(std::filesystem::exists("out/escape.bin"));
}

// A bad directory concerns the whole file, so it ends the run, unlike a bad asset name, which is
// skipped. The asset needs no size because the run stops before parsing it.
TEST_F(FileProcessing, AnOutputDirectoryThatLeavesTheOutputFolderStopsTheRun) {
    WriteConfig(rom.Config());
    WriteAssets("level.yaml", ":config:\n  directory: ../outside\nraw: {type: TEST:BYTES, offset: 0x1000}\n");
    EXPECT_EQ(Thrown(ExportType::Binary),
              "Output directory '../outside' of src/yaml/level.yaml leaves the output folder");
    EXPECT_FALSE(std::filesystem::exists("out/test.v2k"));
}

// Nodes are stored by address, so one without an offset has nowhere to go. The factory is not
// called, and the type stays unknown to GetNodesByType, which returns a null pointer.
TEST_F(FileProcessing, RegisteringANodeWithoutOffsetRegistersNothing) {
    YAML::Node node = YAML::Load("{type: TEST:SCRIPT}");
    EXPECT_FALSE(scope.Driver().RegisterAsset("nowhere", node));
    EXPECT_TRUE(script->lines.empty());
    EXPECT_EQ(scope.Driver().GetNodesByType(kScriptType, true), nullptr);
}

struct ResolveCase {
    uint32_t address;
    uint32_t resolved;
    AddressKind kind;
};

class ResolveWithoutVirtualSetting : public testing::TestWithParam<ResolveCase> {};

// With no "virtual" setting the address comes back unchanged and only the kind differs. 0x20000000
// is Plain despite its nonzero top byte, so not every high byte counts as a segment number.
TEST_P(ResolveWithoutVirtualSetting, KeepsTheAddressAndNamesItsKind) {
    QZ64::Companion driver { {}, QZ64::ArchiveType::V2K, false, false, "src", "out" };
    const auto result = driver.ResolveVirtualAddress(GetParam().address);
    EXPECT_EQ(result.address, GetParam().resolved);
    EXPECT_EQ(result.kind, GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(Addresses, ResolveWithoutVirtualSetting,
                         testing::Values(ResolveCase { 0x06001000, 0x06001000, AddressKind::Segmented },
                                         ResolveCase { 0x00001000, 0x00001000, AddressKind::Plain },
                                         ResolveCase { 0x20000000, 0x20000000, AddressKind::Plain },
                                         ResolveCase { 0x80001000, 0x80001000, AddressKind::Virtual }));

class ResolveWithVirtualSetting : public testing::TestWithParam<std::pair<std::string, ResolveCase>> {};

TEST_P(ResolveWithVirtualSetting, TranslatesThroughTheFileSegments) {
    qztest::LogCapture quiet;
    QZ64::Companion driver { {}, QZ64::ArchiveType::V2K, false, false, "src", "out" };
    driver.ParseCurrentFileConfig(YAML::Load("virtual: [0x80100000, 0x4000]\n" + GetParam().first), nullptr);
    const ResolveCase& expected = GetParam().second;
    const auto result = driver.ResolveVirtualAddress(expected.address);
    EXPECT_EQ(result.address, expected.resolved);
    EXPECT_EQ(result.kind, expected.kind);
    // The shorter form that returns just the address must agree with the full result.
    EXPECT_EQ(driver.ResolveVirtualAddressValue(expected.address), expected.resolved);
}

// The setting maps 0x80100000 to ROM offset 0x4000, so 0x80100020 becomes 0x4020. If segment 6
// starts at 0x4000, the result is its offset 0x20, written 0x06000020; segment 5 at 0x9000 starts
// too late to hold it, so the ROM offset stays. An address below the base, such as 0x80000010, is
// kept but reported as Segmented, where without the setting an address in 0x80 is Virtual.
INSTANTIATE_TEST_SUITE_P(
    Settings, ResolveWithVirtualSetting,
    testing::Values(std::make_pair("", ResolveCase { 0x80000010, 0x80000010, AddressKind::Segmented }),
                    std::make_pair("", ResolveCase { 0x80100020, 0x4020, AddressKind::RomOffset }),
                    std::make_pair("segments: [[0x05, 0x9000], [0x06, 0x4000]]\n",
                                   ResolveCase { 0x80100020, 0x06000020, AddressKind::Segmented }),
                    std::make_pair("segments: [[0x05, 0x9000]]\n",
                                   ResolveCase { 0x80100020, 0x4020, AddressKind::RomOffset }),
                    std::make_pair("segments: [[0x06, 0x4000]]\n",
                                   ResolveCase { 0x06000020, 0x06000020, AddressKind::Segmented })));

TEST(SegmentRanges, HasSegmentMovesAnAddressIntoItsRange) {
    QZ64::Companion driver { {}, QZ64::ArchiveType::V2K, false, false, "src", "out" };
    driver.SetSegmentRange(6, 0x100, 0x2000);
    uint32_t address = 0x06000010;
    // HasSegment changes its argument when it succeeds: 0x06000010 becomes 0x2000 + 0x10 = 0x2010.
    // A caller that still needs the segmented address must keep a copy.
    EXPECT_TRUE(driver.HasSegment(address));
    EXPECT_EQ(address, 0x2010u);
    EXPECT_EQ(driver.GetSegmentOffset(6), std::make_pair(0x100u, 0x2000u));

    // These fail for different reasons: no segment in the top byte, a top byte too large for a
    // segment, and a segment without a range. In each case the argument must stay untouched.
    for (uint32_t other : { 0x1234u, 0x20000010u, 0x07000010u }) {
        uint32_t unchanged = other;
        EXPECT_FALSE(driver.HasSegment(unchanged));
        EXPECT_EQ(unchanged, other);
    }
}

TEST(SegmentRanges, ASecondRangeOfTheSameSegmentReplacesTheFirst) {
    QZ64::Companion driver { {}, QZ64::ArchiveType::V2K, false, false, "src", "out" };
    driver.SetSegmentRange(6, 0x100, 0x2000);
    driver.SetSegmentRange(6, 0x200, 0x3000);
    EXPECT_EQ(driver.GetSegmentOffset(6), std::make_pair(0x200u, 0x3000u));
}

struct EntryPathCase {
    const char* path;
    bool inside;
};

class EntryPaths : public testing::TestWithParam<EntryPathCase> {};

TEST_P(EntryPaths, StayInsideTheOutputFolder) {
    EXPECT_EQ(QZ64::EntryPathStaysInside(GetParam().path), GetParam().inside);
}

// What counts is whether the path ever climbs above its start: "a/../b" goes down one and back,
// while "a/../../b" ends one level too high. Backslashes separate like slashes, and drive letters
// are refused with or without a slash, whatever the platform.
INSTANTIATE_TEST_SUITE_P(Names, EntryPaths,
                         testing::Values(EntryPathCase { "level/raw", true }, EntryPathCase { "a/../b", true },
                                         EntryPathCase { "./a", true }, EntryPathCase { "", true },
                                         EntryPathCase { "..", false }, EntryPathCase { "../a", false },
                                         EntryPathCase { "a/../../b", false }, EntryPathCase { "a\\..\\..\\b", false },
                                         EntryPathCase { "/a", false }, EntryPathCase { "\\a", false },
                                         EntryPathCase { "C:/a", false }, EntryPathCase { "C:a", false }));

// An empty joined value means that the join must be refused.
struct JoinCase {
    const char* directory;
    const char* name;
    std::optional<std::string> joined;
};

class EntryPathJoins : public testing::TestWithParam<JoinCase> {};

TEST_P(EntryPathJoins, JoinWithOneSlashOrRefuse) {
    EXPECT_EQ(QZ64::JoinEntryPath(GetParam().directory, GetParam().name), GetParam().joined);
}

// The join works on text: ".." and "." stay in the result, and only repeated slashes are reduced
// to one. "/etc/x" is refused as a name even though simply appending it to "objects" would stay
// inside.
INSTANTIATE_TEST_SUITE_P(
    Names, EntryPathJoins,
    testing::Values(JoinCase { "objects/door", "frame", "objects/door/frame" },
                    JoinCase { "objects/door", "../hinge", "objects/door/../hinge" },
                    JoinCase { "objects/", "frame", "objects/frame" }, JoinCase { "", "frame", "frame" },
                    JoinCase { "objects", "", "objects/" }, JoinCase { ".", "frame", "./frame" },
                    JoinCase { "objects", "a//b", "objects/a/b" }, JoinCase { "objects", "../../x", std::nullopt },
                    JoinCase { "objects", "/etc/x", std::nullopt }, JoinCase { "", "..", std::nullopt }));

// Two directory levels allow two steps up, so "../hinge" is accepted and the third step of
// "../../../x" leaves the folder. A refusal is an exception here, where JoinEntryPath returns
// nullopt.
TEST(MakeAssetPath, JoinsTheOutputPathOrRefuses) {
    QZ64::Companion driver { {}, QZ64::ArchiveType::V2K, false, false, "src", "out" };
    driver.ParseCurrentFileConfig(YAML::Load("directory: objects/door\n"), nullptr);
    EXPECT_EQ(driver.MakeAssetPath("frame"), "objects/door/frame");
    EXPECT_EQ(driver.MakeAssetPath("../hinge"), "objects/door/../hinge");
    EXPECT_THROW(driver.MakeAssetPath("../../../x"), std::runtime_error);
}

} // namespace

}  // namespace file_processing_test

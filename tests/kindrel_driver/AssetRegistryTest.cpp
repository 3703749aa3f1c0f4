/*
 * Whole extraction runs over small YAML files check how the driver registers, names and finds
 * assets. A scripted asset does the asking: its steps declare assets or look them up while it is
 * being parsed, and each answer is kept as a line that the test compares afterwards. Tests
 * therefore write the YAML and any configuration changes first, call Run once, and then read the
 * script's lines, the byte factories' parsed lists, the log and the archive. A smaller fixture at
 * the end calls the header exporter directly, without a run.
 */
#include "DriverFixture.h"
#include "ScriptFactory.h"
#include "factories/qz64/QZHeaderExporter.h"

#include <gtest/gtest.h>
#include <sstream>

namespace asset_registry_test {

namespace {

using kindreltest::kScriptType;
using QZ64::ExportType;
using Lines = std::vector<std::string>;

// Runs over description files written as text under src/yaml. Segments 1 to 5 of the
// configuration all start at the synthetic ROM's segment data; "PICTURE", "VTX" and
// "QZ64:MODEL" are byte factories of their own.
class AssetRegistry : public testing::Test {
  protected:
    // Factories have to be registered before Run, because the driver looks them up while it reads
    // the YAML. The members used here are already built, since they are initialised before this
    // body runs.
    AssetRegistry() {
        scope.Driver().RegisterFactory(kScriptType, script);
        for (const char* type : { "PICTURE", "VTX", "QZ64:MODEL" }) {
            factories[type] = std::make_shared<kindreltest::BytesFactory>();
            scope.Driver().RegisterFactory(type, factories[type]);
        }
        // Four more entries after the one in the base configuration make segment 5 the last valid
        // number; the tests use 5 as a known segment and 9 as an unknown one.
        for (int i = 0; i < 4; i++) {
            config[rom.Sha1()]["segments"].push_back(qztest::SyntheticRom::kSegmentOffset);
        }
    }

    void WriteAssets(const std::string& name, const std::string& yaml) { qztest::WriteFile("src/yaml/" + name, yaml); }
    // The configuration is written only now, so a test may still edit config up to this call.
    void Run() {
        qztest::WriteFile("src/config.yml", YAML::Dump(config));
        scope.Driver().Init(ExportType::Binary, nullptr, true);
    }
    // The marker line tells a script that left no record apart from one that was parsed but had no
    // steps.
    Lines LinesOf(const std::string& entry) {
        const auto found = script->lines.find(entry);
        return found != script->lines.end() ? found->second : Lines { "not parsed" };
    }

    qztest::TempDir dir;
    qztest::LogCapture log;
    qztest::SyntheticRom rom;
    YAML::Node config = rom.Config();
    kindreltest::DriverScope scope { rom };
    std::shared_ptr<kindreltest::ScriptFactory> script = std::make_shared<kindreltest::ScriptFactory>();
    std::map<std::string, std::shared_ptr<kindreltest::BytesFactory>> factories;
};

// The declaration is pasted into a script's declare step as YAML flow text, so it must be a
// complete {...} map.
struct SymbolCase {
    const char* declaration;
    const char* symbol;
};

class AutomaticSymbols : public AssetRegistry, public testing::WithParamInterface<SymbolCase> {};

TEST_P(AutomaticSymbols, NameTheFileTheKindAndTheAddress) {
    WriteAssets("level.yaml", std::string("probe: {type: TEST:SCRIPT, offset: 0x100, steps: [{declare: ") +
                                  GetParam().declaration + "}]}\n");
    Run();
    const std::string symbol = GetParam().symbol;
    // A declare step answers with the symbol and the archive path, separated by a space. Without a
    // symbol of its own the asset's path ends in the generated name, so the same text appears
    // twice.
    EXPECT_EQ(LinesOf("level/probe"), Lines { symbol + " level/" + symbol }) << log.Text();
}

// Generated names join the file name, the part of the type after its colon in lower case, and the
// address in hex without padding. A segmented address is split: 0x05001A40 becomes seg5 and 1A40.
// A given symbol replaces the whole name, with the colon in it turned into an underscore.
INSTANTIATE_TEST_SUITE_P(
    Declarations, AutomaticSymbols,
    testing::Values(SymbolCase { "{type: PICTURE, offset: 0x1A40, size: 4}", "level_picture_1A40" },
                    SymbolCase { "{type: qz64:model, offset: 0x2A0, size: 4}", "level_model_2A0" },
                    SymbolCase { "{type: PICTURE, offset: 0x05001A40, size: 4}", "level_seg5_picture_1A40" },
                    SymbolCase { "{type: VTX, offset: 0x0, size: 4}", "level_vtx_0" },
                    SymbolCase { "{type: PICTURE, offset: 0x3000, size: 4, symbol: 'a:b'}", "a_b" }));

// Segment 9 is not configured, so the name keeps the full address 9000010 instead of a seg9 part.
// The message carries two prefixes because the declared asset is parsed while probe is still being
// parsed, and its failure passes through both.
TEST_F(AssetRegistry, AnAssetDeclaredInAnUnknownSegmentIsNamedPlainlyAndStopsTheRun) {
    WriteAssets("level.yaml", "probe: {type: TEST:SCRIPT, offset: 0x100, steps: [{declare: "
                              "{type: PICTURE, offset: 0x09000010, size: 4}}]}\n");
    std::string error = "no error";
    try {
        Run();
    } catch (const std::runtime_error& thrown) {
        error = thrown.what();
    }
    EXPECT_EQ(error, "Error parsing level/probe: Error parsing level/level_picture_9000010: Segment data missing from "
                     "game config\nPlease add an entry for segment 9");
    EXPECT_FALSE(std::filesystem::exists("out/test.v2k"));
}

TEST_F(AssetRegistry, AnAutomaticallyDeclaredAssetIsExportedWithItsBytes) {
    WriteAssets("level.yaml", "probe: {type: TEST:SCRIPT, offset: 0x100, steps: [{declare: {type: PICTURE, "
                              "offset: 0x05000010, size: 8}}]}\n");
    Run();
    const auto entries = kindreltest::ReadArchive("out/test.v2k");
    ASSERT_TRUE(entries.contains("level/level_seg5_picture_10")) << log.Text();
    // Segment address 0x05000010 with size 8 covers bytes 0x10 to 0x17 of the segment data.
    EXPECT_EQ(kindreltest::Payload(entries.at("level/level_seg5_picture_10")),
              std::vector<uint8_t>(rom.SegmentBytes().begin() + 0x10, rom.SegmentBytes().begin() + 0x18));
    EXPECT_EQ(kindreltest::ScriptLines(kindreltest::Payload(entries.at("level/probe"))),
              Lines { "level_seg5_picture_10 level/level_seg5_picture_10" });
}

// With both settings present, the directory decides the archive path and shared/door shows up
// nowhere. The symbol still starts with the file name, level, and not with the directory.
TEST_F(AssetRegistry, TheFilesOutputDirectoryAndDefaultPathReachDeclaredAssets) {
    WriteAssets("level.yaml", ":config:\n  directory: objects/door\n  path: shared/door\n"
                              "probe: {type: TEST:SCRIPT, offset: 0x100, steps: [{declare: {type: PICTURE, offset: "
                              "0x1A40, size: 4}}]}\n");
    Run();
    EXPECT_EQ(LinesOf("objects/door/probe"), Lines { "level_picture_1A40 objects/door/level_picture_1A40" });
    EXPECT_TRUE(kindreltest::ReadArchive("out/test.v2k").contains("objects/door/level_picture_1A40"));
}

// Types are compared without regard to case, so picture at 0x1000 is the known raw asset and is
// not parsed again. A different type at that address is logged as a clash but still registered,
// and from then on the plain path lookup answers with the newer asset. The two path steps show the
// answer before and after.
TEST_F(AssetRegistry, ADeclarationOfAKnownAssetRegistersNothingAndAnotherTypeClashes) {
    WriteAssets("level.yaml", "raw: {type: PICTURE, offset: 0x1000, size: 4}\n"
                              "probe: {type: TEST:SCRIPT, offset: 0x100, steps: ["
                              "{declare: {type: picture, offset: 0x1000}}, {path: 0x1000},"
                              "{declare: {type: QZ64:MODEL, offset: 0x1000, size: 4}}, {path: 0x1000}]}\n");
    Run();

    // One line per step. The size is asserted first because the indexes below would otherwise read
    // past the end.
    const Lines lines = LinesOf("level/probe");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "level/raw");
    EXPECT_EQ(lines[2], "level_model_1000 level/level_model_1000");
    EXPECT_EQ(lines[3], "level/level_model_1000");
    EXPECT_EQ(factories["PICTURE"]->parsed, Lines { "level/raw" });
    EXPECT_EQ(factories["QZ64:MODEL"]->parsed, Lines { "level/level_model_1000" });
    EXPECT_TRUE(log.Has(spdlog::level::err, "Asset clash detected QZ64:MODEL vs PICTURE at 0x1000"));
}

// Strict mode allows a declaration only where the YAML already lists the asset: known passes
// because raw sits at 0x1000, while nothing is listed at 0x1A40. The failure ends the run before
// an archive is written.
TEST_F(AssetRegistry, StrictDeclarationsRefuseAnUndeclaredAddress) {
    config[rom.Sha1()]["config"]["strict_declarations"] = true;
    WriteAssets("level.yaml", "raw: {type: PICTURE, offset: 0x1000, size: 4}\n"
                              "known: {type: TEST:SCRIPT, offset: 0x100, steps: [{declare: {type: PICTURE, offset: "
                              "0x1000}}]}\n"
                              "unknown: {type: TEST:SCRIPT, offset: 0x200, steps: [{declare: {type: PICTURE, offset: "
                              "0x1A40}}]}\n");
    EXPECT_THROW(Run(), std::runtime_error);

    EXPECT_EQ(LinesOf("level/known").size(), 1u);
    EXPECT_EQ(LinesOf("level/unknown"), Lines { "not parsed" });
    // The address is printed in hex without a prefix, and the symbol is blank because the
    // declaration gave none.
    EXPECT_TRUE(log.Has(spdlog::level::err,
                        "Exception parsing level/unknown: AddAsset: undeclared PICTURE at 1A40 (symbol: ) in "
                        "src/yaml/level.yaml \u2014 YAML declarations incomplete"))
        << log.Text();
    EXPECT_FALSE(std::filesystem::exists("out/test.v2k"));
}

// Six steps, six answers. The first slot0, the compressed slot1 and slot4 succeed; the repeated
// slot0, the node without a type and the name that climbs out of the output folder each give none.
// The node offsets are ROM positions, but inside its sub-file an asset starts at 0, hence names
// such as slot0_bytes_0.
TEST_F(AssetRegistry, SubFilesAreReadThroughTheirOwnTranslationAndTheStateComesBack) {
    WriteAssets("level.yaml", ":config:\n  vram: {addr: 0x80000000, offset: 0x2000}\n"
                              "table: {type: TEST:SCRIPT, offset: 0x100, steps: [\n"
                              "  {subfile: {name: slot0, node: {type: TEST:BYTES, offset: 0x1000, size: 16}}},\n"
                              "  {subfile: {name: slot1, compression: 5, compressed_size: " +
                                  std::to_string(rom.ZipBlockSize()) +
                                  ", node: {type: TEST:BYTES, offset: 0x16000}}},\n"
                                  "  {subfile: {name: slot0, node: {type: TEST:BYTES, offset: 0x1000}}},\n"
                                  "  {subfile: {name: slot2, node: {offset: 0x1000}}},\n"
                                  "  {subfile: {name: ../../slot3, node: {type: TEST:BYTES, offset: 0x1000}}},\n"
                                  "  {subfile: {name: slot4, node: {type: PICTURE, offset: 0x1000}}}]}\n");
    Run();

    // This suffix shows the driver's state after a step: the current file and the file's vram
    // pair, here 2147483648,8192. Finding it on each line proves that a sub-file, accepted or
    // refused, leaves the outer file's translation as it was.
    const std::string after = " | src/yaml/level.yaml 0 " + std::to_string(0x80000000u) + "," + std::to_string(0x2000);
    EXPECT_EQ(
        LinesOf("level/table"),
        (Lines { "slot0_bytes_0 level/slot0_bytes_0" + after, "slot1_bytes_0 level/slot1_bytes_0" + after,
                 "none" + after, "none" + after, "none" + after, "slot4_picture_0 level/slot4_picture_0" + after }))
        << log.Text();
    EXPECT_TRUE(log.Has(spdlog::level::warn, "File with name slot0 already exists, skipping.."));
    EXPECT_TRUE(log.Has(spdlog::level::err,
                        "Sub-file ../../slot3 of src/yaml/level.yaml would leave the output folder, skipping"));

    const auto entries = kindreltest::ReadArchive("out/test.v2k");
    // The plain sub-file is cut to its 16 declared bytes, while the compressed one has to hold the
    // unpacked payload and not the block from the ROM.
    EXPECT_EQ(kindreltest::Payload(entries.at("level/slot0_bytes_0")),
              std::vector<uint8_t>(rom.RawBytes().begin(), rom.RawBytes().begin() + 16));
    EXPECT_EQ(kindreltest::Payload(entries.at("level/slot1_bytes_0")), rom.ZipPayload());
    // Refused sub-files are not recorded, and the repeated name appears once.
    EXPECT_EQ(scope.Driver().GetSubFiles(), (Lines { "slot0", "slot1", "slot4" }));
}

// Address 0x1000 belongs to raw in the outer file, but the script inside slot0 gets none for it.
// Address 0 is the script itself, because the sub-file has its own address space starting there.
TEST_F(AssetRegistry, ASubFileLooksItsAddressesUpInItself) {
    WriteAssets("level.yaml", "raw: {type: PICTURE, offset: 0x1000, size: 4}\n"
                              "table: {type: TEST:SCRIPT, offset: 0x100, steps: [{subfile: {name: slot0, node: "
                              "{type: TEST:SCRIPT, offset: 0x3000, steps: [{path: 0x1000}, {path: 0}]}}}]}\n");
    Run();
    EXPECT_EQ(LinesOf("level/slot0_script_0"), (Lines { "none", "level/slot0_script_0" })) << log.Text();
}

// The counts before the declaration fill the cache and those after it must not be stale. The asset
// declared during the run raises the count taken with true from 2 to 3, while the count taken with
// false stays at 2. The lower-case vtx node counts as VTX, and a type with no nodes gives 0.
TEST_F(AssetRegistry, NodesByTypeAreCachedAndKeptCurrent) {
    WriteAssets("level.yaml", "v1: {type: VTX, offset: 0x1000, size: 16}\n"
                              "v2: {type: vtx, offset: 0x1040, size: 16}\n"
                              "probe: {type: TEST:SCRIPT, offset: 0x100, steps: ["
                              "{count: [VTX, true]}, {count: [VTX, false]},"
                              "{declare: {type: VTX, offset: 0x1100, size: 16}},"
                              "{count: [VTX, true]}, {count: [VTX, false]}, {count: [PICTURE, false]}]}\n");
    Run();
    EXPECT_EQ(LinesOf("level/probe"), (Lines { "2", "2", "level_vtx_1100 level/level_vtx_1100", "3", "2", "0" }));
}

// A manual segment takes precedence over the VTX asset at the same address and skips the type
// test, so asking for PICTURE there succeeds. An ordinary asset of the wrong type is an error,
// whereas an address with nothing behind it is just none.
TEST_F(AssetRegistry, CheckedPathsTestTheTypeButNotAManualSegment) {
    WriteAssets("level.yaml", ":config:\n  manual_segments:\n    - [0x05000000, pictures/other]\n"
                              "raw: {type: PICTURE, offset: 0x1000, size: 4}\n"
                              "seg: {type: VTX, offset: 0x05000000, size: 4}\n"
                              "probe: {type: TEST:SCRIPT, offset: 0x100, steps: ["
                              "{checked: [0x1000, PICTURE]}, {checked: [0x1000, VTX]},"
                              "{checked: [0x05000000, PICTURE]}, {checked: [0x2000, PICTURE]},"
                              "{path: 0x05000000}, {path: 0x2000}]}\n");
    Run();
    EXPECT_EQ(LinesOf("level/probe"),
              (Lines { "level/raw",
                       "error: Requested node type does not match with the target node type at 1000 Found: PICTURE "
                       "Expected: VTX",
                       "pictures/other", "none", "pictures/other", "none" }));
}

// Parsed data is found by an asset's exact start: 0x1001 lies within raw's four bytes but gives
// none.
TEST_F(AssetRegistry, SymbolAndParsedDataLookups) {
    WriteAssets("level.yaml", "raw: {type: PICTURE, offset: 0x1000, size: 4, symbol: level_raw}\n"
                              "probe: {type: TEST:SCRIPT, offset: 0x100, steps: ["
                              "{symbol: level_raw}, {symbol: missing}, {data: 0x1000}, {data: 0x1001}]}\n");
    Run();
    EXPECT_EQ(LinesOf("level/probe"), (Lines { "level/raw", "none", "level/raw", "none" }));
}

// The files form a loop, since a.yaml needs shared.yaml, which names a.yaml again. It ends because
// a file already taken up is skipped: shared.yaml is processed once as a dependency, its reference
// back to a.yaml is skipped, and so is c.yaml's later request for it. References have to resolve
// in both directions all the same.
TEST_F(AssetRegistry, FilesThatReferToEachOtherResolveTheirReferences) {
    WriteAssets("a.yaml", ":config:\n  external_files: [yaml/shared.yaml]\n"
                          "user_a: {type: TEST:SCRIPT, offset: 0x100, steps: [{path: 0x1100}, {symbol: shared_thing},"
                          " {data: 0x1100}, {checked: [0x1100, TEST:BYTES]}]}\n");
    WriteAssets("c.yaml", ":config:\n  external_files: [yaml/shared.yaml]\n"
                          "user_c: {type: TEST:SCRIPT, offset: 0x100, steps: [{path: 0x1100}]}\n");
    WriteAssets("shared.yaml", ":config:\n  external_files: [yaml/a.yaml]\n"
                               "thing: {type: TEST:BYTES, offset: 0x1100, size: 4, symbol: shared_thing}\n"
                               "back: {type: TEST:SCRIPT, offset: 0x1200, steps: [{path: 0x100}]}\n");
    Run();

    EXPECT_EQ(LinesOf("a/user_a"), (Lines { "shared/thing", "shared/thing", "shared/thing", "shared/thing" }))
        << log.Text();
    EXPECT_EQ(LinesOf("c/user_c"), Lines { "shared/thing" });
    EXPECT_EQ(LinesOf("shared/back"), Lines { "a/user_a" });

    const auto entries = kindreltest::ReadArchive("out/test.v2k");
    EXPECT_EQ(kindreltest::ScriptLines(kindreltest::Payload(entries.at("a/user_a")))[0], "shared/thing");
    EXPECT_EQ(kindreltest::ScriptLines(kindreltest::Payload(entries.at("shared/back"))), Lines { "a/user_a" });
    // Two files use the shared asset, yet it is parsed a single time.
    EXPECT_EQ(scope.Factory()->parsed, Lines { "shared/thing" });
    EXPECT_EQ(log.Count(spdlog::level::info, "Dependency on external file src/yaml/shared.yaml. Now processing "
                                             "src/yaml/shared.yaml"),
              1u);
    EXPECT_EQ(
        log.Count(spdlog::level::info, "Skipping external file src/yaml/shared.yaml as it has already been processed"),
        1u);
    EXPECT_EQ(log.Count(spdlog::level::info, "Skipping external file src/yaml/a.yaml as it has already been processed"),
              1u);
}

TEST_F(AssetRegistry, AnExternalFileMustLieInTheAssetOrCommonDirectory) {
    WriteAssets("a.yaml", ":config:\n  external_files: [other/b.yaml]\nuser: {type: TEST:SCRIPT, offset: 0x100}\n");
    qztest::WriteFile("src/other/b.yaml", "thing: {type: TEST:BYTES, offset: 0x1100}\n");
    // The inner try compares the message and then rethrows, because EXPECT_THROW needs to see the
    // exception itself. A run that throws nothing fails here too.
    EXPECT_THROW(
        {
            try {
                Run();
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "External File src/other/b.yaml Not In Asset Directory src/yaml");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_TRUE(scope.Factory()->parsed.empty());
    EXPECT_FALSE(std::filesystem::exists("out/test.v2k"));
}

// The layout matches the refused case; only common_path differs, and it makes src/other
// acceptable. The asset's path comes from the file name alone, b/thing, without the directory.
TEST_F(AssetRegistry, AnExternalFileOfTheCommonDirectoryIsAccepted) {
    config[rom.Sha1()]["common_path"] = "other";
    WriteAssets("a.yaml", ":config:\n  external_files: [other/b.yaml]\n"
                          "user: {type: TEST:SCRIPT, offset: 0x100, steps: [{path: 0x1100}]}\n");
    qztest::WriteFile("src/other/b.yaml", "thing: {type: TEST:BYTES, offset: 0x1100, size: 4}\n");
    Run();
    EXPECT_EQ(LinesOf("a/user"), Lines { "b/thing" }) << log.Text();
}

// The exporter runs on its own here, so a driver with an empty ROM is enough: it supplies the
// archive type through the global instance, which must be set before Export and cleared before the
// local driver is destroyed. The exporter's result must be empty even when text was written.
class HeaderDeclaration : public testing::Test {
  protected:
    std::string Declared(QZ64::ArchiveType archive, const std::string& nodeYaml) {
        QZ64::Companion driver { {}, archive, false, false, "src", "out" };
        QZ64::Companion::Instance = &driver;
        QZ64::QZHeaderExporter exporter;
        std::ostringstream out;
        std::string name = "level/door";
        YAML::Node node = YAML::Load(nodeYaml);
        const auto result = exporter.Export(out, nullptr, name, node, &name);
        QZ64::Companion::Instance = nullptr;
        EXPECT_FALSE(result);
        return out.str();
    }
};

// The string is always a fixed prefix plus the archive path, whatever the symbol is. Without a
// symbol the entry name stands in for the array name as well.
TEST_F(HeaderDeclaration, NamesTheArchivePathUnderTheSymbol) {
    EXPECT_EQ(Declared(QZ64::ArchiveType::V2K, "{symbol: door_model}"),
              "static const ALIGN_ASSET(2) char door_model[] = \"__VRK__level/door\";\n\n");
    EXPECT_EQ(Declared(QZ64::ArchiveType::V2K, "{type: QZ64:MODEL}"),
              "static const ALIGN_ASSET(2) char level/door[] = \"__VRK__level/door\";\n\n");
}

TEST_F(HeaderDeclaration, WritesNothingWithoutAnArchiveType) {
    EXPECT_EQ(Declared(QZ64::ArchiveType::None, "{symbol: door_model}"), "");
}

} // namespace

}  // namespace asset_registry_test

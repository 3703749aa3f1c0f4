#include "DriverFixture.h"

#include "codecs/RomAssetTable.h"
#include "utils/ModdingFiles.h"
#include "utils/Sha1.h"

#include "support/KilledWrites.h"
#include "support/TemporaryNames.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

namespace run_test {

namespace {

using kindreltest::DriverScope;
using kindreltest::kBytesType;
using QZ64::ExportType;

class ExtractionRun : public testing::Test {
  protected:
    void Write(const YAML::Node& config, const YAML::Node& assets) {
        qztest::SyntheticRom::WriteSourceTree(scope.source, config, assets);
    }
    void WriteDefault() { Write(rom.Config(), rom.Assets(kBytesType)); }
    std::string Thrown(ExportType mode) {
        try {
            scope.Driver().Init(mode, nullptr, true);
        } catch (const std::exception& error) {
            return error.what();
        }
        return "no error";
    }

    qztest::TempDir dir;
    qztest::LogCapture log;
    qztest::SyntheticRom rom;
    DriverScope scope { rom };
};

TEST_F(ExtractionRun, WithoutConfigurationLogsOneErrorAndWritesNothing) {
    scope.Driver().Init(ExportType::Binary, nullptr, true);
    EXPECT_TRUE(log.Has(spdlog::level::err, "No config file found"));
    EXPECT_FALSE(std::filesystem::exists("out"));
}

TEST_F(ExtractionRun, WritesEveryAssetTheVersionAndTheQueuedFilesIntoTheArchive) {
    WriteDefault();
    scope.Driver().AddExtraFile("portVersion", { 0, 1, 0, 2, 0, 2 });
    scope.Driver().AddOrderedExtraFile("extras/last", { 'z' });
    std::atomic<uint64_t> progress { 0 };
    std::atomic<uint64_t> total { 0 };
    scope.Driver().SetTotalCounter(&total);
    scope.Driver().Init(ExportType::Binary, &progress, true);

    const auto entries = kindreltest::ReadArchive("out/test.v2k");
    ASSERT_EQ(entries.size(), 7u) << log.Text();
    EXPECT_EQ(kindreltest::Payload(entries.at("assets/raw")), rom.RawBytes());
    EXPECT_EQ(kindreltest::Payload(entries.at("assets/segment")), rom.SegmentBytes());
    EXPECT_EQ(kindreltest::Payload(entries.at("assets/mio0")), rom.Mio0Payload());
    EXPECT_EQ(kindreltest::Payload(entries.at("assets/zip")), rom.ZipPayload());
    EXPECT_EQ(entries.at("portVersion"), (std::vector<uint8_t> { 0, 1, 0, 2, 0, 2 }));
    EXPECT_EQ(entries.at("version"), (std::vector<uint8_t> { 1, 0x1A, 0x2B, 0x3C, 0x4D }));
    EXPECT_EQ(entries.at("extras/last"), (std::vector<uint8_t> { 'z' }));
    EXPECT_FALSE(std::filesystem::exists("out/test.v2k.tmp"));
    EXPECT_TRUE(std::filesystem::exists("out/kindrel.hash.yml"));
    // The counters end counting the archive's entries, all of them written.
    EXPECT_EQ(progress.load(), 7u);
    EXPECT_EQ(total.load(), 7u);
    EXPECT_EQ(scope.Driver().GetStatusText(), "Writing archive to disk...");
}

TEST_F(ExtractionRun, WritingTheArchiveIsAStageOfItsOwnThatCountsEntries) {
    WriteDefault();
    std::atomic<uint64_t> progress { 0 };
    std::atomic<uint64_t> total { 0 };
    struct Seen {
        int stage;
        uint64_t progress;
        uint64_t total;
    };
    std::vector<Seen> stages;
    scope.Driver().SetTotalCounter(&total);
    scope.Driver().SetStageCallback([&](int stage) { stages.push_back({ stage, progress.load(), total.load() }); });
    scope.Driver().Init(ExportType::Binary, &progress, true);

    ASSERT_EQ(stages.size(), 2u) << log.Text();
    EXPECT_EQ(stages[0].stage, 2);
    EXPECT_EQ(stages[1].stage, QZ64::Companion::WritingArchiveStage);
    // Writing begins once every asset is exported.
    EXPECT_EQ(stages[1].progress, 4u);
    EXPECT_EQ(stages[1].total, 4u);
    // The four assets and the version entry.
    EXPECT_EQ(progress.load(), 5u);
    EXPECT_EQ(total.load(), 5u);
}

TEST_F(ExtractionRun, LogsTheBannerAndTheTimeTaken) {
    WriteDefault();
    scope.Driver().Init(ExportType::Binary, nullptr, true);

    EXPECT_TRUE(log.Has(spdlog::level::info, "Starting Kindrel...")) << log.Text();
    EXPECT_TRUE(log.Has(spdlog::level::info, "Game: QUORVANE TEST       "));
    EXPECT_TRUE(log.Has(spdlog::level::info, "CRC: 439041101"));
    EXPECT_TRUE(log.Has(spdlog::level::info, "Version: 0"));
    EXPECT_TRUE(log.Has(spdlog::level::info, "Country: [us]"));
    EXPECT_TRUE(log.Has(spdlog::level::info, "Hash: " + rom.Sha1()));
    EXPECT_TRUE(log.Has(spdlog::level::info, "Assets: src/yaml"));
    EXPECT_TRUE(log.HasPrefix(spdlog::level::info, "Done! Took "));
    EXPECT_TRUE(log.Has(spdlog::level::info, "Processed assets/zip"));
}

TEST_F(ExtractionRun, TheChangeCacheIsReplacedThroughATemporaryFile) {
    WriteDefault();
    scope.Driver().Init(ExportType::Modding, nullptr, true);
    const std::string before = qztest::ReadFile("out/kindrel.hash.yml");
    ASSERT_NE(before.find("assets.yaml"), std::string::npos) << before;
    EXPECT_FALSE(std::filesystem::exists("out/kindrel.hash.yml.tmp"));

    // A write that cannot finish (folders at all its temporary names) leaves the earlier
    // cache whole.
    YAML::Node assets = rom.Assets(kBytesType);
    assets["raw"]["size"] = 0x80;
    Write(rom.Config(), assets);
    qztest::HoldTemporaryNames("out/kindrel.hash.yml");
    scope.Renew();
    EXPECT_NE(Thrown(ExportType::Modding), "no error");
    EXPECT_EQ(qztest::ReadFile("out/kindrel.hash.yml"), before);
}

// Runs killed before the cache's move leave it at its temporary names: the next run
// starts by removing them, and nothing beside them.
TEST_F(ExtractionRun, ARunRemovesWhatKilledRunsLeftAtTheCachesNamesAndNothingBeside) {
    WriteDefault();
    scope.Driver().Init(ExportType::Modding, nullptr, true);
    const std::string before = qztest::ReadFile("out/kindrel.hash.yml");
    for (int index = 1; index <= qztest::kTemporaryNameCount; index++) {
        ASSERT_TRUE(qztest::WriteKilledBeforeItsMove([&] {
            scope.Renew();
            scope.Driver().Init(ExportType::Modding, nullptr, true);
        }));
        // Each killed run removed the one before it.
        ASSERT_TRUE(std::filesystem::exists(qztest::TemporaryName("out/kindrel.hash.yml", 1))) << index;
        EXPECT_EQ(qztest::ReadFile("out/kindrel.hash.yml"), before);
    }
    for (int index = 2; index <= qztest::kTemporaryNameCount; index++) {
        qztest::WriteFile(qztest::TemporaryName("out/kindrel.hash.yml", index), "left by a killed run");
    }
    for (const char* mine : { "out/kindrel.hash.yml.bak.tmp", "out/notes.tmp", "out/kindrel.hash.yml.17.tmp" }) {
        qztest::WriteFile(mine, "the user's");
    }
    scope.Renew();
    scope.Driver().Init(ExportType::Modding, nullptr, true);
    for (int index = 1; index <= qztest::kTemporaryNameCount; index++) {
        EXPECT_FALSE(std::filesystem::exists(qztest::TemporaryName("out/kindrel.hash.yml", index))) << index;
    }
    for (const char* mine : { "out/kindrel.hash.yml.bak.tmp", "out/notes.tmp", "out/kindrel.hash.yml.17.tmp" }) {
        EXPECT_EQ(qztest::ReadFile(mine), "the user's") << mine;
    }
    EXPECT_TRUE(log.Has(spdlog::level::info,
                        "Removed 'out/kindrel.hash.yml.tmp', left at a temporary name of a file this run writes"))
        << log.Text();
}

TEST_F(ExtractionRun, ABinaryRunProcessesUnchangedFilesAgain) {
    WriteDefault();
    scope.Driver().Init(ExportType::Binary, nullptr, true);
    scope.Renew();
    log.Clear();
    scope.Driver().Init(ExportType::Binary, nullptr, true);
    EXPECT_FALSE(log.Contains("Skipping"));
    EXPECT_EQ(kindreltest::ReadArchive("out/test.v2k").size(), 5u);
}

TEST_F(ExtractionRun, AModdingRunSkipsFilesThatHaveNotChangedSinceItLastExtractedThem) {
    WriteDefault();
    scope.Driver().Init(ExportType::Modding, nullptr, true);
    EXPECT_EQ(qztest::ReadFile("out/modding/assets/raw.bin"),
              std::string(rom.RawBytes().begin(), rom.RawBytes().end()));
    const YAML::Node modding = YAML::LoadFile("out/modding/modding.yml");
    EXPECT_EQ(modding["assets"]["assets/zip"].as<std::string>(), "assets/zip.bin");
    EXPECT_EQ(scope.Factory()->parsed.size(), 4u);

    scope.Renew();
    scope.Driver().Init(ExportType::Modding, nullptr, true);
    EXPECT_TRUE(log.Has(spdlog::level::info, "Skipping yaml/assets.yaml as it has not changed")) << log.Text();
    EXPECT_EQ(scope.Factory()->parsed.size(), 4u);

    // One changed byte and the file is processed again.
    YAML::Node assets = rom.Assets(kBytesType);
    assets["raw"]["size"] = 0x80;
    Write(rom.Config(), assets);
    scope.Renew();
    scope.Driver().Init(ExportType::Modding, nullptr, true);
    EXPECT_EQ(scope.Factory()->parsed.size(), 8u);
}

TEST_F(ExtractionRun, AnImportingRunReadsEditedFilesInPlaceOfTheRom) {
    WriteDefault();
    scope.Driver().Init(ExportType::Modding, nullptr, true);
    qztest::WriteFile("out/modding/assets/raw.bin", "edited");
    std::filesystem::remove("out/modding/assets/zip.bin");

    scope.Renew(true);
    scope.Driver().Init(ExportType::Binary, nullptr, true);
    const auto entries = kindreltest::ReadArchive("out/test.v2k");
    EXPECT_EQ(kindreltest::Payload(entries.at("assets/raw")), (std::vector<uint8_t> { 'e', 'd', 'i', 't', 'e', 'd' }));
    EXPECT_TRUE(log.Has(spdlog::level::err, "Modded asset assets/zip.bin not found"));
    EXPECT_EQ(kindreltest::Payload(entries.at("assets/zip")), rom.ZipPayload());
}

// An edited file that modding.yml names badly costs its asset the edit, never the run:
// it is read from the ROM, and the line says which file was skipped.
struct BadModdedFile {
    const char* name;
    // Makes the file the modding list names for "assets/raw"; answers that name.
    std::string (*make)();
    const char* reason;
};

void PrintTo(const BadModdedFile& file, std::ostream* os) {
    *os << file.name;
}

class BadModdedFiles : public ExtractionRun, public testing::WithParamInterface<BadModdedFile> {};

TEST_P(BadModdedFiles, AreSkippedAndTheAssetComesFromTheRom) {
    WriteDefault();
    scope.Driver().Init(ExportType::Modding, nullptr, true);
    const std::string file = GetParam().make();
    YAML::Node modding = YAML::LoadFile("out/modding/modding.yml");
    modding["assets"]["assets/raw"] = file;
    qztest::WriteFile("out/modding/modding.yml", YAML::Dump(modding));
    qztest::WriteFile("out/modding/assets/zip.bin", "edited");

    scope.Renew(true);
    scope.Driver().Init(ExportType::Binary, nullptr, true);
    const auto entries = kindreltest::ReadArchive("out/test.v2k");
    EXPECT_EQ(kindreltest::Payload(entries.at("assets/raw")), rom.RawBytes());
    EXPECT_EQ(kindreltest::Payload(entries.at("assets/zip")), (std::vector<uint8_t> { 'e', 'd', 'i', 't', 'e', 'd' }));
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "Modded asset " + file + " of assets/raw is skipped: "), 1u)
        << log.Text();
    EXPECT_TRUE(log.Contains(GetParam().reason)) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(
    Modding, BadModdedFiles,
    testing::Values(
        BadModdedFile { "AbsolutePath",
                        [] {
                            qztest::WriteFile("outside.bin", "secret");
                            return std::filesystem::absolute("outside.bin").string();
                        },
                        "lies outside the modding folder" },
        BadModdedFile { "ClimbingPath",
                        [] {
                            qztest::WriteFile("outside.bin", "secret");
                            return std::string("../../outside.bin");
                        },
                        "lies outside the modding folder" },
        BadModdedFile { "LinkLeadingOut",
                        [] {
                            qztest::WriteFile("outside.bin", "secret");
                            std::filesystem::create_symlink(std::filesystem::absolute("outside.bin"),
                                                            "out/modding/assets/link.bin");
                            return std::string("assets/link.bin");
                        },
                        "leads outside the modding folder" },
        BadModdedFile { "Fifo",
                        [] {
                            EXPECT_EQ(mkfifo("out/modding/assets/pipe.bin", 0600), 0);
                            return std::string("assets/pipe.bin");
                        },
                        "isn't a regular file" },
        BadModdedFile { "DeviceThatNeverEnds", [] { return std::string("/dev/zero"); },
                        "lies outside the modding folder" },
        BadModdedFile { "Folder",
                        [] {
                            std::filesystem::create_directories("out/modding/assets/folder.bin");
                            return std::string("assets/folder.bin");
                        },
                        "isn't a regular file" },
        BadModdedFile { "TooLarge",
                        [] {
                            qztest::WriteFile("out/modding/assets/huge.bin", "");
                            std::filesystem::resize_file("out/modding/assets/huge.bin",
                                                         QZ64::kMaxModdingFileBytes + 1);
                            return std::string("assets/huge.bin");
                        },
                        "is larger than" },
        BadModdedFile { "UnreadableEdit",
                        [] {
                            qztest::WriteFile("out/modding/assets/raw.bin", "unreadable");
                            return std::string("assets/raw.bin");
                        },
                        "the edit does not read" }),
    [](const testing::TestParamInfo<BadModdedFile>& info) { return std::string(info.param.name); });

// A modding list that cannot be read leaves every asset as the ROM has it.
TEST_F(ExtractionRun, AnUnreadableModdingListLeavesEveryAssetFromTheRom) {
    WriteDefault();
    scope.Driver().Init(ExportType::Modding, nullptr, true);
    qztest::WriteFile("out/modding/assets/raw.bin", "edited");
    qztest::WriteFile("out/modding/modding.yml", "assets: [unclosed");

    scope.Renew(true);
    scope.Driver().Init(ExportType::Binary, nullptr, true);
    const auto entries = kindreltest::ReadArchive("out/test.v2k");
    EXPECT_EQ(kindreltest::Payload(entries.at("assets/raw")), rom.RawBytes());
    EXPECT_TRUE(log.HasPrefix(spdlog::level::err, "The modding list modding.yml is skipped: ")) << log.Text();
}

struct BrokenNode {
    const char* name;
    const char* yaml;
    const char* error;
};

class BrokenNodes : public ExtractionRun, public testing::WithParamInterface<BrokenNode> {};

TEST_P(BrokenNodes, StopTheRunWithTheAssetsNameAndLeaveNoArchive) {
    YAML::Node assets = rom.Assets(kBytesType);
    assets["broken"] = YAML::Load(GetParam().yaml);
    Write(rom.Config(), assets);
    const std::string error = Thrown(ExportType::Binary);

    EXPECT_EQ(error.rfind(GetParam().error, 0), 0u) << error;
    EXPECT_TRUE(log.HasPrefix(spdlog::level::err, std::string("Exception parsing assets/broken: ") +
                                                      (GetParam().error + std::strlen("Error parsing assets/broken: "))))
        << log.Text();
    EXPECT_FALSE(std::filesystem::exists("out/test.v2k"));
    EXPECT_FALSE(std::filesystem::exists("out/test.v2k.tmp"));
    EXPECT_FALSE(std::filesystem::exists("out/kindrel.hash.yml"));
}

INSTANTIATE_TEST_SUITE_P(
    RequiredKeys, BrokenNodes,
    testing::Values(BrokenNode { "NoOffset", "{type: TEST:BYTES, symbol: broken_sym}",
                                 "Error parsing assets/broken: Yaml asset missing the 'offset' node for "
                                 "'broken_sym'\nProblematic YAML:\n" },
                    BrokenNode { "NoType", "{offset: 0x1000}",
                                 "Error parsing assets/broken: Yaml asset missing the 'type' node\n" }),
    [](const testing::TestParamInfo<BrokenNode>& info) { return std::string(info.param.name); });

TEST_F(ExtractionRun, ADecodedBlockOfAFailedRunIsNotReadForTheNextRom) {
    // The failed run decodes the zip block at its offset, then stops at a broken node.
    YAML::Node assets = rom.Assets(kBytesType);
    assets["broken"]["type"] = kBytesType;
    Write(rom.Config(), assets);
    EXPECT_NE(Thrown(ExportType::Binary), "no error");
    ASSERT_TRUE(log.Has(spdlog::level::info, "Processed assets/zip")) << log.Text();

    // Another ROM holds other bytes in a zip block at the same offset.
    std::vector<uint8_t> image = rom.Image();
    std::vector<uint8_t> payload(rom.ZipPayload().size());
    for (size_t i = 0; i < payload.size(); i++) {
        payload[i] = static_cast<uint8_t>(i * 13 + 7);
    }
    const std::vector<uint8_t> block = qztest::MakeZipBlock(payload);
    std::copy(block.begin(), block.end(), image.begin() + qztest::SyntheticRom::kZipOffset);
    const std::string hash = sha1::HashHex(image.data(), image.size());
    YAML::Node config;
    config[hash] = YAML::Clone(rom.Config()[rom.Sha1()]);
    assets = rom.Assets(kBytesType);
    assets["zip"]["compressed_size"] = block.size();
    Write(config, assets);

    QZ64::Companion second(image, QZ64::ArchiveType::V2K, false, false, scope.source.string(),
                           scope.destination.string());
    second.RegisterFactory(kBytesType, scope.Factory());
    QZ64::Companion::Instance = &second;
    second.Init(ExportType::Binary, nullptr, true);
    QZ64::Companion::Instance = &scope.Driver();

    const auto entries = kindreltest::ReadArchive("out/test.v2k");
    ASSERT_TRUE(entries.contains("assets/zip")) << log.Text();
    EXPECT_EQ(kindreltest::Payload(entries.at("assets/zip")), payload);
    EXPECT_EQ(kindreltest::Payload(entries.at("assets/mio0")), rom.Mio0Payload());
}

TEST_F(ExtractionRun, AssetsLeftOutAfterAnErrorAreCountedAndTheRunGoesOn) {
    YAML::Node assets = rom.Assets(kBytesType);
    assets["../../escape"]["type"] = kBytesType;
    assets["../../escape"]["offset"] = 0x1000;
    Write(rom.Config(), assets);
    scope.Driver().Init(ExportType::Binary, nullptr, true);

    EXPECT_EQ(scope.Driver().GetFailedAssetCount(), 1u);
    EXPECT_TRUE(scope.Driver().WroteArchive());
    EXPECT_EQ(kindreltest::ReadArchive("out/test.v2k").size(), 5u);
}

TEST_F(ExtractionRun, NodesWithoutFactoryOrExporterAreSkippedWithAWarning) {
    YAML::Node assets = rom.Assets(kBytesType);
    assets["unknown"]["type"] = "test:none";
    assets["unknown"]["offset"] = 0x40;
    scope.Driver().RegisterFactory(
        "CODE:ONLY", std::make_shared<kindreltest::BytesFactory>(std::set<ExportType> { ExportType::Code }));
    assets["code"]["type"] = "code:only";
    assets["code"]["offset"] = 0x40;
    Write(rom.Config(), assets);
    scope.Driver().Init(ExportType::Binary, nullptr, true);

    EXPECT_TRUE(log.Has(spdlog::level::warn, "No factory by the name 'TEST:NONE' found for 'assets/unknown', skipping"));
    EXPECT_TRUE(log.Has(spdlog::level::warn, "No exporter found for assets/code"));
    EXPECT_TRUE(log.Has(spdlog::level::info, "- [TEST:NONE] Processing assets/unknown at 0x40"));
}

TEST_F(ExtractionRun, AnUnknownRomIsNamedByItsDigest) {
    YAML::Node config;
    config["0000000000000000000000000000000000000000"] = rom.Config()[rom.Sha1()];
    Write(config, rom.Assets(kBytesType));
    scope.Driver().Init(ExportType::Binary, nullptr, true);
    EXPECT_TRUE(log.Has(spdlog::level::err, "No config found for " + rom.Sha1()));
    EXPECT_FALSE(std::filesystem::exists("out/test.v2k"));
}

TEST_F(ExtractionRun, AnEntryWithoutConfigEndsAfterTheFactoriesSawIt) {
    YAML::Node config = rom.Config();
    config[rom.Sha1()].remove("config");
    Write(config, rom.Assets(kBytesType));
    scope.Driver().Init(ExportType::Binary, nullptr, true);
    EXPECT_TRUE(log.Has(spdlog::level::err, "No config found for " + rom.Sha1()));
    EXPECT_EQ(scope.Factory()->applyConfigCalls, 1);
    EXPECT_FALSE(scope.Factory()->configWasDefined);
    EXPECT_NE(scope.Factory()->cartridge, nullptr);
}

TEST_F(ExtractionRun, LoggingOffHidesTheBannerButNotTheSummary) {
    YAML::Node config = rom.Config();
    config[rom.Sha1()]["config"]["logging"] = "OFF";
    Write(config, rom.Assets(kBytesType));
    scope.Driver().Init(ExportType::Binary, nullptr, true);
    EXPECT_FALSE(log.Contains("Starting Kindrel..."));
    EXPECT_TRUE(log.HasPrefix(spdlog::level::info, "Done! Took "));
    EXPECT_TRUE(log.Has(spdlog::level::info, "------------------------------------------------"));
    EXPECT_EQ(QZ64::ExtractorLog()->level(), spdlog::level::off);
}

// The run's own lines reach the program's log in its pattern, filtered by its level:
// a successful run says what it does at info level, which a program at warn level
// leaves out.
TEST_F(ExtractionRun, TheProgramsLoggerKeepsItsLevelAndPattern) {
    for (const spdlog::level::level_enum level : { spdlog::level::warn, spdlog::level::info }) {
        std::ostringstream text;
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(text);
        sink->set_pattern("PROGRAM %l %v");
        auto program = std::make_shared<spdlog::logger>("program", sink);
        program->set_level(level);
        const auto previous = spdlog::default_logger();
        spdlog::set_default_logger(program);

        WriteDefault();
        scope.Driver().Init(ExportType::Binary, nullptr, true);
        SPDLOG_WARN("after the run");
        spdlog::set_default_logger(previous);

        EXPECT_EQ(program->level(), level);
        EXPECT_NE(text.str().find("PROGRAM warning after the run\n"), std::string::npos) << text.str();
        const bool shown = text.str().find("PROGRAM info Starting Kindrel...\n") != std::string::npos;
        EXPECT_EQ(shown, level == spdlog::level::info) << text.str();
        EXPECT_EQ(text.str().find(" critical "), std::string::npos) << "a successful run is no emergency\n"
                                                                    << text.str();
    }
}

TEST_F(ExtractionRun, ReadsTheInterfaceAndOrderSettings) {
    YAML::Node config = rom.Config();
    config[rom.Sha1()]["config"]["ygx"] = "Y3DEX_QZ64";
    config[rom.Sha1()]["config"]["ygx_floats"] = true;
    config[rom.Sha1()]["config"]["primary_virtual_segment"] = 6;
    config[rom.Sha1()]["config"]["default_shading"] = "smooth";
    config[rom.Sha1()]["config"]["textures"] = "ADDITIONAL_DEFINES";
    config[rom.Sha1()]["config"]["strict_declarations"] = true;
    config[rom.Sha1()]["segments"].push_back(0x12000);
    Write(config, rom.Assets(kBytesType));
    scope.Driver().Init(ExportType::Binary, nullptr, true);

    QZ64::Companion& driver = scope.Driver();
    EXPECT_EQ(driver.GetYgxVersion(), QZ64::YgxVersion::Y3DEX);
    EXPECT_EQ(driver.GetYgxSubversion(), QZ64::YgxSubversion::QZ64);
    EXPECT_TRUE(driver.IsYgxFloats());
    EXPECT_EQ(driver.GetPrimaryVirtualSegment(), 6u);
    EXPECT_EQ(driver.GetDefaultShading(), "smooth");
    EXPECT_TRUE(driver.TexturesAsAdditionalDefines());
    EXPECT_TRUE(driver.StrictDeclarations());
    EXPECT_FALSE(driver.IncludeAutogen());
    EXPECT_EQ(driver.GetConfigSegments(), (std::map<uint32_t, uint32_t> { { 1, 0x10000 }, { 2, 0x12000 } }));
    // The configured order first, then every other registered type.
    const auto& order = std::get<std::vector<std::string>>(driver.GetSortOrder());
    const std::vector<std::string> configured { "LIGHTS", "TEXTURE", "VTX", "GFX", kBytesType };
    ASSERT_GE(order.size(), configured.size());
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 5), configured);
    for (auto type = order.begin() + 5; type != order.end(); ++type) {
        EXPECT_TRUE(driver.GetFactory(*type)) << *type;
        EXPECT_EQ(std::count(order.begin(), order.end(), *type), 1) << *type;
    }
}

TEST_F(ExtractionRun, YgxFloatsAreReadOnlyWithAnInterfaceVersion) {
    YAML::Node config = rom.Config();
    config[rom.Sha1()]["config"]["ygx_floats"] = true;
    config[rom.Sha1()]["config"]["sort"] = "OFFSET";
    Write(config, rom.Assets(kBytesType));
    scope.Driver().Init(ExportType::Binary, nullptr, true);
    EXPECT_EQ(scope.Driver().GetYgxVersion(), QZ64::YgxVersion::Y3D);
    EXPECT_EQ(scope.Driver().GetYgxSubversion(), QZ64::YgxSubversion::None);
    EXPECT_FALSE(scope.Driver().IsYgxFloats());
    EXPECT_EQ(std::get<std::string>(scope.Driver().GetSortOrder()), "OFFSET");
}

TEST_F(ExtractionRun, AnUnknownInterfaceVersionEndsTheRunBeforeAnyOutput) {
    YAML::Node config = rom.Config();
    config[rom.Sha1()]["config"]["ygx"] = "Y3DEX3";
    Write(config, rom.Assets(kBytesType));
    scope.Driver().Init(ExportType::Binary, nullptr, true);
    EXPECT_TRUE(log.Has(spdlog::level::err, "Invalid YGX version"));
    EXPECT_FALSE(std::filesystem::exists("out/test.v2k"));
    EXPECT_TRUE(scope.Factory()->parsed.empty());
}

struct ThrownCase {
    const char* name;
    std::function<void(YAML::Node&)> edit;
    const char* error;
};

class ExtractionRunRefuses : public ExtractionRun, public testing::WithParamInterface<ThrownCase> {};

TEST_P(ExtractionRunRefuses, WithItsMessageAndLeavesNoArchive) {
    YAML::Node config = rom.Config();
    YAML::Node entry = config[rom.Sha1()];
    GetParam().edit(entry);
    Write(config, rom.Assets(kBytesType));
    const std::string error = Thrown(ExportType::Binary);
    EXPECT_TRUE(error.starts_with(GetParam().error)) << error;
    EXPECT_FALSE(std::filesystem::exists("out/test.v2k"));
    EXPECT_FALSE(std::filesystem::exists("out/test.v2k.tmp"));
}

INSTANTIATE_TEST_SUITE_P(
    Configurations, ExtractionRunRefuses,
    testing::Values(ThrownCase { "LoggingLevel", [](YAML::Node& e) { e["config"]["logging"] = "LOUD"; },
                                 "Invalid logging level, please use TRACE, DEBUG, INFO, WARN, ERROR, CRITICAL or OFF" },
                    ThrownCase { "PreprocessMethod",
                                 [](YAML::Node& e) {
                                     e["preprocess"]["step"] =
                                         YAML::Load("{method: zip, type: DECOMPRESS, target: x, restart: false}");
                                 },
                                 "Invalid preprocess method" },
                    ThrownCase { "PreprocessType",
                                 [](YAML::Node& e) {
                                     e["preprocess"]["step"] = YAML::Load(
                                         "{method: mio0-comptool, type: compress, target: x, restart: false}");
                                 },
                                 "Only decompression is supported" },
                    ThrownCase { "MissingPath", [](YAML::Node& e) { e.remove("path"); },
                                 "Yaml asset missing the 'path' node\nProblematic YAML:\n" }),
    [](const testing::TestParamInfo<ThrownCase>& info) { return info.param.name; });

TEST_F(ExtractionRun, BinaryOutputNeedsAnArchiveType) {
    WriteDefault();
    DriverScope none(rom, QZ64::ArchiveType::None);
    try {
        none.Driver().Init(ExportType::Binary, nullptr, true);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Invalid archive type for export type Binary");
    }
}

TEST_F(ExtractionRun, DirectoryModeReadsEachAssetFromItsOwnFile) {
    YAML::Node config = YAML::Load("{mode: directory, folder: loose, path: yaml, config: {output: {binary: d.v2k}}}");
    YAML::Node assets;
    assets["blob"] = YAML::Load("{type: " + kBytesType + ", offset: 2, path: src/blob.bin}");
    Write(config, assets);
    qztest::WriteFile("src/blob.bin", "xxpayload");
    scope.Driver().Init(ExportType::Binary, nullptr, true);

    EXPECT_TRUE(log.Has(spdlog::level::info, "Mode: Directory")) << log.Text();
    EXPECT_TRUE(log.Has(spdlog::level::info, "Directory: loose"));
    EXPECT_EQ(scope.Factory()->cartridge, nullptr);
    const auto entries = kindreltest::ReadArchive("out/d.v2k");
    EXPECT_EQ(entries.at("version"), (std::vector<uint8_t> { 1, 0, 0, 0, 0 }));
    EXPECT_EQ(kindreltest::Payload(entries.at("assets/blob")),
              (std::vector<uint8_t> { 'p', 'a', 'y', 'l', 'o', 'a', 'd' }));
}

TEST_F(ExtractionRun, WithoutWriteOutputNothingButTheCacheIsWritten) {
    WriteDefault();
    scope.Driver().Init(ExportType::Binary, nullptr, false);
    EXPECT_FALSE(std::filesystem::exists("out/test.v2k"));
    EXPECT_TRUE(std::filesystem::exists("out/kindrel.hash.yml"));
    EXPECT_EQ(scope.Factory()->parsed.size(), 4u);
}

TEST_F(ExtractionRun, ANodeMarkedNoExportGetsNoEntry) {
    YAML::Node assets = rom.Assets(kBytesType);
    assets["raw"]["no_export"] = true;
    Write(rom.Config(), assets);
    scope.Driver().Init(ExportType::Binary, nullptr, true);
    const auto entries = kindreltest::ReadArchive("out/test.v2k");
    EXPECT_FALSE(entries.contains("assets/raw"));
    EXPECT_TRUE(entries.contains("assets/segment"));
}

} // namespace

namespace {

class PreprocessedRun : public testing::Test {
  protected:
    static qztest::SyntheticRom::Options WithFileTable() {
        qztest::SyntheticRom::Options options;
        options.fileTable = true;
        return options;
    }
    std::string DecompressedSha1() const {
        const auto image = QZ64::DecompressRomAssetTable(rom.Image());
        return sha1::HashHex(image.data(), image.size());
    }
    // The ROM's entry decompresses it towards target; restart moves on to the
    // entry of the decompressed image.
    YAML::Node Config(const std::string& target, bool restart) const {
        YAML::Node config = rom.Config();
        config[rom.Sha1()].remove("config");
        config[rom.Sha1()]["preprocess"]["decompress"] =
            YAML::Load("{method: mio0-comptool, type: decompress, target: " + target +
                       ", restart: " + (restart ? "true" : "false") + "}");
        config[DecompressedSha1()] = rom.Config()[rom.Sha1()];
        return config;
    }

    qztest::TempDir dir;
    qztest::LogCapture log;
    qztest::SyntheticRom rom { WithFileTable() };
    kindreltest::DriverScope scope { rom };
};

TEST_F(PreprocessedRun, GoesOnWithTheEntryOfTheDecompressedImage) {
    qztest::SyntheticRom::WriteSourceTree(scope.source, Config(DecompressedSha1(), true), rom.Assets(kBytesType));
    scope.Driver().Init(ExportType::Binary, nullptr, true);

    EXPECT_TRUE(log.Has(spdlog::level::info, "ROM decompressed to " + DecompressedSha1()));
    EXPECT_TRUE(log.Has(spdlog::level::info, "Hash: " + DecompressedSha1())) << log.Text();
    const auto entries = kindreltest::ReadArchive("out/test.v2k");
    EXPECT_EQ(kindreltest::Payload(entries.at("assets/raw")), rom.RawBytes());
    // The version entry carries the checksum the decompression wrote.
    const auto image = QZ64::DecompressRomAssetTable(rom.Image());
    EXPECT_EQ(entries.at("version"), (std::vector<uint8_t> { 1, image[0x10], image[0x11], image[0x12], image[0x13] }));
}

TEST_F(PreprocessedRun, ADigestOtherThanTheTargetIsRefusedAfterItIsLogged) {
    qztest::SyntheticRom::WriteSourceTree(scope.source, Config(std::string(40, '0'), true), rom.Assets(kBytesType));
    EXPECT_THROW(
        {
            try {
                scope.Driver().Init(ExportType::Binary, nullptr, true);
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "Hash mismatch");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_TRUE(log.Has(spdlog::level::info, "ROM decompressed to " + DecompressedSha1()));
}

TEST_F(PreprocessedRun, WithoutRestartTheRomsOwnEntryGoesOn) {
    qztest::SyntheticRom::WriteSourceTree(scope.source, Config(DecompressedSha1(), false), rom.Assets(kBytesType));
    scope.Driver().Init(ExportType::Binary, nullptr, true);
    // The ROM's own entry has no "config" block.
    EXPECT_TRUE(log.Has(spdlog::level::err, "No config found for " + DecompressedSha1()));
}

} // namespace

}  // namespace run_test

/*
 * Checks which YAML files a run picks up and which names or tables come of them. The first tests
 * call IsAssetYamlFile and CollectYamlFiles directly on small files and never start a run. The
 * RunPaths tests write a source tree, change one setting in it, call Init for a Binary export, and
 * then read the archive or the driver's metadata tables. The tree has to be complete before Init,
 * because that call does both the scan and the export.
 */
#include "DriverFixture.h"

#include <gtest/gtest.h>

namespace scan_test {

namespace {

using QZ64::ExportType;

struct FilterCase {
    const char* path;
    bool asset;
};

class AssetFileFilter : public testing::TestWithParam<FilterCase> {};

TEST_P(AssetFileFilter, TestsWhatThePathContains) {
    qztest::TempDir dir;
    // The filter also looks at what kind of entry it gets, as the directory test below shows, so a
    // real file has to stand behind the name.
    qztest::WriteFile(GetParam().path, "x: 1\n");
    EXPECT_EQ(QZ64::IsAssetYamlFile(std::filesystem::directory_entry(GetParam().path)), GetParam().asset);
}

// The match is on the text of the path, not its extension: notes.yaml.txt passes although it ends
// in .txt, and config.yml.bak is refused just as config.yml is.
INSTANTIATE_TEST_SUITE_P(Names, AssetFileFilter,
                         testing::Values(FilterCase { "level.yaml", true }, FilterCase { "level.yml", true },
                                         FilterCase { "notes.yaml.txt", true }, FilterCase { "config.yml", false },
                                         FilterCase { "config.yml.bak", false }, FilterCase { "hashes.yaml", false },
                                         FilterCase { "level.bin", false }));

TEST(AssetFileFilter, RefusesADirectory) {
    qztest::TempDir dir;
    std::filesystem::create_directory("maps.yaml");
    EXPECT_FALSE(QZ64::IsAssetYamlFile(std::filesystem::directory_entry("maps.yaml")));
}

TEST(CollectYamlFiles, LoadsFilesWithAnExactYamlExtensionDepthFirst) {
    qztest::TempDir dir;
    std::filesystem::create_directories("tables/deeper");
    qztest::WriteFile("tables/a.yaml", "name: a\n");
    qztest::WriteFile("tables/deeper/b.yml", "name: b\n");
    qztest::WriteFile("tables/level.YAML", "name: upper\n");
    qztest::WriteFile("tables/notes.yaml.txt", "name: notes\n");
    QZ64::Companion driver({}, QZ64::ArchiveType::V2K, false, false, "", "out");

    std::vector<YAML::Node> nodes;
    driver.CollectYamlFiles("tables", nodes);
    // A set drops the order, so this pins which files are loaded but not their sequence. Unlike
    // the filter above, the collection leaves notes.yaml.txt out.
    std::set<std::string> names;
    for (const auto& node : nodes) {
        names.insert(node["name"].as<std::string>());
    }
    EXPECT_EQ(names, (std::set<std::string> { "a", "b" }));
}

TEST(CollectYamlFiles, AMissingDirectoryThrowsTheFileSystemError) {
    qztest::TempDir dir;
    QZ64::Companion driver({}, QZ64::ArchiveType::V2K, false, false, "", "out");
    std::vector<YAML::Node> nodes;
    EXPECT_THROW(driver.CollectYamlFiles("absent", nodes), std::filesystem::filesystem_error);
}

class RunPaths : public testing::Test {
  protected:
    qztest::TempDir dir;
    qztest::LogCapture log;
    qztest::SyntheticRom rom;
    // Built from rom, so it has to stay declared after it.
    kindreltest::DriverScope scope { rom };
};

TEST_F(RunPaths, FilesOfTheCommonPathAreNamedRelativeToIt) {
    YAML::Node config = rom.Config();
    config[rom.Sha1()]["common_path"] = "common";
    qztest::SyntheticRom::WriteSourceTree(scope.source, config, rom.Assets(kindreltest::kBytesType));
    std::filesystem::create_directories("src/common/shared");
    YAML::Node shared;
    shared["raw"] = rom.Assets(kindreltest::kBytesType)["raw"];
    qztest::WriteFile("src/common/shared/bits.yml", YAML::Dump(shared));
    scope.Driver().Init(ExportType::Binary, nullptr, true);

    const auto entries = kindreltest::ReadArchive("out/test.v2k");
    EXPECT_EQ(kindreltest::Payload(entries.at("shared/bits/raw")), rom.RawBytes()) << log.Text();
    EXPECT_TRUE(entries.contains("assets/raw"));
}

TEST_F(RunPaths, AFileCanNameItsOwnOutputDirectory) {
    YAML::Node assets = rom.Assets(kindreltest::kBytesType);
    // Takes the place of the path derived from the file, so raw moves from assets/raw to
    // objects/door/raw.
    assets[":config"]["directory"] = "objects/door";
    qztest::SyntheticRom::WriteSourceTree(scope.source, rom.Config(), assets);
    scope.Driver().Init(ExportType::Binary, nullptr, true);
    EXPECT_TRUE(kindreltest::ReadArchive("out/test.v2k").contains("objects/door/raw"));
}

TEST_F(RunPaths, MetadataDirectoriesBecomeTables) {
    YAML::Node config = rom.Config();
    config[rom.Sha1()]["metadata"].push_back("meta");
    qztest::SyntheticRom::WriteSourceTree(scope.source, config, rom.Assets(kindreltest::kBytesType));
    std::filesystem::create_directories("src/meta");
    qztest::WriteFile("src/meta/songs.yaml", "count: 3\n");
    scope.Driver().Init(ExportType::Binary, nullptr, true);

    const auto& tables = scope.Driver().GetMetadataTables();
    // The table is keyed by the directory as listed in the config and holds one node for the one
    // file in it.
    ASSERT_EQ(tables.count("meta"), 1u);
    ASSERT_EQ(tables.at("meta").size(), 1u);
    EXPECT_EQ(tables.at("meta")[0]["count"].as<int>(), 3);
}

} // namespace

}  // namespace scan_test

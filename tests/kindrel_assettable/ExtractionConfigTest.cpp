/*
 * Holds the extraction config against the table of known ROMs: each known hash needs an entry with
 * the expected output settings, whose path leads to an assets.yaml declaring the asset table.
 */
#include "Extractor/KnownRoms.h"
#include "support/ProjectPaths.h"

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <filesystem>

namespace extraction_config_test {

namespace {

const std::filesystem::path kConfigDirectory = std::filesystem::path(qztest::SourcePath()) / "Kindrel" / "config";

TEST(ExtractionConfig, EveryKnownRomHasItsAssetTable) {
    const YAML::Node config = YAML::LoadFile((kConfigDirectory / "config.yml").string());
    // The loop visits the known hashes only, so an entry for some other ROM shows up just here, as
    // a difference in size.
    ASSERT_EQ(config.size(), KnownRomVersions.size());
    for (const auto& [sha1, version] : KnownRomVersions) {
        const YAML::Node entry = config[sha1];
        ASSERT_TRUE(entry.IsMap()) << version;
        EXPECT_EQ(entry["config"]["output"]["binary"].as<std::string>(), "qz.v2k") << version;
        // The port reads matrices as floats.
        EXPECT_TRUE(entry["config"]["ygx_floats"].as<bool>()) << version;
        const auto assets = kConfigDirectory / entry["path"].as<std::string>() / "assets.yaml";
        // Stops before LoadFile, which throws on a missing file without naming the version.
        ASSERT_TRUE(std::filesystem::exists(assets)) << version;
        const YAML::Node table = YAML::LoadFile(assets.string())["aQZAssetTable"];
        EXPECT_EQ(table["type"].as<std::string>(), "QZ64:ASSET_TABLE") << version;
        EXPECT_EQ(table["offset"].as<uint32_t>(), 0x5E90u) << version;
    }
}

} // namespace

}  // namespace extraction_config_test

#include "Companion.h"
#include "factories/qz64/MapResource.h"
#include "factories/qz64/MapRom.h"
#include "factories/qz64/MapYaml.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/SyntheticMap.h"
#include "support/SyntheticRom.h"
#include "support/TempDir.h"
#include "support/ZipFixture.h"
#include "utils/Decompressor.h"
#include "utils/Sha1.h"

#include <gtest/gtest.h>

namespace {

using QZ64::ExportType;

constexpr uint32_t kMapOffset = 0x18000;

// The synthetic ROM with the synthetic map at kMapOffset, described as one asset of
// type "QZ64:MAP", and a driver over it in a fresh working directory.
class MapModdingRun : public testing::Test {
  protected:
    void SetUp() override {
        image = qztest::SyntheticRom().Image();
        std::copy(mapRom.begin(), mapRom.end(), image.begin() + kMapOffset);
        const qztest::SyntheticRom rom;
        YAML::Node config;
        config[sha1::HashHex(image.data(), image.size())] = rom.Config()[rom.Sha1()];
        YAML::Node assets;
        assets["level_map"]["type"] = "QZ64:MAP";
        assets["level_map"]["offset"] = kMapOffset;
        assets["level_map"]["size"] = mapRom.size();
        assets["level_map"]["symbol"] = "level_map_sym";
        qztest::SyntheticRom::WriteSourceTree("src", config, assets);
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

    std::vector<uint8_t> ArchiveEntry(const std::string& name) {
        const auto entries = qztest::ReadZipByName("out/test.v2k");
        const auto entry = entries.find(name);
        return entry != entries.end() ? std::vector<uint8_t>(entry->second.begin(), entry->second.end())
                                      : std::vector<uint8_t> {};
    }

    qztest::TempDir dir;
    qztest::LogCapture log;
    std::vector<uint8_t> mapRom = qztest::MakeSyntheticMap().Rom();
    std::vector<uint8_t> image;
    std::unique_ptr<QZ64::Companion> driver;
};

TEST_F(MapModdingRun, ExportsTheMapAsYamlAndImportsTheEditedFileIntoTheArchive) {
    const auto original = QZ64::ReadMapRom(mapRom, "level_map_sym");

    Run(ExportType::Binary, false);
    const auto extracted = QZ64::ReadMapResource(ArchiveEntry("assets/level_map"));
    ASSERT_NE(extracted, nullptr) << log.Text();
    EXPECT_EQ(extracted->cubes.size(), original->cubes.size());

    Run(ExportType::Modding, false);
    const std::string exported = qztest::ReadFile("out/modding/assets/level_map.yaml");
    ASSERT_EQ(exported, QZ64::MapToYaml(*original, "level_map_sym")) << log.Text();

    // The author moves the first node and adds a light.
    std::string edited = exported;
    const std::string from = "Position: [-500, 200, 300]";
    ASSERT_NE(edited.find(from), std::string::npos);
    edited.replace(edited.find(from), from.size(), "Position: [-600, 200, 300]");
    edited += "\n    - {Position: [1, 2, 3], Fade: [4, 5], Color: [6, 7, 8]}\n";
    qztest::WriteFile("out/modding/assets/level_map.yaml", edited);

    Run(ExportType::Binary, true);
    const auto imported = QZ64::ReadMapResource(ArchiveEntry("assets/level_map"));
    ASSERT_NE(imported, nullptr) << log.Text();
    QZ64::MapData expected;
    std::string error;
    ASSERT_TRUE(QZ64::MapFromYaml(edited, expected, error)) << error;
    for (QZ64::MapCubeData& cube : expected.cubes) {
        cube.empty = 0; // the resource does not carry it
    }
    EXPECT_EQ(*imported, expected);
    EXPECT_EQ(static_cast<int16_t>(imported->cubes[0].nodeProps[0].x), -600);
    EXPECT_EQ(imported->lights.size(), original->lights.size() + 1);
}

} // namespace

/*
 * Takes a map through the whole modding round trip: extract it to the archive, export it as YAML,
 * edit that text and import it again. The fixture puts the map into the ROM image and describes it
 * as an asset. The three runs share one working directory and must keep their order, because the
 * last one reads the file that the second wrote and the test changed.
 */
#include "factories/qz64/MapResource.h"
#include "factories/qz64/MapRom.h"
#include "factories/qz64/MapYaml.h"
#include "support/ExtractorRun.h"
#include "support/Files.h"
#include "support/SyntheticMap.h"

#include <gtest/gtest.h>

namespace map_modding_run_test {

namespace {

using QZ64::ExportType;

constexpr uint32_t kMapOffset = 0x18000;

// The synthetic ROM with the synthetic map at kMapOffset, described as one asset of
// type "QZ64:MAP", and a driver over it in a fresh working directory.
class MapModdingRun : public qztest::ExtractorRunTest {
  protected:
    void SetUp() override {
        // The copy does no bounds check: the image must reach at least kMapOffset plus the size of
        // the map.
        std::copy(mapRom.begin(), mapRom.end(), image.begin() + kMapOffset);
        YAML::Node assets;
        assets["level_map"]["type"] = "QZ64:MAP";
        assets["level_map"]["offset"] = kMapOffset;
        assets["level_map"]["size"] = mapRom.size();
        assets["level_map"]["symbol"] = "level_map_sym";
        WriteSources(assets);
    }

    std::vector<uint8_t> mapRom = qztest::MakeSyntheticMap().Rom();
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
    // Text added at the end joins the list of lights only because that list closes the exported
    // file.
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
    // Checks the edit without the YAML reader, which also made the expected map. The cast is
    // needed because x is stored unsigned.
    EXPECT_EQ(static_cast<int16_t>(imported->cubes[0].nodeProps[0].x), -600);
    EXPECT_EQ(imported->lights.size(), original->lights.size() + 1);
}

} // namespace

}  // namespace map_modding_run_test

/*
 * Runs the extractor on a synthetic ROM that holds one geometry layout and one animation, and
 * looks at the archive entries and modding files it leaves. SetUp places both assets in the image
 * and describes them in the sources. The tests then compare the output of a run with what the
 * reader and writer functions give when called directly on the same bytes. The second test exports
 * modding files, edits them and runs again with import switched on.
 */
#include "GeoLayoutFixtures.h"
#include "factories/qz64/AnimFactory.h"
#include "factories/qz64/GeoLayoutFactory.h"
#include "support/ConsoleAnim.h"
#include "support/ExtractorRun.h"
#include "support/Files.h"

#include <gtest/gtest.h>

namespace layout_run_test {

namespace {

using QZ64::ExportType;

// The layout's last command ends at 0x4C, well before the animation 0x400 bytes further on. A
// layout grown past that would be overwritten by the animation, which is copied second.
constexpr uint32_t kGeoOffset = 0x18000;
constexpr uint32_t kAnimOffset = 0x18400;

// The synthetic ROM with a geometry layout and an animation, each described as one
// asset, and a driver over it in a fresh working directory.
class LayoutRun : public qztest::ExtractorRunTest {
  protected:
    void SetUp() override {
        // The copies have no bounds check, so the image must reach past the end of both assets.
        std::copy(geoRom.begin(), geoRom.end(), image.begin() + kGeoOffset);
        std::copy(animRom.begin(), animRom.end(), image.begin() + kAnimOffset);
        YAML::Node assets;
        assets["mdl_GEO"]["type"] = "QZ64:GEO_LAYOUT";
        assets["mdl_GEO"]["offset"] = kGeoOffset;
        assets["mdl_GEO"]["size"] = geoRom.size();
        assets["mdl_GEO"]["symbol"] = "mdl_GEO";
        assets["walk_anim"]["type"] = "QZ64:ANIM";
        assets["walk_anim"]["offset"] = kAnimOffset;
        assets["walk_anim"]["size"] = animRom.size();
        assets["walk_anim"]["symbol"] = "walk_anim";
        WriteSources(assets);
    }

    static std::vector<uint8_t> GeoRom() {
        using geotest::Be;
        geotest::ConsoleLayout console;
        // The Bone's child is the LoadDL at 0x0C and its successor the LOD at 0x20. The LOD's
        // child offset is 0x20 as well, but counted from the LOD, which gives the LoadDL at 0x40.
        console.At(0x00, 2, 0x20, Be().U8(0x0C).U8(1).U16(0));
        console.At(0x0C, 3, 0, Be().U16(0).U16(12));
        console.At(0x20, 8, 0, Be().F32(500).F32(0).F32(1).F32(2).F32(3).U32(0x20));
        console.At(0x40, 3, 0, Be().U16(1).U16(24));
        return console.Bytes();
    }

    std::string EntryText(const std::string& name) {
        const auto bytes = ArchiveEntry(name);
        return std::string(bytes.begin(), bytes.end());
    }

    // Both members are initialized before SetUp runs, which copies them into the image and takes
    // the asset sizes from them.
    std::vector<uint8_t> geoRom = GeoRom();
    std::vector<uint8_t> animRom = qztest::ConsoleAnimBytes();
};

TEST_F(LayoutRun, BinaryRunWritesTheLayoutBlobAndTheAnimationEntry) {
    Run(ExportType::Binary, false);
    const std::string geo = EntryText("assets/mdl_GEO");
    const auto layout = QZ64::ReadGeoLayout(geoRom, "mdl_GEO");
    const auto image = QZ64::GeoLayoutImage(*layout);
    // 64 bytes of header and 4 of size come before the image.
    ASSERT_EQ(geo.size(), 68 + image.size()) << log.Text();
    EXPECT_EQ(geo.substr(4, 4), "BLBO");
    EXPECT_EQ(geo.substr(68), std::string(image.begin(), image.end()));
    EXPECT_EQ(layout->commands.size(), 4u);

    const std::string anim = EntryText("assets/walk_anim");
    // The bytes from 92 on are the 8-byte block after 64 + 8 + 8 + 12, and the last 6 bytes start
    // at 100.
    ASSERT_EQ(anim.size(), 64u + 8 + 8 + 12 + 8 + 6) << log.Text();
    EXPECT_EQ(anim.substr(4, 4), "NAZQ");
    // The length is given because the literal contains zero bytes, at the first of which the
    // string would otherwise end.
    EXPECT_EQ(anim.substr(92, 8), std::string("\x02\x00\x07\x00\x01\x00\x00\x00", 8));
}

TEST_F(LayoutRun, ModdingFilesExportAndImportBackIntoTheArchive) {
    Run(ExportType::Modding, false);
    const std::string geoText = qztest::ReadFile("out/modding/assets/mdl_GEO.yaml");
    const std::string animText = qztest::ReadFile("out/modding/assets/walk_anim.yaml");
    ASSERT_EQ(geoText, QZ64::GeoLayoutToYaml(*QZ64::ReadGeoLayout(geoRom, "mdl_GEO"), "mdl_GEO")) << log.Text();
    const auto anim = QZ64::ReadConsoleAnim(animRom.data(), animRom.size());
    ASSERT_EQ(animText, QZ64::AnimToYaml(*anim, "walk_anim")) << log.Text();

    // The author points the second display list elsewhere and moves a keyframe.
    std::string editedGeo = geoText;
    const std::string from = "dlIndex: 1";
    // Checked before replacing, since replace throws on npos. The first LoadDL has dlIndex 0, so
    // the match is the second one.
    ASSERT_NE(editedGeo.find(from), std::string::npos);
    editedGeo.replace(editedGeo.find(from), from.size(), "dlIndex: 9");
    qztest::WriteFile("out/modding/assets/mdl_GEO.yaml", editedGeo);
    std::string editedAnim = animText;
    const std::string key = "[0, 1, 5, 32]";
    ASSERT_NE(editedAnim.find(key), std::string::npos) << animText;
    editedAnim.replace(editedAnim.find(key), key.size(), "[0, 1, 6, 33]");
    qztest::WriteFile("out/modding/assets/walk_anim.yaml", editedAnim);

    // With true the run takes the edited files as its input, so the entries must follow them and
    // not the ROM.
    Run(ExportType::Binary, true);
    const auto imported = QZ64::GeoLayoutFromYaml(std::vector<uint8_t>(editedGeo.begin(), editedGeo.end()), "mdl_GEO");
    const auto image = QZ64::GeoLayoutImage(*imported);
    EXPECT_EQ(EntryText("assets/mdl_GEO").substr(68), std::string(image.begin(), image.end())) << log.Text();
    // Export, import and export again give the same text.
    EXPECT_EQ(QZ64::GeoLayoutToYaml(*imported, "mdl_GEO"), editedGeo);

    const std::string animEntry = EntryText("assets/walk_anim");
    ASSERT_EQ(animEntry.size(), 106u) << log.Text();
    // The edited key [0, 1, 6, 33] is stored as two single bytes and two little-endian 16-bit
    // values, 33 being 0x21. The entry keeps its 106 bytes because the edit changes values and no
    // counts.
    EXPECT_EQ(animEntry.substr(100, 6), std::string("\x00\x01\x06\x00\x21\x00", 6));
}

} // namespace

}  // namespace layout_run_test

// The sprite's archive entry and, for sprites a modder drew, its frame textures
// queued beside it.
#include "DriverFixture.h"
#include "factories/qz64/SpriteData.h"

#include <gtest/gtest.h>
#include <sstream>

namespace sprite_binary_exporter_test {

namespace {

class SpriteBinaryExport : public testing::Test {
  protected:
    SpriteBinaryExport() {
        sprite->formatCode = 0x0001;
        QZ64::SpriteFrame frame;
        frame.palette = { 0xF8, 0x01 };
        frame.chunks.push_back({ 0, 0, 2, 1, { 0x10 } });
        sprite->frames.push_back(frame);
        // Comes last, once the frame is in the sprite.
        sprite->RebuildTables();
    }

    // Exports the sprite as entry "sprites/star", then lets a run write the archive.
    std::string ExportAndRun() {
        std::ostringstream out;
        std::string name = "sprites/star";
        YAML::Node node;
        // Export has to come before Init: textures it queues wait in the driver until the run
        // writes the archive. The sprite's own payload goes to the local stream and is returned,
        // not put in the archive here.
        QZ64::SpriteBinaryExporter().Export(out, sprite, name, node, &name);
        qztest::SyntheticRom::WriteSourceTree("src", rom.Config(), rom.Assets(kindreltest::kBytesType));
        scope.Driver().Init(QZ64::ExportType::Binary, nullptr, true);
        return out.str();
    }

    qztest::TempDir dir;
    qztest::LogCapture log;
    qztest::SyntheticRom rom;
    // Needs rom already built, so the order of these members matters.
    kindreltest::DriverScope scope { rom };
    std::shared_ptr<QZ64::SpriteData> sprite = std::make_shared<QZ64::SpriteData>();
};

TEST_F(SpriteBinaryExport, OwnFramesAreQueuedAsTexturesAfterTheSprite) {
    sprite->ownFrames = true;
    const std::string payload = ExportAndRun();
    const std::vector<char> expected = QZ64::WriteSpritePayload(*sprite);
    EXPECT_EQ(payload, std::string(expected.begin(), expected.end()));
    const auto entries = kindreltest::ReadArchive("out/test.v2k");
    ASSERT_TRUE(entries.contains("sprites/star_0_TLUT")) << log.Text();
    // Fatal, because at() below throws when the entry is missing.
    ASSERT_TRUE(entries.contains("sprites/star_0_0"));
    const auto files = QZ64::BuildSpriteArchiveFiles(*sprite);
    // Index 2 relies on the order in which BuildSpriteArchiveFiles lists its files: the texture
    // star_0_0 is expected third.
    EXPECT_EQ(entries.at("sprites/star_0_0"), kindreltest::Bytes(files[2].second));
}

TEST_F(SpriteBinaryExport, SpritesReadFromTheRomQueueNothing) {
    // ownFrames keeps its initial value here, unlike in the test above.
    ExportAndRun();
    const auto entries = kindreltest::ReadArchive("out/test.v2k");
    // Without this an empty archive would pass the two checks below.
    ASSERT_FALSE(entries.empty()) << log.Text();
    EXPECT_FALSE(entries.contains("sprites/star_0_TLUT"));
    EXPECT_FALSE(entries.contains("sprites/star_0_0"));
}

} // namespace

}  // namespace sprite_binary_exporter_test

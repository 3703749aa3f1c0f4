// Every kind of slot asset from a ROM through the extractor's binary run, the archive
// and the port's readers to the bytes the game is handed for its asset id.
#include "PipelineRom.h"

#include "factories/qz64/GeoLayoutFactory.h"
#include "factories/qz64/MapRom.h"
#include "port/Resource/MapReader.h"
#include "port/Resource/MusicResource.h"
#include "port/Resource/SpriteResource.h"
#include "port/ResourceHelpers.h"

#include "corran/resource/archive/ArchiveManager.h"
#include "corran/resource/type/Blob.h"

#include <gtest/gtest.h>

#include <set>

namespace kinds_end_to_end_test {

namespace {

using namespace pipelinetest;

class KindsEndToEnd : public PipelineTest {
  protected:
    void SetUp() override {
        PipelineTest::SetUp();
        image = MakePipelineRom(kUs10, contents, false, &blobId);
        WriteShippedSources(kUs10, image);
        Extract(image, QZ64::ExportType::Binary);
        Mount({ "out/qz.v2k" });
    }

    // The entries whose names extend path, by what follows path.
    std::set<std::string> Extensions(const std::string& path) {
        std::set<std::string> suffixes;
        for (const auto& [name, bytes] : Entries()) {
            if (name.size() > path.size() && name.starts_with(path)) {
                suffixes.insert(name.substr(path.size()));
            }
        }
        return suffixes;
    }

    SlotContents contents = MakeSlotContents({ "HELLO" });
    Bytes image;
    uint32_t blobId = 0;
};

TEST_F(KindsEndToEnd, TheAssetTableNamesEverySlotForTheGame) {
    const std::map<uint32_t, std::string> expected = {
        { kAnimId, SlotPath("anim", kAnimId, "ANIM") },
        { kSpriteId, SlotPath("sprite", kSpriteId, "SPRITE") },
        { kMapId, SlotPath("setup", kMapId, "MAP") },
        { kModelId, SlotPath("model", kModelId, "MODEL") },
        { kDialogId, SlotPath("dialog", kDialogId, "DIALOG") },
        { kDemoId, SlotPath("demo", kDemoId, "DEMO") },
        { kStoredModelId, SlotPath("model", kStoredModelId, "MODEL") },
        { kMusicId, SlotPath("music", kMusicId, "MIDI") },
        { kLateSpriteId, SlotPath("sprite", kLateSpriteId, "SPRITE") },
        { blobId, SlotPath("bin", blobId, "BIN") },
    };
    const auto entries = Entries();
    for (const auto& [id, path] : expected) {
        EXPECT_EQ(ResourceHelpers_GetSymbolPath(id), path) << id;
        EXPECT_TRUE(entries.contains(path)) << path << "\n" << log.Text();
        EXPECT_NE(ResourceMgr_LoadByAssetId(id), nullptr) << path << "\n" << log.Text();
    }
    // The closing entry is a removed slot: nothing, quietly; an id of no slot is traced.
    EXPECT_EQ(ResourceMgr_LoadByAssetId(blobId + 1), nullptr);
    EXPECT_FALSE(log.Contains("[AssetTrace]")) << log.Text();
    EXPECT_EQ(ResourceMgr_LoadByAssetId(blobId + 2), nullptr);
    EXPECT_TRUE(log.Contains("[AssetTrace] invalid asset id " + std::to_string(blobId + 2)));
    const Bytes blob = GameBytes(blobId);
    ASSERT_GE(blob.size(), contents.blob.size());
    EXPECT_EQ(Bytes(blob.begin(), blob.begin() + static_cast<ptrdiff_t>(contents.blob.size())), contents.blob);
}

TEST_F(KindsEndToEnd, AnExtractedRomhackOverlayRepointsEverySlotButNotItsParts) {
    // The same archive as a romhack's: its game configuration marks it an overlay.
    std::vector<qztest::ZipEntry> overlay = { { "assets/aGameConfig", "config" } };
    for (const auto& [name, bytes] : Entries()) {
        overlay.push_back({ name, bytes });
    }
    qztest::WriteZip("hack.v2k", overlay);
    Manager()->GetArchiveManager()->AddArchive((mContext.Dir().Path() / "hack.v2k").string());
    ResourceHelpers_BuildOverlayRepoints();
    for (const uint32_t id :
         std::vector<uint32_t> { kAnimId, kSpriteId, kMapId, kModelId, kDialogId, kDemoId, kMusicId, blobId }) {
        std::string archive;
        std::string entry;
        ASSERT_TRUE(ResourceHelpers_GetOverlayRepoint(id, archive, entry)) << id;
        EXPECT_EQ(entry, ResourceHelpers_GetSymbolPath(id)) << "the slot itself, never one of its parts";
    }
    EXPECT_TRUE(log.Contains("[ResourceHelpers] Re-pointed 10 asset id(s) onto romhack overlays")) << log.Text();
}

TEST_F(KindsEndToEnd, TextsReachTheGameInTheConsolesLayout) {
    const Bytes game = GameBytes(kDialogId);
    ASSERT_FALSE(game.empty());
    EXPECT_EQ(game[0], 1) << "one language";
    // The bottom box's one line: command, length with the zero, text.
    EXPECT_TRUE(Holds(game, { 1, 0x80, 6, 'H', 'E', 'L', 'L', 'O', 0 }));
    EXPECT_EQ(Errors(), "");
}

TEST_F(KindsEndToEnd, MusicPlaysTheSequenceOfItsSlot) {
    EXPECT_EQ(GameBytes(kMusicId), contents.music);
    const auto music = std::dynamic_pointer_cast<Factories::QZMusic>(
        Manager()->LoadResource(ResourceHelpers_ResolveAssetPath(kMusicId)));
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->Sequence, contents.music);
    EXPECT_EQ(music->SlotVolume, 32767) << "no volume configured for the slot";
}

TEST_F(KindsEndToEnd, SpritesReachTheGameAsItsSpriteRecord) {
    for (const uint32_t id : { kSpriteId, kLateSpriteId }) {
        const auto* sprite = static_cast<const qz_sprite_s*>(ResourceMgr_LoadByAssetId(id));
        ASSERT_NE(sprite, nullptr) << log.Text();
        EXPECT_EQ(sprite->frameCount, 1);
        EXPECT_EQ(sprite->format, kSpriteCI4);
        EXPECT_EQ(sprite->displayWidth, 8);
        EXPECT_EQ(sprite->displayHeight, 2);
        // The frame the record's table points at.
        const auto* frame = *reinterpret_cast<const GameSpriteFrameHeader* const*>(sprite + 1);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->width, 8);
        EXPECT_EQ(frame->height, 2);
        EXPECT_EQ(frame->chunkCount, 1);
        const auto read =
            std::dynamic_pointer_cast<Factories::Sprite>(Manager()->LoadResource(ResourceHelpers_ResolveAssetPath(id)));
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(read->Frames.size(), 1u);
        ASSERT_EQ(read->Frames[0].chunks.size(), 1u);
        EXPECT_EQ(read->Frames[0].chunks[0].texels, (Bytes { 0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87 }));
        EXPECT_EQ(read->Frames[0].palette.size(), 32u);
    }
    // The frame's chunk and palette stand beside the sprite under its name.
    const std::set<std::string> parts = Extensions(SlotPath("sprite", kSpriteId, "SPRITE"));
    EXPECT_TRUE(parts.contains("_0_0")) << testing::PrintToString(parts);
    EXPECT_TRUE(parts.contains("_0_TLUT")) << testing::PrintToString(parts);
}

TEST_F(KindsEndToEnd, ModelsBringTheirVerticesLayoutAndTextures) {
    for (const uint32_t id : { kModelId, kStoredModelId }) {
        ASSERT_NE(ResourceMgr_LoadByAssetId(id), nullptr) << log.Text();
        EXPECT_TRUE(ResourceHelpers_IsModelAsset(id));
        const std::string path = ResourceHelpers_ResolveAssetPath(id);
        const std::set<std::string> parts = Extensions(path);
        for (const char* part : { "_VTX", "_GEO", "_tex_0", "_tex_1" }) {
            EXPECT_TRUE(parts.contains(part)) << part << " " << testing::PrintToString(parts);
        }
        const auto layout = std::dynamic_pointer_cast<Corran::Blob>(Manager()->LoadResource(path + "_GEO"));
        ASSERT_NE(layout, nullptr);
        const Bytes expected = QZ64::GeoLayoutImage(*QZ64::ReadGeoLayout(contents.geoLayout, "layout"));
        EXPECT_TRUE(Holds(layout->Data, expected));
        EXPECT_NE(Manager()->LoadResource(path + "_VTX"), nullptr);
        EXPECT_NE(Manager()->LoadResource(path + "_tex_1"), nullptr);
    }
}

TEST_F(KindsEndToEnd, AnimationsReachTheGameInItsPackedForm) {
    // The console packs an element as bone << 4 | transform and a keyframe as flags in
    // bits 15 and 14 over the frame; the game as bone | transform << 12 and as frame << 2
    // over the flags. Little-endian words; the element and key counts take 32 bits.
    const std::vector<uint16_t> words = {
        1,          30, 2,       0,      // frames 1 to 30, two elements
        0x001,      0,  2,       0,      // bone 1, transform 0, two keyframes
        5,          64, 30 << 2, 0xFF80, // frame 1 with the first flag; frame 30
        0x7002,     0,  1,       0,      // bone 2, transform 7, one keyframe
        5 << 2 | 2, 32,                  // frame 5 with the second flag
    };
    Bytes expected;
    for (const uint16_t word : words) {
        expected.push_back(static_cast<uint8_t>(word));
        expected.push_back(static_cast<uint8_t>(word >> 8));
    }
    EXPECT_EQ(GameBytes(kAnimId), expected);
}

TEST_F(KindsEndToEnd, DemoInputsReachTheGameAsTheirRecords) {
    EXPECT_EQ(GameBytes(kDemoId), (Bytes { 12, 0, 0, 0, 0xFF, 0x10, 0x1F, 0x00, 3, 0, 5, 6, 0x00, 0x80, 1, 1 }));
}

TEST_F(KindsEndToEnd, MapsReachTheGameAsTheirSetup) {
    const auto map = QZ64::ReadMapRom(contents.map, "map");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(GameBytes(kMapId), QZMapReader_BuildSetupBinary(*map));
}

} // namespace

}  // namespace kinds_end_to_end_test

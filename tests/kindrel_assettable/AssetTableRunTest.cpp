#include "corran/resource/archive/ArchiveManager.h"
#include "factories/qz64/DemoInputFactory.h"
#include "factories/qz64/GameConfig.h"
#include "factories/qz64/GameConfigHandOff.h"
#include "factories/qz64/MapResource.h"
#include "factories/qz64/MapRom.h"
#include "factories/qz64/QZAssetFactory.h"
#include "support/AssetTable.h"
#include "support/ExtractorRun.h"
#include "support/Files.h"
#include "support/SyntheticAssetTable.h"
#include "support/SyntheticMap.h"

#include <gtest/gtest.h>

#include <map>

namespace asset_table_run_test {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kTableOffset = 0x20000;

uint32_t LittleU32(const Bytes& bytes, size_t at) {
    return bytes.at(at) | bytes.at(at + 1) << 8 | bytes.at(at + 2) << 16 |
           static_cast<uint32_t>(bytes.at(at + 3)) << 24;
}

// A model of no sections: the 52-byte header with the model magic.
Bytes EmptyModel() {
    Bytes model(52, 0);
    model[3] = 0x0B;
    return model;
}

Bytes Recording(std::initializer_list<uint8_t> records, uint32_t byteCount) {
    Bytes bytes;
    qztest::AppendBE32(bytes, byteCount);
    bytes.insert(bytes.end(), records);
    return bytes;
}

const Bytes kRecording = Recording({ 0xFF, 0x10, 0x00, 0x1F, 3, 0, 5, 6, 0x80, 0x00, 1, 1 }, 12);

// A ROM with an asset table of every slot the extractor handles: stored and
// compressed maps, demos, blobs and models, an empty slot, kinds without a factory
// and a dropped slot; its table node renumbers, renames and aliases ids.
class AssetTableRun : public qztest::ExtractorRunTest {
  protected:
    void SetUp() override {
        table.slots = {
            { 1, EmptyModel(), true },             // 0: run 1, a model
            { 3, mapRom, true },                   // 1: run 2, maps
            { 3, mapRom, false },                  // 2
            { 4, {}, false },                      // 3: empty
            { 1, { 0, 0, 0, 0x0C, 1, 2 }, false }, // 4: run 3, a sprite
            { 3, kRecording, false },              // 5: run 4, demos
            { 3, kRecording, true },               // 6
            { 1, EmptyModel(), false },            // 7: run 5, a model
            { 3, { 1, 2, 3, 4 }, false },          // 8: run 6, music
            { 1, { 9, 9, 9, 9 }, false },          // 9: run 7, a sprite
            { 3, { 'b', 'l', 'o', 'b' }, false },  // 10: run 8, blobs
            { 3, Bytes(300, 0x5A), true },         // 11
            { 3, { 'g', 'o', 'n', 'e' }, false },  // 12: dropped
        };
        table.WriteInto(image, kTableOffset);
        YAML::Node assets = YAML::Load("aQZAssetTable:\n"
                                       "  type: QZ64:ASSET_TABLE\n"
                                       "  offset: 0x20000\n"
                                       "  symbol_map: {2: plain_map}\n"
                                       "  ids: {12: null, 10: 0x200}\n"
                                       "  aliases: {100: 1, 101: 999}\n");
        WriteSources(assets);
    }

    // A binary run with the table's decoding ahead on threads workers.
    std::map<std::string, std::string> RunWith(size_t threads) {
        QZ64::Companion::Instance = nullptr;
        QZ64::Decompressor::ClearCache();
        driver = std::make_unique<QZ64::Companion>(image, QZ64::ArchiveType::V2K, false, false, "src", "out");
        QZ64::Companion::Instance = driver.get();
        driver->RegisterFactory("QZ64:ASSET_TABLE", std::make_shared<QZ64::QZAssetFactory>(threads));
        driver->Init(QZ64::ExportType::Binary, nullptr, true);
        return qztest::ReadZipByName("out/test.v2k");
    }

    // An entry as the framework's archive manager loads it.
    Bytes FrameworkEntry(const std::string& path) {
        Corran::ArchiveManager manager;
        manager.Init({ "out/test.v2k" }, {});
        const auto file = manager.LoadFile(path);
        return file != nullptr ? Bytes(file->Buffer->begin(), file->Buffer->end()) : Bytes {};
    }

    std::map<uint32_t, std::vector<std::string>> ManifestPaths() {
        const Bytes manifest = FrameworkEntry(qztest::kAssetTablePath);
        std::map<uint32_t, std::vector<std::string>> paths;
        if (manifest.size() < 72) {
            ADD_FAILURE() << "no manifest\n" << log.Text();
            return paths;
        }
        size_t at = 72;
        for (uint32_t i = 0; i < LittleU32(manifest, 68); i++) {
            const uint32_t length = LittleU32(manifest, at + 4);
            paths[LittleU32(manifest, at)].emplace_back(manifest.begin() + at + 8, manifest.begin() + at + 8 + length);
            at += 8 + length;
        }
        EXPECT_EQ(at, manifest.size());
        return paths;
    }

    Bytes mapRom = qztest::MakeSyntheticMap().Rom();
    qztest::SyntheticAssetTable table;
};

TEST_F(AssetTableRun, EverySlotLandsInTheArchiveAndTheManifestNamesIt) {
    RunWith(0);
    using Paths = std::vector<std::string>;
    const std::map<uint32_t, Paths> expected = {
        { 0, Paths { "assets/model/ASSET_0_MODEL" } },
        { 1, Paths { "assets/setup/ASSET_1_MAP" } },
        { 2, Paths { "assets/plain_map" } },
        { 3, Paths { "" } },
        { 4, Paths { "assets/sprite/ASSET_4_SPRITE" } },
        { 5, Paths { "assets/demo/ASSET_5_DEMO" } },
        { 6, Paths { "assets/demo/ASSET_6_DEMO" } },
        { 7, Paths { "assets/model/ASSET_7_MODEL" } },
        { 8, Paths { "assets/music/ASSET_8_MIDI" } },
        { 9, Paths { "assets/sprite/ASSET_9_SPRITE" } },
        { 11, Paths { "assets/bin/ASSET_B_BIN" } },
        { 13, Paths { "" } }, // the closing entry is empty too
        { 100, Paths { "assets/setup/ASSET_1_MAP" } },
        { 0x200, Paths { "assets/bin/ASSET_200_BIN" } },
    };
    EXPECT_EQ(ManifestPaths(), expected) << log.Text();

    // The maps load, the stored one as the compressed one.
    const auto map = QZ64::ReadMapResource(FrameworkEntry("assets/setup/ASSET_1_MAP"));
    ASSERT_NE(map, nullptr) << log.Text();
    const auto plain = QZ64::ReadMapResource(ArchiveEntry("assets/plain_map"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(*map, *plain);
    EXPECT_EQ(map->cubes.size(), QZ64::ReadMapRom(mapRom, "m")->cubes.size());

    // Demos: two records each, whatever the byte count said.
    for (const char* demo : { "assets/demo/ASSET_5_DEMO", "assets/demo/ASSET_6_DEMO" }) {
        const Bytes entry = ArchiveEntry(demo);
        ASSERT_EQ(entry.size(), 64u + 4 + 12) << demo;
        EXPECT_EQ(LittleU32(entry, 4), 0x515A4449u); // "QZDI"
        EXPECT_EQ(LittleU32(entry, 64), 2u);
        EXPECT_EQ(entry[68], 0xFF);
        EXPECT_EQ(entry[70] | entry[71] << 8, 0x1F);
    }
    for (const char* model : { "assets/model/ASSET_0_MODEL", "assets/model/ASSET_7_MODEL" }) {
        const Bytes entry = ArchiveEntry(model);
        ASSERT_GE(entry.size(), 64u) << model;
        EXPECT_EQ(LittleU32(entry, 4), 0x515A4D4Fu); // "QZMO"
    }
    const Bytes blob = ArchiveEntry("assets/bin/ASSET_B_BIN");
    ASSERT_EQ(blob.size(), 64u + 4 + 300);
    EXPECT_EQ(blob[68], 0x5A);
    EXPECT_EQ(ArchiveEntry("assets/bin/ASSET_200_BIN").size(), 64u + 4 + 4);
    EXPECT_TRUE(ArchiveEntry("assets/bin/ASSET_C_BIN").empty());
    EXPECT_TRUE(ArchiveEntry("aGameConfig").empty()); // no romhack

    // Every kind of slot has its factory, none is skipped: the sprite slots, a few bytes
    // each, reach the sprite factory, which refuses them.
    EXPECT_FALSE(log.Contains("[QZAssetFactory] skipping slot")) << log.Text();
    EXPECT_TRUE(log.Contains("Sprite sprite/ASSET_4_SPRITE: 6 bytes are too few for a sprite header"));
    EXPECT_TRUE(log.Contains("Sprite sprite/ASSET_9_SPRITE: 4 bytes are too few for a sprite header"));
}

TEST_F(AssetTableRun, OneWorkerOrManyGiveTheSameArchive) {
    const auto one = RunWith(1);
    EXPECT_TRUE(log.Has("info", "Pre-decompressing 4 assets using 1 threads")) << log.Text();
    const auto many = RunWith(5);
    EXPECT_TRUE(log.Has("info", "Pre-decompressing 4 assets using 5 threads"));
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(one, many);
}

TEST_F(AssetTableRun, AnEditedGameConfigReplacesTheBuiltOne) {
    RunWith(0);
    qztest::WriteFile("out/modding/modding.yml", "assets: {assets/aGameConfig: assets/aGameConfig.yaml}\n");
    qztest::WriteFile("out/modding/assets/aGameConfig.yaml",
                      "aGameConfig:\n  Constants: {NOTES_MAX: 120}\n  NoteDoors: {0: 10}\n");
    Run(QZ64::ExportType::Binary, true);
    QZ64::GameConfigData expected;
    expected.romName = "test"; // the archive's name, as the document names none
    expected.constants = { { 15, 120 } };
    expected.noteDoors = { { 0, 10 } };
    const Bytes blob = ArchiveEntry("assets/aGameConfig");
    EXPECT_EQ(blob, QZ64::WriteGameConfig(expected)) << log.Text();
    EXPECT_TRUE(log.Contains("QB romhack config detected (")) << log.Text();

    // A document the reader refuses costs only the edit: the run goes on without it, and
    // the line names the file.
    qztest::WriteFile("out/modding/assets/aGameConfig.yaml", "aGameConfig:\n  Constants: {NOTES: 1}\n");
    EXPECT_NO_THROW(Run(QZ64::ExportType::Binary, true));
    EXPECT_TRUE(log.Contains("Modded asset assets/aGameConfig.yaml of assets/aGameConfig is skipped: Constants: NOTES "
                             "isn't a setting"))
        << log.Text();
    EXPECT_NE(ArchiveEntry("assets/aGameConfig"), QZ64::WriteGameConfig(expected));
}

// The file's name and the refused setting's name are the modder's: the line names
// forged ones escaped.
TEST_F(AssetTableRun, ARefusedGameConfigWithForgedNamesIsLoggedEscaped) {
    RunWith(0);
    qztest::WriteFile("out/modding/modding.yml", "assets: {assets/aGameConfig: \"assets/g\\n[error] forged\\e.yaml\"}\n");
    qztest::WriteFile("out/modding/assets/g\n[error] forged\x1b.yaml", "aGameConfig:\n  Constants: {\"N\\nOTES\": 1}\n");
    log.Clear();
    EXPECT_NO_THROW(Run(QZ64::ExportType::Binary, true));
    EXPECT_TRUE(log.Contains("Modded asset assets/g\\n[error] forged\\x1B.yaml of assets/aGameConfig is skipped: "
                             "Constants: N\\nOTES isn't a setting"))
        << log.Text();
    EXPECT_EQ(log.UnsafeMessages(), std::vector<std::string> {}) << log.Text();
}

TEST(GameConfigHandOff, TheRomNameIsTheArchivesFileStem) {
    EXPECT_EQ(QZ64::ArchiveStem("mods/~romhacks/my-hack.v2k"), "my-hack");
    EXPECT_EQ(QZ64::ArchiveStem("C:\\games\\qz.v2k"), "qz");
    EXPECT_EQ(QZ64::ArchiveStem("a.b.v2k"), "a.b");
    EXPECT_EQ(QZ64::ArchiveStem("plain"), "plain");
}

} // namespace

}  // namespace asset_table_run_test

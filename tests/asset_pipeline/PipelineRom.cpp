#include "PipelineRom.h"

#include "kindrel_music/SequenceFixtures.h"
#include "kindrel_pictures/ConsoleSprite.h"
#include "port/ResourceHelpers.h"
#include "support/ConsoleAnim.h"
#include "support/ConsoleModel.h"
#include "support/Files.h"
#include "support/ProjectPaths.h"
#include "support/SyntheticAssetTable.h"
#include "support/SyntheticMap.h"
#include "support/SyntheticRom.h"
#include "utils/Decompressor.h"
#include "utils/Sha1.h"

#include <fmt/format.h>

#include <algorithm>

namespace pipelinetest {

namespace {

const std::filesystem::path kShippedConfig = std::filesystem::path(qztest::SourcePath()) / "Kindrel" / "config";
// Where our asset descriptions put the table.
constexpr uint32_t kTableOffset = 0x5E90;

Bytes Of(const qztest::ByteWriter& writer) {
    return BytesOf(writer.Data());
}

qztest::ByteWriter Be() {
    return qztest::ByteWriter(true);
}

// One CI4 frame of 8 x 2 pixels in one chunk: header, frame table, frame header,
// palette at 0x30, chunk header at 0x50 and its texels at 0x58.
Bytes Sprite() {
    using spritetest::ConsoleSprite;
    ConsoleSprite console;
    console.At(0, spritetest::SpriteHeader(1, 0x0001, 0, 0, 0, 8, 2)).At(16, Be().U32(4));
    console.At(0x18, spritetest::FrameHeader(4, 1, 8, 2, 1)).At(0x30, ConsoleSprite::Counting(32));
    console.At(0x50, spritetest::ChunkHeader(0, 0, 8, 2)).At(0x58, ConsoleSprite::Counting(8, 0x80));
    return console.Bytes();
}

// Four layout commands: a branch, two display-list loads and a bounding sphere, each
// on an 8-byte boundary as the game's layouts keep them.
Bytes GeoLayout() {
    Bytes bytes;
    const auto at = [&bytes](uint32_t position, uint32_t opcode, uint32_t next, const qztest::ByteWriter& body) {
        const Bytes command = Of(Be().U32(opcode).U32(next).Bytes(body.Data()));
        bytes.resize(std::max<size_t>(bytes.size(), position + command.size()));
        std::copy(command.begin(), command.end(), bytes.begin() + position);
    };
    at(0x00, 2, 0x20, Be().U8(0x10).U8(1).U16(0));
    at(0x10, 3, 0, Be().U16(0).U16(12));
    at(0x20, 8, 0, Be().F32(500).F32(0).F32(1).F32(2).F32(3).U32(0x20));
    at(0x40, 3, 0, Be().U16(1).U16(24));
    return bytes;
}

// Two textures (a 16 x 16 CI4 behind its palette, a 4 x 4 RGBA16), three vertices, a
// display list that loads texture 0 and draws, and the geometry layout.
Bytes Model(const Bytes& geoLayout) {
    using modeltest::Section;
    modeltest::ConsoleModel model(0x0B, 7, 12, 3);
    qztest::ByteWriter textures = Be();
    textures.U32(0xC0).U16(2).U16(0);
    textures.U32(0).U16(0x01).U16(0).U8(16).U8(16).U16(0).U32(0);
    textures.U32(0xA0).U16(0x04).U16(0).U8(4).U8(4).U16(0).U32(0);
    for (int i = 0; i < 0xC0; i++) {
        textures.U8(static_cast<uint8_t>(i * 3));
    }
    model.Add(Section::Textures, textures);
    qztest::ByteWriter vertices = Be();
    for (int i = 0; i < 12; i++) {
        vertices.U16(static_cast<uint16_t>(i == 10 ? 3 : 0x100 + i));
    }
    for (int i = 0; i < 3 * 8; i++) {
        vertices.U16(static_cast<uint16_t>(i));
    }
    model.Add(Section::Vertices, vertices);
    qztest::ByteWriter list = Be();
    list.U32(5).U32(0x1234);
    for (const uint32_t word : { 0x04000C00u, 0x01000000u, 0xFD100000u, 0x02000020u, 0xF3000000u, 0x0707F000u,
                                 0xB8000000u, 0u, 0xB8000000u, 0u }) {
        list.U32(word);
    }
    model.Add(Section::DisplayList, list);
    model.Add(Section::GeoLayout, Be().Bytes(std::string(geoLayout.begin(), geoLayout.end())));
    return model.Data();
}

// A language block: one line in the bottom box, none in the top one.
Bytes DialogBlock(const std::string& text) {
    Bytes block = { 1, 0x80, static_cast<uint8_t>(text.size() + 1) };
    block.insert(block.end(), text.begin(), text.end());
    block.push_back(0);
    block.push_back(0);
    return block;
}

// One language behind its offset, or three behind a table of three.
Bytes Dialog(const std::vector<std::string>& texts) {
    Bytes dialog;
    if (texts.size() == 1) {
        dialog = { 1, 3, 0 };
    } else {
        dialog = { 3, 7, 0, 0, 0, 0, 0 };
        size_t at = 7;
        for (size_t i = 1; i < 3; i++) {
            at += DialogBlock(texts[i - 1]).size();
            dialog[1 + 2 * i] = static_cast<uint8_t>(at);
        }
    }
    for (const std::string& text : texts) {
        const Bytes block = DialogBlock(text);
        dialog.insert(dialog.end(), block.begin(), block.end());
    }
    return dialog;
}

// Two records behind their byte count.
Bytes Demo() {
    Bytes demo;
    qztest::AppendBE32(demo, 12);
    demo.insert(demo.end(), { 0xFF, 0x10, 0x00, 0x1F, 3, 0, 5, 6, 0x80, 0x00, 1, 1 });
    return demo;
}

// One track: a note, the same again by a reference back over its five bytes, and the
// end 96 ticks on.
Bytes Music() {
    return musictest::MakeSequence(
        { { 0, { 0x00, 0x90, 0x3C, 0x40, 0x30, 0xFE, 0x00, 0x05, 0x05, 0x60, 0xFF, 0x2F } } });
}

} // namespace

Bytes BytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

bool Holds(const Bytes& haystack, const Bytes& needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

std::string SlotPath(const char* folder, uint32_t id, const char* word) {
    return fmt::format("assets/{}/ASSET_{:X}_{}", folder, id, word);
}

SlotContents MakeSlotContents(const std::vector<std::string>& dialogTexts) {
    SlotContents contents;
    contents.dialogTexts = dialogTexts;
    contents.anim = qztest::ConsoleAnimBytes();
    contents.sprite = Sprite();
    contents.map = qztest::MakeSyntheticMap().Rom();
    contents.geoLayout = GeoLayout();
    contents.model = Model(contents.geoLayout);
    contents.dialog = Dialog(dialogTexts);
    contents.demo = Demo();
    contents.music = Music();
    contents.blob = BytesOf("a block of plain bytes");
    return contents;
}

Bytes MakePipelineRom(const Release& release, const SlotContents& contents, bool fontAtJapaneseSlot, uint32_t* blobId) {
    qztest::SyntheticRom::Options options;
    options.country = release.country;
    options.version = release.version;
    Bytes image = qztest::SyntheticRom(options).Image();

    // Each run of the table switches between kind flags 3 and 1; the run decides
    // the kinds a slot may hold.
    qztest::SyntheticAssetTable table;
    table.slots = {
        { 3, contents.anim, false },                                 // run 0: animations
        { 1, contents.sprite, false },                               // run 1: sprites or models by their bytes
        { 3, contents.map, true },                                   // run 2: maps
        { 1, contents.model, true },                                 // run 3
        { 3, contents.dialog, false },                               // run 4: texts and demos by their bytes
        { 3, contents.demo, false },   { 1, contents.model, false }, // run 5: models
        { 3, contents.music, false },                                // run 6: music
    };
    while (fontAtJapaneseSlot && table.slots.size() < kJapaneseFontId) {
        table.slots.push_back({ 4, {}, false });
    }
    table.slots.push_back({ 1, contents.sprite, false }); // run 7: sprites or models
    table.slots.push_back({ 3, contents.blob, true });    // run 8: blobs
    if (blobId != nullptr) {
        *blobId = static_cast<uint32_t>(table.slots.size() - 1);
    }
    table.WriteInto(image, kTableOffset);
    return image;
}

void PipelineTest::TearDown() {
    QZ64::Companion::Instance = nullptr;
    QZ64::Decompressor::ClearCache();
    PortResourceTest::TearDown();
}

void PipelineTest::WriteShippedSources(const Release& release, const Bytes& image, const YAML::Node& extra) {
    const YAML::Node shipped = YAML::LoadFile((kShippedConfig / "config.yml").string());
    YAML::Node entry;
    for (const auto& rom : shipped) {
        if (rom.second["path"].as<std::string>() == release.path) {
            entry = YAML::Clone(rom.second);
        }
    }
    ASSERT_TRUE(entry.IsMap()) << "our configuration has no " << release.path;
    if (extra.IsMap()) {
        for (const auto& setting : extra) {
            entry["config"][setting.first.as<std::string>()] = setting.second;
        }
    }
    YAML::Node config;
    config[sha1::HashHex(image.data(), image.size())] = entry;
    qztest::WriteFile("src/config.yml", YAML::Dump(config));
    const std::filesystem::path assets = std::filesystem::path("src") / release.path;
    std::filesystem::create_directories(assets);
    std::filesystem::copy_file(kShippedConfig / release.path / "assets.yaml", assets / "assets.yaml",
                               std::filesystem::copy_options::overwrite_existing);
}

void PipelineTest::Extract(const Bytes& image, QZ64::ExportType mode, bool modding) {
    QZ64::Companion::Instance = nullptr;
    QZ64::Decompressor::ClearCache();
    driver = std::make_unique<QZ64::Companion>(image, QZ64::ArchiveType::V2K, false, modding, "src", "out");
    QZ64::Companion::Instance = driver.get();
    driver->Init(mode, nullptr, true);
}

std::map<std::string, std::string> PipelineTest::Entries(const std::string& archive) const {
    return qztest::ReadZipByName(archive);
}

std::string PipelineTest::Errors() const {
    std::string lines;
    for (const auto& message : log.Messages()) {
        if (message.level == spdlog::level::err) {
            lines += message.text + "\n";
        }
    }
    return lines;
}

Bytes PipelineTest::GameBytes(uint32_t id) {
    const auto* data = static_cast<const uint8_t*>(ResourceMgr_LoadByAssetId(id));
    if (data == nullptr) {
        ADD_FAILURE() << "asset " << id << " does not load\n" << log.Text();
        return {};
    }
    return Bytes(data, data + ResourceHelpers_GetCachedAssetSize(id));
}

} // namespace pipelinetest

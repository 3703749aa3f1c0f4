// Models read from an asset-table slot of a ROM: the "QZMO" entry, the sub-assets
// in their order with the segments mapped for them, the recovery of short vertex
// counts and misplaced collision blocks, and models that do not add up.
#include "Companion.h"
#include "factories/qz64/ModelFactory.h"
#include "support/ConsoleModel.h"
#include "support/GraphicsRom.h"
#include "support/LogCapture.h"
#include "support/SyntheticRom.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace model_extraction_test {

namespace {

using modeltest::Be;
using modeltest::ConsoleModel;
using modeltest::Section;
using qztest::ByteWriter;
using qztest::GraphicsRom;
using testing::ElementsAre;
using testing::HasSubstr;

// Empty result with which the test factories report a parse that succeeded.
struct Nothing : QZ64::IParsedData {};

// Hands one model slot to the driver as the asset table does: a zip block at a ROM
// offset, parsed as a sub-file; what the parse throws is kept, as the table keeps
// the failure of a slot.
class SlotFactory : public QZ64::BaseFactory {
  public:
    // The buffer goes unused: rom, compressed and the optional asset_id come from the YAML line
    // that Run writes, and the model node is built from them.
    std::optional<std::shared_ptr<QZ64::IParsedData>> parse(std::vector<uint8_t>&, YAML::Node& node) override {
        YAML::Node model;
        model["type"] = "QZ64:MODEL";
        model["offset"] = node["rom"].as<uint32_t>();
        model["symbol"] = "mdl";
        // Passed on only when the test asks for it, so other models are parsed without an id.
        if (node["asset_id"]) {
            model["asset_id"] = node["asset_id"].as<uint32_t>();
        }
        try {
            QZ64::Companion::Instance->AddSubFileAsset(model, "mdl", 5, node["compressed"].as<uint32_t>());
        } catch (const std::exception& error) {
            // Keeping the message lets the run go on, and the test reads it from the fixture's
            // slot afterwards.
            errors.push_back(error.what());
        }
        return std::make_shared<Nothing>();
    }
    // This factory offers no exporters, and says here that it is to be parsed all the same.
    bool ParseWithoutExporter() override { return true; }
    std::unordered_map<QZ64::ExportType, std::shared_ptr<QZ64::BaseExporter>> GetExporter() override { return {}; }

    std::vector<std::string> errors;
};

// The model factory, noting the animated-texture segments mapped once a model is read.
class SegmentNotingModelFactory : public QZ64::ModelFactory {
  public:
    std::optional<std::shared_ptr<QZ64::IParsedData>> parse(std::vector<uint8_t>& buffer, YAML::Node& node) override {
        // The base parse has to come first, because it is what maps the segments noted below.
        auto result = ModelFactory::parse(buffer, node);
        for (const uint8_t segment : { 12, 13, 14, 15 }) {
            // An unmapped segment gets no entry, so contains() on animSegments tells mapped from
            // unmapped. Notes from earlier parses are not cleared.
            if (const auto range = QZ64::Companion::Instance->GetSegmentOffset(segment)) {
                animSegments[segment] = *range;
            }
        }
        return result;
    }

    // Segment number to the slot's ROM offset and the offset inside the model.
    std::map<uint8_t, std::pair<uint32_t, uint32_t>> animSegments;
};

// Records the nodes it is given and the segments mapped when it was.
class RecordingFactory : public QZ64::BaseFactory {
  public:
    struct Seen {
        YAML::Node node;
        std::map<uint8_t, std::pair<uint32_t, uint32_t>> segments;
    };
    // Several factories share one list, which gives the order of sub-assets across their types.
    // The list is held by reference and must outlive the factory.
    explicit RecordingFactory(std::vector<Seen>& seen) : mSeen(seen) {}

    std::optional<std::shared_ptr<QZ64::IParsedData>> parse(std::vector<uint8_t>&, YAML::Node& node) override {
        // Copies of a YAML::Node share their data, so only a clone keeps the node as it was at
        // this moment.
        Seen seen { YAML::Clone(node), {} };
        // Segments are read at the time of the call, which lets a test check what was mapped when
        // this sub-asset was parsed.
        for (const uint8_t segment : { 1, 2, 3, 12, 13, 14, 15 }) {
            if (const auto range = QZ64::Companion::Instance->GetSegmentOffset(segment)) {
                seen.segments[segment] = *range;
            }
        }
        mSeen.push_back(seen);
        return std::make_shared<Nothing>();
    }
    bool ParseWithoutExporter() override { return true; }
    std::unordered_map<QZ64::ExportType, std::shared_ptr<QZ64::BaseExporter>> GetExporter() override { return {}; }

  private:
    std::vector<Seen>& mSeen;
};

// Offset within the ROM's data area, used to place the block; kSlotRom is the same place counted
// from the start of the ROM, as the YAML and the segment checks need it.
constexpr uint32_t kSlotAt = 0x100;
constexpr uint32_t kSlotRom = GraphicsRom::kDataOffset + kSlotAt;

// Two textures (a 16 x 16 CI4 with its palette, a 4 x 4 RGBA16), three vertices, four
// commands in two lists, a bone, a collision block, shapes, a camera area, a mesh, a
// vertex-bone-map entry, animated textures and a geometry layout.
struct FullModel {
    // 7, 12 and 3 come back as the first three values of the exported entry. Member initializers
    // run before this body, so commands is already filled when the list is written.
    FullModel() : model(0x0B, 7, 12, 3) {
        // Be() gives a writer for the model's big-endian data; the expected entries use a plain
        // ByteWriter.
        ByteWriter textures = Be();
        // The header gives 0xC0 bytes of data for 2 textures. Texture 0 takes a 32-byte palette
        // and 16 * 16 / 2 = 128 bytes of texels, so texture 1 starts at 160 = 0xA0. Its 4 * 4 * 2
        // = 32 bytes end at 0xC0.
        textures.U32(0xC0).U16(2).U16(0);
        textures.U32(0).U16(0x01).U16(0).U8(16).U8(16).U16(0).U32(0);
        textures.U32(0xA0).U16(0x04).U16(0).U8(4).U8(4).U16(0).U32(0);
        // Multiples of 3 don't repeat within 192 bytes, even cut to 8 bits, so a shifted copy
        // shows up.
        for (int i = 0; i < 0xC0; i++) {
            textureBytes.push_back(static_cast<uint8_t>(i * 3));
            textures.U8(static_cast<uint8_t>(i * 3));
        }
        texturesAt = model.Add(Section::Textures, textures);

        ByteWriter vertices = Be();
        // The header is twelve 16-bit values, 24 bytes in all, and value 10 is the vertex count.
        // The others are distinct so that a swapped field is noticed.
        for (int i = 0; i < 12; i++) {
            vertices.U16(i == 10 ? 3 : 0x100 + i);
        }
        // Eight 16-bit values make a 16-byte vertex, so vertex 1 begins with the value 8.
        for (int i = 0; i < 3 * 8; i++) {
            vertices.U16(static_cast<uint16_t>(i));
        }
        verticesAt = model.Add(Section::Vertices, vertices);

        ByteWriter list = Be();
        // 5 counts commands of two words each, which matches the ten words of commands. Change
        // both together.
        list.U32(5).U32(0x1234);
        for (const uint32_t word : commands) {
            list.U32(word);
        }
        listAt = model.Add(Section::DisplayList, list);

        ByteWriter bones = Be();
        // One bone. The 0 behind the count is not carried into the exported entry; the same goes
        // for the 0 behind the count of the camera areas and of the vertex-bone map.
        bones.F32(0.25f).U16(1).U16(0).F32(1.5f).F32(-2.0f).F32(3.0f).U16(7).U16(8);
        model.Add(Section::Bones, bones);

        ByteWriter shapes = Be();
        // Counts of 1, 0 and 1 for the shape kinds: the first has nine 16-bit values and six
        // bytes, the last four of each. The kind in between is left empty.
        shapes.U16(1).U16(0).U16(1).U16(0x55);
        for (int i = 0; i < 9; i++) {
            shapes.U16(static_cast<uint16_t>(0x900 + i));
        }
        for (int i = 0; i < 6; i++) {
            shapes.U8(static_cast<uint8_t>(0x60 + i));
        }
        shapes.U16(1).U16(2).U16(3).U16(4).U8(5).U8(6).U8(7).U8(8);
        model.Add(Section::Shapes, shapes);

        ByteWriter camera = Be();
        camera.U8(1).U8(0).U16(1).U16(2).U16(3).U16(4).U16(5).U16(6).U8(7).U8(8);
        model.Add(Section::CameraAreas, camera);

        ByteWriter meshes = Be();
        // One mesh, with 2 as the number of entries that follow.
        meshes.U16(1).U16(5).U16(2).U16(10).U16(11);
        model.Add(Section::Meshes, meshes);

        ByteWriter boneMap = Be();
        boneMap.U16(1).U16(0).U16(1).U16(2).U16(3).U8(4).U8(1).U16(9);
        model.Add(Section::VertexBoneMap, boneMap);

        ByteWriter animated = Be();
        // The block holds four entries of 8 bytes; this one animates and the loop adds three that
        // don't.
        animated.U16(32).U16(2).F32(0.5f);
        for (int i = 0; i < 3; i++) {
            animated.U16(0).U16(0).F32(0.0f);
        }
        model.Add(Section::AnimTextures, animated);

        geoAt = model.Add(Section::GeoLayout, Be().U32(0xAAAAAAAA).U32(0xBBBBBBBB));

        ByteWriter collision = Be();
        // 0xFFFF to 0xFFFD are -1 to -3 as signed values.
        collision.U16(0xFFFF).U16(0xFFFE).U16(0xFFFD).U16(4).U16(5).U16(6).U16(2).U16(3);
        collision.U16(1).U16(100).U16(1).U16(0).U16(1).U16(2).U16(1).U16(2).U16(3).U16(9).U32(0x2A0);
        collisionAt = model.Add(Section::Collision, collision);
    }

    ConsoleModel model;
    // Copy of the texture data as written, for comparing with the exported entry.
    std::vector<uint8_t> textureBytes;
    // Vertices 0-2; texture 0's texels (behind its 32-byte palette) as image, a load
    // of 256 bytes from it, and an end in the middle.
    std::vector<uint32_t> commands = { 0x04000C00, 0x01000000, 0xFD100000, 0x02000020, 0xF3000000, 0x0707F000,
                                       0xB8000000, 0,          0xB8000000, 0 };
    // Offsets inside the model as Add returned them. The tests derive the expected sub-asset
    // places from these, so a change to the layout above needs no new numbers.
    uint32_t texturesAt = 0;
    uint32_t verticesAt = 0;
    uint32_t listAt = 0;
    uint32_t geoAt = 0;
    uint32_t collisionAt = 0;
};

class ModelExtraction : public testing::Test {
  protected:
    // Zips the model, places it in the ROM, writes a YAML source with one slot and runs the driver
    // over it. The extra text lands inside the braces of the slot, so it has to start with a
    // comma. Calling Run again replaces entries but adds to seen and to slot->errors, so a test
    // that runs twice clears what it reads.
    void Run(const ConsoleModel& model, const std::string& extra = "",
             QZ64::ExportType mode = QZ64::ExportType::Binary, bool recordAll = true) {
        const std::vector<uint8_t> block = qztest::MakeZipBlock(model.Data());
        rom.Bytes(kSlotAt, block);
        rom.WriteSource("slot: {type: TEST:SLOT, offset: 0x06000000, rom: " + std::to_string(kSlotRom) +
                            ", compressed: " + std::to_string(block.size()) + extra + "}\n",
                        "Y3DEX_QZ64");
        std::map<std::string, std::shared_ptr<QZ64::BaseFactory>> factories {
            { "TEST:SLOT", slot },
            { "TEXTURE", std::make_shared<RecordingFactory>(seen) },
            { "QZ64:GEO_LAYOUT", std::make_shared<RecordingFactory>(seen) },
            { "QZ64:MODEL", models },
        };
        // Left out, VTX and GFX are handled by the driver's own factories, so a test can check the
        // real vertex and list output.
        if (recordAll) {
            factories["VTX"] = std::make_shared<RecordingFactory>(seen);
            factories["GFX"] = std::make_shared<RecordingFactory>(seen);
        }
        entries = rom.Run(mode, factories);
    }
    // Contents of an entry behind its 64-byte header. An absent entry records a failure together
    // with the log and gives an empty vector, on which at() in the caller then throws.
    std::vector<uint8_t> Payload(const std::string& name = "dl/mdl") {
        const auto found = entries.find(name);
        if (found == entries.end()) {
            ADD_FAILURE() << "no entry " << name << "\n" << log.Text();
            return {};
        }
        return std::vector<uint8_t>(found->second.begin() + 64, found->second.end());
    }
    static std::vector<uint8_t> Bytes(const ByteWriter& writer) {
        return std::vector<uint8_t>(writer.Data().begin(), writer.Data().end());
    }
    // "type offset symbol" of each node seen, in order.
    std::vector<std::string> SeenNodes() const {
        std::vector<std::string> nodes;
        for (const auto& s : seen) {
            nodes.push_back(s.node["type"].as<std::string>() + " " + std::to_string(s.node["offset"].as<uint32_t>()) +
                            " " + s.node["symbol"].as<std::string>());
        }
        return nodes;
    }

    qztest::TempDir dir;
    qztest::LogCapture log;
    GraphicsRom rom;
    std::shared_ptr<SlotFactory> slot = std::make_shared<SlotFactory>();
    // Kept with its own type, so that a test can read animSegments after the run.
    std::shared_ptr<SegmentNotingModelFactory> models = std::make_shared<SegmentNotingModelFactory>();
    std::vector<RecordingFactory::Seen> seen;
    std::map<std::string, std::vector<uint8_t>> entries;
};

TEST_F(ModelExtraction, AModelWithoutSectionsIsItsSummaryAndAnEmptyTextureBlock) {
    Run(ConsoleModel(0x0B, 3, 4, 5));
    ASSERT_EQ(entries.count("dl/mdl"), 1u) << log.Text();
    // 64 bytes of header, 18 of summary and the 4-byte size of an empty texture block.
    EXPECT_EQ(entries.at("dl/mdl").size(), 86u);
    // The letters QZMO as one word, read at byte 4 of the header.
    EXPECT_EQ(qztest::LittleWords(entries.at("dl/mdl"), 4).at(0), 0x515A4D4Fu);
    ByteWriter expected;
    // The summary has the model's three values, three flags, the 16-bit texture count and seven
    // more flags: 6 + 3 + 2 + 7 = 18 bytes. Without sections, the flags and the count are zero.
    expected.U16(3).U16(4).U16(5).U8(0).U8(0).U8(0).U16(0);
    for (int i = 0; i < 7; i++) {
        expected.U8(0);
    }
    EXPECT_EQ(Payload(), Bytes(expected.U32(0)));
    EXPECT_TRUE(seen.empty());
}

TEST_F(ModelExtraction, AWholeModelIsWrittenSectionBySection) {
    FullModel full;
    Run(full.model);

    ByteWriter expected;
    // The model has a block of each kind, so the flags are 1 and the texture count is 2.
    expected.U16(7).U16(12).U16(3).U8(1).U8(1).U8(1).U16(2).U8(1).U8(1).U8(1).U8(1).U8(1).U8(1).U8(1);
    for (int i = 0; i < 12; i++) {
        expected.U16(i == 10 ? 3 : 0x100 + i);
    }
    // The image address of texture 0's texels becomes texture number 0.
    expected.U32(5).U32(0x1234).U32(2);
    for (const uint32_t word : full.commands) {
        // Comparing by value is enough, because 0x02000020 occurs once among the commands.
        expected.U32(word == 0x02000020 ? 0xFF000000 : word);
    }
    // The 16 is the palette's number of colours, which the model's own record doesn't state; it
    // follows from the CI4 format. Texture 1 has no palette and gets 0.
    expected.U16(0x01).U8(16).U8(16).U16(16).U32(0);
    expected.U16(0x04).U8(4).U8(4).U16(0).U32(0xA0);
    expected.U32(0xC0);
    for (const uint8_t byte : full.textureBytes) {
        expected.U8(byte);
    }
    expected.F32(0.25f).U16(1).F32(1.5f).F32(-2.0f).F32(3.0f).U16(7).U16(8);
    // The box and the two values after it keep their order, but in the counts 100 moves to the
    // front and the 0 is dropped.
    expected.U16(0xFFFF).U16(0xFFFE).U16(0xFFFD).U16(4).U16(5).U16(6).U16(2).U16(3).U16(100).U16(1).U16(1);
    expected.U16(1).U16(2).U16(1).U16(2).U16(3).U16(9).U32(0x2A0);
    expected.U16(1).U16(0).U16(1).U16(0x55);
    for (int i = 0; i < 9; i++) {
        expected.U16(static_cast<uint16_t>(0x900 + i));
    }
    for (int i = 0; i < 6; i++) {
        expected.U8(static_cast<uint8_t>(0x60 + i));
    }
    expected.U16(1).U16(2).U16(3).U16(4).U8(5).U8(6).U8(7).U8(8);
    // The camera-area count is a single byte, unlike the 16-bit counts of the neighbouring
    // sections.
    expected.U8(1).U16(1).U16(2).U16(3).U16(4).U16(5).U16(6).U8(7).U8(8);
    expected.U16(1).U16(5).U16(2).U16(10).U16(11);
    expected.U16(1).U16(1).U16(2).U16(3).U8(4).U8(1).U16(9);
    expected.U16(32).U16(2).F32(0.5f);
    for (int i = 0; i < 3; i++) {
        expected.U16(0).U16(0).F32(0.0f);
    }
    EXPECT_EQ(Payload(), Bytes(expected));
}

TEST_F(ModelExtraction, SubAssetsComeInOrderWithTheirSegmentsMapped) {
    FullModel full;
    Run(full.model);

    // The texture data lies behind an 8-byte header and two 16-byte records.
    const uint32_t data = full.texturesAt + 8 + 2 * 16;
    const uint32_t commands = full.listAt + 8;
    // The palette's 16 colours of 2 bytes put the CI4 texels at data + 32. The first list is four
    // commands of 8 bytes, its end included, so the second starts at commands + 32.
    EXPECT_THAT(SeenNodes(), ElementsAre("QZ64:GEO_LAYOUT " + std::to_string(full.geoAt) + " mdl_GEO",
                                         "TEXTURE " + std::to_string(data) + " mdl_tex_0_TLUT",
                                         "TEXTURE " + std::to_string(data + 32) + " mdl_tex_0",
                                         "TEXTURE " + std::to_string(data + 0xA0) + " mdl_tex_1",
                                         "VTX " + std::to_string(full.verticesAt + 24) + " mdl_VTX",
                                         "GFX " + std::to_string(commands) + " mdl_GFX_0",
                                         "GFX " + std::to_string(commands + 32) + " mdl_GFX_1"))
        << log.Text();
    ASSERT_EQ(seen.size(), 7u);
    EXPECT_EQ(seen[1].node["format"].as<std::string>(), "TLUT");
    EXPECT_EQ(seen[1].node["colors"].as<uint32_t>(), 16u);
    const YAML::Node& ci4 = seen[2].node;
    EXPECT_EQ(ci4["format"].as<std::string>(), "CI4");
    EXPECT_EQ(ci4["ctype"].as<std::string>(), "u16");
    EXPECT_EQ(ci4["width"].as<uint32_t>(), 16u);
    EXPECT_EQ(ci4["tlut_symbol"].as<std::string>(), "mdl_tex_0_TLUT");
    // The list loads 256 bytes; the next texture's data begins 128 bytes behind the texels.
    EXPECT_EQ(ci4["size"].as<uint32_t>(), 128u);
    // The commands load from texture 0 alone, so texture 1 gets no size of its own, and RGBA16
    // needs no palette.
    EXPECT_FALSE(seen[3].node["size"]);
    EXPECT_FALSE(seen[3].node["tlut_symbol"]);
    EXPECT_EQ(seen[4].node["count"].as<std::string>(), "3");
    EXPECT_TRUE(seen[5].node["no_export"].as<bool>());

    // The slot's ROM offset and the places inside the model.
    const auto& segments = seen.back().segments;
    EXPECT_EQ(segments.at(1), std::make_pair(kSlotRom, full.verticesAt + 24));
    EXPECT_EQ(segments.at(2), std::make_pair(kSlotRom, data));
    EXPECT_EQ(segments.at(3), std::make_pair(kSlotRom, commands));
}

// Entry n belongs to segment 15 - n. An entry whose first value is 0 does not animate, even with
// the other two set, as entry 1 shows. The block added here takes the place of the one FullModel
// made.
TEST_F(ModelExtraction, AnimatedTexturesMapSegments15To12OntoTheTextureData) {
    FullModel full;
    // Entries 0, 2 and 3 animate (segments 15, 13 and 12); entry 1 does not.
    full.model.Add(Section::AnimTextures,
                   Be().U16(32).U16(2).F32(0.5f).U16(0).U16(3).F32(1.0f).U16(16).U16(4).F32(1.0f).U16(8).U16(2).F32(
                       0.25f));
    Run(full.model);
    const uint32_t data = full.texturesAt + 8 + 2 * 16;
    const auto& segments = models->animSegments;
    for (const uint8_t segment : { 15, 13, 12 }) {
        ASSERT_TRUE(segments.contains(segment)) << int { segment } << "\n" << log.Text();
        EXPECT_EQ(segments.at(segment), std::make_pair(kSlotRom, data)) << int { segment };
    }
    EXPECT_FALSE(segments.contains(14));
}

// The four entries would animate, but there is no texture data for a segment to point to. The
// model must still be exported.
TEST_F(ModelExtraction, AnimatedTexturesWithoutTexturesMapNoSegment) {
    ConsoleModel model(0x0B, 1, 2, 3);
    model.Add(Section::AnimTextures,
              Be().U16(32).U16(2).F32(0.5f).U16(32).U16(2).F32(0.5f).U16(32).U16(2).F32(0.5f).U16(32).U16(2).F32(0.5f));
    Run(model);
    ASSERT_TRUE(entries.contains("dl/mdl")) << log.Text();
    EXPECT_TRUE(models->animSegments.empty());
}

TEST_F(ModelExtraction, TheDisplayListsAndVerticesOfAModelAreExtractedFromItsSlot) {
    FullModel full;
    Run(full.model, "", QZ64::ExportType::Binary, false);
    ASSERT_TRUE(entries.contains("dl/mdl_VTX")) << log.Text();
    // Behind the 64-byte header come the count and then four words per vertex, so vertex 1 starts
    // at word 5.
    const std::vector<uint32_t> vertices = qztest::LittleWords(entries.at("dl/mdl_VTX"), 64);
    EXPECT_EQ(vertices.at(0), 3u);
    // Vertex 1 begins with the values 8, 9, 10 written big-endian in the model.
    EXPECT_EQ(vertices.at(5), 8u | 9u << 16);
    // Lists of a model travel inside the model's entry.
    EXPECT_FALSE(entries.contains("dl/mdl_GFX_0"));
    // The second list is processed even though it gets no entry of its own.
    EXPECT_TRUE(log.Has(spdlog::level::info, "Processed dl/mdl_GFX_1")) << log.Text();
}

// Asset id 1127 is the exception to the rewriting of image addresses: the word stays 0x02000020,
// where other models get a texture number.
TEST_F(ModelExtraction, OneModelKeepsItsTextureAddresses) {
    FullModel full;
    Run(full.model, ", asset_id: 1127");
    const std::vector<uint8_t> payload = Payload();
    // The image command's second word sits behind the summary, the vertex header,
    // the three list words and the first two commands.
    const size_t at = 18 + 24 + 12 + 12;
    ASSERT_GT(payload.size(), at + 4);
    EXPECT_EQ(qztest::LittleWords(payload, at).at(0), 0x02000020u);
}

// A vertex takes 16 bytes. 1608 spare bytes leave the declared 100, while 1440 hold just 90, so
// the count drops to that. In the last case the load takes 8 vertices from 0x780, which is vertex
// 120, so it reaches vertex 127 and the count grows to 128.
TEST_F(ModelExtraction, VertexCountsFollowTheBlockAndTheListsThatUseIt) {
    struct Case {
        const char* name;
        uint32_t declared;
        uint32_t room;
        std::vector<uint32_t> commands;
        const char* count;
    };
    const Case cases[] = {
        { "eight spare bytes make no vertex", 100, 1600 + 8, { 0xB8000000, 0 }, "100" },
        { "the next section comes first", 100, 1440, { 0xB8000000, 0 }, "90" },
        { "a load past the count extends it", 100, 1600, { 0x04002000, 0x01000780, 0xB8000000, 0 }, "128" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass starts without the output and the seen nodes of the pass before; the checks
        // below look at seen[0].
        std::filesystem::remove_all("out");
        seen.clear();
        ConsoleModel model;
        ByteWriter vertices = Be();
        for (int i = 0; i < 12; i++) {
            vertices.U16(i == 10 ? c.declared : 0);
        }
        const uint32_t at = model.Add(Section::Vertices, vertices);
        // The padding fixes where the next section begins, and that limits how many vertices the
        // block can hold.
        model.Pad(c.room);
        ByteWriter list = Be();
        list.U32(static_cast<uint32_t>(c.commands.size() / 2)).U32(0);
        for (const uint32_t word : c.commands) {
            list.U32(word);
        }
        model.Add(Section::DisplayList, list);
        Run(model);
        ASSERT_FALSE(seen.empty()) << log.Text();
        // With neither a geometry layout nor textures in the model, the vertices are the first
        // sub-asset.
        EXPECT_EQ(seen[0].node["offset"].as<uint32_t>(), at + 24);
        EXPECT_EQ(seen[0].node["count"].as<std::string>(), c.count);
    }
    // The log collects over the three passes, so the warning of the last case can be looked up
    // after the loop.
    EXPECT_TRUE(log.Has(spdlog::level::warn,
                        "[QZModel] mdl DL references vertex 127 but header count is 100 \u2014 extending to 128"));
}

TEST_F(ModelExtraction, ListsSplitAtEndsAndAtCallsIntoTheirBlock) {
    ConsoleModel model;
    ByteWriter list = Be();
    list.U32(4).U32(0);
    // The first call goes to 0x18, the fourth command, and a list starts there. The end in the
    // third command stops at the same place, so the two reasons to split give one list, not two.
    // The call to 0x4 is refused with a warning and adds no list.
    list.U32(0x06000000).U32(0x03000018).U32(0x06000000).U32(0x03000004).U32(0xB8000000).U32(0);
    list.U32(0xB8000000).U32(0);
    // Lists are placed from the first command, behind the 8-byte header.
    const uint32_t at = model.Add(Section::DisplayList, list) + 8;
    Run(model);
    EXPECT_THAT(SeenNodes(), ElementsAre("GFX " + std::to_string(at) + " mdl_GFX_0",
                                         "GFX " + std::to_string(at + 24) + " mdl_GFX_1"));
    EXPECT_TRUE(log.Has(spdlog::level::warn,
                        "[QZModel] mdl G_DL target 0x4 outside DL section (size 0x20); skipping split"));
}

TEST_F(ModelExtraction, AMisplacedCollisionBlockIsFoundWithinFourBytes) {
    FullModel full;
    // One byte too far: the search around the given offset must find the real block and report a
    // delta of -1.
    full.model.SetOffset(Section::Collision, full.collisionAt + 1);
    Run(full.model);
    EXPECT_TRUE(log.Has(spdlog::level::warn,
                        fmt::format("[QZModel] mdl collisionSetupOffset 0x{:X} fails structural check \u2014 recovered "
                                    "real section at 0x{:X} (delta -1)",
                                    full.collisionAt + 1, full.collisionAt)))
        << log.Text();
    // Byte 12 is the collision flag: 6 bytes of values, 3 flags and the 2-byte texture count come
    // first, then one more flag.
    EXPECT_EQ(Payload().at(12), 1) << "the collision section is written";

    std::filesystem::remove_all("out");
    // Nothing valid lies near this offset, so the collision section is dropped with an error in
    // the log, while the rest of the model is still exported.
    full.model.SetOffset(Section::Collision, 0x7000);
    Run(full.model);
    EXPECT_TRUE(log.Has(spdlog::level::err,
                        fmt::format("[QZModel] mdl collisionSetupOffset 0x7000 fails structural check and no nearby "
                                    "valid QZCollisionList found; skipping collision section (segSize 0x{:X})",
                                    full.model.Bytes().size())));
    EXPECT_EQ(Payload().at(12), 0);
}

TEST_F(ModelExtraction, ModelsThatDoNotAddUpFailNamingTheModel) {
    struct Case {
        const char* name;
        // Changes a model that has no sections yet, so the one bad block is the sole cause of the
        // error.
        std::function<void(ConsoleModel&)> spoil;
        const char* error;
    };
    const Case cases[] = {
        { "a section past the end", [](ConsoleModel& m) { m.SetOffset(Section::Bones, 0x9000); },
          "[QZModel] mdl bone block at 0x9000 lies outside the model's" },
        { "a count past the end",
          [](ConsoleModel& m) { m.Add(Section::DisplayList, Be().U32(0xFFFFFFFF).U32(0)); },
          "[QZModel] mdl display-list block of 4294967295 entries runs past the model's" },
        { "a mesh past the end", [](ConsoleModel& m) { m.Add(Section::Meshes, Be().U16(1).U16(0).U16(0x7FFF)); },
          "[QZModel] mdl mesh block of 32767 entries runs past the model's" },
        { "an unknown texture format",
          [](ConsoleModel& m) { m.Add(Section::Textures, Be().U32(0).U16(1).U16(0).U32(0).U16(0x20).Bytes(std::string(10, '\0'))); },
          "QZ64::ModelFactory: Invalid Texture Format Found 32" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture keeps one slot for the four cases, so errors left from the case before would
        // break the count below.
        slot->errors.clear();
        std::filesystem::remove_all("out");
        ConsoleModel model;
        c.spoil(model);
        Run(model);
        ASSERT_EQ(slot->errors.size(), 1u) << log.Text();
        EXPECT_THAT(slot->errors[0], HasSubstr(c.error));
        // The error has to name the model as well, since a message without its symbol couldn't be
        // traced to a slot.
        EXPECT_THAT(slot->errors[0], HasSubstr("mdl"));
        EXPECT_FALSE(entries.contains("dl/mdl"));
    }
}

TEST_F(ModelExtraction, AWrongMagicIsLoggedAndYieldsNothing) {
    FullModel full;
    // The first argument is the model's magic, 0x0B in the other models. With 10 the model is
    // refused before any sub-asset is handed out.
    Run(ConsoleModel(10));
    EXPECT_TRUE(log.Has(spdlog::level::err, "Invalid Header For QZ64 Model mdl"));
    EXPECT_FALSE(entries.contains("dl/mdl"));
    EXPECT_TRUE(seen.empty());
}

TEST_F(ModelExtraction, ACodeSixIsReadAsCi8) {
    ConsoleModel model;
    ByteWriter textures = Be();
    // One 8 x 8 texture with code 6, and 0x200 bytes of data, which is the size of a palette of
    // 256 colours of 2 bytes.
    textures.U32(0x200).U16(1).U16(0).U32(0).U16(0x06).U16(0).U8(8).U8(8).U16(0).U32(0);
    model.Add(Section::Textures, textures);
    model.Pad(0x200);
    Run(model);
    // The palette and the texture; the palette comes first.
    ASSERT_EQ(seen.size(), 2u) << log.Text();
    EXPECT_EQ(seen[0].node["colors"].as<uint32_t>(), 256u);
    EXPECT_EQ(seen[1].node["format"].as<std::string>(), "CI8");
    // With no vertices or lists, the texture's code follows the 18-byte summary directly. It is
    // written as 2 and no longer as 6, so a reader of the entry meets one code for CI8.
    EXPECT_EQ(Payload().at(18), 0x02);
}

} // namespace

}  // namespace model_extraction_test

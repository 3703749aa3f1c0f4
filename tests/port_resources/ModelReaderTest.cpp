// The model reader: the extractor's "QZMO" entry with its "_GEO" and "_VTX" resources
// rebuilt as the model image the game walks, its display list widened and re-pointed,
// and entries that do not add up refused.
#include "ModelEntries.h"

#include "Enhancements/Events/PortEvents.h"
#include "Resource/Alt/AltAnimTextures.h"
#include "Resource/Alt/AltAssets.h"

#include "libquillon/bridge/eventbridge.h"

#include <bit>

namespace model_reader_test {

namespace {

using namespace qztest;

// A marker value that the reader must carry unchanged into the word behind the display list's
// command count.
constexpr uint32_t kUnkInfo = 0xABCD;

// Two 4 × 4 RGBA16 textures at data offsets 0 and 0x20, 64 texture bytes.
void AddTwoTextures(QZ64::ModelData& model) {
    // A 4 × 4 texture at 2 bytes a texel is 32 bytes, so the second starts at 0x20 and the two
    // fill the 64 bytes exactly.
    model.textures = { { 0x04, 4, 4, 0, 0x00 }, { 0x04, 4, 4, 0, 0x20 } };
    for (int i = 0; i < 64; i++) {
        // Each byte holds its own offset, so data that lands in the wrong place is visible.
        model.textureBytes.push_back(static_cast<uint8_t>(i));
    }
    model.textureDataSize = 64;
}

// Takes two 32-bit words per command and replaces any list already set. To extend a list, a test
// copies the old words, appends to them and passes the result.
void SetCommands(QZ64::ModelData& model, const std::vector<uint32_t>& words) {
    model.hasDisplayList = true;
    model.commandCount = static_cast<uint32_t>(words.size() / 2);
    model.displayListInfo = kUnkInfo;
    model.commandWords = words;
}

// A model with a geometry layout, vertices, four commands and two textures.
QZ64::ModelData FullModel() {
    QZ64::ModelData model(7, 2, 5);
    model.hasGeoLayout = true;
    model.hasVertices = true;
    // The eleventh value, 5, is a vertex count that disagrees with the three vertices of the
    // "_VTX" part on purpose.
    model.vertexHeader = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 5, 12 };
    // One command of each kind that the reader treats differently: a texture address, a list call,
    // a vertex load, and one it passes through as it is.
    SetCommands(model, { 0xFD100000, 0x02000020, // texture 1 by address
                         0x06000000, 0x03000010, // a display list two commands in
                         0x04004010, 0x04000040, // vertex 4
                         0xE7000000, 0x00000000 });
    AddTwoTextures(model);
    return model;
}

std::vector<ZipEntry> FullModelParts() {
    // The layout is exactly 8 bytes, so it adds no padding and the offsets after it can be worked
    // out by hand.
    return { { std::string(ModelReaderTest::kPath) + "_GEO", BlobEntry("LAYOUT!!") },
             { std::string(ModelReaderTest::kPath) + "_VTX", Vertices(3) } };
}

// The header is 56 bytes, and the geometry type 0x0102 is the one field set, stored low byte first
// at offset 10. The two nines must not reach the image.
TEST_F(ModelReaderTest, AModelWithNothingIsABareHeader) {
    MountModel(QZ64::ModelData(0x0102, 9, 9));
    const ImageView image = Image();
    std::vector<uint8_t> expected(56, 0);
    expected[10] = 0x02;
    expected[11] = 0x01;
    EXPECT_EQ(image.bytes, expected);
}

TEST_F(ModelReaderTest, SectionsStandOnEightByteBoundariesBehindTheHeader) {
    MountModel(FullModel(), FullModelParts());
    const ImageView image = Image();
    // The header ends at 56. Textures take 8 + 2 × 16 + 64 = 104 bytes, to 160; the layout 8, to
    // 168; the display list 8 + 5 × 16 = 88, to 256; the vertices 24 + 3 × 24 = 96, to 352.
    ASSERT_EQ(image.bytes.size(), 352u);
    EXPECT_EQ(image.U32(4), 160u) << "geometry layout";
    EXPECT_EQ(image.U16(8), 56u) << "textures";
    EXPECT_EQ(image.U16(10), 7u) << "geometry type";
    EXPECT_EQ(image.U32(12), 168u) << "display list";
    EXPECT_EQ(image.U32(16), 256u) << "vertices";
    // An offset of 0 tells the game that the model lacks that section, so these fields must not
    // hold leftovers.
    for (const size_t unused : { 0, 20, 24, 28, 32, 36, 40, 44, 48, 52 }) {
        EXPECT_EQ(image.U32(unused), 0u) << unused;
    }
    // Texture section: byte count, texture count, then 16 bytes per texture.
    EXPECT_EQ(image.U32(56), 64u);
    EXPECT_EQ(image.U16(60), 2u);
    // Texture records start at 64, behind the section's 8-byte head, so this is the second
    // record's data offset.
    EXPECT_EQ(image.U32(64 + 16), 0x20u);
    EXPECT_EQ(image.U16(64 + 16 + 4), 0x04u);
    EXPECT_EQ(image.bytes[64 + 16 + 8], 4u);
    EXPECT_EQ(image.bytes[64 + 16 + 9], 4u);
    EXPECT_EQ(image.bytes[96], 0u) << "the first texture byte";
    EXPECT_EQ(image.bytes[159], 63u);
    EXPECT_EQ(std::string(image.bytes.begin() + 160, image.bytes.begin() + 168), "LAYOUT!!");
}

TEST_F(ModelReaderTest, TheDisplayListIsWidenedAndRepointed) {
    MountModel(FullModel(), FullModelParts());
    const ImageView image = Image();
    const size_t list = image.U32(12);
    // Five commands are stored: the model's four and the end command the reader adds.
    EXPECT_EQ(image.U32(list), 4u) << "the count leaves the end command out";
    EXPECT_EQ(image.U32(list + 4), kUnkInfo);
    struct Expected {
        uint64_t w0;
        uint64_t w1;
    };
    // A count word and an info word stand before the commands, and each command takes 16 bytes
    // once widened.
    const size_t first = list + 8;
    EXPECT_EQ(image.U64(first), 0xFD100000u);
    const uint64_t texture = image.U64(first + 8);
    // Offset 0x20 is where texture 1 starts, so the address turns into that texture's path.
    EXPECT_EQ(ImageView::Text(texture), std::string("__VRK__") + kPath + "_tex_1");
    // The command holds a bare pointer, so the text has to be the pool's own copy; a temporary
    // string would be gone by the time the list is drawn.
    EXPECT_EQ(texture, reinterpret_cast<uint64_t>(HdPathPool_Intern(std::string("__VRK__") + kPath + "_tex_1")));
    // Offsets grow with what they count, and bit 0 marks them as segmented. Two commands go from 2
    // × 8 to 2 × 16, so 0x10 becomes 0x21. Vertex 4 goes from 4 × 16 to 4 × 24, so 0x40 becomes
    // 0x61. The last pair is the end command.
    const std::vector<Expected> rest = {
        { 0x06000000, 0x03000021 }, { 0x04004010, 0x04000061 }, { 0xE7000000, 0 }, { 0xB8000000, 0 }
    };
    for (size_t i = 0; i < rest.size(); i++) {
        EXPECT_EQ(image.U64(first + 16 * (i + 1)), rest[i].w0) << i;
        EXPECT_EQ(image.U64(first + 16 * (i + 1) + 8), rest[i].w1) << i;
    }
}

TEST_F(ModelReaderTest, TheVertexResourceDecidesTheVertexCount) {
    MountModel(FullModel(), FullModelParts());
    const ImageView image = Image();
    const size_t vertices = image.U32(16);
    for (uint16_t i = 0; i < 12; i++) {
        // The twelve header values come through as 1 to 12, except the one at index 10, where the
        // model's 5 gives way to the 3 vertices found.
        EXPECT_EQ(image.U16(vertices + 2 * i), i == 10 ? 3 : i + 1) << i;
    }
    for (size_t i = 0; i < 3; i++) {
        // Vertices follow the 24-byte header at 24 bytes each, and the position that the entry
        // stored as a 16-bit number is now a float.
        EXPECT_EQ(image.At<float>(vertices + 24 + 24 * i), static_cast<float>(i)) << i;
    }
}

// Vertices are required: the load fails as a whole, with a warning that names the model.
TEST_F(ModelReaderTest, AModelWithoutItsVerticesDoesNotLoad) {
    MountModel(FullModel(), { { std::string(kPath) + "_GEO", BlobEntry("LAYOUT!!") } });
    EXPECT_EQ(Load(), nullptr);
    EXPECT_NE(Problems().find(std::string("warning|[QZModel] _VTX not found: ") + kPath + "\n"), std::string::npos)
        << Problems();
}

// A missing layout, unlike missing vertices, still gives a model; its header field is 0 and a
// warning is logged.
TEST_F(ModelReaderTest, AModelWithoutItsLayoutLoadsWithoutOne) {
    MountModel(FullModel(), { { std::string(kPath) + "_VTX", Vertices(3) } });
    const ImageView image = Image();
    EXPECT_EQ(image.U32(4), 0u);
    // Without the 8 layout bytes the list starts where the layout would have, 160 and not 168.
    EXPECT_EQ(image.U32(12), 160u) << "the display list moves up";
    EXPECT_EQ(Problems(), std::string("warning|[QZModel] _GEO not found: ") + kPath + "\n");
}

// A CI4 texture whose palette lies at data offset 0, its texels behind it.
QZ64::ModelData PaletteModel(uint32_t paletteLoadColors) {
    QZ64::ModelData model(0, 0, 0);
    // 16 colours at 2 bytes each take the first 32 bytes, and 8 × 8 texels at half a byte take the
    // other 32.
    model.textures = { { 0x01, 8, 8, 16, 0 } };
    model.textureBytes.assign(64, 0);
    // The first command points at the palette, and the second loads it with the colour count less
    // one at bit 14. The count has to come from that second command, since the address alone does
    // not tell how much will be read.
    SetCommands(model, { 0xFD100000, 0x02000000, 0xF0000000, 0x07000000 | (paletteLoadColors - 1) << 14 });
    return model;
}

// Offset 0 is also where texture 0 starts, but the load that follows makes it a palette, so the
// path ends in "_TLUT". The second word of the first command is checked.
TEST_F(ModelReaderTest, APaletteAddressBecomesThePaletteResourceThatHoldsTheLoad) {
    const std::string palette = std::string(kPath) + "_tex_0_TLUT";
    MountModel(PaletteModel(16), { { palette, BlobEntry("palette") } });
    const ImageView image = Image();
    EXPECT_EQ(ImageView::Text(image.U64(image.U32(12) + 8 + 8)), "__VRK__" + palette);
}

// Seventeen colours reach beyond the 16 that the palette resource holds, so swapping in the
// resource would make the load read past it.
TEST_F(ModelReaderTest, APaletteLoadLargerThanThePaletteKeepsItsAddress) {
    MountModel(PaletteModel(17), { { std::string(kPath) + "_tex_0_TLUT", BlobEntry("palette") } });
    const ImageView image = Image();
    EXPECT_EQ(image.U64(image.U32(12) + 8 + 8), 0x02000001u) << "kept segmented, with the mark";
}

// The load fits the palette, but no such resource is mounted; a path that leads nowhere must not
// be written into the list.
TEST_F(ModelReaderTest, APaletteThatNoArchiveHoldsKeepsItsAddress) {
    MountModel(PaletteModel(16));
    const ImageView image = Image();
    EXPECT_EQ(image.U64(image.U32(12) + 8 + 8), 0x02000001u);
}

// Slot 1 (segment 14) loads texture 1 at 0x200 with frames of 0x200 bytes; slot 0
// (segment 15) loads with a frame size of 0; slot 2 (segment 13) loads two offsets.
QZ64::ModelData AnimatedModel() {
    QZ64::ModelData model(0, 0, 0);
    // 16 × 16 texels at 2 bytes are 0x200 bytes, which is where the second texture starts and also
    // the frame size of slot 1.
    model.textures = { { 0x04, 16, 16, 0, 0 }, { 0x04, 16, 16, 0, 0x200 } };
    model.textureBytes.assign(0x400, 0);
    // One entry for each slot: frame size, frame count and rate. Slot 3 is unused.
    model.animTextures = { { 0, 2, 1.0f }, { 0x200, 4, 0.5f }, { 0x100, 2, 1.0f }, { 0, 0, 0.0f } };
    // Slot n is reached through segment 15 - n. In slot 1 another command stands between the
    // address and the load, so the reader must look past the next command to find the load.
    SetCommands(model, { 0xFD100000, 0x0E000200, 0xF5000000, 0, 0xF3000000, 0, // slot 1
                         0xFD100000, 0x0F000000, 0xF3000000, 0,                // slot 0
                         0xFD100000, 0x0D000000, 0xF3000000, 0,                // slot 2 ...
                         0xFD100000, 0x0D000100, 0xF4000000, 0,                // ... at another offset
                         0xFD100000, 0x0C000000, 0xF0000000, 0 });             // slot 3: no texel load
    return model;
}

TEST_F(ModelReaderTest, AnimatedTexturesMoveToTheirPortSegmentsAndAreRecorded) {
    MountModel(AnimatedModel());
    const auto blob = Load();
    ASSERT_NE(blob, nullptr) << log.Text();
    const ImageView image { blob->Data };
    const size_t first = image.U32(12) + 8;
    // Just the segment number and the mark change. The offset stays 0x200, because texture bytes
    // are not widened as commands and vertices are.
    EXPECT_EQ(image.U64(first + 8), 0x08000201u) << "segment 14 becomes 8, marked";
    EXPECT_EQ(image.U64(first + 3 * 16 + 8), 0x0F000001u) << "a frame size of 0 leaves the slot alone";
    EXPECT_EQ(image.U64(first + 5 * 16 + 8), 0x0D000001u) << "two offsets leave the slot alone";
    EXPECT_EQ(image.U64(first + 7 * 16 + 8), 0x0D000101u);
    EXPECT_EQ(image.U64(first + 9 * 16 + 8), 0x0C000001u);
    // The animated-texture section: the four entries as read.
    const size_t entries = image.U32(44);
    // Entries are 8 bytes each, so offset 8 is slot 1.
    EXPECT_EQ(image.U16(entries + 8), 0x200u);
    EXPECT_EQ(image.U16(entries + 10), 4u);
    EXPECT_EQ(image.At<float>(entries + 12), 0.5f);

    // Models are recorded under the address of their texture data: the texture section, its 8-byte
    // head and two 16-byte records further on.
    const uint64_t key = reinterpret_cast<uint64_t>(blob->Data.data() + image.U16(8) + 8 + 2 * 16);
    // The map is shared, so the lock is held until the end of the test, for as long as the found
    // record is used.
    std::lock_guard lock(gModelInfoMutex);
    const auto found = gModelInfoMap.find(key);
    ASSERT_NE(found, gModelInfoMap.end());
    EXPECT_EQ(found->second.path, kPath);
    const auto& slots = found->second.animTextures;
    EXPECT_EQ(slots[1].textureIndex, 1);
    EXPECT_EQ(slots[1].segmentOffset, 0x200u);
    EXPECT_EQ(slots[1].frameSize, 0x200);
    // A slot that was not moved has to be recorded as -1, since 0 would name the first texture.
    for (const size_t unused : { 0, 2, 3 }) {
        EXPECT_EQ(slots[unused].textureIndex, -1) << unused;
    }
}

TEST_F(ModelReaderTest, AnAnimatedFrameOfTheBuiltImageFindsItsHdCopy) {
    // Frame 3 follows from the byte offset below: 3 × 0x200 divided by the frame size of 0x200.
    const std::string frame = std::string(kPath) + "_tex_1_frame_3";
    MountModel(AnimatedModel(), { { "alt/" + frame, BlobEntry("hd") } });
    // Switched on before the model is loaded and the frame looked up.
    Manager()->SetAltAssetsEnabled(true);
    const auto blob = Load();
    ASSERT_NE(blob, nullptr) << log.Text();
    // The same key under which the loader recorded the model: 56 + 8 + 32, byte 96 of the image.
    const uint64_t textureData = reinterpret_cast<uint64_t>(blob->Data.data() + 56 + 8 + 2 * 16);
    uint64_t answer = textureData + 3 * 0x200;
    AltAnimTextures_ResolveHd(textureData, 1, 3 * 0x200, &answer);
    // The list still adds its offset of 0x200 to the segment's base. The answer is therefore the
    // path's address less 0x200, so that the sum lands on the text.
    EXPECT_EQ(answer + 0x200, reinterpret_cast<uint64_t>(HdPathPool_Intern("__VRK__" + frame)));
}

// Each section gets one entry with distinct values, and a field far inside it is read back, so a
// wrong width or order of the fields before it shows.
TEST_F(ModelReaderTest, TheSmallSectionsFollowInTheirOrder) {
    QZ64::ModelData model(0, 0, 0);
    model.hasBones = true;
    model.scalingFactor = 2.0f;
    model.bones = { { 1.0f, 2.0f, 3.0f, 4, 5 } };
    model.hasCollision = true;
    model.collision = { { -1, -2, -3 }, { 4, 5, 6 }, 7, 8, 9, { { 10, 11 } }, { { { 12, 13, 14 }, 15, 0x10203040 } } };
    model.hasShapes = true;
    model.shapeInfo = 0x55;
    model.shapesSmall = { { { 1, 2, 3, 4 }, { 5, 6, 7, 8 } } };
    model.hasCameraAreas = true;
    model.cameraAreas = { { { 1, 2, 3, 4, 5, 6 }, { 7, 8 } } };
    model.meshes = { { 3, { 30, 31 } } };
    model.hasVertexBoneMap = true;
    model.vertexBoneMap = { { 1, 2, 3, 4, { 9 } } };
    MountModel(model);
    const ImageView image = Image();
    // Bones at 56: scale, count, 0, then x, y, z, two halves.
    EXPECT_EQ(image.U32(24), 56u);
    EXPECT_EQ(image.At<float>(56), 2.0f);
    EXPECT_EQ(image.U16(60), 1u);
    // The bone starts at 64, behind the 8-byte head, and z is its third float.
    EXPECT_EQ(image.At<float>(72), 3.0f);
    EXPECT_EQ(image.U16(78), 5u);
    // Collision at 80: minIndex, maxIndex, strides, cube count, cube scale, triangle count.
    const size_t collision = image.U32(28);
    EXPECT_EQ(collision, 80u);
    EXPECT_EQ(static_cast<int16_t>(image.U16(collision)), -1);
    EXPECT_EQ(image.U16(collision + 14), 8u);
    EXPECT_EQ(image.U16(collision + 16), 1u) << "cube count";
    EXPECT_EQ(image.U16(collision + 18), 9u) << "cube scale";
    EXPECT_EQ(image.U16(collision + 20), 1u) << "triangle count";
    // The cube list starts behind 24 bytes of collision header; one cube takes 4 bytes, which puts
    // the triangles at 28.
    EXPECT_EQ(image.U16(collision + 24), 10u);
    EXPECT_EQ(image.U32(collision + 28 + 8), 0x10203040u);
    const size_t shapes = image.U32(20);
    EXPECT_EQ(shapes % 8, 0u);
    EXPECT_EQ(image.U16(shapes + 4), 1u);
    EXPECT_EQ(image.U16(shapes + 6), 0x55u);
    // The shape's first four values take 2 bytes each and the next four 1 byte each, so this is
    // the last of them.
    EXPECT_EQ(image.bytes[shapes + 8 + 8 + 3], 8u);
    const size_t areas = image.U32(32);
    EXPECT_EQ(image.bytes[areas], 1u);
    // The area's values start 2 bytes in, right behind the count, so this is the sixth.
    EXPECT_EQ(image.U16(areas + 2 + 10), 6u);
    const size_t meshes = image.U32(36);
    EXPECT_EQ(image.U16(meshes), 1u);
    EXPECT_EQ(image.U16(meshes + 2), 3u);
    // The second vertex number of the mesh.
    EXPECT_EQ(image.U16(meshes + 8), 31u);
    const size_t map = image.U32(40);
    EXPECT_EQ(image.U16(map), 1u);
    EXPECT_EQ(image.bytes[map + 10], 4u);
    EXPECT_EQ(image.bytes[map + 11], 1u);
    EXPECT_EQ(image.U16(map + 12), 9u);
    // Lists of odd length end anywhere, so padding has to bring each following section back to a
    // multiple of 8.
    for (const size_t offset : { shapes, areas, meshes, map }) {
        EXPECT_EQ(offset % 8, 0u) << offset;
    }
}

TEST_F(ModelReaderTest, ListenersSeeTheCommandsBeforeAndTheImageAfter) {
    mContext.Get()->InitEventSystem();
    // The event ids are set by hand, because the loader raises these events through the shared id
    // variables.
    PortEventIds::OnModelDisplayListLoad = EventSystemRegisterEvent("OnModelDisplayListLoad");
    PortEventIds::OnModelBinBuilt = EventSystemRegisterEvent("OnModelBinBuilt");
    // The listeners are plain function pointers and cannot capture, so what they see goes into
    // statics.
    static std::string builtPath;
    static const uint8_t* builtImage = nullptr;
    static std::vector<uint8_t> sizes;
    EventSystemRegisterListener(
        PortEventIds::OnModelDisplayListLoad,
        [](void* event) {
            auto* args = static_cast<ModelDisplayListLoadArgs*>(event);
            // Two bytes for each texture, width and height.
            sizes.assign(args->textureSizes, args->textureSizes + 2 * args->textureCount);
            // The last of the model's eight 32-bit words, which is the second word of its fourth
            // command. The listener changes the list in place, before it is widened.
            args->displayList[args->wordCount - 1] = 0x12345678;
        },
        1, "test", 1);
    EventSystemRegisterListener(
        PortEventIds::OnModelBinBuilt,
        [](void* event) {
            auto* args = static_cast<ModelBinBuiltArgs*>(event);
            builtPath = args->resourcePath;
            builtImage = args->model;
        },
        1, "test", 2);
    MountModel(FullModel(), FullModelParts());
    const auto blob = Load();
    // The ids outlive this test's event system, so they are cleared here, ahead of the assertion
    // that could leave the test early.
    PortEventIds::OnModelDisplayListLoad = EVENT_ID_NONE;
    PortEventIds::OnModelBinBuilt = EVENT_ID_NONE;
    ASSERT_NE(blob, nullptr) << log.Text();
    const ImageView image { blob->Data };
    // The listener's word has reached the built image, in the fourth command.
    EXPECT_EQ(image.U64(image.U32(12) + 8 + 3 * 16 + 8), 0x12345678u);
    EXPECT_EQ(sizes, std::vector<uint8_t>({ 4, 4, 4, 4 }));
    EXPECT_EQ(builtPath, kPath);
    // The second event gets the buffer the blob keeps, not a copy, so changes made there would
    // reach the game.
    EXPECT_EQ(builtImage, blob->Data.data());
}

using ModelEntryRefusal = ModelReaderTest;

// Cuts the entry at each length from 64 up to one byte short of the whole. The model has no mesh
// list, because a cut in that list is tolerated and would not refuse the model.
TEST_F(ModelEntryRefusal, EveryCutOfAModelIsRefused) {
    QZ64::ModelData model = FullModel();
    model.hasBones = true;
    model.bones = { { 1, 2, 3, 4, 5 } };
    model.hasCollision = true;
    model.collision.triangles.resize(2);
    model.animTextures.resize(4);
    MountModel(model, FullModelParts());
    const std::string entry = ModelEntry(model);
    // The uncut entry has to load first; otherwise the refusals below could have another cause.
    ASSERT_NE(ReadEntry(kPath, entry), nullptr) << log.Text();
    for (size_t size = 64; size < entry.size(); size++) {
        EXPECT_EQ(ReadEntry(kPath, entry.substr(0, size)), nullptr) << size;
    }
}

// An 18-byte summary with the display list flagged, then the given bytes.
std::string FlaggedPayload(const std::string& rest, uint8_t flag) {
    // Three 16-bit values fill bytes 0 to 5, then one byte for each section says whether it is
    // present. The flag argument is the byte's position in the summary, from 6 to 17; any other
    // value, such as 0, sets none.
    ByteWriter payload;
    payload.U16(0).U16(0).U16(0);
    for (uint8_t i = 6; i < 18; i++) {
        payload.U8(i == flag ? 1 : 0);
    }
    return GraphicsHeader(0x515A4D4F, 0) + payload.Data() + rest;
}

TEST_F(ModelEntryRefusal, CountsBeyondThePayloadAreRefusedBeforeAnythingIsMade) {
    // The entries are read from memory, so the archive needs nothing of the model.
    WriteZip("empty.v2k", { { "nothing", BlobEntry("") } });
    Mount({ "empty.v2k" });
    struct Case {
        const char* name;
        std::string entry;
        const char* message;
    };
    // The counts are near the 32-bit limit, so multiplying one by its element size in 32 bits
    // could wrap to something small. The first case has 16 bytes, of which 12 are read before the
    // check, leaving the 4 in the message. The last case has a float that is not a number.
    const std::vector<Case> cases = {
        { "Commands", FlaggedPayload(ByteWriter().U32(0xFFFFFFFF).U32(0).U32(0).U32(1).Data(), 8),
          "claims 4294967295 display-list commands but only 4 bytes follow" },
        { "TextureBytes", FlaggedPayload(ByteWriter().U32(0xFFFFFFF0).Data(), 0),
          "claims 4294967280 texture bytes but only 0 bytes follow" },
        { "NotANumber", FlaggedPayload(ByteWriter().U32(0).F32(std::bit_cast<float>(0x7FC00000u)).Data(), 11),
          "ReadFloat" },
    };
    for (const Case& c : cases) {
        // Otherwise a message from the case before could satisfy this one.
        log.Clear();
        EXPECT_EQ(ReadEntry(kPath, c.entry), nullptr) << c.name;
        EXPECT_NE(log.Text().find(c.message), std::string::npos) << c.name << "\n" << log.Text();
    }
}

// A model entry's name comes from its archive, a mod's: a forged one stays on one line.
TEST_F(ModelEntryRefusal, AForgedEntryNameIsLoggedEscapedOnOneBoundedLine) {
    QZ64::ModelData model(0, 0, 0);
    // A mesh list is used because cutting it short logs a warning with the entry's name.
    model.meshes = { { 1, { 1, 2, 3 } } };
    MountModel(model);
    const std::string entry = ModelEntry(model);
    // A line break, an escape sequence and a very long tail: the break could start a false log
    // line, and the tail could flood the log.
    const std::string forged = "models/forged\n[error] fake\x1b[2J" + std::string(100000, 'o');
    log.Clear();
    // The result is ignored, since just the logged name matters here.
    ReadEntry(forged, entry.substr(0, entry.size() - 2));
    // The break arrives as a backslash and an n, and the escape character as \x1B, all in one
    // message.
    EXPECT_TRUE(log.HasPrefix(spdlog::level::warn, "[QZModel] Truncated mesh list in models/forged\\n[error] "
                                                   "fake\\x1B[2Jooo"))
        << log.Text().substr(0, 1000);
    EXPECT_EQ(log.UnsafeMessages(), std::vector<std::string>());
}

// Losing the last index of the second mesh drops the entire list, the intact first mesh included.
// The model still loads, as the bare 56-byte header.
TEST_F(ModelEntryRefusal, AMeshListCutShortIsLeftOut) {
    QZ64::ModelData model(0, 0, 0);
    model.meshes = { { 1, { 1, 2, 3 } }, { 2, { 4, 5, 6 } } };
    MountModel(model);
    const std::string entry = ModelEntry(model);
    // Two bytes are one vertex number, the 6.
    const auto blob = std::dynamic_pointer_cast<Corran::Blob>(ReadEntry(kPath, entry.substr(0, entry.size() - 2)));
    ASSERT_NE(blob, nullptr) << log.Text();
    EXPECT_EQ(blob->Data.size(), 56u);
    EXPECT_TRUE(log.HasPrefix(spdlog::level::warn,
                              std::string("[QZModel] Truncated mesh list in ") + kPath + ", ignoring it: "))
        << log.Text();
}

} // namespace

namespace {

// Commands whose addresses leave what the model holds (3 vertices, 64 texture bytes,
// two textures) refuse the model with a line naming the command.
TEST_F(ModelEntryRefusal, AddressesBeyondTheModelAreRefused) {
    // The arithmetic behind two cases: 0x04000800 loads 2 vertices, 48 bytes once widened. Its
    // address 0x20 is vertex 2, byte 48 of 72, so the load would end at 96. 0x04001000 loads 4
    // vertices from the start, which is 96 bytes out of 72.
    struct Case {
        const char* name;
        std::vector<uint32_t> command;
        const char* message;
    };
    // Vertex loads: first index in bits 17-23, count in bits 10-15 of the first word.
    const std::vector<Case> cases = {
        { "VertexLoadPastTheVertices", { 0x04000800, 0x01000020 }, "reads 48 bytes at 48 of 72" },
        { "VertexLoadOfFourFromThree", { 0x04001000, 0x01000000 }, "reads 96 bytes at 0 of 72" },
        { "ListCallIntoTheVertices", { 0x06000000, 0x01000000 }, "calls the model's vertex or texture data" },
        { "ListCallPastTheRenderModes", { 0x06000000, 0x03000000 | 13 * 16 }, "calls past the render-mode tables" },
        { "TextureImagePastTheTextureBytes", { 0xFD100000, 0x02000040 }, "reads 1 bytes at 64 of 64" },
        { "AnimatedTexturePastTheTextureBytes", { 0xFD100000, 0x0E001000 }, "reads 1 bytes at 4096 of 64" },
        { "MatrixFromTheTextureBytes", { 0x01000040, 0x02000010 }, "reads 64 bytes at 16 of 64" },
        { "SegmentAbove15", { 0x06000000, 0x80001000 }, "addresses segment 128" },
        { "TextureNumberPastTheTextures", { 0xFD100000, 0xFF000002 }, "names a texture the model lacks" },
        { "FrameBufferInTheModel", { 0xFF100000, 0x02000000 }, "points a frame buffer into the model" },
    };
    MountModel(FullModel(), FullModelParts());
    for (const Case& c : cases) {
        log.Clear();
        // A fresh model for each case, so one bad command is tested at a time.
        QZ64::ModelData model = FullModel();
        std::vector<uint32_t> words = model.commandWords;
        // Appended behind the four good commands, which is why each message has to name command 4,
        // counted from 0.
        words.insert(words.end(), c.command.begin(), c.command.end());
        SetCommands(model, words);
        EXPECT_EQ(ReadEntry(kPath, ModelEntry(model)), nullptr) << c.name;
        EXPECT_NE(log.Text().find(std::string("display-list command 4 (")), std::string::npos)
            << c.name << "\n"
            << log.Text();
        EXPECT_NE(log.Text().find(c.message), std::string::npos) << c.name << "\n" << log.Text();
    }
}

TEST_F(ModelEntryRefusal, ATextureStartingPastTheTextureBytesIsRefused) {
    QZ64::ModelData model = FullModel();
    // One past the 64 bytes. No command has to use the texture for the model to be refused.
    model.textures[1].dataOffset = 65;
    MountModel(model, FullModelParts());
    EXPECT_EQ(Load(), nullptr);
    EXPECT_NE(log.Text().find("texture 1 starts at 65 past its 64 texture bytes"), std::string::npos) << log.Text();
}

// The last vertex and the last texture byte are still the model's.
TEST_F(ModelReaderTest, AddressesAtTheModelsLastBytesAreKept) {
    QZ64::ModelData model = FullModel();
    std::vector<uint32_t> words = model.commandWords;
    // Three commands right at the limits. One vertex from address 0x20 covers bytes 48 to 72 of
    // 72, 0x3F is texture byte 63, and the list call at 0xC0 is 12 × 16, one step below the 13 ×
    // 16 that is refused above.
    for (const uint32_t word : { 0x04000400u, 0x01000020u, 0xFD100000u, 0x0200003Fu, 0x06000000u, 0x030000C0u }) {
        words.push_back(word);
    }
    SetCommands(model, words);
    MountModel(model, FullModelParts());
    EXPECT_NE(Load(), nullptr) << log.Text();
}

} // namespace

}  // namespace model_reader_test

// The map reader: a "QZMP" entry read by the extractor's reader and written back as the
// setup image the game loads.
#include "ReaderPayloads.h"
#include "ResourceFixture.h"

#include "corran/resource/File.h"
#include "corran/resource/type/Blob.h"
#include "factories/qz64/MapResource.h"
#include "core2/world/setupstream.h"
#include "port/Resource/MapReader.h"
#include "streams/BinaryWriter.h"

namespace map_reader_test {

namespace {

using namespace qztest;

// Writes two digits and a space for each byte, the last one included, so pieces can be joined with
// + and expected texts end in a space.
std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string text;
    for (const uint8_t byte : bytes) {
        text += fmt::format("{:02X} ", byte);
    }
    return text;
}

// Lets expected bytes be written as plain numbers without casts. Values are cut to 8 bits.
std::string Hex(std::initializer_list<int> bytes) {
    std::vector<uint8_t> values;
    for (const int byte : bytes) {
        values.push_back(static_cast<uint8_t>(byte));
    }
    return Hex(values);
}

// A map of one cell at the origin.
QZ64::MapData OneCell() {
    QZ64::MapData map;
    // The bounds stay all zero, which as an inclusive range is exactly one cell, so the cube count
    // agrees with them.
    map.cubes.resize(1);
    return map;
}

std::string Image(const QZ64::MapData& map) {
    return Hex(QZMapReader_BuildSetupBinary(map));
}

// The image of a one-cell map from its first cube byte on, before the section ends.
std::string CubeBytes(const QZ64::MapData& map) {
    const auto image = QZMapReader_BuildSetupBinary(map);
    // The front is two tag bytes and 24 bytes of bounds, 26 in all. The back is "00 03 00 04 00
    // 00", six bytes. The cell's own closing 01 stays in the result.
    return Hex(std::vector<uint8_t>(image.begin() + 26, image.end() - 6));
}

// The smallest image, 33 bytes: "01 01" and six zero words of bounds, 01 closing the empty cell,
// 00 closing the cubes, then 03 for cameras and 04 for lights, each with its 00, and a last 00.
// The offsets used in the tests below are counted from this layout.
TEST(MapSetupImage, AnEmptyCellAndNothingElse) {
    const std::string zeros24 = Hex(std::vector<uint8_t>(24, 0));
    EXPECT_EQ(Image(OneCell()), "01 01 " + zeros24 + "01 00 03 00 04 00 00 ");
}

TEST(MapSetupImage, BoundsAreLittleEndian) {
    QZ64::MapData map = OneCell();
    map.bounds = { -1, 0, 2, 0x01020304, 0, 0 };
    const auto image = QZMapReader_BuildSetupBinary(map);
    // Skips the two tags and takes the six 32-bit bounds: -1 becomes four FF bytes and 0x01020304
    // is stored as 04 03 02 01.
    EXPECT_EQ(Hex(std::vector<uint8_t>(image.begin() + 2, image.begin() + 26)),
              Hex({ 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 2, 0, 0, 0, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0 }));
}

// A node takes 20 bytes: five 16-bit values, two single bytes, then two 32-bit values. Every field
// is given distinct bytes, so a swapped field or a wrong width shows.
TEST(MapSetupImage, NodePropsAreListedInHostOrder) {
    QZ64::MapData map = OneCell();
    QZ64::MapNodePropData node;
    node.x = 0x0102;
    node.y = 0xFFFE;
    node.z = 3;
    node.packed1 = 0x8005;
    node.id = 0x0123;
    node.marker = 7;
    node.padB = 8;
    node.packed3 = 0x0A0B0C0D;
    node.packed4 = 0x11223344;
    map.cubes[0].nodeProps = { node, QZ64::MapNodePropData {} };
    const std::string first = Hex({ 0x02, 0x01, 0xFE, 0xFF, 0x03, 0x00, 0x05, 0x80, 0x23, 0x01, 0x07, 0x08, 0x0D, 0x0C,
                                    0x0B, 0x0A, 0x44, 0x33, 0x22, 0x11 });
    // After 03 opens the cell's contents, 0A is followed by the node count and 0B by the nodes
    // themselves. The second, default node has to come out as 20 zeros.
    EXPECT_EQ(CubeBytes(map), "03 0A 02 0B " + first + Hex(std::vector<uint8_t>(20, 0)) + "01 ");
}

// The 12 raw bytes are one 32-bit word and four 16-bit ones, each reversed by itself: 1 2 3 4
// becomes 4 3 2 1, while 5 6 becomes 6 5. Reversing the whole entry, or treating it as three
// 32-bit words, would fail.
TEST(MapSetupImage, PropWordsTurnToHostOrder) {
    QZ64::MapData map = OneCell();
    map.cubes[0].props = { { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 } };
    EXPECT_EQ(CubeBytes(map), "03 08 01 09 " + Hex({ 4, 3, 2, 1, 6, 5, 8, 7, 10, 9, 12, 11 }) + "01 ");
}

// The opening 03 and closing 01 appear once for the cell, around both lists, and are not repeated
// for each list.
TEST(MapSetupImage, NodesComeBeforeProps) {
    QZ64::MapData map = OneCell();
    map.cubes[0].nodeProps.resize(1);
    map.cubes[0].props.resize(1);
    EXPECT_EQ(CubeBytes(map),
              "03 0A 01 0B " + Hex(std::vector<uint8_t>(20, 0)) + "08 01 09 " + Hex(std::vector<uint8_t>(12, 0)) + "01 ");
}

// The count is stored in one byte, so 255 is the most a cell can list. Writing 300 there would
// wrap to 44 and leave the reader out of step with the data.
TEST(MapSetupImage, ACellKeepsItsFirst255PropsWithAWarning) {
    QZ64::MapData map = OneCell();
    map.cubes[0].props.resize(300);
    // Marks the last prop that is kept and the first that is dropped.
    map.cubes[0].props[254][0] = 0xAA;
    map.cubes[0].props[255][0] = 0xBB;
    LogCapture log;
    const auto image = QZMapReader_BuildSetupBinary(map);
    // The 4 is "03 08 FF 09", which makes the props start at byte 30. With 255 props of 12 bytes,
    // the closing 01 and the six end bytes, the image has 3097 bytes.
    EXPECT_EQ(image.size(), 2u + 24 + 4 + 255 * 12 + 1 + 6);
    EXPECT_EQ(image[27], 8);
    EXPECT_EQ(image[28], 255);
    // The 255th prop's first word, little-endian: its first byte last.
    EXPECT_EQ(image[30 + 254 * 12 + 3], 0xAA);
    EXPECT_TRUE(log.Contains("holds 300 props; the map keeps the first 255")) << log.Text();
}

// A camera type and the exact bytes of the one camera written with it.
struct CameraCase {
    uint8_t type;
    std::string bytes;
};

class MapSetupCameras : public testing::TestWithParam<CameraCase> {};

// Camera slots hold 1 to 13 in order, so each group shows which slots it carries.
TEST_P(MapSetupCameras, GroupTheSlotsOfTheirType) {
    QZ64::MapData map = OneCell();
    QZ64::MapCameraNodeData camera;
    // Appears as "05 00" behind the camera's tag 01; the type follows behind tag 02.
    camera.index = 5;
    camera.type = GetParam().type;
    for (uint32_t slot = 0; slot < QZ64::kMapCameraSlots; slot++) {
        camera.slots[slot] = slot + 1;
    }
    map.cameras = { camera };
    const auto image = QZMapReader_BuildSetupBinary(map);
    // Behind the cube section's "00 03", up to the camera section's "00 04".
    const std::vector<uint8_t> cameras(image.begin() + 29, image.end() - 4);
    EXPECT_EQ(Hex(cameras), GetParam().bytes);
}

// A slot as a 32-bit little-endian word; n has to stay below 256, since just the low byte is
// filled.
std::string Slot(int n) {
    return Hex({ n, 0, 0, 0 });
}

// Both ends are included: Slots(1, 3) is slots 1, 2 and 3, twelve bytes.
std::string Slots(int first, int last) {
    std::string text;
    for (int n = first; n <= last; n++) {
        text += Slot(n);
    }
    return text;
}

// The type decides how many slots are written: none for 0, then 11, 6, 13 and 1. Types 1 to 4
// close their groups with 00, and type 0 ends right after its type byte. In type 3 the group
// tagged 06 stands between 03 and 04, so the tags are not in rising order although the slots are.
INSTANTIATE_TEST_SUITE_P(
    Types, MapSetupCameras,
    testing::Values(CameraCase { 0, "01 05 00 02 00 " },
                    CameraCase { 1, "01 05 00 02 01 01 " + Slots(1, 3) + "02 " + Slots(4, 5) + "03 " + Slots(6, 7) +
                                        "04 " + Slots(8, 10) + "05 " + Slot(11) + "00 " },
                    CameraCase { 2, "01 05 00 02 02 01 " + Slots(1, 3) + "02 " + Slots(4, 6) + "00 " },
                    CameraCase { 3, "01 05 00 02 03 01 " + Slots(1, 3) + "02 " + Slots(4, 5) + "03 " + Slots(6, 7) +
                                        "06 " + Slots(8, 9) + "04 " + Slots(10, 12) + "05 " + Slot(13) + "00 " },
                    CameraCase { 4, "01 05 00 02 04 01 " + Slot(1) + "00 " }),
    [](const testing::TestParamInfo<CameraCase>& info) { return "Type" + std::to_string(info.param.type); });

TEST(MapSetupImage, ALightHasItsPositionFadeAndColourGroups) {
    QZ64::MapData map = OneCell();
    QZ64::MapLightData light;
    light.position = { 1.0f, 2.0f, -1.0f };
    light.fade = { 0.5f, 0.0f };
    light.color = { 255, 1, -1 };
    map.lights = { light };
    const auto image = QZMapReader_BuildSetupBinary(map);
    // Lights begin two bytes after the cameras would, at 31, because the empty camera section adds
    // "00 04". The final "00 00" is left off.
    const std::vector<uint8_t> lights(image.begin() + 31, image.end() - 2);
    // Floats go out as their raw little-endian bits, so 1.0 (0x3F800000) is 00 00 80 3F. Colours
    // are full signed 32-bit values: 255 is FF 00 00 00 and -1 is four FF bytes.
    EXPECT_EQ(Hex(lights), "01 02 " + Hex({ 0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0, 0, 0x80, 0xBF }) + "03 " +
                               Hex({ 0, 0, 0, 0x3F, 0, 0, 0, 0 }) + "04 " +
                               Hex({ 0xFF, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF }));
}

// Reads entries through a loader of its own that has the game's factories, so the entry's header
// picks the reader as it does in play.
class MapReaderTest : public PortResourceTest {
  protected:
    void SetUp() override {
        PortResourceTest::SetUp();
        GameEngine::RegisterResourceFactories(mLoader);
    }

    std::shared_ptr<Corran::IResource> Read(const std::vector<char>& entry) {
        auto file = std::make_shared<Corran::File>();
        file->Buffer = std::make_shared<std::vector<char>>(entry);
        // The bytes come from the test and not from an archive, so the file is marked as loaded by
        // hand.
        file->IsLoaded = true;
        return mLoader->LoadResource("assets/map", file);
    }

    std::shared_ptr<Corran::ResourceLoader> mLoader = std::make_shared<Corran::ResourceLoader>();
};

TEST_F(MapReaderTest, AnEntryBecomesTheSetupImageOfItsMap) {
    QZ64::MapData map;
    // The bounds are a lowest and a highest cell, x from 0 to 1 here, which makes two cells and
    // matches the two cubes.
    map.bounds = { 0, 0, 0, 1, 0, 0 };
    map.cubes.resize(2);
    map.cubes[1].x = 1;
    map.cubes[1].props = { { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 } };
    map.cubes[1].nodeProps.resize(1);
    map.cubes[1].nodeProps[0].id = 24;
    QZ64::MapCameraNodeData camera;
    camera.type = 4;
    camera.slots[0] = 7;
    map.cameras = { camera };
    QLN::BinaryWriter writer;
    QZ64::WriteMapResource(writer, map);

    const auto blob = std::dynamic_pointer_cast<Corran::Blob>(Read(writer.ToVector()));
    ASSERT_NE(blob, nullptr);
    // The expected image is built from the map that never left memory, so anything lost or changed
    // in writing and reading the entry shows as a difference.
    EXPECT_EQ(Hex(std::vector<uint8_t>(blob->Data.begin(), blob->Data.end())), Image(map));
}

TEST_F(MapReaderTest, AnEntryCutShortGivesNothing) {
    QZ64::MapData map = OneCell();
    QLN::BinaryWriter writer;
    QZ64::WriteMapResource(writer, map);
    std::vector<char> entry = writer.ToVector();
    // One missing byte at the very end has to refuse the whole entry and not yield a shortened
    // map.
    entry.resize(entry.size() - 1);
    LogCapture log;
    EXPECT_EQ(Read(entry), nullptr);
    EXPECT_TRUE(log.Contains("[QZ64:MAP]")) << log.Text();
}

// The game opens a map's setup by asset id 1820 + map; an archive that holds the map's
// entry under that id hands the game its setup image.
TEST_F(PortResourceTest, TheGameOpensTheSetupOfAMapTheArchiveHolds) {
    QZ64::MapData map;
    map.bounds = { -2, 0, 3, 1, 0, 4 };
    // From (-2, 0, 3) to (1, 0, 4) is 4 × 1 × 2 cells.
    map.cubes.resize(8); // one for each cell of the bounds
    QLN::BinaryWriter writer;
    QZ64::WriteMapResource(writer, map);
    const std::vector<char> entry = writer.ToVector();
    // The table ties id 1825 to the path; the second entry puts the map at that path.
    WriteZip("game.v2k", { { kAssetTablePath, AssetTableEntry({ { 1820 + 5, "assets/maps/SETUP_5" } }) },
                           { "assets/maps/SETUP_5", std::string(entry.begin(), entry.end()) } });
    Mount({ "game.v2k" });

    // Id 1826 is not in the table, and the answer is null rather than another map.
    EXPECT_EQ(setupstream_open_map(6), nullptr);
    SetupStream* stream = setupstream_open_map(5);
    ASSERT_NE(stream, nullptr);
    // The cube section opens with a range of the map's bounds.
    EXPECT_TRUE(setupstream_expect_tag(stream, 1));
    EXPECT_TRUE(setupstream_expect_tag(stream, 1));
    int32_t bounds[6] = {};
    setupstream_transfer_words(stream, bounds, 6);
    EXPECT_EQ(std::vector<int32_t>(bounds, bounds + 6), (std::vector<int32_t> { -2, 0, 3, 1, 0, 4 }));
    // The cells, cameras and lights are still unread, so the stream must not report its end after
    // the bounds.
    EXPECT_FALSE(setupstream_exhausted(stream));
    // The stream belongs to the caller, who has to free it.
    setupstream_free(stream);
}

} // namespace

}  // namespace map_reader_test

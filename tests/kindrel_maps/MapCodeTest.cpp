/*
 * Compares the C source and header text that the map exporters write with whole expected strings.
 * SampleMap builds a three-cell map from raw words, ExportText runs one exporter on it with a
 * fixed symbol, offset and path, and kCubes is the shared tail of the expected source. The output
 * also depends on the static Companion instance: the archive tests hold a RunningDriver while they
 * export, and the others run with none.
 */
#include "Companion.h"
#include "factories/qz64/MapFactory.h"

#include <gtest/gtest.h>
#include <sstream>

namespace map_code_test {

namespace {

// Makes a driver with the given archive type the running one while it lives.
class RunningDriver {
  public:
    explicit RunningDriver(QZ64::ArchiveType archive) : mDriver({}, archive, false, false, ".", "out") {
        // The static pointer does not own the driver. Keep one guard at a time: the end of an
        // inner one would leave null and not bring the outer driver back.
        QZ64::Companion::Instance = &mDriver;
    }
    // The destructor body runs before mDriver is destroyed, so the pointer is cleared while the
    // driver still exists.
    ~RunningDriver() { QZ64::Companion::Instance = nullptr; }

  private:
    QZ64::Companion mDriver;
};

QZ64::MapPropData Prop(uint32_t p0, uint32_t p1, uint32_t p2) {
    return QZ64::PropFromWords({ p0, p1, p2 });
}

// Cell 0: a warp node (category 3), a node of unnamed category 5 and a waypoint;
// cell 1: nothing; cell 2: a sprite, a model and an actor slot.
std::shared_ptr<QZ64::MapData> SampleMap() {
    auto map = std::make_shared<QZ64::MapData>();
    // The lowest x, y, z come first, then the highest, so z runs from 0 to 2 and the grid has
    // three cells.
    map->bounds = { 0, 0, 0, 0, 0, 2 };
    map->cubes.resize(3);
    for (int32_t z = 0; z < 3; z++) {
        map->cubes[z].z = z;
    }
    // Word 0 holds x and y as signed halves (0xFFFF is -1). Word 1 holds z, the radius from bit 7,
    // the category from bit 1 and the waypoint flag in bit 0. Word 2 has the id in its upper half,
    // and word 3 the yaw from bit 23 above the scale.
    map->cubes[0].nodeProps.push_back(
        QZ64::NodePropFromWords({ 0xFFFF0002, 0x00030000 | 120u << 7 | 3u << 1, 26u << 16, 90u << 23 | 4096u, 0 }));
    map->cubes[0].nodeProps.push_back(QZ64::NodePropFromWords({ 0, 5u << 1, 0x0100u << 16, 0, 0 }));
    // The category is 3 as in the first node, but bit 0 is set, so the text must label the id as a
    // waypoint and not as a warp.
    map->cubes[0].nodeProps.push_back(QZ64::NodePropFromWords({ 0, 3u << 1 | 1u, 0xBEEFu << 16, 0, 0 }));
    // The three records differ in the two lowest bits of their last word: 0xF0 ends in 0, 0x16 in
    // 2 and 0xF5 in 1. They come out as Sprite, Model and ActorSlot in that order. Here 0xFE0C0190
    // splits into -500 and 400.
    map->cubes[2].props.push_back(Prop(0x00512C08, 0xFE0C0190, 0x0064A8F0));
    map->cubes[2].props.push_back(Prop(0x0052D32D, 0x03E8FC18, 0xFF9C3416));
    // The first word must not reach the text: an actor slot is written with NULL in its place.
    map->cubes[2].props.push_back(Prop(0x12345678, 0x00100020, 0x0030F8F5));
    return map;
}

// The rvalue reference lets a test pass a temporary exporter. Entry name, symbol and path differ,
// so the text shows which of them an exporter used.
std::string ExportText(QZ64::BaseExporter&& exporter, std::shared_ptr<QZ64::MapData> map,
                       QZ64::ExportResult* result = nullptr) {
    std::ostringstream out;
    std::string entry = "maps/entry_name";
    std::string path = "assets/maps/map_sym";
    YAML::Node node = YAML::Load("{symbol: map_sym, offset: 0x1234}");
    const QZ64::ExportResult answer = exporter.Export(out, map, entry, node, &path);
    if (result != nullptr) {
        *result = answer;
    }
    return out.str();
}

// A cell without nodes or props gets NULL for that pointer, since no array is written for it.
const std::string kCubes = "Cube map_sym[] = {\n"
                           "    {\n"
                           "        /* coord */ 0, 0, 0,\n"
                           "        /* prop1Cnt */ 3, /* prop2Cnt */ 0,\n"
                           "        /* unk0_4 */ 3,\n"
                           "        /* prop1Ptr */ map_sym_Cube0_NodeProps,\n"
                           "        /* prop2Ptr */ NULL\n"
                           "    },\n"
                           "    {\n"
                           "        /* coord */ 0, 0, 1,\n"
                           "        /* prop1Cnt */ 0, /* prop2Cnt */ 0,\n"
                           "        /* unk0_4 */ 0,\n"
                           "        /* prop1Ptr */ NULL,\n"
                           "        /* prop2Ptr */ NULL\n"
                           "    },\n"
                           "    {\n"
                           "        /* coord */ 0, 0, 2,\n"
                           "        /* prop1Cnt */ 0, /* prop2Cnt */ 3,\n"
                           "        /* unk0_4 */ 0,\n"
                           "        /* prop1Ptr */ NULL,\n"
                           "        /* prop2Ptr */ map_sym_Cube2_Props\n"
                           "    },\n"
                           "};\n\n";

TEST(MapCode, WritesTheArraysOfEachCellAndTheCubeArray) {
    QZ64::ExportResult result;
    const std::string text = ExportText(QZ64::MapCodeExporter(), SampleMap(), &result);
    const std::string expected = "NodeProp map_sym_Cube0_NodeProps[] = {\n"
                                 "    {\n"
                                 "        /* pos */ -1, 2, 3,\n"
                                 "        /* radius */ 120,\n"
                                 "        /* type */ 3, /* Warp */ 0x1a,\n"
                                 "        /* yaw */ 90, /* scale */ 4096\n"
                                 "    },\n"
                                 "    {\n"
                                 "        /* pos */ 0, 0, 0,\n"
                                 "        /* radius */ 0,\n"
                                 "        /* type */ 5, 0x100,\n"
                                 "        /* yaw */ 0, /* scale */ 0\n"
                                 "    },\n"
                                 "    {\n"
                                 "        /* pos */ 0, 0, 0,\n"
                                 "        /* radius */ 0,\n"
                                 "        /* type */ 3, /* waypoint */ 0xbeef,\n"
                                 "        /* yaw */ 0, /* scale */ 0\n"
                                 "    },\n"
                                 "};\n\n"
                                 "Prop map_sym_Cube2_Props[] = {\n"
                                 "    { .Sprite = { 0x512c08, { -500, 400, 100 }, 0xa8f0 } },\n"
                                 "    { .Model = { 0x52, 211, 45, { 1000, -1000, -100 }, 52, 0x16 } },\n"
                                 "    { .ActorSlot = { NULL, { 16, 32, 48 }, 0xf8f5 } },\n"
                                 "};\n\n" +
                                 kCubes;
    EXPECT_EQ(text, expected);
    ASSERT_TRUE(result.has_value());
    // The source exporter answers with the offset given in the node, 0x1234.
    EXPECT_EQ(std::get<size_t>(*result), 0x1234u);
}

TEST(MapCode, AMapWithoutCellsWritesAnEmptyCubeArray) {
    EXPECT_EQ(ExportText(QZ64::MapCodeExporter(), std::make_shared<QZ64::MapData>()), "Cube map_sym[] = {\n};\n\n");
    EXPECT_EQ(ExportText(QZ64::MapHeaderExporter(), std::make_shared<QZ64::MapData>()), "extern Cube map_sym[0];\n");
}

TEST(MapCode, InArchiveModeOnlyTheCubeArrayIsWrittenWithoutPointers) {
    RunningDriver driver(QZ64::ArchiveType::V2K);
    std::string expected = kCubes;
    // The character after each name is part of the search text and is put back after NULL, so the
    // separators stay. If a name were missing from kCubes, find would give npos and replace would
    // throw. The counts keep their values although the pointers are gone.
    for (const std::string pointer : { "map_sym_Cube0_NodeProps,", "map_sym_Cube2_Props\n" }) {
        const bool comma = pointer.back() == ',';
        expected.replace(expected.find(pointer), pointer.size(), comma ? "NULL," : "NULL\n");
    }
    EXPECT_EQ(ExportText(QZ64::MapCodeExporter(), SampleMap()), expected);
}

TEST(MapCode, TheCodeExporterNeedsTheNodesOffset) {
    std::ostringstream out;
    std::string entry = "m";
    // The node has a symbol but no offset, which is what must make the export throw.
    YAML::Node node = YAML::Load("{symbol: map_sym}");
    EXPECT_THROW(QZ64::MapCodeExporter().Export(out, SampleMap(), entry, node, nullptr), std::runtime_error);
}

TEST(MapHeader, DeclaresTheArraysOfEachCellAndTheCubeArray) {
    // The array sizes are the element counts of the cells; cell 1 is empty and gets no
    // declaration.
    EXPECT_EQ(ExportText(QZ64::MapHeaderExporter(), SampleMap()), "extern NodeProp map_sym_Cube0_NodeProps[3];\n"
                                                                  "extern Prop map_sym_Cube2_Props[3];\n"
                                                                  "extern Cube map_sym[3];\n");
}

TEST(MapHeader, InArchiveModeDeclaresTheArchivePath) {
    RunningDriver driver(QZ64::ArchiveType::V2K);
    EXPECT_EQ(ExportText(QZ64::MapHeaderExporter(), SampleMap()),
              "static const ALIGN_ASSET(2) char map_sym[] = \"__VRK__assets/maps/map_sym\";\n\n");
}

} // namespace

}  // namespace map_code_test

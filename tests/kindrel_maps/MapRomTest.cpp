/*
 * Checks how map bytes from the ROM turn into MapData, first through ReadMapRom and at the end
 * through MapFactory. Byte strings are put together from marker bytes and big-endian values: 0x01
 * opens a cube section, 0x03 a camera section, 0x04 a lighting section, and 0x00 ends a section or
 * the file. Wrong markers lead to a logged warning and a map with what was read so far, while a
 * NaN or a record cut short fails the asset in the factory. Many expected messages contain byte
 * offsets, so a change to a helper's layout also changes those.
 */
#include "factories/qz64/MapRom.h"
#include "factories/qz64/MapFactory.h"
#include "support/LogCapture.h"
#include "support/SyntheticMap.h"

#include <bit>
#include <gtest/gtest.h>
#include <limits>

namespace map_rom_test {

namespace {

using Bytes = std::vector<uint8_t>;
using qztest::AppendBE16;
using qztest::AppendBE32;
using qztest::AppendBEFloat;

// A cube section over bounds, without its cells.
Bytes CubeSectionStart(std::array<int32_t, 6> bounds) {
    // Section byte and inner marker, then six big-endian bounds: 2 + 24 = 26 bytes. The first cell
    // therefore begins at offset 0x1A when the section opens the file.
    Bytes bytes = { 0x01, 0x01 };
    for (const int32_t bound : bounds) {
        AppendBE32(bytes, static_cast<uint32_t>(bound));
    }
    return bytes;
}

// The left side is taken by value and extended, so neither operand of the caller changes and a
// chain of additions builds up one byte string.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(MapRom, TheSyntheticMapReadsToEveryPartItWasMadeOf) {
    qztest::LogCapture log;
    const qztest::SyntheticMap fixture = qztest::MakeSyntheticMap();
    const auto map = QZ64::ReadMapRom(fixture.Rom(), "map_test");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->bounds, fixture.bounds);
    ASSERT_EQ(map->cubes.size(), fixture.cells.size());
    for (size_t i = 0; i < fixture.cells.size(); i++) {
        const QZ64::MapCubeData& cube = map->cubes[i];
        const qztest::SyntheticMapCell& cell = fixture.cells[i];
        // The index ties file order to grid order: cells follow each other in the file without
        // coordinates, and the reader gives them theirs from the bounds.
        EXPECT_EQ(std::make_tuple(cube.x, cube.y, cube.z), std::make_tuple(cell.x, cell.y, cell.z)) << i;
        ASSERT_EQ(cube.nodeProps.size(), cell.nodes.size()) << i;
        for (size_t n = 0; n < cell.nodes.size(); n++) {
            const QZ64::MapNodeWords words = QZ64::NodePropToWords(cube.nodeProps[n]);
            EXPECT_EQ(std::vector<uint32_t>(words.begin(), words.end()),
                      std::vector<uint32_t>(cell.nodes[n].begin(), cell.nodes[n].end()))
                << "cell " << i << " node " << n;
        }
        ASSERT_EQ(cube.props.size(), cell.props.size()) << i;
        for (size_t p = 0; p < cell.props.size(); p++) {
            const QZ64::MapPropWords words = QZ64::PropToWords(cube.props[p]);
            EXPECT_EQ(std::vector<uint32_t>(words.begin(), words.end()),
                      std::vector<uint32_t>(cell.props[p].begin(), cell.props[p].end()));
        }
        // The whole chain of && is the condition of ?:. The flag is set only for a cell that has a
        // content block with nothing in it; a cell without a block has 0.
        EXPECT_EQ(cube.empty, cell.contentBlock && cell.nodes.empty() && cell.props.empty() ? 1 : 0) << i;
    }
    ASSERT_EQ(map->cameras.size(), fixture.cameras.size());
    for (size_t i = 0; i < fixture.cameras.size(); i++) {
        EXPECT_EQ(map->cameras[i].index, fixture.cameras[i].index);
        EXPECT_EQ(map->cameras[i].type, fixture.cameras[i].type);
        EXPECT_EQ(map->cameras[i].slots, fixture.cameras[i].slots) << "camera " << i;
    }
    ASSERT_EQ(map->lights.size(), fixture.lights.size());
    for (size_t i = 0; i < fixture.lights.size(); i++) {
        EXPECT_EQ(map->lights[i].position, fixture.lights[i].position);
        EXPECT_EQ(map->lights[i].fade, fixture.lights[i].fade);
        EXPECT_EQ(map->lights[i].color, fixture.lights[i].color);
    }
    // The axes hold 3, 2 and 1 cells, which makes 6.
    EXPECT_TRUE(log.Has("info", "[QZ64:MAP] map_test cube section: from (-1,0,0) to (1,1,0) = 6 cubes"));
    EXPECT_TRUE(log.Has("info", "[QZ64:MAP] map_test camera section: 5 nodes"));
    EXPECT_TRUE(log.Has("info", "[QZ64:MAP] map_test lighting section: 2 vectors"));
    // An intact map must raise no warning, so a reader that merely recovered from a misread marker
    // fails here.
    EXPECT_FALSE(log.Contains("warn"));
}

TEST(MapRom, NodePropFieldsSitWhereTheConsoleWordsPutThem) {
    const qztest::SyntheticMap fixture = qztest::MakeSyntheticMap();
    const auto map = QZ64::ReadMapRom(fixture.Rom(), "m");
    const QZ64::MapNodePropData& node = map->cubes[0].nodeProps[0];
    // Coordinates are stored as unsigned 16-bit values, so a negative one needs the cast before it
    // is compared.
    EXPECT_EQ(static_cast<int16_t>(node.x), -500);
    EXPECT_EQ(node.y, 200);
    EXPECT_EQ(node.z, 300);
    EXPECT_EQ(node.Radius(), 150);
    EXPECT_EQ(node.Category(), 3);
    EXPECT_FALSE(node.IsWaypoint());
    EXPECT_EQ(node.id, 0x1A);
    EXPECT_EQ(node.marker, 0x12);
    EXPECT_EQ(node.padB, 0x34);
    EXPECT_EQ(node.Yaw(), 45);
    EXPECT_EQ(node.Scale(), 100u);
    // The last word is kept whole, with its fields still packed.
    EXPECT_EQ(node.packed4, 7u | 9u << 12 | 1u << 25);
    EXPECT_TRUE(map->cubes[0].nodeProps[1].IsWaypoint());
    // Every bit set but the waypoint flag.
    const QZ64::MapNodePropData& full = map->cubes[0].nodeProps[3];
    // The waypoint flag is the lowest bit of the console word but bit 15 of packed1, so clearing
    // only that flag leaves 0x7FFF.
    EXPECT_EQ(full.packed1, 0x7FFF);
    EXPECT_EQ(full.packed3, 0xFFFFFFFFu);
    EXPECT_EQ(full.packed4, 0xFFFFFFFFu);
}

struct CellOfPositionCase {
    int16_t position;
    int32_t cell;
};

class CellOfPosition : public testing::TestWithParam<CellOfPositionCase> {};

TEST_P(CellOfPosition, CountsThousandsDownwardBelowZeroAndClampsToTheBounds) {
    // Only the x axis, number 0, is asked for; its cells run from -3 to 2.
    const std::array<int32_t, 6> bounds = { -3, 0, 0, 2, 0, 0 };
    EXPECT_EQ(QZ64::MapCellOfPosition(bounds, 0, GetParam().position), GetParam().cell) << GetParam().position;
}

// From zero upward the cell is the position divided by 1000, so 1999 gives 1. Below zero the
// quotient is cut toward zero and one is taken off: -999 gives 0 - 1 = -1 and -1000 gives -1 - 1 =
// -2. This is not rounding down, which would put -1000 in cell -1. The result is then clamped:
// 32767 gives 32 and becomes 2, -3500 gives -4 and becomes -3.
INSTANTIATE_TEST_SUITE_P(Table, CellOfPosition,
                         testing::Values(CellOfPositionCase { 0, 0 }, CellOfPositionCase { 999, 0 },
                                         CellOfPositionCase { 1000, 1 }, CellOfPositionCase { 1999, 1 },
                                         CellOfPositionCase { -1, -1 }, CellOfPositionCase { -999, -1 },
                                         CellOfPositionCase { -1000, -2 }, CellOfPositionCase { -1001, -2 },
                                         CellOfPositionCase { -2000, -3 }, CellOfPositionCase { -3500, -3 },
                                         CellOfPositionCase { 32767, 2 }, CellOfPositionCase { -32768, -3 }));

TEST(MapRom, TheSmallestFileIsAnEmptyMap) {
    const auto map = QZ64::ReadMapRom({ 0x00 }, "m");
    EXPECT_EQ(*map, QZ64::MapData {});
    // No bytes at all give the same empty map as a lone end byte; MapFactory is stricter and fails
    // an asset of size 0.
    EXPECT_EQ(*QZ64::ReadMapRom({}, "m"), QZ64::MapData {});
}

TEST(MapRom, CellsEndWithTheirMarkerAndAnEmptyContentBlockIsFlagged) {
    // Three cells follow. The first is only its end marker 0x01. The second opens a content block
    // with 0x03 and ends at once. The third has a node group (0x0A) and a prop group (0x08), both
    // with count 0, before its end marker. The last two bytes end the section and the file.
    const Bytes rom = CubeSectionStart({ 0, 0, 0, 0, 0, 2 }) +
                      Bytes { 0x01, 0x03, 0x01, 0x03, 0x0A, 0x00, 0x08, 0x00, 0x01, 0x00, 0x00 };
    const auto map = QZ64::ReadMapRom(rom, "m");
    ASSERT_EQ(map->cubes.size(), 3u);
    EXPECT_EQ(map->cubes[0].empty, 0);
    EXPECT_EQ(map->cubes[1].empty, 1);
    // Groups with count 0 carry no data marker and add nothing.
    EXPECT_EQ(map->cubes[2].empty, 1);
    EXPECT_EQ(map->cubes[2].z, 2);
}

TEST(MapRom, CellsPastTheEndOfTheFileStayEmpty) {
    // The bounds ask for 2 * 2 * 2 = 8 cells, but the file has a marker for the first one only.
    // The others are still made, with their coordinates and without the empty flag.
    const auto map = QZ64::ReadMapRom(CubeSectionStart({ 0, 0, 0, 1, 1, 1 }) + Bytes { 0x01 }, "m");
    ASSERT_EQ(map->cubes.size(), 8u);
    EXPECT_EQ(map->cubes[7].x, 1);
    EXPECT_EQ(map->cubes[7].empty, 0);
}

TEST(MapRom, ReversedBoundsHoldNoCellAndExpectTheEndByte) {
    qztest::LogCapture log;
    // The x axis runs from 2 down to 1 and holds no cell, so the first zero must be taken as the
    // section's end byte and the second as the end of the file.
    const auto map = QZ64::ReadMapRom(CubeSectionStart({ 2, 0, 0, 1, 5, 5 }) + Bytes { 0x00, 0x00 }, "m");
    EXPECT_TRUE(map->cubes.empty());
    EXPECT_EQ(map->bounds[0], 2);
    EXPECT_TRUE(log.Has("info", "[QZ64:MAP] m cube section: from (2,0,0) to (1,5,5) = 0 cubes"));
    EXPECT_FALSE(log.Contains("Expected end marker"));
}

TEST(MapRom, BoundsOverTheCellLimitAreRefusedInsteadOfRead) {
    qztest::LogCapture log;
    // 64 * 64 * 17 = 69632 cells, above the limit of 65536. The section is dropped as a whole, so
    // the bounds keep their zeros too.
    const auto map = QZ64::ReadMapRom(CubeSectionStart({ 0, 0, 0, 63, 63, 16 }) + Bytes { 0x00 }, "m");
    EXPECT_TRUE(map->cubes.empty());
    EXPECT_EQ(map->bounds, (std::array<int32_t, 6> {}));
    EXPECT_TRUE(log.Has("warning", "[QZ64:MAP] Cube section of asset m holds more than 65536 cells; section skipped"));
}

TEST(MapRom, HugeAxesBesideAnEmptyOneEndAtOnce) {
    const int32_t lo = std::numeric_limits<int32_t>::min();
    const int32_t hi = std::numeric_limits<int32_t>::max();
    // Two axes span 2^32 values each, while z from 1 to 0 holds none. A reader that walked x and y
    // before it noticed the empty axis would not finish.
    const auto map = QZ64::ReadMapRom(CubeSectionStart({ lo, lo, 1, hi, hi, 0 }) + Bytes { 0x00 }, "m");
    EXPECT_TRUE(map->cubes.empty());
}

TEST(MapRom, TheLimitCountsTheCellsOfEarlierSections) {
    // 64 * 64 * 16 = 65536 cells, exactly the limit, which is still allowed.
    const Bytes first = CubeSectionStart({ 0, 0, 0, 63, 63, 15 });
    const auto exact = QZ64::ReadMapRom(first, "m");
    EXPECT_EQ(exact->cubes.size(), 65536u);
    const auto twice = QZ64::ReadMapRom(first + Bytes(65536, 0x01) + CubeSectionStart({ 0, 0, 0, 0, 0, 0 }), "m");
    EXPECT_EQ(twice->cubes.size(), 65536u);
}

TEST(MapRom, ASecondCubeSectionReplacesTheBoundsAndAppendsItsCells) {
    // The first section has two cells and its end byte, the second a single cell at (5, 5, 5).
    // That cell lands at index 2, behind the earlier ones, which the new bounds no longer cover.
    const Bytes rom = CubeSectionStart({ 0, 0, 0, 0, 0, 1 }) + Bytes { 0x01, 0x01, 0x00 } +
                      CubeSectionStart({ 5, 5, 5, 5, 5, 5 }) + Bytes { 0x01, 0x00, 0x00 };
    const auto map = QZ64::ReadMapRom(rom, "m");
    ASSERT_EQ(map->cubes.size(), 3u);
    EXPECT_EQ(map->bounds, (std::array<int32_t, 6> { 5, 5, 5, 5, 5, 5 }));
    EXPECT_EQ(map->cubes[2].x, 5);
}

TEST(MapRom, PropsAreKeptByteForByte) {
    const Bytes prop = { 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C };
    // 0x08 opens a prop group of one, and 0x09 marks the start of its 12 data bytes. The next 0x01
    // ends the cell, so it would be misread if a prop had another length.
    const auto map = QZ64::ReadMapRom(CubeSectionStart({ 0, 0, 0, 0, 0, 0 }) + Bytes { 0x03, 0x08, 0x01, 0x09 } + prop +
                                          Bytes { 0x01, 0x00, 0x00 },
                                      "m");
    ASSERT_EQ(map->cubes.at(0).props.size(), 1u);
    EXPECT_EQ(Bytes(map->cubes[0].props[0].begin(), map->cubes[0].props[0].end()), prop);
}

TEST(MapRom, TheNeverUsedNodeFormatBecomesAZeroNodeAndIsReported) {
    qztest::LogCapture log;
    // A group of two records in format 0x06, with 0x07 as its data marker. The 24 bytes below are
    // two records of 12 bytes.
    Bytes rom = CubeSectionStart({ 0, 0, 0, 0, 0, 0 }) + Bytes { 0x03, 0x06, 0x02, 0x07 };
    rom.insert(rom.end(), 24, 0x5A);
    // The section start takes 26 bytes, and the content, group, count and data bytes take 4, so
    // the first record lies at 30, or 0x1E.
    const size_t firstRecord = 26 + 4;
    rom = rom + Bytes { 0x01, 0x00, 0x00 };
    const auto map = QZ64::ReadMapRom(rom, "m");
    ASSERT_EQ(map->cubes.size(), 1u);
    ASSERT_EQ(map->cubes[0].nodeProps.size(), 2u);
    EXPECT_EQ(map->cubes[0].nodeProps[0], QZ64::MapNodePropData {});
    // The two zero nodes count as content, so the cell is not flagged empty.
    EXPECT_EQ(map->cubes[0].empty, 0);
    EXPECT_TRUE(log.Has("error", fmt::format("[QZ64:MAP] Encountered OtherNode (0x06 format) at offset 0x{:X} in asset "
                                             "m. This format is NEVER used in released ROMs and indicates ROM "
                                             "corruption or modification. Converted to zero-initialized NodeProp, but "
                                             "level data is likely broken.",
                                             firstRecord)));
    // One error is logged for each record, not one for the group.
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "Encountered OtherNode"), 2u);
}

TEST(MapRom, AWrongDataMarkerIsReportedAndTheGroupStillRead) {
    qztest::LogCapture log;
    // The wrong marker 0x0C is the fourth byte after the 26 of the section start, at 29 or 0x1D.
    // It is consumed as if it were right, so the 20 node bytes still line up and the prop group
    // after them is found.
    Bytes rom = CubeSectionStart({ 0, 0, 0, 0, 0, 0 }) + Bytes { 0x03, 0x0A, 0x01, 0x0C };
    rom.insert(rom.end(), 20, 0x00);
    // The node ends at offset 50, so 0x08, the count and the wrong marker lie at 50, 51 and 52,
    // the last being 0x34.
    rom = rom + Bytes { 0x08, 0x01, 0x33 };
    rom.insert(rom.end(), 12, 0x44);
    rom = rom + Bytes { 0x01, 0x00, 0x00 };
    const auto map = QZ64::ReadMapRom(rom, "m");
    EXPECT_EQ(map->cubes.at(0).nodeProps.size(), 1u);
    EXPECT_EQ(map->cubes.at(0).props.size(), 1u);
    EXPECT_TRUE(
        log.Has("warning", "[QZ64:MAP] Expected data marker 0x0B after 0x0A, got 0x0C at offset 0x1D in asset m"));
    EXPECT_TRUE(
        log.Has("warning", "[QZ64:MAP] Expected data marker 0x09 after 0x08, got 0x33 at offset 0x34 in asset m"));
}

struct DamagedCase {
    std::string name;
    Bytes rom;
    // The complete message with its offset, which pins down the byte where the reader noticed the
    // damage.
    std::string warning;
    // The three counts say what must survive in the returned map; damage does not turn it into
    // null.
    size_t cubes;
    size_t cameras;
    size_t lights;
};

class DamagedMaps : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedMaps, AreReportedAndKeepWhatWasRead) {
    qztest::LogCapture log;
    const DamagedCase& c = GetParam();
    const auto map = QZ64::ReadMapRom(c.rom, "m");
    EXPECT_TRUE(log.Has("warning", c.warning)) << log.Text();
    EXPECT_EQ(map->cubes.size(), c.cubes);
    EXPECT_EQ(map->cameras.size(), c.cameras);
    EXPECT_EQ(map->lights.size(), c.lights);
}

Bytes Light() {
    // One complete light without the section byte: 0x01 starts it, 0x02 leads the position, 0x03
    // the two fade values and 0x04 the colour. That is 2 + 12 + 1 + 8 + 1 + 12 = 36 bytes, so
    // behind a section byte the next marker lies at 37, or 0x25.
    Bytes bytes = { 0x01, 0x02 };
    for (int i = 0; i < 3; i++) {
        AppendBEFloat(bytes, 1.0f);
    }
    bytes.push_back(0x03);
    AppendBEFloat(bytes, 2.0f);
    AppendBEFloat(bytes, 3.0f);
    bytes.push_back(0x04);
    for (int i = 0; i < 3; i++) {
        AppendBE32(bytes, 7);
    }
    return bytes;
}

Bytes CameraHead(uint16_t index, uint8_t type) {
    // Five bytes: node marker, two for the index, type marker and type. Behind the section byte
    // 0x03 the next byte is at offset 6, where the sub-marker of the camera is expected.
    Bytes bytes = { 0x01 };
    AppendBE16(bytes, index);
    bytes.push_back(0x02);
    bytes.push_back(type);
    return bytes;
}

// What survives depends on how far a record got. A camera is kept once its type has been read,
// even if its sub-marker or type is unknown, but a wrong type marker drops it. A light counts only
// when complete: LightMarker keeps the one before the bad byte, while the position, fade and RGB
// cases keep none. In RgbMarker the bad byte follows 3 + 12 + 1 + 8 = 24 bytes, hence 0x18.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedMaps,
    testing::Values(
        DamagedCase { "UnknownChunk", Bytes { 0x02, 0x07, 0x04 },
                      "[QZ64:MAP] Unknown chunk type 0x07 at offset 0x1 in asset m", 0, 0, 0 },
        DamagedCase { "InnerMarker", Bytes { 0x01, 0x05, 0x00 },
                      "[QZ64:MAP] Expected inner marker 0x01 at cube section start, got 0x05 at offset 0x1 in asset m",
                      0, 0, 0 },
        DamagedCase { "CellMarker", CubeSectionStart({ 0, 0, 0, 0, 0, 1 }) + Bytes { 0x07, 0x01, 0x00, 0x00 },
                      "[QZ64:MAP] Unexpected per-cube marker 0x07 at offset 0x1A in asset m", 2, 0, 0 },
        DamagedCase { "EndMarker", CubeSectionStart({ 0, 0, 0, 0, 0, 0 }) + Bytes { 0x01, 0x03, 0x00, 0x00 },
                      "[QZ64:MAP] Expected end marker 0x00 after 1 cubes, got 0x03 at offset 0x1B in asset m", 1, 0,
                      0 },
        DamagedCase { "NodeMarker", Bytes { 0x03 } + CameraHead(1, 0) + Bytes { 0x05, 0x00, 0x00 },
                      "[QZ64:MAP] Expected node marker 0x01, got 0x05 at offset 0x6 in asset m", 0, 1, 0 },
        DamagedCase { "TypeMarker", Bytes { 0x03, 0x01, 0x00, 0x01, 0x09, 0x00, 0x00, 0x00 },
                      "[QZ64:MAP] Expected type marker 0x02, got 0x09 at offset 0x4 in asset m", 0, 0, 0 },
        DamagedCase { "PivotSubMarker", Bytes { 0x03 } + CameraHead(1, 1) + Bytes { 0x06, 0x00, 0x00, 0x00 },
                      "[QZ64:MAP] Unknown sub-marker 0x06 in type1 camera node at 0x6 in m", 0, 1, 0 },
        DamagedCase { "ZoomSubMarker", Bytes { 0x03 } + CameraHead(1, 4) + Bytes { 0x02, 0x00, 0x00, 0x00 },
                      "[QZ64:MAP] Unknown sub-marker 0x02 in type4 camera node at 0x6 in m", 0, 1, 0 },
        DamagedCase { "CameraType", Bytes { 0x03 } + CameraHead(1, 7) + Bytes { 0x01, 0x00, 0x00, 0x00 },
                      "[QZ64:MAP] Unknown camera node type 7 at offset 0x7 in asset m", 0, 1, 0 },
        DamagedCase { "LightMarker", Bytes { 0x04 } + Light() + Bytes { 0x09, 0x00, 0x00 },
                      "[QZ64:MAP] Unexpected marker 0x09 in lighting section at offset 0x25 in asset m", 0, 0, 1 },
        DamagedCase { "PositionMarker", Bytes { 0x04, 0x01, 0x03, 0x00, 0x00 },
                      "[QZ64:MAP] Expected position marker 0x02, got 0x03 at offset 0x2 in asset m", 0, 0, 0 },
        DamagedCase { "FadeMarker", Bytes { 0x04, 0x01, 0x02 } + Bytes(12, 0) + Bytes { 0x04, 0x00, 0x00 },
                      "[QZ64:MAP] Expected fade marker 0x03, got 0x04 at offset 0xF in asset m", 0, 0, 0 },
        DamagedCase { "RgbMarker",
                      Bytes { 0x04, 0x01, 0x02 } + Bytes(12, 0) + Bytes { 0x03 } + Bytes(8, 0) + Bytes { 0x05, 0x00 },
                      "[QZ64:MAP] Expected RGB marker 0x04, got 0x05 at offset 0x18 in asset m", 0, 0, 0 }),
    [](const testing::TestParamInfo<DamagedCase>& info) { return info.param.name; });

TEST(MapRom, ACameraWithoutFlagsKeepsZeroAfterOneThatHadThem) {
    // Sub-marker 0x05 carries the flags of a type 1 camera, which go to slot 10; the 0x00 added
    // later closes that camera.
    Bytes rom = Bytes { 0x03 } + CameraHead(1, 1) + Bytes { 0x05 };
    AppendBE32(rom, 0xAB);
    // The second camera has the same type but only sub-marker 0x01 with three floats, so its slot
    // 10 must be a fresh zero and not the 0xAB of the camera before it.
    rom = rom + Bytes { 0x00 } + CameraHead(2, 1) + Bytes { 0x01 };
    for (int i = 0; i < 3; i++) {
        AppendBEFloat(rom, 4.0f);
    }
    // The three zeros close the camera, the section and the file, in that order.
    rom = rom + Bytes { 0x00, 0x00, 0x00 };
    const auto map = QZ64::ReadMapRom(rom, "m");
    ASSERT_EQ(map->cameras.size(), 2u);
    EXPECT_EQ(map->cameras[0].slots[10], 0xABu);
    EXPECT_EQ(map->cameras[1].slots[10], 0u);
    EXPECT_EQ(map->cameras[1].SlotFloat(2), 4.0f);
}

TEST(MapRom, ACameraOfTypeZeroHasNoClosingSubMarker) {
    // The second head follows the first directly. If the reader looked for sub-markers after type
    // 0, it would take the second camera's 0x01 for one and lose that camera.
    const auto map = QZ64::ReadMapRom(Bytes { 0x03 } + CameraHead(1, 0) + CameraHead(2, 0) + Bytes { 0x00, 0x00 }, "m");
    ASSERT_EQ(map->cameras.size(), 2u);
    EXPECT_EQ(map->cameras[1].index, 2);
}

class MapFactoryParse : public testing::Test {
  protected:
    std::optional<std::shared_ptr<QZ64::IParsedData>> Parse(Bytes rom) {
        // The doubled braces are literal ones in the format string. The size is that of the bytes
        // passed in, so the asset covers the whole buffer from offset 0.
        YAML::Node node = YAML::Load(fmt::format("{{symbol: map_sym, offset: 0, size: {}}}", rom.size()));
        return factory.parse(rom, node);
    }

    QZ64::MapFactory factory;
    // Lives as long as the fixture, so it also holds what Parse logs before a test checks it.
    qztest::LogCapture log;
};

TEST_F(MapFactoryParse, GivesTheMapOfTheAssetsBytes) {
    const qztest::SyntheticMap fixture = qztest::MakeSyntheticMap();
    const auto parsed = Parse(fixture.Rom());
    ASSERT_TRUE(parsed.has_value());
    // The pointer is known to hold a MapData because this factory made it, so the static cast is
    // enough. The maps are compared by value.
    EXPECT_EQ(*std::static_pointer_cast<QZ64::MapData>(*parsed), *QZ64::ReadMapRom(fixture.Rom(), "map_sym"));
}

TEST_F(MapFactoryParse, ANaNFailsTheAssetWithTheReadersMessage) {
    Bytes rom = { 0x04, 0x01, 0x02 };
    AppendBEFloat(rom, 1.0f);
    // A quiet NaN as the middle coordinate. The reader refuses it, and the factory turns that into
    // an empty result and a logged error, so nothing is thrown at the caller.
    AppendBE32(rom, 0x7FC00000);
    AppendBEFloat(rom, 1.0f);
    rom = rom + Bytes { 0x00, 0x00 };
    EXPECT_FALSE(Parse(rom).has_value());
    EXPECT_TRUE(
        log.Has("error", "MapFactory parse error for map_sym: BinaryReader::ReadFloat(): Error reading stream"));
}

TEST_F(MapFactoryParse, ARecordCutShortFailsTheAsset) {
    // The count promises two nodes of 20 bytes, but only 25 bytes follow, so the second node ends
    // after 5.
    Bytes rom = CubeSectionStart({ 0, 0, 0, 0, 0, 0 }) + Bytes { 0x03, 0x0A, 0x02, 0x0B };
    rom.insert(rom.end(), 25, 0x00);
    EXPECT_FALSE(Parse(rom).has_value());
    EXPECT_TRUE(log.CountContaining(spdlog::level::err, "MapFactory parse error for map_sym: ") > 0);
}

TEST_F(MapFactoryParse, NoBytesGiveNoDataAndAnError) {
    Bytes rom = { 0x00 };
    // The buffer has a byte, but the size of 0 in the node is what counts. The result is no data
    // and not an empty map.
    YAML::Node node = YAML::Load("{symbol: map_sym, offset: 0, size: 0}");
    EXPECT_FALSE(factory.parse(rom, node).has_value());
    EXPECT_TRUE(log.Has("error", "Decompression returned null for symbol: map_sym"));
}

TEST_F(MapFactoryParse, ANodeWithoutSymbolThrowsTheRequiredKeyError) {
    Bytes rom = { 0x00 };
    YAML::Node node = YAML::Load("{offset: 0, size: 1}");
    // A missing symbol is an error in the asset's description, and unlike damaged map data it
    // reaches the caller as an exception.
    EXPECT_THROW(factory.parse(rom, node), std::runtime_error);
}

} // namespace

}  // namespace map_rom_test

/*
 * Checks the binary map resource by writing maps with MapBinaryExporter and reading the bytes back
 * with ReadMapResource, and by reading entries that are hand-built, cut or altered. An entry is a
 * 64-byte header, then the cell count at 64, six bounds from 68, the cells, the cameras and the
 * lights. The first cell starts at 92 with its packed word, followed by its node count at 96;
 * several tests change bytes at these fixed places. The bounds give the cells their coordinates,
 * so a cell list that does not match them is refused.
 */
#include "factories/qz64/MapResource.h"
#include "factories/qz64/MapFactory.h"
#include "factories/qz64/MapRom.h"
#include "support/FlatMapSetup.h"
#include "support/LogCapture.h"
#include "support/SyntheticMap.h"

#include <bit>
#include <cstring>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <sstream>

namespace map_resource_test {

namespace {

using Bytes = std::vector<uint8_t>;

// Works on a copy of the map and returns the entry as raw bytes. The node needs only a symbol
// here, without an offset.
Bytes Export(const QZ64::MapData& map) {
    std::ostringstream out;
    std::string entry = "maps/m";
    YAML::Node node = YAML::Load("{symbol: m}");
    QZ64::MapBinaryExporter().Export(out, std::make_shared<QZ64::MapData>(map), entry, node, nullptr);
    const std::string text = out.str();
    return { text.begin(), text.end() };
}

// Copies the bytes in host order, so the result is little-endian only on a little-endian host.
// memcpy allows an unaligned position; the caller must leave four bytes from there on.
uint32_t LE32(const Bytes& bytes, size_t at) {
    uint32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// Overwrites four bytes in place and never grows the entry, so the position must lie inside it. It
// uses host order like LE32.
void PokeLE32(Bytes& bytes, size_t at, uint32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

// The record as the resource carries it: cells without their empty flags.
QZ64::MapData WithoutEmptyFlags(QZ64::MapData map) {
    for (QZ64::MapCubeData& cube : map.cubes) {
        cube.empty = 0;
    }
    return map;
}

TEST(MapResource, TheSyntheticMapComesBackEqualFromItsEntry) {
    const auto rom = QZ64::ReadMapRom(qztest::MakeSyntheticMap().Rom(), "m");
    const Bytes entry = Export(*rom);
    // Byte 0 gives the byte order: 0 here for little-endian, 1 in the entry that BigEndianEntry
    // builds.
    EXPECT_EQ(entry[0], 0);
    EXPECT_EQ(LE32(entry, 4), 0x515A4D50u); // "QZMP"
    EXPECT_EQ(LE32(entry, 8), 0u);
    const auto back = QZ64::ReadMapResource(entry);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back, WithoutEmptyFlags(*rom));
    // Shows that the comparison above had something to clear: without a flagged cell in the map, a
    // lost flag would go unnoticed.
    EXPECT_EQ(rom->cubes[1].empty, 1); // the flag the entry does not carry
}

TEST(MapResource, ACellWith40NodePropsAnd3PropsPacksItsCountsIntoTheHeaderWord) {
    const auto rom = QZ64::ReadMapRom(qztest::MakeSyntheticMap().Rom(), "m");
    const QZ64::MapCubeData& cube = rom->cubes[3];
    ASSERT_EQ(cube.nodeProps.size(), 40u);
    ASSERT_EQ(cube.props.size(), 3u);
    const uint32_t word = QZ64::PackMapCellHeader(cube);
    EXPECT_EQ((word >> 11) & 63, 40u);
    EXPECT_EQ((word >> 5) & 63, 3u);
    // The low five bits repeat the node count without its top bit: 40 is 32 + 8, so 8 is left.
    EXPECT_EQ(word & 31, 8u);
    EXPECT_EQ(word >> 27, 0u);        // x 0
    EXPECT_EQ((word >> 22) & 31, 1u); // y 1
    EXPECT_EQ(word, 1u << 22 | 40u << 11 | 3u << 5 | 8u);
    QZ64::MapCubeData negative;
    negative.x = -1;
    // A coordinate keeps its five lowest bits, so -1 becomes 31.
    EXPECT_EQ(QZ64::PackMapCellHeader(negative) >> 27, 31u);
}

TEST(MapResource, AnEmptyMapIsTheHeaderAnd36Bytes) {
    const Bytes entry = Export(QZ64::MapData {});
    // The 36 bytes are the cell count (4), six bounds (24), the camera count (4) and the light
    // count (4), all zero.
    ASSERT_EQ(entry.size(), 64u + 36u);
    EXPECT_EQ(Bytes(entry.begin() + 64, entry.end()), Bytes(36, 0));
    const auto back = QZ64::ReadMapResource(entry);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back, QZ64::MapData {});
}

TEST(MapResource, NodePropFieldsTakeTheirOwnSlots) {
    QZ64::MapData map;
    QZ64::MapCubeData cube;
    // The 20 bytes of console words spread out to 28 in the entry, because packed fields get bytes
    // of their own. The last word is all ones so that its fields show their widths: two of 12 bits
    // (0x0FFF), two single bits, one of 4 bits (15) and one of 2 bits (3), together 32.
    cube.nodeProps.push_back(QZ64::NodePropFromWords(
        { 0x00010002, 0x00030000 | 5u << 7 | 9u << 1 | 1u, 0x0004AABB, 7u << 23 | 11u, 0xFFFFFFFF }));
    map.cubes.push_back(cube);
    const Bytes entry = Export(map);
    // Header, count, bounds, packed word, node count: the node starts at 64 + 36.
    const size_t at = 64 + 4 + 24 + 4 + 4;
    const Bytes expected = { 1, 0, 2,  0, 3, 0, 5,    0,    9,    1,    4, 0, 0xAA, 0xBB,
                             7, 0, 11, 0, 0, 0, 0xFF, 0x0F, 0xFF, 0x0F, 1, 1, 15,   3 };
    EXPECT_EQ(Bytes(entry.begin() + at, entry.begin() + at + 28), expected);
    EXPECT_EQ(*QZ64::ReadMapResource(entry), map);
}

TEST(MapResource, ANodeWithEveryBitSetSurvivesBitForBit) {
    QZ64::MapData map;
    QZ64::MapCubeData cube;
    cube.nodeProps.push_back(QZ64::NodePropFromWords({ 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF }));
    // Two fields that changed places would still match when all bits are set. This node sets only
    // the waypoint flag and two neighbouring bits of the last word, so a swap with another field
    // would show.
    cube.nodeProps.push_back(QZ64::NodePropFromWords({ 0, 1, 0, 0, 1u << 6 | 1u << 7 }));
    map.cubes.push_back(cube);
    const auto back = QZ64::ReadMapResource(Export(map));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(QZ64::NodePropToWords(back->cubes[0].nodeProps[0]),
              (QZ64::MapNodeWords { 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF }));
    EXPECT_EQ(QZ64::NodePropToWords(back->cubes[0].nodeProps[1]),
              (QZ64::MapNodeWords { 0, 1, 0, 0, 1u << 6 | 1u << 7 }));
}

TEST(MapResource, AnUnknownCameraTypeIsWrittenAsIndexAndTypeAlone) {
    qztest::LogCapture log;
    QZ64::MapData map;
    QZ64::MapCameraNodeData camera;
    camera.index = 9;
    camera.type = 7;
    camera.slots[0] = 0x1234;
    map.cameras.push_back(camera);
    const Bytes entry = Export(map);
    // After header, cell count and bounds come the camera count (4), one camera of index and type
    // (2 + 1) and the light count (4).
    EXPECT_EQ(entry.size(), 64u + 4 + 24 + 4 + 3 + 4);
    EXPECT_TRUE(log.Has("warning", "[QZ64:MAP] Binary export: unknown camera type 7"));
    const auto back = QZ64::ReadMapResource(entry);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->cameras.size(), 1u);
    EXPECT_EQ(back->cameras[0].index, 9);
    EXPECT_EQ(back->cameras[0].type, 7);
    // The slot value 0x1234 was not written, so the reader leaves all thirteen slots at zero.
    EXPECT_EQ(back->cameras[0].slots, (std::array<uint32_t, 13> {}));
}

// Every value reversed, as a big-endian writer would have put it.
Bytes BigEndianEntry() {
    Bytes entry(64, 0);
    // Only the byte order mark is set; the rest of the header stays zero, and the reader is
    // expected to accept it so.
    entry[0] = 1;
    auto be32 = [&](uint32_t value) { qztest::AppendBE32(entry, value); };
    be32(1);
    // Lowest and highest corner are the same, so the grid is the single cell (2, 3, 4), matching
    // the cell count of 1.
    for (const int32_t bound : { 2, 3, 4, 2, 3, 4 }) {
        be32(static_cast<uint32_t>(bound));
    }
    // A value unlike the real cell, so a reader that took coordinates or counts from this word
    // would fail the test.
    be32(0xDEADBEEF); // packed word, not used
    be32(1);
    const Bytes node = { 0, 1, 0, 2, 0, 3,  0,    5,    9,    1,    0, 4, 0xAA, 0xBB,
                         0, 7, 0, 0, 0, 11, 0x0F, 0xFF, 0x0F, 0xFF, 1, 1, 15,   3 };
    entry.insert(entry.end(), node.begin(), node.end());
    be32(1);
    // The prop is twelve plain bytes, not numbers, and must come back in this order, 0 to 11.
    for (uint8_t i = 0; i < 12; i++) {
        entry.push_back(i);
    }
    be32(1);
    qztest::AppendBE16(entry, 6);
    // A camera of type 4 with one value behind it, which lands in slot 0.
    entry.push_back(4);
    be32(3);
    be32(1);
    qztest::AppendBEFloat(entry, 1.5f);
    qztest::AppendBEFloat(entry, 2.5f);
    qztest::AppendBEFloat(entry, 3.5f);
    qztest::AppendBEFloat(entry, 4.5f);
    qztest::AppendBEFloat(entry, 5.5f);
    be32(static_cast<uint32_t>(-1));
    be32(2);
    be32(3);
    return entry;
}

TEST(MapResource, AnEntryMarkedBigEndianIsReadReversedExceptItsProps) {
    const auto map = QZ64::ReadMapResource(BigEndianEntry());
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->cubes.size(), 1u);
    EXPECT_EQ(std::make_tuple(map->cubes[0].x, map->cubes[0].y, map->cubes[0].z), std::make_tuple(2, 3, 4));
    EXPECT_EQ(QZ64::NodePropToWords(map->cubes[0].nodeProps.at(0)),
              (QZ64::MapNodeWords { 0x00010002, 0x00030000 | 5u << 7 | 9u << 1 | 1u, 0x0004AABB, 7u << 23 | 11u,
                                    0xFFFFFFFF }));
    EXPECT_EQ(map->cubes[0].props.at(0), (QZ64::MapPropData { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }));
    ASSERT_EQ(map->cameras.size(), 1u);
    EXPECT_EQ(map->cameras[0].index, 6);
    EXPECT_EQ(map->cameras[0].slots[0], 3u);
    ASSERT_EQ(map->lights.size(), 1u);
    EXPECT_EQ(map->lights[0].position, (std::array<float, 3> { 1.5f, 2.5f, 3.5f }));
    EXPECT_EQ(map->lights[0].color, (std::array<int32_t, 3> { -1, 2, 3 }));
}

// The flat map the program tests boot into: its one cube holds the entrance as an
// always-active spawn node of the entrance's id, where the test put it; the cube is
// the one that holds that position.
TEST(MapResource, TheFlatMapFixtureReadsAsOneCubeWithItsEntrance) {
    const std::string bytes = qztest::FlatMapSetupEntry("maps/flat", { 1, -20, 5, 1300 }).bytes;
    const auto map = QZ64::ReadMapResource(Bytes(bytes.begin(), bytes.end()));
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->cubes.size(), 1u);
    // Cells are 1000 units wide: -20 falls in cell -1, 5 in cell 0 and 1300 in cell 1.
    EXPECT_EQ(std::make_tuple(map->cubes[0].x, map->cubes[0].y, map->cubes[0].z), std::make_tuple(-1, 0, 1));
    ASSERT_EQ(map->cubes[0].nodeProps.size(), 1u);
    const QZ64::MapNodePropData& node = map->cubes[0].nodeProps[0];
    EXPECT_EQ(static_cast<int16_t>(node.x), -20);
    EXPECT_EQ(static_cast<int16_t>(node.y), 5);
    EXPECT_EQ(static_cast<int16_t>(node.z), 1300);
    EXPECT_EQ(node.id, 1);
    // The shift binds tighter than the or, so this is 0x8000 | 0x0C00 = 0x8C00. Bit 15 is the
    // waypoint flag, and the nine lowest bits stay zero.
    EXPECT_EQ(node.packed1, 0x8000 | 6 << 9);
    EXPECT_TRUE(map->cameras.empty());
    EXPECT_TRUE(map->lights.empty());
}

// Several spawn points: the grid spans the cubes that hold them all, and each cube
// holds its own, the cubes between them none.
TEST(MapResource, TheFlatMapFixtureSpreadsItsSpawnPointsOverTheirCubes) {
    const std::string bytes =
        qztest::FlatMapSetupEntry("maps/room", std::vector<qztest::EntryPoint> { { 405, -435, 150, -159 },
                                                                                 { 406, 444, 100, -356 },
                                                                                 { 407, 55, 100, -905 } })
            .bytes;
    const auto map = QZ64::ReadMapResource(Bytes(bytes.begin(), bytes.end()));
    ASSERT_NE(map, nullptr);
    // The x values -435, 444 and 55 lie in cells -1, 0 and 0, and the three z values lie in cell
    // -1. The grid is therefore 2 by 1 by 1 cells.
    EXPECT_EQ(map->bounds, (std::array<int32_t, 6> { -1, 0, -1, 0, 0, -1 }));
    ASSERT_EQ(map->cubes.size(), 2u);
    // Grouping by x is enough to tell the cubes apart, as the loop checks that y and z are the
    // same for both.
    std::map<int32_t, std::vector<uint16_t>> idsByCubeX;
    for (const QZ64::MapCubeData& cube : map->cubes) {
        EXPECT_EQ(std::make_pair(cube.y, cube.z), std::make_pair(0, -1));
        for (const QZ64::MapNodePropData& node : cube.nodeProps) {
            idsByCubeX[cube.x].push_back(node.id);
        }
    }
    EXPECT_EQ(idsByCubeX[-1], (std::vector<uint16_t> { 405 }));
    EXPECT_EQ(idsByCubeX[0], (std::vector<uint16_t> { 406, 407 }));
}

TEST(MapResource, CellsTakeTheirCoordinatesFromTheirPlaceInTheGrid) {
    QZ64::MapData map;
    map.bounds = { -2, 0, -1, -1, 2, 0 };
    // The nesting is the order the reader expects: x changes slowest and z fastest, for 2 * 3 * 2
    // = 12 cells. In another order the coordinates read back would not match these.
    for (int32_t x = -2; x <= -1; x++) {
        for (int32_t y = 0; y <= 2; y++) {
            for (int32_t z = -1; z <= 0; z++) {
                QZ64::MapCubeData cube;
                cube.x = x;
                cube.y = y;
                cube.z = z;
                map.cubes.push_back(cube);
            }
        }
    }
    EXPECT_EQ(*QZ64::ReadMapResource(Export(map)), map);
}

struct RefusedCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    std::string name;
    size_t size;
    std::string message;
};

class ShortEntries : public testing::TestWithParam<RefusedCase> {};

TEST_P(ShortEntries, AreRefusedWithTheirMessage) {
    qztest::LogCapture log;
    // Parentheses matter: this makes a run of zero bytes of the given length, while braces would
    // list two elements. With 64 + 32 bytes, the cell count, bounds and camera count are there and
    // only the light count is missing.
    EXPECT_EQ(QZ64::ReadMapResource(Bytes(GetParam().size, 0)), nullptr);
    EXPECT_TRUE(log.Has("error", "[QZ64:MAP] " + GetParam().message)) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(Table, ShortEntries,
                         testing::Values(RefusedCase { "Empty", 0, "the resource is under 64 bytes" },
                                         RefusedCase { "Under64", 63, "the resource is under 64 bytes" },
                                         RefusedCase { "HeaderOnly", 64, "the resource ends early" },
                                         RefusedCase { "NoLightCount", 64 + 32, "the resource ends early" }),
                         [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST(MapResource, CountsPastTheEndAreRefused) {
    const auto rom = QZ64::ReadMapRom(qztest::MakeSyntheticMap().Rom(), "m");
    Bytes entry = Export(*rom);
    // The first cell's node count.
    PokeLE32(entry, 64 + 28 + 4, 0xFFFFFFFF);
    qztest::LogCapture log;
    // The count asks for over four billion nodes, so the reader must measure it against the bytes
    // left and refuse it.
    EXPECT_EQ(QZ64::ReadMapResource(entry), nullptr);
    EXPECT_TRUE(log.Has("error", "[QZ64:MAP] the resource ends early"));
}

struct GridCase {
    std::string name;
    std::array<int32_t, 6> bounds;
};

class BoundsWithoutAGrid : public testing::TestWithParam<GridCase> {};

TEST_P(BoundsWithoutAGrid, AreRefusedWhenTheEntryListsCells) {
    QZ64::MapData map;
    // One cell with zero bounds is a valid entry, so the bounds written over it below are the only
    // reason for a refusal.
    map.cubes.resize(1);
    Bytes entry = Export(map);
    for (size_t i = 0; i < 6; i++) {
        PokeLE32(entry, 68 + i * 4, static_cast<uint32_t>(GetParam().bounds[i]));
    }
    qztest::LogCapture log;
    EXPECT_EQ(QZ64::ReadMapResource(entry), nullptr);
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "[QZ64:MAP] the resource's bounds"), 1u) << log.Text();
}

// An axis holds highest - lowest + 1 cells: ZeroY gives 0 - 1 + 1 = 0 and NegativeX gives 0 - 3 +
// 1 = -2. WrappingZ gives 2^32, which would turn into 0 in 32 bits. Overflowing has sound axes,
// but their product is 65536 * 65536 * 2 = 2^33.
INSTANTIATE_TEST_SUITE_P(Table, BoundsWithoutAGrid,
                         testing::Values(GridCase { "ZeroY", { 0, 1, 0, 0, 0, 0 } },
                                         GridCase { "ZeroZ", { 0, 0, 5, 0, 0, 4 } },
                                         GridCase { "NegativeX", { 3, 0, 0, 0, 0, 0 } },
                                         GridCase { "WrappingZ", { 0, 0, INT32_MIN, 0, 0, INT32_MAX } },
                                         GridCase { "Overflowing", { 0, 0, 0, 65535, 65535, 1 } }),
                         [](const testing::TestParamInfo<GridCase>& info) { return info.param.name; });

TEST(MapResource, AnEntryListingOtherThanOneCellPerCellOfItsBoundsIsRefused) {
    QZ64::MapData map;
    map.bounds = { 0, 0, 0, 1, 0, 0 };
    map.cubes.resize(2);
    map.cubes[1].x = 1;
    const Bytes entry = Export(map);
    // The unchanged entry must be readable, so that the refusals below come from the count alone.
    ASSERT_NE(QZ64::ReadMapResource(entry), nullptr);
    for (const uint32_t count : { 1u, 3u, 1000u }) {
        Bytes changed = entry;
        PokeLE32(changed, 64, count);
        qztest::LogCapture log;
        EXPECT_EQ(QZ64::ReadMapResource(changed), nullptr) << count;
        EXPECT_TRUE(log.Has(spdlog::level::err,
                            fmt::format("[QZ64:MAP] the resource lists {} cells where its bounds hold 2", count)))
            << log.Text();
    }
}

TEST(MapResource, BoundsWithoutAGridAreFineWhenNoCellIsListed) {
    QZ64::MapData map;
    // The x axis holds 0 - 5 + 1 = -4 cells. With no cell listed nothing has to be placed in the
    // grid, and the bounds come back unchanged.
    map.bounds = { 5, 0, 0, 0, 0, 0 };
    const auto back = QZ64::ReadMapResource(Export(map));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back, map);
}

// Truncated and bit-flipped entries are each refused or read; none may crash, hang or
// read outside the entry (the sanitizers watch).
TEST(MapResource, DamagedEntriesAreRefusedOrReadWithoutHarm) {
    qztest::LogCapture log;
    const Bytes entry = Export(*QZ64::ReadMapRom(qztest::MakeSyntheticMap().Rom(), "m"));
    size_t refused = 0;
    for (size_t size = 0; size < entry.size(); size++) {
        // Each cut is a vector of its own with exactly this length, so a read past its end leaves
        // the allocation and the sanitizers can see it.
        const Bytes cut(entry.begin(), entry.begin() + size);
        refused += QZ64::ReadMapResource(cut) == nullptr ? 1 : 0;
    }
    EXPECT_EQ(refused, entry.size()); // every cut loses at least the lights
    // The fixed seed gives the same flips on each run, so a failure can be repeated.
    std::mt19937 random(48);
    for (int round = 0; round < 3000; round++) {
        Bytes flipped = entry;
        // Between one and four flips a round. Two of them can hit the same bit and undo each
        // other, so a round may leave the entry as it was.
        const int flips = 1 + round % 4;
        for (int i = 0; i < flips; i++) {
            const size_t at = random() % flipped.size();
            flipped[at] ^= static_cast<uint8_t>(1u << (random() % 8));
        }
        const auto map = QZ64::ReadMapResource(flipped);
        if (map != nullptr) {
            // A cell takes at least 12 bytes, its packed word and two counts, so a map with more
            // cells than the entry has bytes would mean that a damaged count was believed.
            EXPECT_LE(map->cubes.size(), flipped.size());
        }
    }
}

} // namespace

}  // namespace map_resource_test

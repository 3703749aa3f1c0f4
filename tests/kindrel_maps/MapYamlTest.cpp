/*
 * Checks that a map survives the trip from memory to YAML text and back, that the text has one
 * exact form, and that faulty text ends in one exact message. Tests build a MapData from raw words
 * or read a synthetic ROM, then compare what MapToYaml writes, or feed text to MapFromYaml and
 * compare the cells and words it gives. Small helpers carry this traffic, one for reads that must
 * succeed and one that turns a failed read into its message for the two tables of bad input. The
 * last tests go through the factory and the exporter instead.
 */
#include "factories/qz64/MapYaml.h"
#include "factories/qz64/MapFactory.h"
#include "factories/qz64/MapRom.h"
#include "support/LogCapture.h"
#include "support/SyntheticMap.h"

#include <bit>
#include <fmt/format.h>
#include <gtest/gtest.h>

namespace map_yaml_test {

namespace {

QZ64::MapData ReadBack(const std::string& text) {
    QZ64::MapData map;
    std::string error;
    // EXPECT_TRUE records a failure without leaving the function, so a failed read still returns a
    // map and the caller's own comparison runs as well. The reader's message and the text are
    // printed only on failure.
    EXPECT_TRUE(QZ64::MapFromYaml(text, map, error)) << error << "\n" << text;
    return map;
}

std::string ErrorOf(const std::string& text) {
    QZ64::MapData map;
    std::string error;
    if (QZ64::MapFromYaml(text, map, error)) {
        return "no error";
    }
    // A failed read must leave the caller's map as it was, here default-built. A reader that
    // filled the map while parsing would fail this for faults that come after valid Bounds,
    // because the cells would already exist.
    EXPECT_EQ(map, QZ64::MapData {});
    return error;
}

// A one-cell map at the origin holding the given node props and props.
QZ64::MapData OneCell(std::vector<QZ64::MapNodeWords> nodes, std::vector<QZ64::MapPropWords> props = {}) {
    QZ64::MapData map;
    // Default bounds run from 0 to 0 on the three axes, which is a grid of exactly one cell. The
    // cube's default coordinates already match it, so the map can be written and read back without
    // setting either.
    map.cubes.resize(1);
    for (const auto& words : nodes) {
        map.cubes[0].nodeProps.push_back(QZ64::NodePropFromWords(words));
    }
    for (const auto& words : props) {
        map.cubes[0].props.push_back(QZ64::PropFromWords(words));
    }
    return map;
}

TEST(MapYaml, TheSyntheticMapComesBackEqualThroughItsYaml) {
    const auto map = QZ64::ReadMapRom(qztest::MakeSyntheticMap().Rom(), "m");
    const std::string text = QZ64::MapToYaml(*map, "map_sym");
    EXPECT_EQ(ReadBack(text), *map) << text;
}

TEST(MapYaml, EveryCameraKindAndUnnamedNumbersComeBackEqual) {
    // Bits 1 to 6 of word 1 hold the category, so these nodes have categories 63, the highest, and
    // 9. The 3 in the last word sets low bits there while bit 6 stays clear, so both values differ
    // from their defaults and must reach the text to come back.
    QZ64::MapData map = OneCell({ { 0, 63u << 1, 0, 0, 0 }, { 0, 9u << 1, 0, 0, 3 } });
    map.cameras = QZ64::ReadMapRom(qztest::MakeSyntheticMap().Rom(), "m")->cameras;
    QZ64::MapCameraNodeData unknown;
    // The index is kept as 16 unsigned bits but written as a signed number, so 0xFFFF has to
    // appear as -1 and return as 0xFFFF. The preset's 0xFFFFFFFF below follows the same rule at 32
    // bits. Type 9 is written as a number, with no further fields.
    unknown.index = 0xFFFF;
    unknown.type = 9;
    map.cameras.push_back(unknown);
    QZ64::MapCameraNodeData preset;
    preset.type = 4;
    preset.slots[0] = 0xFFFFFFFF;
    map.cameras.push_back(preset);
    // The floats need enough digits to return to the same value: 0.1f and 123456.789f have no
    // exact short decimal form, and the others try very small and very large exponents and a
    // negative zero. The color takes both ends of the signed 32-bit range.
    map.lights.push_back({ { 1e-7f, -3.4e38f, 0.1f }, { 123456.789f, -0.0f }, { INT32_MIN, INT32_MAX, 0 } });
    const std::string text = QZ64::MapToYaml(map, "m");
    EXPECT_EQ(ReadBack(text), map) << text;
    EXPECT_NE(text.find("{Index: -1, Type: 9}"), std::string::npos) << text;
    EXPECT_NE(text.find("Preset: -1}"), std::string::npos) << text;
}

TEST(MapYaml, AnEmptyMapIsItsBoundsAndEmptyLists) {
    // The whole text is compared, so the order of the keys, the two-space indent and the missing
    // newline at the end are all part of the format. EmptyCells has no line here, unlike the four
    // lists that are written even when empty.
    EXPECT_EQ(QZ64::MapToYaml(QZ64::MapData {}, "map_sym"), "map_sym:\n"
                                                            "  Bounds: {Min: [0, 0, 0], Max: [0, 0, 0]}\n"
                                                            "  Nodes: []\n"
                                                            "  Props: []\n"
                                                            "  Cameras: []\n"
                                                            "  Lights: []");
}

TEST(MapYaml, AZeroNodeWritesItsCategoryIdPositionAndTheBitThatDiffersFromItsDefault) {
    // Fields equal to their default are left out, and the default isn't zero throughout: unk10_6
    // is bit 6 of word 4 and defaults to 1. An all-zero node must therefore write it, or reading
    // the text would set the bit.
    EXPECT_EQ(QZ64::MapToYaml(OneCell({ { 0, 0, 0, 0, 0 } }), "m"),
              "m:\n"
              "  Bounds: {Min: [0, 0, 0], Max: [0, 0, 0]}\n"
              "  Nodes:\n"
              "    - {Category: 0, Id: 0x0, Position: [0, 0, 0], unk10_6: 0}\n"
              "  Props: []\n"
              "  Cameras: []\n"
              "  Lights: []");
}

TEST(MapYaml, EmptyCellsAreListedInCellOrder) {
    QZ64::MapData map;
    // The order is the three minimums, then the three maximums, so this is two cells along z. The
    // cubes have to be filled in the order in which the reader lays out the grid, or the
    // comparison at the end would fail.
    map.bounds = { 0, 0, 0, 0, 0, 1 };
    map.cubes.resize(2);
    map.cubes[1].z = 1;
    map.cubes[0].empty = 1;
    map.cubes[1].empty = 1;
    const std::string text = QZ64::MapToYaml(map, "m");
    EXPECT_NE(text.find("  EmptyCells: [[0, 0, 0], [0, 0, 1]]\n  Nodes: []"), std::string::npos) << text;
    EXPECT_EQ(ReadBack(text), map);
}

// The flow mapping of the first node or prop of a one-cell map.
std::string FirstElement(const QZ64::MapData& map, const std::string& list) {
    const std::string text = QZ64::MapToYaml(map, "m");
    // An empty list is written as "[]" on the key's own line and doesn't match this pattern. The
    // whole text is then returned, so the failed comparison shows what was written.
    const size_t start = text.find("  " + list + ":\n    - ");
    if (start == std::string::npos) {
        return text;
    }
    // The 10 is the length of the pattern around the name: two spaces before it and the eight
    // characters of ":\n    - " after it. It must change together with the pattern above.
    const size_t from = start + list.size() + 10;
    return text.substr(from, text.find('\n', from) - from);
}

TEST(MapYaml, ANodeStoredInAnotherCellThanItsPositionWritesItsCell) {
    QZ64::MapData map;
    map.bounds = { -2, 0, 0, -1, 0, 0 };
    map.cubes.resize(2);
    map.cubes[0].x = -2;
    map.cubes[1].x = -1;
    // Word 0 holds x in its upper half as 16 bits: -1000 becomes 0xFC18, and the word 0xFC180000.
    const uint32_t x = static_cast<uint16_t>(-1000);
    map.cubes[0].nodeProps.push_back(QZ64::NodePropFromWords({ x << 16, 0, 1u << 16, 0, 1u << 6 }));
    EXPECT_EQ(FirstElement(map, "Nodes"), "{Category: 0, Id: 0x1, Position: [-1000, 0, 0]}");
    // An x of -1000 belongs to cell -2, so the node needed no Cell while it sat in cubes[0]. In
    // cell -1 it does: without the key the reader would choose the cell from the position and move
    // the node back.
    std::swap(map.cubes[0].nodeProps, map.cubes[1].nodeProps);
    EXPECT_EQ(FirstElement(map, "Nodes"), "{Category: 0, Id: 0x1, Position: [-1000, 0, 0], Cell: [-1, 0, 0]}");
    EXPECT_EQ(ReadBack(QZ64::MapToYaml(map, "m")), map);
}

TEST(MapYaml, AModelWritesItsNumberFromItsOffsetAndItsAnglesDoubled) {
    // The model number is stored from bit 20 as an offset from 0x2d1, so 5 gives 0x2d6, and the
    // yaw from bit 8 in steps of 2 degrees, so 45 gives 90. In word 2, the 2 marks a model and bit
    // 4 is unkB_4, which is left out when set because 1 is its default.
    EXPECT_EQ(FirstElement(OneCell({}, { { 5u << 20 | 45u << 8, 0, 2u | 1u << 4 } }), "Props"),
              "{Type: Model, Model: 0x2d6, Position: [0, 0, 0], Yaw: 90}");
    EXPECT_EQ(FirstElement(OneCell({}, { { 0, 0, 2 } }), "Props"),
              "{Type: Model, Model: 0x2d1, Position: [0, 0, 0], unkB_4: 0}");
}

TEST(MapYaml, ASpriteWritesItsNumberAndColorRemoval) {
    // The three color values are 3-bit fields at bits 16, 13 and 10, here 1, 2 and 3, and the last
    // 2 is the mirror bit. The sprite offset is 0, which gives the lowest number, 0x572 (1394).
    // Position takes x and y from the halves of word 1 and z from the upper half of word 2.
    EXPECT_EQ(FirstElement(OneCell({}, { { 1u << 16 | 2u << 13 | 3u << 10 | 2u, 0x00010002, 0x00030000 } }), "Props"),
              "{Type: Sprite, Sprite: 0x572, Position: [1, 2, 3], Mirrored: true, ColorRemove: [1, 2, 3]}");
}

TEST(MapYaml, APathWaypointWritesItsFlagsByName) {
    // Bit 0 of word 1 makes the entry a waypoint, and word 0 is then the bit pattern of a float.
    // The 5 is binary 101, so the outer two flags are set and Speed, between them, is not. A
    // waypoint has no position to derive a cell from, so its Cell is written even at the origin.
    EXPECT_EQ(FirstElement(OneCell({ { std::bit_cast<uint32_t>(0.5f), 1, 5u << 8, 0, 0 } }), "Nodes"),
              "{Category: Waypoint, Fraction: 0.5, Cell: [0, 0, 0], Apply: [Pause, Animation]}");
}

TEST(MapYaml, AnEventWaypointOfKindZeroWritesEventZero) {
    // Bit 0 of word 3 marks an event, and bits 1 to 3 of word 1 hold its kind. Kind 0 must still
    // be written, since the Event key is what tells an event from a path waypoint. Kind 3 is
    // written by name.
    EXPECT_EQ(FirstElement(OneCell({ { 0, 1, 0, 1, 0 } }), "Nodes"),
              "{Category: Waypoint, Event: 0, Fraction: 0, Cell: [0, 0, 0]}");
    EXPECT_EQ(FirstElement(OneCell({ { 0, 3u << 1 | 1u, 0, 1, 0 } }), "Nodes"),
              "{Category: Waypoint, Event: PlaySound, Fraction: 0, Cell: [0, 0, 0]}");
}

TEST(MapYaml, ANaNFractionKeepsItsBitsThroughTheYaml) {
    // These NaNs differ in sign, quiet bit and payload, which the plain word "nan" would lose.
    for (const uint32_t bits : { 0x7FA00001u, 0xFFC00000u, 0x7FC00000u }) {
        const QZ64::MapData map = OneCell({ { bits, 1, 0, 0, 0 } });
        // Hex digits stand for the raw bits of the float, and the doubled braces are fmt's escape
        // for literal ones.
        EXPECT_EQ(FirstElement(map, "Nodes"), fmt::format("{{Category: Waypoint, Fraction: 0x{:08X}, Cell: [0, 0, 0]}}",
                                                          bits));
        // This can only hold if the fraction is compared by its bits, because a NaN never equals
        // itself as a float.
        EXPECT_EQ(ReadBack(QZ64::MapToYaml(map, "m")), map);
    }
    // A number stays a number, whatever its value.
    EXPECT_EQ(FirstElement(OneCell({ { std::bit_cast<uint32_t>(-2.5f), 1, 0, 0, 0 } }), "Nodes"),
              "{Category: Waypoint, Fraction: -2.5, Cell: [0, 0, 0]}");
}

TEST(MapYaml, ATopLevelKeyOtherThanTheSymbolIsAccepted) {
    const QZ64::MapData map = ReadBack("anything:\n  Bounds: {Min: [0, 0, 0], Max: [1, 0, 2]}\n");
    // Two cells along x, one along y and three along z make 6. The assert ends the test on a wrong
    // size, before the fixed indices below are used.
    ASSERT_EQ(map.cubes.size(), 6u);
    // The z coordinate runs fastest and x slowest, so index 3 is (1, 0, 0) and index 5 is (1, 0,
    // 2).
    EXPECT_EQ(std::make_tuple(map.cubes[5].x, map.cubes[5].y, map.cubes[5].z), std::make_tuple(1, 0, 2));
    EXPECT_EQ(map.cubes[3].x, 1);
}

TEST(MapYaml, TheLargestGridIsAccepted) {
    // 64 * 64 * 16 is exactly 65536, the limit. One more layer along z is turned down in the setup
    // table.
    EXPECT_EQ(ReadBack("m: {Bounds: {Min: [0, 0, 0], Max: [63, 63, 15]}}").cubes.size(), 65536u);
}

TEST(MapYaml, APlaySoundEventSetsItsKindAndTheEventBit) {
    const QZ64::MapData map =
        ReadBack("m: {Bounds: {Min: [0,0,0], Max: [0,0,0]}, Nodes: [{Category: Waypoint, Event: PlaySound, "
                 "Fraction: 0.25, Cell: [0, 0, 0]}]}");
    const QZ64::MapNodeWords words = QZ64::NodePropToWords(map.cubes.at(0).nodeProps.at(0));
    EXPECT_EQ((words[1] >> 1) & 7, 3u);
    EXPECT_EQ(words[3] & 1, 1u);
    EXPECT_EQ(words[0], std::bit_cast<uint32_t>(0.25f));
}

TEST(MapYaml, AbsentFieldsTakeTheirDefaults) {
    const QZ64::MapData map =
        ReadBack("m: {Bounds: {Min: [0,0,0], Max: [0,0,0]}, Nodes: [{Category: Warp, Id: 5, Position: [1, 2, 3]}], "
                 "Props: [{Type: Model, Model: 721, Position: [0, 0, 0]}]}");
    const QZ64::MapNodeWords node = QZ64::NodePropToWords(map.cubes.at(0).nodeProps.at(0));
    // Reading the words from the left: x 1 and y 2, z 3 with category 3 (Warp), Id 5, nothing in
    // word 3, and bit 6 of word 4 from its default. The model below gets offset 0 from 721 and its
    // default unkB_4 bit in the same way.
    EXPECT_EQ(node, (QZ64::MapNodeWords { 1u << 16 | 2u, 3u << 16 | 3u << 1, 5u << 16, 0, 1u << 6 }));
    EXPECT_EQ(QZ64::PropToWords(map.cubes[0].props.at(0)), (QZ64::MapPropWords { 0, 0, 2u | 1u << 4 }));
}

TEST(MapYaml, ANodeOutsideTheBoundsWithoutACellGoesToTheNearestCell) {
    const QZ64::MapData map = ReadBack(
        "m: {Bounds: {Min: [0,0,0], Max: [1,0,0]}, Nodes: [{Category: 3, Id: 1, Position: [30000, -5000, 0]}]}");
    // The position is clamped on each axis: x 30000 lies past the last cell and goes to 1, y -5000
    // lies below the first and goes to 0. A position outside the grid is accepted this way, while
    // an explicit Cell outside it is an error.
    EXPECT_EQ(map.cubes.at(1).nodeProps.size(), 1u);
}

TEST(MapYaml, ACellWithManyLowCategoryNodesIsReportedButRead) {
    qztest::LogCapture log;
    std::string text = "m:\n  Bounds: {Min: [0, 0, 0], Max: [0, 0, 0]}\n  Nodes:\n";
    // Warp is category 3, so these nodes count toward the limit of 31 for categories 0 to 5, and
    // 32 is the first count over it. It gives a warning and not an error, so the nodes must still
    // be there after the read.
    for (int i = 0; i < 32; i++) {
        text += "    - {Category: Warp, Id: 1, Position: [0, 0, 0]}\n";
    }
    EXPECT_EQ(ReadBack(text).cubes.at(0).nodeProps.size(), 32u);
    EXPECT_TRUE(log.Has("warning", "[QZ64:MAP] Cell [0, 0, 0] holds 32 nodes of categories 0 to 5. Quorvane takes "
                                   "them all, but the Q64 game only 31."));
}

// Builds a block list of equal entries in a one-cell map, so that they land in the same cell. The
// count must be at least 1, since with 0 the key would have no value at all.
std::string ManyElements(const std::string& list, const std::string& element, int count) {
    std::string text = "m:\n  Bounds: {Min: [0, 0, 0], Max: [0, 0, 0]}\n  " + list + ":\n";
    for (int i = 0; i < count; i++) {
        text += "    - " + element + "\n";
    }
    return text;
}

TEST(MapYaml, ACellHoldsAt255NodesAnd255Props) {
    const std::string node = "{Category: Actor, Id: 1, Position: [0, 0, 0]}";
    const std::string prop = "{Type: ActorSlot, Position: [0, 0, 0]}";
    // Nodes and props have separate limits of 255, tested on both sides. The message names the
    // cell and not an entry, because the fault lies in the total.
    EXPECT_EQ(ErrorOf(ManyElements("Nodes", node, 255)), "no error");
    EXPECT_EQ(ErrorOf(ManyElements("Nodes", node, 256)), "Cell [0, 0, 0]: holds 256 nodes and waypoints, over 255");
    EXPECT_EQ(ErrorOf(ManyElements("Props", prop, 255)), "no error");
    EXPECT_EQ(ErrorOf(ManyElements("Props", prop, 256)), "Cell [0, 0, 0]: holds 256 props, over 255");
}

// One row of the table. The name becomes part of the test's name, so GoogleTest requires it to be
// unique and made of letters, digits and underscores. The error is compared as a whole, context
// included.
struct ErrorCase {
    std::string name;
    std::string body; // the asset's mapping after its Bounds
    std::string error;
};

class MapYamlErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(MapYamlErrors, EndTheReadWithTheirContextAndMessage) {
    // The grid covers x from -1 to 1 and y and z from 0 to 1. Rows rely on this: the origin is
    // inside, while (2, 0, 0), (-2, 0, 0) and (0, 0, 2) are just outside. As Bounds is already
    // given here, a body that has it again makes a repeated key.
    const std::string text = "m:\n  Bounds: {Min: [-1, 0, 0], Max: [1, 1, 1]}\n" + GetParam().body;
    EXPECT_EQ(ErrorOf(text), GetParam().error);
}

// A valid entry comes first and the string ends where the next begins, so a row adds just its
// faulty mapping and a newline. The expected context is then index 1, which shows that the reader
// counts entries and doesn't merely print 0.
const std::string kNode = "  Nodes:\n    - {Category: Warp, Id: 1, Position: [0, 0, 0]}\n    - ";
const std::string kProp = "  Props:\n    - {Type: Sprite, Sprite: 1394, Position: [0, 0, 0]}\n    - ";
// No valid entry comes first here, so camera errors carry index 0.
const std::string kCamera = "  Cameras:\n    - ";
// The mapping is left open and without Flags. A row must add the closing brace, after whatever
// further keys it wants to test.
const std::string kPivot = "{Index: 1, Type: Pivot, Position: [0, 0, 0], HorizontalSpeed: 1, VerticalSpeed: 1, "
                           "Rotation: 1, Acceleration: 1, LooksFrom: [0, 0, 0]";

// A missing, repeated or unknown key is reported on the entry, as in "Nodes[1]: needs a Id", while
// a bad value also names its field, as in "Nodes[1] Radius: 512 is over 511". The first fault ends
// the read: PivotFloat lacks VerticalSpeed too, but the message is about "fast". The limits follow
// the packed fields: yaw ends at 255 * 2 = 510, and sprites at 1394 + 4095 = 5489. Which keys are
// known depends on the Category or Type, so ColorRemove is refused on a model.
INSTANTIATE_TEST_SUITE_P(
    Table, MapYamlErrors,
    testing::Values(
        ErrorCase { "UnknownTopKey", "  Walls: []\n", "setup: has no field called Walls" },
        ErrorCase { "RepeatedTopKey", "  Bounds: {Min: [0, 0, 0], Max: [0, 0, 0]}\n", "setup: has Bounds twice" },
        ErrorCase { "RepeatedNodeKey", kNode + "{Category: Warp, Id: 1, Id: 2, Position: [0, 0, 0]}\n",
                    "Nodes[1]: has Id twice" },
        ErrorCase { "RepeatedFraction", kNode + "{Category: Waypoint, Cell: [0, 0, 0], Fraction: 0, Fraction: 1}\n",
                    "Nodes[1]: has Fraction twice" },
        ErrorCase { "EmptyCellShape", "  EmptyCells: [[0, 0]]\n", "EmptyCells[0]: needs 3 numbers" },
        ErrorCase { "EmptyCellOutside", "  EmptyCells: [[0, 0, 0], [2, 0, 0]]\n",
                    "EmptyCells[1]: Cell is outside the Bounds" },
        ErrorCase { "EmptyCellNumber", "  EmptyCells: [[0, 0, 40000]]\n", "EmptyCells[0]: 40000 is out of range" },
        ErrorCase { "NoCategory", kNode + "{Id: 1, Position: [0, 0, 0]}\n", "Nodes[1]: needs a Category" },
        ErrorCase { "NodeNotAMap", kNode + "5\n", "Nodes[1]: needs a Category" },
        ErrorCase { "NoId", kNode + "{Category: Warp, Position: [0, 0, 0]}\n", "Nodes[1]: needs a Id" },
        ErrorCase { "NoPosition", kNode + "{Category: Warp, Id: 1}\n", "Nodes[1]: needs a Position" },
        ErrorCase { "ShortPosition", kNode + "{Category: Warp, Id: 1, Position: [0, 0]}\n",
                    "Nodes[1] Position: needs 3 numbers" },
        ErrorCase { "BadCategory", kNode + "{Category: Door, Id: 1, Position: [0, 0, 0]}\n",
                    "Nodes[1] Category: \"Door\" isn't a number" },
        ErrorCase { "CategoryOver", kNode + "{Category: 64, Id: 1, Position: [0, 0, 0]}\n",
                    "Nodes[1] Category: 64 is over 63" },
        ErrorCase { "RadiusOver", kNode + "{Category: Warp, Id: 1, Position: [0, 0, 0], Radius: 512}\n",
                    "Nodes[1] Radius: 512 is over 511" },
        ErrorCase { "UnknownNodeKey", kNode + "{Category: Warp, Id: 1, Position: [0, 0, 0], Size: 2}\n",
                    "Nodes[1]: has no field called Size" },
        ErrorCase { "ActiveWhenOutsideCameraZones",
                    kNode + "{Category: Warp, Id: 1, Position: [0, 0, 0], ActiveWhen: 1}\n",
                    "Nodes[1]: has no field called ActiveWhen" },
        ErrorCase { "Unk10_0InCameraZones", kNode + "{Category: CameraZone, Id: 1, Position: [0, 0, 0], unk10_0: 1}\n",
                    "Nodes[1]: has no field called unk10_0" },
        ErrorCase { "NodeCellOutside", kNode + "{Category: Warp, Id: 1, Position: [0, 0, 0], Cell: [0, 0, 2]}\n",
                    "Nodes[1]: Cell is outside the Bounds" },
        ErrorCase { "WaypointWithoutCell", kNode + "{Category: Waypoint, Fraction: 0.5}\n", "Nodes[1]: needs a Cell" },
        ErrorCase { "WaypointWithoutFraction", kNode + "{Category: Waypoint, Cell: [0, 0, 0]}\n",
                    "Nodes[1]: needs a Fraction" },
        ErrorCase { "WaypointFraction", kNode + "{Category: Waypoint, Cell: [0, 0, 0], Fraction: half}\n",
                    "Nodes[1] Fraction: \"half\" isn't a number" },
        ErrorCase { "PathKeyOnAnEvent",
                    kNode + "{Category: Waypoint, Event: 1, Cell: [0, 0, 0], Fraction: 0, Speed: 1}\n",
                    "Nodes[1]: has no field called Speed" },
        ErrorCase { "EventOver", kNode + "{Category: Waypoint, Event: 8, Cell: [0, 0, 0], Fraction: 0}\n",
                    "Nodes[1] Event: 8 is over 7" },
        ErrorCase { "ApplyFlag", kNode + "{Category: Waypoint, Cell: [0, 0, 0], Fraction: 0, Apply: [Speed, Jump]}\n",
                    "Nodes[1] Apply: Jump isn't Pause, Speed or Animation" },
        ErrorCase { "BoolField", kNode + "{Category: Waypoint, Cell: [0, 0, 0], Fraction: 0, Backward: maybe}\n",
                    "Nodes[1] Backward: \"maybe\" isn't true or false" },
        ErrorCase { "NoType", kProp + "{Position: [0, 0, 0]}\n", "Props[1]: needs a Type" },
        ErrorCase { "BadType", kProp + "{Type: Tree, Position: [0, 0, 0]}\n",
                    "Props[1] Type: Tree isn't Sprite, Model or ActorSlot" },
        ErrorCase { "NoSprite", kProp + "{Type: Sprite, Position: [0, 0, 0]}\n", "Props[1]: needs a Sprite" },
        ErrorCase { "NoModel", kProp + "{Type: Model, Position: [0, 0, 0]}\n", "Props[1]: needs a Model" },
        ErrorCase { "PropPosition", kProp + "{Type: ActorSlot}\n", "Props[1]: needs a Position" },
        ErrorCase { "SpriteUnder", kProp + "{Type: Sprite, Sprite: 1393, Position: [0, 0, 0]}\n",
                    "Props[1] Sprite: 1393 is under 1394" },
        ErrorCase { "SpriteOver", kProp + "{Type: Sprite, Sprite: 5490, Position: [0, 0, 0]}\n",
                    "Props[1] Sprite: 5490 is over 5489" },
        ErrorCase { "ModelYawOdd", kProp + "{Type: Model, Model: 721, Position: [0, 0, 0], Yaw: 91}\n",
                    "Props[1] Yaw: goes in steps of 2 degrees" },
        ErrorCase { "ModelYawOver", kProp + "{Type: Model, Model: 721, Position: [0, 0, 0], Yaw: 512}\n",
                    "Props[1] Yaw: 512 is over 510" },
        ErrorCase { "ColorRemoveShape", kProp + "{Type: Sprite, Sprite: 1394, Position: [0, 0, 0], ColorRemove: [1]}\n",
                    "Props[1] ColorRemove: needs 3 numbers" },
        ErrorCase { "ColorRemoveOver",
                    kProp + "{Type: Sprite, Sprite: 1394, Position: [0, 0, 0], ColorRemove: [1, 8, 0]}\n",
                    "Props[1] ColorRemove: 8 is over 7" },
        ErrorCase { "ColorRemoveOnModel",
                    kProp + "{Type: Model, Model: 721, Position: [0, 0, 0], ColorRemove: [1, 1, 0]}\n",
                    "Props[1]: has no field called ColorRemove" },
        ErrorCase { "PropCellOutside", kProp + "{Type: ActorSlot, Position: [0, 0, 0], Cell: [-2, 0, 0]}\n",
                    "Props[1]: Cell is outside the Bounds" },
        ErrorCase { "CameraWithoutType", kCamera + "{Index: 1}\n", "Cameras[0]: needs an Index and a Type" },
        ErrorCase { "CameraTypeName", kCamera + "{Index: 1, Type: Orbit}\n",
                    "Cameras[0] Type: \"Orbit\" isn't a number" },
        ErrorCase { "CameraIndex", kCamera + "{Index: 40000, Type: Empty}\n",
                    "Cameras[0] Index: 40000 is out of range" },
        ErrorCase { "PivotWithoutFlags", kCamera + kPivot + "}\n", "Cameras[0]: needs Flags" },
        ErrorCase { "PivotFloat", kCamera + "{Index: 1, Type: Pivot, Position: [0, 0, 0], HorizontalSpeed: fast}\n",
                    "Cameras[0] HorizontalSpeed: \"fast\" isn't a number" },
        ErrorCase { "PivotMissingFloat", kCamera + "{Index: 1, Type: Pivot, Position: [0, 0, 0]}\n",
                    "Cameras[0]: needs a HorizontalSpeed" },
        ErrorCase { "PivotUnknownKey", kCamera + kPivot + ", Flags: 0x1, Zoom: 2}\n",
                    "Cameras[0]: has no field called Zoom" },
        ErrorCase { "DollyDistance",
                    kCamera + "{Index: 1, Type: Dolly, Position: [0, 0, 0], HorizontalSpeed: 1, "
                              "VerticalSpeed: 1, Rotation: 1, Acceleration: 1, LooksFrom: [0, 0, 0], "
                              "Flags: 0}\n",
                    "Cameras[0]: needs a CloseDistance" },
        ErrorCase { "StaticAngles",
                    kCamera + "{Index: 1, Type: Static, Position: [0, 0, 0], PitchYawRoll: [0, x, 0]}\n",
                    "Cameras[0] PitchYawRoll: \"x\" isn't a number" },
        ErrorCase { "ZoomWithoutPreset", kCamera + "{Index: 1, Type: ZoomPreset}\n", "Cameras[0]: needs a Preset" },
        ErrorCase { "EmptyWithBody", kCamera + "{Index: 1, Type: Empty, Preset: 1}\n",
                    "Cameras[0]: has no field called Preset" },
        ErrorCase { "LightWithoutFade", "  Lights:\n    - {Position: [0, 0, 0], Color: [0, 0, 0]}\n",
                    "Lights[0]: needs a Fade" },
        ErrorCase { "LightColor", "  Lights:\n    - {Position: [0, 0, 0], Fade: [0, 0], Color: [0, 0.5, 0]}\n",
                    "Lights[0] Color: \"0.5\" isn't a number" },
        ErrorCase { "LightKey", "  Lights:\n    - {Position: [0, 0, 0], Fade: [0, 0], Color: [0, 0, 0], Glow: 1}\n",
                    "Lights[0]: has no field called Glow" },
        ErrorCase { "LightNotAMap", "  Lights:\n    - 5\n", "Lights[0]: isn't a map" },
        ErrorCase { "NodesNotAList", "  Nodes: {Category: Warp}\n", "Nodes: isn't a list" }),
    [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

// Holds the complete text, because these faults lie in the top-level key or the Bounds, which the
// other table supplies itself.
struct SetupCase {
    std::string name;
    std::string text;
    std::string error;
};

class MapYamlSetupErrors : public testing::TestWithParam<SetupCase> {};

TEST_P(MapYamlSetupErrors, EndTheReadWithTheirContextAndMessage) {
    EXPECT_EQ(ErrorOf(GetParam().text), GetParam().error);
}

// TooManyCells has 64 * 64 * 17 = 69632 cells, one layer over the limit. In HugeBounds a side has
// 2^32 cells, which wraps to 0 in 32 bits, and the product of three sides overflows 64 bits as
// well, so the limit has to be checked without relying on the plain product.
INSTANTIATE_TEST_SUITE_P(
    Table, MapYamlSetupErrors,
    testing::Values(
        SetupCase { "TwoKeys", "a: {}\nb: {}\n", "setup: needs one top-level key, the asset's name" },
        SetupCase { "List", "- a\n", "setup: needs one top-level key, the asset's name" },
        SetupCase { "AssetNotAMap", "m: 5\n", "setup: isn't a map" },
        SetupCase { "NoBounds", "m: {Nodes: []}\n", "setup: needs Bounds" },
        SetupCase { "BoundsKey", "m: {Bounds: {Min: [0, 0, 0], Max: [0, 0, 0], Mid: 1}}\n",
                    "Bounds: has no field called Mid" },
        SetupCase { "BoundsNotAMap", "m: {Bounds: [0, 0]}\n", "Bounds: isn't a map" },
        SetupCase { "NoMax", "m: {Bounds: {Min: [0, 0, 0]}}\n", "Bounds: needs a Max" },
        SetupCase { "ShortMin", "m: {Bounds: {Min: [0, 0], Max: [0, 0, 0]}}\n", "Bounds Min: needs 3 numbers" },
        SetupCase { "MinText", "m: {Bounds: {Min: [0, a, 0], Max: [0, 0, 0]}}\n", "Bounds Min: \"a\" isn't a number" },
        SetupCase { "TooManyCells", "m: {Bounds: {Min: [0, 0, 0], Max: [63, 63, 16]}}\n",
                    "Bounds: hold more than 65536 cells" },
        SetupCase { "HugeBounds",
                    "m: {Bounds: {Min: [-2147483648, -2147483648, -2147483648], Max: [2147483647, "
                    "2147483647, 2147483647]}}\n",
                    "Bounds: hold more than 65536 cells" }),
    [](const testing::TestParamInfo<SetupCase>& info) { return info.param.name; });

TEST(MapYaml, ABrokenDocumentGivesTheLibrarysMessage) {
    // The bracket is never closed, so the YAML parser itself fails, and its exception must come
    // back as an ordinary error message. The wording belongs to the library and isn't compared.
    EXPECT_NE(ErrorOf("m: {Bounds: [1, 2\n"), "no error");
}

TEST(MapModding, TheFactoryNamesTheSymbolBeforeTheReadersMessage) {
    QZ64::MapFactory factory;
    YAML::Node node = YAML::Load("{symbol: map_sym, offset: 0}");
    // The node lacks both Id and Position, and the expected message names Position, so that is
    // checked first. The prefix comes from the symbol in the factory's node, not from the key
    // "other" in the document.
    const std::string text = "other:\n  Bounds: {Min: [0, 0, 0], Max: [0, 0, 0]}\n  Nodes: [{Category: Warp}]\n";
    std::vector<uint8_t> bytes(text.begin(), text.end());
    try {
        factory.parse_modding(bytes, node);
        // Reached only if nothing was thrown. It records the failure and lets the test go on to
        // the valid document below.
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "map_sym: Nodes[0]: needs a Position");
    }
    const std::string good = "other:\n  Bounds: {Min: [0, 0, 0], Max: [0, 0, 1]}\n";
    bytes.assign(good.begin(), good.end());
    const auto parsed = factory.parse_modding(bytes, node);
    // An empty optional must not be dereferenced on the next line, so the test stops here in that
    // case.
    ASSERT_TRUE(parsed.has_value());
    // The cast is unchecked and relies on the factory returning a MapData. Max z of 1 gives two
    // cells.
    EXPECT_EQ(std::static_pointer_cast<QZ64::MapData>(*parsed)->cubes.size(), 2u);
}

TEST(MapModding, TheExporterWritesTheDocumentUnderTheEntryNamePlusYaml) {
    std::ostringstream out;
    std::string entry = "assets/maps/m";
    YAML::Node node = YAML::Load("{symbol: map_sym}");
    // Export changes entry in place, so it must be a named string that can be inspected
    // afterwards. The document's key is still the symbol, and the returned optional is empty on
    // success.
    const auto result = QZ64::MapModdingExporter().Export(out, std::make_shared<QZ64::MapData>(), entry, node, nullptr);
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(entry, "assets/maps/m.yaml");
    EXPECT_EQ(out.str(), QZ64::MapToYaml(QZ64::MapData {}, "map_sym"));
}

} // namespace

}  // namespace map_yaml_test

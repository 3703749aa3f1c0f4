// The known ROM images and the extractor's name tables.
#include "Cartridge.h"
#include "Extractor/KnownRoms.h"
#include "factories/ArrayTypeTables.h"
#include "factories/OpcodeTables.h"
#include "factories/TextureTables.h"
#include "factories/qz64/GameTables.h"
#include "support/SyntheticRom.h"
#include "utils/ExtractorLog.h"
#include "utils/Sha1.h"

#include <gtest/gtest.h>

namespace static_tables_test {

namespace {

// The keys are SHA-1 digests as 40 lower-case hex digits. Comparing the whole map also fails on an
// extra entry, which looking up the four keys one by one would let through.
TEST(KnownRoms, HoldTheFourImagesByDigest) {
    const std::unordered_map<std::string, std::string> expected = {
        { "1fe1632098865f639e22c11b9a81ee8f29c75d7a", "Tolvar-Ripsy (U) (V1.0)" },
        { "ded6ee166e740ad1bc810fd678a84b48e245ab80", "Tolvar-Ripsy (U) (V1.1)" },
        { "bb359a75941df74bf7290212c89fbc6e2c5601fe", "Tolvar-Ripsy (PAL)" },
        { "90726d7e7cd5bf6cdfd38f45c9acbf4d45bd9fd8", "Tolvar-Ripsy (Japan)" },
    };
    EXPECT_EQ(KnownRomVersions, expected);
}

// Known images are looked up by the digest of the file as it is read: a byte-swapped
// dump of an image keeps the digest of its own bytes, never the image's.
TEST(KnownRoms, TheDigestIsOfTheBytesAsRead) {
    const qztest::SyntheticRom rom;
    std::vector<uint8_t> swapped = rom.Image();
    // Swaps the bytes of each pair, so a b c d becomes b a d c. The i + 1 bound leaves a last odd
    // byte where it is.
    for (size_t i = 0; i + 1 < swapped.size(); i += 2) {
        std::swap(swapped[i], swapped[i + 1]);
    }
    Q64::Cartridge image(rom.Image());
    image.Initialize();
    Q64::Cartridge dump(swapped);
    dump.Initialize();
    EXPECT_EQ(image.GetHash(), rom.Sha1());
    // The expected digest is computed from the swapped bytes directly. If Cartridge put the bytes
    // in order before hashing, this would fail and both digests would be equal.
    EXPECT_EQ(dump.GetHash(), sha1::HashHex(swapped.data(), swapped.size()));
    EXPECT_NE(dump.GetHash(), image.GetHash());
}

// The two patterns differ only in the "> " before the message (%v). EXPECT_STREQ compares the
// text; EXPECT_EQ on C strings would compare the pointers.
TEST(ExtractorLogPatterns, PlainAndIndented) {
    EXPECT_STREQ(QZ64::ExtractorLogPattern, "[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    EXPECT_STREQ(QZ64::ExtractorRunLogPattern, "[%Y-%m-%d %H:%M:%S.%e] [%l] > %v");
}

// One expected row of the table; name is both the lookup key and the suffix of the test's name.
struct TextureRow {
    const char* name;
    uint32_t format;
    uint32_t bits;
};

class TextureFormats : public testing::TestWithParam<TextureRow> {};

TEST_P(TextureFormats, NameTheFormatIdAndDepth) {
    // at() throws for a missing name, so a lost row fails its own test and the others still run.
    const auto& found = QZ64::TextureFormatNames.at(GetParam().name);
    EXPECT_EQ(found.format, GetParam().format);
    EXPECT_EQ(found.bitsPerPixel, GetParam().bits);
}

// The ids do not follow the order of the names or the depths: RGBA32 is 1 and RGBA16 is 2, IA1 is
// 10 although IA4 is 7. The last argument names each test after its row; such names may hold only
// letters, digits and underscores, which a new row has to respect.
INSTANTIATE_TEST_SUITE_P(Rows, TextureFormats,
                         testing::Values(TextureRow { "RGBA16", 2, 16 }, TextureRow { "RGBA32", 1, 32 },
                                         TextureRow { "CI4", 3, 4 }, TextureRow { "CI8", 4, 8 },
                                         TextureRow { "I4", 5, 4 }, TextureRow { "I8", 6, 8 },
                                         TextureRow { "IA1", 10, 1 }, TextureRow { "IA4", 7, 4 },
                                         TextureRow { "IA8", 8, 8 }, TextureRow { "IA16", 9, 16 },
                                         TextureRow { "TLUT", 11, 16 }),
                         [](const testing::TestParamInfo<TextureRow>& info) { return std::string(info.param.name); });

// Eleven different names are looked up above, so a size of 11 means that the table holds nothing
// else. Lookup is case-sensitive.
TEST(TextureFormatsTable, HasElevenRowsOnly) {
    EXPECT_EQ(QZ64::TextureFormatNames.size(), 11u);
    EXPECT_FALSE(QZ64::TextureFormatNames.contains("rgba16"));
}

TEST(CompressionNames, FollowTheDecompressorsNumbering) {
    EXPECT_EQ(QZ64::CompressionTypeNames,
              (std::unordered_map<std::string, QZ64::CompressionType> { { "MIO0", QZ64::CompressionType::MIO0 },
                                                                        { "YAY0", QZ64::CompressionType::YAY0 },
                                                                        { "YAY1", QZ64::CompressionType::YAY1 },
                                                                        { "YAZ0", QZ64::CompressionType::YAZ0 } }));
    // Pins the number itself. The comparison above uses the enumerators on both sides and would
    // still pass if they were renumbered.
    EXPECT_EQ(static_cast<uint32_t>(QZ64::CompressionTypeNames.at("YAZ0")), 4u);
}

// The expected row of one type across three tables; bytes is the size of a whole element, not of
// one component.
struct ArrayRow {
    const char* name;
    uint32_t id;
    uint32_t components;
    uint32_t bytes;
};

class ArrayTypes : public testing::TestWithParam<ArrayRow> {};

// The name gives the id, and the id is the key of the other two tables. For "Vec3s" that is id 11,
// then 3 components and 6 bytes, two for each component.
TEST_P(ArrayTypes, GiveIdComponentsAndSize) {
    const uint32_t id = QZ64::ArrayTypeNames.at(GetParam().name);
    EXPECT_EQ(id, GetParam().id);
    EXPECT_EQ(QZ64::ArrayTypeComponentCounts.at(id), GetParam().components);
    EXPECT_EQ(QZ64::ArrayTypeByteSizes.at(id), GetParam().bytes);
}

// The ids run from 0 to 15 without a gap. The component count alone does not give the size: Vec3s
// and Vec3i both have 3 components but take 6 and 12 bytes.
INSTANTIATE_TEST_SUITE_P(Rows, ArrayTypes,
                         testing::Values(ArrayRow { "u8", 0, 1, 1 }, ArrayRow { "s8", 1, 1, 1 },
                                         ArrayRow { "u16", 2, 1, 2 }, ArrayRow { "s16", 3, 1, 2 },
                                         ArrayRow { "u32", 4, 1, 4 }, ArrayRow { "s32", 5, 1, 4 },
                                         ArrayRow { "u64", 6, 1, 8 }, ArrayRow { "f32", 7, 1, 4 },
                                         ArrayRow { "f64", 8, 1, 8 }, ArrayRow { "Vec2f", 9, 2, 8 },
                                         ArrayRow { "Vec3f", 10, 3, 12 }, ArrayRow { "Vec3s", 11, 3, 6 },
                                         ArrayRow { "Vec3i", 12, 3, 12 }, ArrayRow { "Vec3iu", 13, 3, 12 },
                                         ArrayRow { "Vec4f", 14, 4, 16 }, ArrayRow { "Vec4s", 15, 4, 8 }),
                         [](const testing::TestParamInfo<ArrayRow>& info) { return std::string(info.param.name); });

// A type has to be entered in all three tables. With the sixteen rows found above, equal sizes
// leave no room for an id that has a size but no name.
TEST(ArrayTypesTable, HasSixteenTypes) {
    EXPECT_EQ(QZ64::ArrayTypeNames.size(), 16u);
    EXPECT_EQ(QZ64::ArrayTypeComponentCounts.size(), 16u);
    EXPECT_EQ(QZ64::ArrayTypeByteSizes.size(), 16u);
}

// One command's opcode in each of the three dialects, which the tables hold under the keys 1, 2
// and 4 in the order of these fields.
struct OpcodeRow {
    const char* name;
    uint8_t y3d;
    uint8_t y3dex;
    uint8_t y3dex2;
};

class Opcodes : public testing::TestWithParam<OpcodeRow> {};

TEST_P(Opcodes, DifferByDialectAndAgreeBetweenDisplayListsAndModels) {
    const OpcodeRow& row = GetParam();
    // Runs the same checks on both tables through pointers, which copies neither map and requires
    // the two to be of one type.
    for (const auto* tables : { &QZ64::DisplayListOpcodeNames, &QZ64::ModelOpcodeNames }) {
        EXPECT_EQ(tables->at(1).at(row.name), row.y3d);
        EXPECT_EQ(tables->at(2).at(row.name), row.y3dex);
        EXPECT_EQ(tables->at(4).at(row.name), row.y3dex2);
    }
}

// A byte means nothing without its dialect: 0x01 is G_MTX in the first two and G_VTX in the third,
// and 0x06 is G_DL in the first two and G_TRI2 in the third. G_QUAD differs in all three.
INSTANTIATE_TEST_SUITE_P(
    Rows, Opcodes,
    testing::Values(OpcodeRow { "G_VTX", 0x04, 0x04, 0x01 }, OpcodeRow { "G_DL", 0x06, 0x06, 0xDE },
                    OpcodeRow { "G_MTX", 0x01, 0x01, 0xDA }, OpcodeRow { "G_ENDDL", 0xB8, 0xB8, 0xDF },
                    OpcodeRow { "G_SETTIMG", 0xFD, 0xFD, 0xFD }, OpcodeRow { "G_MOVEMEM", 0x03, 0x03, 0xDC },
                    OpcodeRow { "G_MV_L0", 0x86, 0x86, 0x86 }, OpcodeRow { "G_MV_L1", 0x88, 0x88, 0x88 },
                    OpcodeRow { "G_MV_LIGHT", 0x0A, 0x0A, 0x0A }, OpcodeRow { "G_TRI2", 0xB1, 0xB1, 0x06 },
                    OpcodeRow { "G_QUAD", 0xFF, 0xB5, 0x07 }),
    [](const testing::TestParamInfo<OpcodeRow>& info) { return std::string(info.param.name); });

// The size of 11 matches the eleven rows above, so the display list tables hold no further
// command, while the model tables have at least G_LOADBLOCK on top.
TEST(OpcodeTables, OnlyModelsKnowLoadBlockAndOnlyThreeDialectsHaveTables) {
    for (const uint32_t dialect : { 1u, 2u, 4u }) {
        EXPECT_EQ(QZ64::ModelOpcodeNames.at(dialect).at("G_LOADBLOCK"), 0xF3);
        EXPECT_FALSE(QZ64::DisplayListOpcodeNames.at(dialect).contains("G_LOADBLOCK"));
        EXPECT_EQ(QZ64::DisplayListOpcodeNames.at(dialect).size(), 11u);
    }
    // The keys are not consecutive: 3 lies between two dialects that have tables and has none
    // itself, so code that loops over the dialects can't simply count up.
    for (const uint32_t dialect : { 0u, 3u }) {
        EXPECT_FALSE(QZ64::DisplayListOpcodeNames.contains(dialect));
        EXPECT_FALSE(QZ64::ModelOpcodeNames.contains(dialect));
    }
}

TEST(GameTables, MapObjectCategoriesSkipFive) {
    EXPECT_EQ(QZ64::MapObjectCategoryNames, (std::unordered_map<uint32_t, std::string> { { 3, "Warp" },
                                                                                         { 4, "ContactTrigger" },
                                                                                         { 6, "Actor" },
                                                                                         { 7, "EnemyArea" },
                                                                                         { 8, "PathPoint" },
                                                                                         { 9, "CameraZone" },
                                                                                         { 10, "CollectibleZone" } }));
    // The map comparison already rules out a category 5; this line makes the gap explicit, so that
    // it is not filled in by mistake.
    EXPECT_FALSE(QZ64::MapObjectCategoryNames.contains(5));
}

TEST(GameTables, AssetTableTypes) {
    // The position in this array is the id, from "ANIM" at 0 to "QUIZQ" at 9, so a new type can't
    // be put in the middle without moving those after it.
    const char* names[] = { "ANIM", "BIN", "DEMO", "DIALOG", "MODEL", "SPRITE", "MAP", "MIDI", "JELVYQ", "QUIZQ" };
    ASSERT_EQ(QZ64::AssetTableTypeNames.size(), std::size(names));
    for (uint32_t id = 0; id < std::size(names); id++) {
        EXPECT_EQ(QZ64::AssetTableTypeNames.at(id), names[id]);
    }
}

TEST(GameTables, SpecialSlotsOfLanguagePacks) {
    EXPECT_EQ(QZ64::AssetTableSpecialSlots, (std::set<uint32_t> { 750, 1132, 1158, 1163, 1258, 1259, 1290, 1356, 1357,
                                                                  1358, 1372, 1373, 1379, 1388, 1771, 1772 }));
    // 1770 sits right before the listed 1771 and 1772, which shows that the set names single slots
    // and not a range reaching down from them.
    EXPECT_FALSE(QZ64::AssetTableSpecialSlots.contains(1770));
}

TEST(GameTables, GeoLayoutCommandsInIdOrder) {
    const char* names[] = { "UnknownCmd0",    "Sort",        "Bone",        "LoadDL",       "NOP",
                            "Skinning",       "Branch",      "UnknownCmd7", "LOD",          "NOP2",
                            "ReferencePoint", "NOP3",        "Selector",    "DrawDistance", "UnknownCmdE",
                            "UnknownCmdF",    "UnknownCmd10" };
    // Stops the test on a different count, which also keeps names[id] in the loop below within the
    // array.
    ASSERT_EQ(QZ64::GeoLayoutCommandNames.size(), std::size(names));
    uint32_t id = 0;
    // Relies on the table being walked in ascending order of its keys; an unordered container
    // would break this. Comparing each key with a running count also proves that there are no gaps
    // from 0 to 16. The placeholder names carry the id in hex: "UnknownCmdE" is 14 and
    // "UnknownCmd10" is 16.
    for (const auto& [command, name] : QZ64::GeoLayoutCommandNames) {
        EXPECT_EQ(command, id);
        EXPECT_EQ(name, names[id]);
        id++;
    }
}

} // namespace

}  // namespace static_tables_test

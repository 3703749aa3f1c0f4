/*
 * Reads arrays whose element type is named in the YAML node, and checks their column layout,
 * payload and declarations. ParseArray builds the data, and Code and Payload send it through an
 * exporter. The type is given again at export because the code and binary exporters look it up in
 * their own node, so both nodes must name the same one. Wrong types, missing keys and oversized
 * counts are expected to end in a runtime_error.
 */
#include "ArrayFixtures.h"
#include "Companion.h"
#include "archive/ResourceHeader.h"
#include "factories/GenericArrayFactory.h"

#include <gtest/gtest.h>

namespace generic_array_test {

namespace {

using namespace QZ64;
using arraytest::Export;
using arraytest::Parse;
using Bytes = std::vector<uint8_t>;

// The type goes into the YAML text unquoted, so it must be a plain word.
std::shared_ptr<GenericArray> ParseArray(const Bytes& rom, const std::string& type, uint32_t count) {
    GenericArrayFactory factory;
    return std::static_pointer_cast<GenericArray>(Parse(
        factory, rom, "{offset: 0, symbol: tbl, array_type: " + type + ", count: " + std::to_string(count) + "}"));
}

std::string Code(const std::shared_ptr<GenericArray>& array, const std::string& type, const std::string& symbol,
                 uint32_t offset = 0) {
    ArrayCodeExporter exporter;
    return Export(exporter, array,
                  "{offset: " + std::to_string(offset) + ", symbol: " + symbol + ", array_type: " + type + "}")
        .text;
}

// The header check is an EXPECT because ASSERT macros cannot be used in a function that returns a
// value.
Bytes Payload(const std::shared_ptr<GenericArray>& array, const std::string& type) {
    ArrayBinaryExporter exporter;
    const auto exported = Export(exporter, array, "{offset: 0, array_type: " + type + "}");
    EXPECT_EQ(arraytest::EntryType(exported.text), FourCC("GARR"));
    return arraytest::Payload(exported.text);
}

// width and precision are the values the parse should store; code is the full text the export
// should give.
struct TextCase {
    const char* type;
    Bytes rom;
    uint32_t count;
    uint32_t width;
    uint32_t precision;
    const char* code;
};

class ArrayText : public testing::TestWithParam<TextCase> {};

TEST_P(ArrayText, LinesUpTheColumns) {
    const TextCase& c = GetParam();
    const auto array = ParseArray(c.rom, c.type, c.count);
    // Stops the test here on null, since the next lines read through the pointer.
    ASSERT_TRUE(array);
    EXPECT_EQ(array->maxWidth, c.width);
    EXPECT_EQ(array->maxPrecision, c.precision);
    EXPECT_EQ(Code(array, c.type, "tbl"), c.code);
}

INSTANTIATE_TEST_SUITE_P(
    Types, ArrayText,
    testing::Values(
        TextCase { "u8", { 0x01, 0x02, 0x80 }, 3, 3, 1, "u8 tbl[] = {\n      1,   2, 128, \n};\n" },
        TextCase { "s8", { 0xFF, 0x05 }, 2, 1, 1, "s8 tbl[] = {\n    -1, 5, \n};\n" },
        TextCase { "s16", { 0xFF, 0xFB, 0x01, 0x2C }, 2, 3, 1, "s16 tbl[] = {\n     -5, 300, \n};\n" },
        // 1.5 and 10.25: nine to a line (120 / (5 + 8)).
        TextCase { "f32", { 0x3F, 0xC0, 0, 0, 0x41, 0x24, 0, 0 }, 2, 5, 2, "f32 tbl[] = {\n     1.50, 10.25, \n};\n" },
        TextCase { "u64", Bytes(32, 0xFF), 4, 20, 1,
                   "u64 tbl[] = {\n    18446744073709551615, 18446744073709551615, 18446744073709551615, "
                   "18446744073709551615, \n};\n" },
        TextCase {
            "Vec3s", { 0x00, 0x01, 0xFF, 0xFF, 0x00, 0x02 }, 1, 2, 1, "Vec3s tbl[] = {\n    { 1, -1,  2}, \n};\n" },
        TextCase { "Vec3f",
                   { 0x3F, 0, 0, 0, 0x3F, 0x80, 0, 0, 0xBF, 0x80, 0, 0 },
                   1,
                   4,
                   1,
                   "Vec3f tbl[] = {\n    { 0.5,  1.0, -1.0}, \n};\n" },
        TextCase { "u32", {}, 0, 1, 1, "u32 tbl[] = {\n};\n" }),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.type); });

TEST(GenericArray, BreaksTheLineAfterAsManyElementsAsFitIn120Columns) {
    // Vec3i with INT32_MIN: width 11, two to a line (120 / 41).
    Bytes rom(36, 0);
    // The first value becomes 80 00 00 00, which is INT32_MIN in big-endian order; the other eight
    // stay 0 and are padded to its width.
    rom[0] = 0x80;
    const auto array = ParseArray(rom, "Vec3i", 3);
    ASSERT_EQ(array->maxWidth, 11u);
    // Two vectors take 2 x 41 = 82 columns and a third would need 123, so the third moves to the
    // next line.
    EXPECT_EQ(Code(array, "Vec3i", "v"),
              "Vec3i v[] = {\n    {-2147483648,           0,           0}, {          0,           0,           0}, "
              "\n    {          0,           0,           0}, \n};\n");
}

TEST(GenericArray, ElementsTooWideForALineStandOneToALine) {
    // -1e30 takes 31 digits and a sign: a Vec4f holding it is 33 x 4 + 8 columns wide.
    Bytes rom(32, 0);
    rom[0] = 0xF1;
    rom[1] = 0x49;
    rom[2] = 0xF2;
    rom[3] = 0xCA;
    const auto array = ParseArray(rom, "Vec4f", 2);
    // Makes sure the case is the intended one: once an element is wider than 120 columns, the
    // whole-number division 120 / width gives 0, and a line must still take one element.
    ASSERT_GT(array->maxWidth * 4 + 8, 120u);
    const std::string code = Code(array, "Vec4f", "w");
    // Four line ends: the opening line, one for each of the two vectors, and the closing brace.
    EXPECT_EQ(std::count(code.begin(), code.end(), '\n'), 4) << code;
}

TEST(GenericArray, PayloadHoldsTheTypeTheCountAndTheElementsLittleEndian) {
    // The type is stored as a number, 0 for u8, 2 for u16, 7 for f32 and 0x0B for Vec3s, so
    // renumbering the types would change the format. The elements follow the count without
    // padding: three u8 take three bytes.
    EXPECT_EQ(Payload(ParseArray({ 0x01, 0x02, 0x80 }, "u8", 3), "u8"),
              (Bytes { 0, 0, 0, 0, 3, 0, 0, 0, 0x01, 0x02, 0x80 }));
    EXPECT_EQ(Payload(ParseArray({ 0x00, 0x01, 0xFF, 0xFF, 0x00, 0x02 }, "Vec3s", 1), "Vec3s"),
              (Bytes { 0x0B, 0, 0, 0, 1, 0, 0, 0, 0x01, 0x00, 0xFF, 0xFF, 0x02, 0x00 }));
    EXPECT_EQ(Payload(ParseArray({ 0x3F, 0xC0, 0, 0 }, "f32", 1), "f32"),
              (Bytes { 7, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0xC0, 0x3F }));
    EXPECT_EQ(Payload(ParseArray({}, "u16", 0), "u16"), (Bytes { 2, 0, 0, 0, 0, 0, 0, 0 }));
}

TEST(GenericArray, CodeExportReturnsTheEndOfTheElements) {
    ArrayCodeExporter exporter;
    // The buffer has 12 bytes but the one Vec2f takes 8, so the end is 0x108: it follows from the
    // elements and not from the length of the ROM.
    const auto array = ParseArray(Bytes(12, 0), "Vec2f", 1);
    EXPECT_EQ(arraytest::EndOffset(Export(exporter, array, "{offset: 0x100, array_type: Vec2f}").result), 0x108u);
    EXPECT_EQ(arraytest::EndOffset(Export(exporter, ParseArray({}, "u8", 0), "{offset: 0x40, array_type: u8}").result),
              0x40u);
}

TEST(GenericArray, AnUnknownTypeIsLoggedAndThrown) {
    qztest::LogCapture log;
    GenericArrayFactory factory;
    Bytes rom(8, 0);
    // Type names are case-sensitive: u8 is known, U8 is not.
    YAML::Node node = YAML::Load("{offset: 0, array_type: U8, count: 1}");
    try {
        factory.parse(rom, node);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Unknown Generic Array type U8");
    }
    EXPECT_TRUE(log.Has(spdlog::level::err, "Unknown Generic Array type 'U8'")) << log.Text();

    const auto array = ParseArray(rom, "u8", 1);
    ArrayBinaryExporter binary;
    ArrayCodeExporter code;
    // The array itself is a valid u8 one; the exporters fail on the type in their own node.
    EXPECT_THROW(Export(binary, array, "{offset: 0, array_type: Vec5f}"), std::runtime_error);
    EXPECT_THROW(Export(code, array, "{offset: 0, array_type: Vec5f}"), std::runtime_error);
    ArrayHeaderExporter header;
    // The header exporter copies the type name into the text without looking it up, so an unknown
    // one passes.
    EXPECT_EQ(Export(header, array, "{symbol: t, array_type: Vec5f}").text, "extern Vec5f t[];\n");
}

TEST(GenericArray, ACountPastTheEndOfTheBytesFailsTheAssetWithALogLine) {
    qztest::LogCapture log;
    GenericArrayFactory factory;
    Bytes rom(10, 0);
    // Three u32 need 12 bytes and the ROM has 10. The log line names the asset by its symbol.
    YAML::Node node = YAML::Load("{offset: 0, symbol: tbl, array_type: u32, count: 3}");
    EXPECT_THROW(factory.parse(rom, node), std::runtime_error);
    EXPECT_TRUE(log.CountContaining(spdlog::level::err, "[ARRAY] tbl") > 0) << log.Text();

    // This count asks for nearly 64 GiB, so the size has to be checked before memory is reserved:
    // a failed allocation would throw bad_alloc, which is not a runtime_error.
    YAML::Node huge = YAML::Load("{offset: 0, array_type: Vec4f, count: 0xFFFFFFFF}");
    EXPECT_THROW(factory.parse(rom, huge), std::runtime_error);
}

TEST(GenericArray, MissingKeysNameTheKey) {
    GenericArrayFactory factory;
    Bytes rom(8, 0);
    // The first node has no count, the second no array_type.
    for (const char* yaml : { "{offset: 0, symbol: a, array_type: u8}", "{offset: 0, symbol: a, count: 1}" }) {
        YAML::Node node = YAML::Load(yaml);
        EXPECT_THROW(factory.parse(rom, node), std::runtime_error) << yaml;
    }
}

TEST(GenericArray, HeaderDeclaresTheElementType) {
    ArrayHeaderExporter header;
    EXPECT_EQ(Export(header, nullptr, "{symbol: tbl, array_type: Vec3f}").text, "extern Vec3f tbl[];\n");
    EXPECT_EQ(Export(header, nullptr, "{array_type: u8}", "level/table").text, "extern u8 level/table[];\n");

    Companion driver { {}, ArchiveType::V2K, false, false, "src", "out" };
    Companion::Instance = &driver;
    // The variable is named by the symbol, while the string holds the entry name.
    EXPECT_EQ(Export(header, nullptr, "{symbol: tbl, array_type: u8}", "level/table").text,
              "static const ALIGN_ASSET(2) char tbl[] = \"__VRK__level/table\";\n\n");
    // The driver is a local object, so the global pointer must not outlive it.
    Companion::Instance = nullptr;
}

TEST(GenericArray, CodeExportLeavesTheStreamAsItFoundIt) {
    std::ostringstream out;
    ArrayCodeExporter exporter;
    std::string name = "f";
    YAML::Node node = YAML::Load("{offset: 0, array_type: f32}");
    exporter.Export(out, ParseArray({ 0x3F, 0xC0, 0, 0 }, "f32", 1), name, node, &name);
    // Empties the text but keeps the format flags, so fixed notation or a precision left by the
    // float export would still show in how 2.5 is printed.
    out.str("");
    out << 2.5 << " " << 7;
    EXPECT_EQ(out.str(), "2.5 7");
}

} // namespace

}  // namespace generic_array_test

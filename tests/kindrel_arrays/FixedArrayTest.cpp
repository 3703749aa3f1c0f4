/*
 * Takes arrays of f32, Vec3f and Vec3s from big-endian ROM bytes to C text, to a little-endian
 * payload and to an extern declaration. The tests share three constant byte tables and parse them
 * at offset 0, then export under a different offset to see how the end offset is worked out.
 * Counts that are zero, negative or larger than the bytes allow are covered too, since a node can
 * hold any of them.
 */
#include "ArrayFixtures.h"
#include "archive/ResourceHeader.h"
#include "factories/FloatFactory.h"
#include "factories/Vec3fFactory.h"
#include "factories/Vec3sFactory.h"
#include "kindrel_bytes/ByteFixtures.h"

#include <gtest/gtest.h>

namespace fixed_array_test {

namespace {

using namespace QZ64;
using arraytest::EndOffset;
using arraytest::Export;
using arraytest::Parse;
using Bytes = std::vector<uint8_t>;

// 1, -2, 2, -32768, 32767, 0 as big-endian 16-bit values.
const Bytes kShorts = { 0x00, 0x01, 0xFF, 0xFE, 0x00, 0x02, 0x80, 0x00, 0x7F, 0xFF, 0x00, 0x00 };
// 0.5, 1, -1 as big-endian floats.
const Bytes kTriple = { 0x3F, 0x00, 0, 0, 0x3F, 0x80, 0, 0, 0xBF, 0x80, 0, 0 };
// 1, 0.5, 2, 3, 4 as big-endian floats.
const Bytes kFloats = { 0x3F, 0x80, 0, 0, 0x3F, 0, 0, 0, 0x40, 0, 0, 0, 0x40, 0x40, 0, 0, 0x40, 0x80, 0, 0 };

TEST(Vec3sArray, ReadsTriplesAndPrintsThemInColumns) {
    Vec3sFactory factory;
    // The cast is unchecked and relies on the factory returning its own data type; it is needed to
    // reach mVecs and maxWidth.
    const auto data = std::static_pointer_cast<Vec3sData>(Parse(factory, kShorts, "{offset: 0, count: 2}"));
    ASSERT_EQ(data->mVecs.size(), 2u);
    EXPECT_EQ(data->mVecs[1].x, -32768);
    // -32768 has the longest text, 6 characters, so every number in the columns below is padded to
    // 6.
    EXPECT_EQ(data->maxWidth, 6);

    Vec3sCodeExporter code;
    const auto exported = Export(code, data, "{offset: 0x06000100, symbol: v}");
    EXPECT_EQ(exported.text, "Vec3s v[] = {\n    {     1,     -2,      2}, {-32768,  32767,      0}, \n};\n");
    // Two vectors of three 2-byte values take 12 bytes, and the offset keeps its leading 0x06.
    EXPECT_EQ(EndOffset(exported.result), 0x06000100u + 12);

    Vec3sBinaryExporter binary;
    const std::string entry = Export(binary, data, "{offset: 0}").text;
    EXPECT_EQ(arraytest::EntryType(entry), FourCC("VC3S"));
    // The count comes first as four bytes, then each 16-bit value with its bytes swapped: -2 is
    // read as FF FE and written as FE FF.
    EXPECT_EQ(arraytest::Payload(entry),
              (Bytes { 2, 0, 0, 0, 0x01, 0x00, 0xFE, 0xFF, 0x02, 0x00, 0x00, 0x80, 0xFF, 0x7F, 0x00, 0x00 }));
}

TEST(Vec3fArray, ReadsTriplesAndPrintsThemInFixedNotation) {
    Vec3fFactory factory;
    const auto data = std::static_pointer_cast<Vec3fData>(Parse(factory, kTriple, "{offset: 0, count: 1}"));
    // 0.5 needs one decimal, so 1 is printed as 1.0 as well, and -1.0 then sets the width of 4.
    EXPECT_EQ(data->maxPrecision, 1);
    EXPECT_EQ(data->maxWidth, 4);

    Vec3fCodeExporter code;
    const auto exported = Export(code, data, "{offset: 0x06000100, symbol: p}");
    EXPECT_EQ(exported.text, "Vec3f p[] = {\n    { 0.5,  1.0, -1.0}, \n};\n");
    EXPECT_EQ(EndOffset(exported.result), 0x06000100u + 12);

    Vec3fBinaryExporter binary;
    const std::string entry = Export(binary, data, "{offset: 0}").text;
    EXPECT_EQ(arraytest::EntryType(entry), FourCC("VC3F"));
    EXPECT_EQ(arraytest::Payload(entry), (Bytes { 1, 0, 0, 0, 0, 0, 0, 0x3F, 0, 0, 0x80, 0x3F, 0, 0, 0x80, 0xBF }));
}

TEST(Vec3fArray, AZeroOrNegativeCountGivesAnEmptyList) {
    // A count of -3 has to be taken as zero; read as a huge unsigned number it would fail as an
    // overrun instead.
    for (const char* count : { "0", "-3" }) {
        Vec3fFactory factory;
        const auto data = Parse(factory, kTriple, std::string("{offset: 0, count: ") + count + "}");
        Vec3fCodeExporter code;
        EXPECT_EQ(Export(code, data, "{offset: 0, symbol: s}").text, "Vec3f s[] = {\n};\n");
        Vec3fBinaryExporter binary;
        EXPECT_EQ(arraytest::Payload(Export(binary, data, "{offset: 0}").text), (Bytes { 0, 0, 0, 0 }));
    }
}

TEST(FloatArray, PrintsFourToALineInTheStreamsNotation) {
    FloatFactory factory;
    const auto data = Parse(factory, kFloats, "{offset: 0, count: 5}");
    FloatCodeExporter code;
    const auto exported = Export(code, data, "{offset: 0x06000100, symbol: f}");
    EXPECT_EQ(exported.text, "f32 f[] = {\n    1, 0.5, 2, 3, \n    4, \n};\n\n");
    // Unlike the two vector exporters, this one drops the leading 0x06 of the offset: 0x06000100
    // becomes 0x100, and five floats add 20 bytes.
    EXPECT_EQ(EndOffset(exported.result), 0x100u + 20);
}

TEST(FloatArray, DebugOutputNamesTheOffsetsAndTheCount) {
    qztest::FakeDriverState state;
    state.debug = true;
    FloatFactory factory;
    const auto data = Parse(factory, kFloats, "{offset: 0, count: 5}");
    FloatCodeExporter code;
    const std::string text = Export(code, data, "{offset: 0x06000100, symbol: f}").text;
    EXPECT_EQ(text.rfind("// 0x100\n", 0), 0u) << text;
    // The closing comment holds the end offset, 0x100 + 20 = 0x114.
    EXPECT_TRUE(text.ends_with("// count: 5 f32s\n// 0x114\n\n")) << text;
}

TEST(FloatArray, BinaryExportFailsWithoutWriting) {
    FloatFactory factory;
    const auto data = Parse(factory, kFloats, "{offset: 0, count: 5}");
    FloatBinaryExporter binary;
    // The stream is made here and not by the Export helper, because the helper's stream would be
    // lost with the exception and could not be checked for stray output.
    std::ostringstream out;
    std::string name = "f";
    YAML::Node node = YAML::Load("{offset: 0}");
    try {
        binary.Export(out, data, name, node, &name);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Float factory untested for vrk/v2k exporter");
    }
    EXPECT_EQ(out.str(), "");
}

// The factory is held by a shared pointer so that a case can be copied into the parameter list.
struct OverrunCase {
    std::shared_ptr<BaseFactory> factory;
    const char* node;
};

class FixedArrayOverrun : public testing::TestWithParam<OverrunCase> {};

TEST_P(FixedArrayOverrun, FailsTheAssetWithALogLine) {
    // Must be in place before the parse that logs the line.
    qztest::LogCapture log;
    Bytes rom = kFloats;
    YAML::Node node = YAML::Load(GetParam().node);
    EXPECT_THROW(GetParam().factory->parse(rom, node), std::runtime_error);
    EXPECT_TRUE(log.CountContaining(spdlog::level::err, "do not fit") > 0) << log.Text();
}

// kFloats holds 20 bytes, and each case asks for more: 6 x 4 = 24, 2 x 12 = 24, and 12 + 2 x 6 =
// 24. The huge float count is (2^62 + 1) x 4, which wraps to 4 in 64 bits and would seem to fit if
// the size were multiplied before the check.
INSTANTIATE_TEST_SUITE_P(Factories, FixedArrayOverrun,
                         testing::Values(OverrunCase { std::make_shared<FloatFactory>(), "{offset: 0, count: 6}" },
                                         OverrunCase { std::make_shared<FloatFactory>(),
                                                       "{offset: 0, count: 0x4000000000000001}" },
                                         OverrunCase { std::make_shared<Vec3fFactory>(), "{offset: 0, count: 2}" },
                                         OverrunCase { std::make_shared<Vec3sFactory>(), "{offset: 12, count: 2}" }));

TEST(FixedArrayHeader, DeclaresTheElementType) {
    FloatHeaderExporter floats;
    Vec3fHeaderExporter vec3f;
    Vec3sHeaderExporter vec3s;
    // Null data is enough here, because the declaration is built from the node and the entry name.
    EXPECT_EQ(Export(floats, nullptr, "{symbol: a}").text, "extern f32 a[];\n");
    EXPECT_EQ(Export(vec3f, nullptr, "{symbol: b}").text, "extern Vec3f b[];\n");
    // Without a symbol key the entry name is used as it is, slash included.
    EXPECT_EQ(Export(vec3s, nullptr, "{}", "lvl/c").text, "extern Vec3s lvl/c[];\n");
}

} // namespace

}  // namespace fixed_array_test

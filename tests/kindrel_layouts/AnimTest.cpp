/*
 * Checks that animations survive each conversion: console bytes to AnimData, then AnimData to a
 * binary entry, to C source and to YAML, and YAML back to AnimData. The small helpers wrap the
 * reader and the binary exporter so that a test can state its input and expected output as plain
 * bytes. RepackConsole closes the loop by turning an entry back into console bytes with its own
 * bit packing, so the reader and exporter are checked against a second reading of the format. The
 * later tests feed the importer malformed YAML and pin the exact error text.
 */
#include "factories/qz64/AnimFactory.h"
#include "support/GraphicsResources.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace anim_test {

namespace {

using QZ64::AnimData;
using QZ64::AnimElement;
using QZ64::AnimKeyframe;

std::vector<uint8_t> Bytes(const qztest::ByteWriter& writer) {
    return std::vector<uint8_t>(writer.Data().begin(), writer.Data().end());
}

qztest::ByteWriter Be() {
    return qztest::ByteWriter(true);
}

// Gives an empty optional when the bytes end before the counts in them are satisfied, so tests
// must check the result before using it.
std::optional<AnimData> ReadConsole(const std::vector<uint8_t>& bytes) {
    return QZ64::ReadConsoleAnim(bytes.data(), bytes.size());
}

// Returns the whole entry, its 64-byte header included; payload offsets in the tests therefore
// start at 64. The one string is passed both as the entry name and through the last pointer.
std::string Entry(const AnimData& anim) {
    std::ostringstream out;
    std::string name = "anim";
    YAML::Node node;
    QZ64::AnimBinaryExporter().Export(out, std::make_shared<AnimData>(anim), name, node, &name);
    return out.str();
}

// The console layout packed again from an entry's payload, the unused header bytes 0.
std::vector<uint8_t> RepackConsole(const std::string& entry) {
    // Skips the entry header; substr throws if the entry is shorter than that.
    std::istringstream in(entry.substr(64));
    // Reads n bytes, lowest first. Past the end of the stream each byte comes out as 0xFF instead
    // of failing, so a short payload shows up as wrong output.
    const auto get = [&](size_t n) {
        uint32_t value = 0;
        for (size_t i = 0; i < n; i++) {
            value |= static_cast<uint32_t>(static_cast<uint8_t>(in.get())) << (8 * i);
        }
        return value;
    };
    qztest::ByteWriter out(true);
    // Start frame, then end frame. The chained form relies on C++17 evaluating the left call, with
    // its read, before the argument of the next one.
    out.U16(get(2)).U16(get(2));
    const uint32_t elements = get(4);
    // The entry holds the element count in 32 bits; the console header has 16 bits for it,
    // followed by two bytes that the entry doesn't keep.
    out.U16(elements).U16(0);
    for (uint32_t i = 0; i < elements; i++) {
        const uint32_t bone = get(2);
        const uint32_t type = get(2);
        const uint32_t keys = get(4);
        // Bone index in the upper 12 bits, transform type in the lower 4: bone 0x123 with type 4
        // gives 0x1234.
        out.U16(bone << 4 | type).U16(keys);
        for (uint32_t k = 0; k < keys; k++) {
            // The three reads are separate statements because the operands of | have no fixed
            // evaluation order, and the stream must be consumed in this one.
            const uint32_t a = get(1);
            const uint32_t b = get(1);
            const uint32_t frame = get(2);
            // Two flag bits sit above a 14-bit frame: 1, 0 and 5 give 0x8005. The signed value
            // follows as its raw 16 bits.
            out.U16(a << 15 | b << 14 | frame).U16(get(2));
        }
    }
    return Bytes(out);
}

// Covers the edges of the packed fields: bone 4095 (12 bits), type 15 (4 bits), frame 16383 (14
// bits), both ends of the signed 16-bit value, a negative start frame and an element with no
// keyframes.
AnimData Sample() {
    AnimData anim;
    anim.startFrame = -3;
    anim.endFrame = 40;
    anim.elements = { { 0x123, 4, { { 1, 0, 5, -64 }, { 0, 1, 16383, 32767 } } },
                      { 4095, 15, {} },
                      { 0, 0, { { 1, 1, 0, -32768 } } } };
    return anim;
}

TEST(AnimConsole, HeaderAndElementsUnpack) {
    const auto empty = ReadConsole({ 0x00, 0x01, 0x00, 0x28, 0x00, 0x00, 0x00, 0x00 });
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->startFrame, 1);
    EXPECT_EQ(empty->endFrame, 40);
    EXPECT_TRUE(empty->elements.empty());
    // 64 bytes of entry header, then 2 + 2 for the frames and 4 for the element count.
    EXPECT_EQ(Entry(*empty).size(), 72u);

    // The unused header bytes are 0xABCD here to show that they don't affect the result. 0x1234
    // splits into bone 0x123 and type 4, 0x8005 into flags 1 and 0 with frame 5, and 0xFFC0 is
    // -64.
    const auto one =
        ReadConsole({ 0x00, 0x00, 0x00, 0x10, 0x00, 0x01, 0xAB, 0xCD, 0x12, 0x34, 0x00, 0x01, 0x80, 0x05, 0xFF, 0xC0 });
    ASSERT_TRUE(one);
    ASSERT_EQ(one->elements.size(), 1u);
    EXPECT_EQ(one->elements[0], (AnimElement { 0x123, 4, { { 1, 0, 5, -64 } } }));
}

TEST(AnimConsole, BytesThatEndEarlyGiveNoAnimation) {
    // Each case stops at a different depth: one byte short of the 8-byte header, after half of an
    // element's head, after one of two promised keyframes, and between the second keyframe's frame
    // and its value.
    const std::vector<uint8_t> cases[] = {
        { 0, 1, 0, 2, 0, 0, 0 },
        Bytes(Be().U16(0).U16(1).U16(1).U16(0).U16(0x0010)),
        Bytes(Be().U16(0).U16(1).U16(1).U16(0).U16(0x0010).U16(2).U16(5).U16(1)),
        Bytes(Be().U16(0).U16(1).U16(1).U16(0).U16(0x0010).U16(2).U16(5).U16(1).U16(6)),
    };
    for (const auto& bytes : cases) {
        EXPECT_FALSE(ReadConsole(bytes)) << bytes.size() << " bytes";
    }
}

TEST(AnimConsole, TheFactoryLogsAnAnimationThatEndsEarly) {
    // From 0x3C only 4 bytes of this 64-byte ROM remain, less than the animation header needs.
    std::vector<uint8_t> rom(64, 0);
    YAML::Node node;
    node["offset"] = 0x3C;
    node["size"] = 4;
    node["symbol"] = "anim_sym";
    qztest::LogCapture log;
    EXPECT_FALSE(QZ64::AnimFactory().parse(rom, node));
    EXPECT_TRUE(log.Has(spdlog::level::err, "Animation anim_sym: the animation ends early")) << log.Text();
}

TEST(AnimEntry, FieldsAreWidenedLittleEndian) {
    AnimData anim;
    anim.elements = { { 7, 2, { { 1, 1, 16383, -1 }, { 0, 0, 1, 2 } } } };
    const std::string entry = Entry(anim);
    // 64 for the header, 8 for frames and element count, 8 for the element's head and 6 for each
    // of two keyframes.
    ASSERT_EQ(entry.size(), 92u);
    EXPECT_EQ(entry.substr(4, 4), "NAZQ"); // the type code, little-endian
    // The length is given because the bytes contain zeros, at which a string built from the bare
    // literal would stop. The keyframe count takes four bytes here, against two on the console.
    EXPECT_EQ(entry.substr(72, 8), std::string("\x07\x00\x02\x00\x02\x00\x00\x00", 8));
    EXPECT_EQ(entry.substr(80, 6), "\x01\x01\xFF\x3F\xFF\xFF");

    AnimData bare;
    bare.elements = { { 1, 1, {} } };
    EXPECT_EQ(Entry(bare).size(), 64u + 8 + 8);
}

TEST(AnimEntry, RepackingThePayloadGivesBackTheConsoleBytes) {
    // The unused header half must be 0 in this input, since RepackConsole can only write 0 there.
    // 0xFFFD is start frame -3, and 0xFFFF is bone 4095 with type 15 and no keyframes.
    const auto rom = Bytes(Be().U16(0xFFFD)
                               .U16(40)
                               .U16(2)
                               .U16(0)
                               .U16(0x1234)
                               .U16(2)
                               .U16(0x8005)
                               .U16(0xFFC0)
                               .U16(0x4000 | 16383)
                               .U16(0x7FFF)
                               .U16(0xFFFF)
                               .U16(0));
    const auto anim = ReadConsole(rom);
    ASSERT_TRUE(anim);
    EXPECT_EQ(RepackConsole(Entry(*anim)), rom);
}

TEST(AnimCode, InitialisersNameTheSymbol) {
    AnimData anim;
    anim.startFrame = -1;
    anim.endFrame = 20;
    anim.elements = { { 3, 6, { { 1, 0, 5, -64 } } } };
    EXPECT_EQ(QZ64::AnimToCode(anim, "anim_sym"), "AnimationFile anim_sym_File = { -1, 20, 1 };\n\n"
                                                  "AnimationFileElement anim_sym_Data[] = {\n"
                                                  "    {\n"
                                                  "        3, 6, 1,\n"
                                                  "        { 1, 0, 5, -64 },\n"
                                                  "    },\n"
                                                  "};\n\n");
    std::ostringstream out;
    std::string name = "anim";
    YAML::Node node;
    node["offset"] = 0x120;
    const auto result = QZ64::AnimCodeExporter().Export(out, std::make_shared<AnimData>(anim), name, node, &name);
    ASSERT_TRUE(result);
    // The export result carries the node's offset.
    EXPECT_EQ(std::get<size_t>(*result), 0x120u);
    EXPECT_THAT(out.str(), testing::StartsWith("AnimationFile anim_File"));
}

TEST(AnimYaml, TheWrittenFormReadsBackToTheSameAnimation) {
    const AnimData anim = Sample();
    const std::string text = QZ64::AnimToYaml(anim, "anim_sym");
    EXPECT_EQ(text, "anim_sym:\n"
                    "  StartFrame: -3\n"
                    "  EndFrame: 40\n"
                    "  Elements:\n"
                    "    - BoneIndex: 291\n"
                    "      TransformType: 4\n"
                    "      Data:\n"
                    "        - [1, 0, 5, -64]\n"
                    "        - [0, 1, 16383, 32767]\n"
                    "    - BoneIndex: 4095\n"
                    "      TransformType: 15\n"
                    "      Data: []\n"
                    "    - BoneIndex: 0\n"
                    "      TransformType: 0\n"
                    "      Data:\n"
                    "        - [1, 1, 0, -32768]\n");
    const AnimData back = QZ64::AnimFromYaml(std::vector<uint8_t>(text.begin(), text.end()));
    EXPECT_EQ(back, anim);
    // Comparing the other two exports as well shows that nothing they write is lost on the way
    // through YAML.
    EXPECT_EQ(Entry(back), Entry(anim));
    EXPECT_EQ(QZ64::AnimToCode(back, "s"), QZ64::AnimToCode(anim, "s"));
}

TEST(AnimYaml, NumbersMayBeHexadecimalOrOctal) {
    // A leading 0 means octal, also after a minus sign: -010 is -8, not -10.
    const std::string text = "a:\n  StartFrame: 0x10\n  EndFrame: -010\n  Elements:\n"
                             "    - {BoneIndex: 0xFFF, TransformType: 0xF, Data: [[0x1, 0, 0x3FFF, -0x40]]}\n";
    const AnimData anim = QZ64::AnimFromYaml(std::vector<uint8_t>(text.begin(), text.end()));
    EXPECT_EQ(anim.startFrame, 16);
    EXPECT_EQ(anim.endFrame, -8);
    EXPECT_EQ(anim.elements[0], (AnimElement { 4095, 15, { { 1, 0, 16383, -64 } } }));
}

// A scalar under Data counts as an empty list, whereas leaving Data out is an error, as the import
// error cases below show.
TEST(AnimYaml, ADataScalarHoldsNoKeyframes) {
    const std::string text = "a:\n  StartFrame: 0\n  EndFrame: 0\n  Elements:\n"
                             "    - {BoneIndex: 1, TransformType: 2, Data: none}\n";
    const AnimData anim = QZ64::AnimFromYaml(std::vector<uint8_t>(text.begin(), text.end()));
    ASSERT_EQ(anim.elements.size(), 1u);
    EXPECT_TRUE(anim.elements[0].keyframes.empty());
}

TEST(AnimYaml, ImportErrorsCarryTheSymbolAndWhereTheProblemIs) {
    const std::string frames = "a:\n  StartFrame: 0\n  EndFrame: 10\n  Elements:\n";
    // Adds one element in flow style to a valid head, so the fault under test lies in the fields
    // passed in.
    const auto element = [&](const std::string& fields) { return frames + "    - {" + fields + "}\n"; };
    struct Case {
        std::string text;
        std::string error;
    };
    // Indices in the messages count from 0. The element with both bone 5000 and type 16 pins that
    // the type is checked first, and the four-element case that the index follows the failing
    // element and that repeated bones are accepted before it.
    const Case cases[] = {
        { "a: 1\nb: 2\n", "anim_sym: animation: needs one top-level key, the asset's name" },
        { "anim_sym: {Elements: []}\nb: 2\n", "anim_sym: animation: needs one top-level key, the asset's name" },
        { "a:\n  StartFrame: 0\n  EndFrame: 0\n", "anim_sym: animation: needs Elements" },
        { element("BoneIndex: 1, TransformType: 1"), "anim_sym: Elements 0: needs Data" },
        { element("BoneIndex: 1, TransformType: 1, Data: [[0, 0, 1]]"),
          "anim_sym: Elements 0 Data 0: needs 4 numbers" },
        { element("BoneIndex: 1, TransformType: 1, Data: [[0, 0, 1, 2], 5]"),
          "anim_sym: Elements 0 Data 1: needs 4 numbers" },
        { element("BoneIndex: 1, TransformType: 1, Data: [[2, 0, 1, 2]]"), "anim_sym: Elements 0 Data 0: 2 is over 1" },
        { element("BoneIndex: 1, TransformType: 1, Data: [[0, 2, 1, 2]]"), "anim_sym: Elements 0 Data 0: 2 is over 1" },
        { element("BoneIndex: 1, TransformType: 1, Data: [[0, 0, 16384, 2]]"),
          "anim_sym: Elements 0 Data 0: 16384 is over 16383" },
        { element("BoneIndex: 1, TransformType: 1, Data: [[0, 0, 1, 40000]]"),
          "anim_sym: Elements 0 Data 0: 40000 is out of range" },
        { element("BoneIndex: 1, TransformType: 1, Data: [[0, 0, x, 2]]"),
          "anim_sym: Elements 0 Data 0: \"x\" isn't a number" },
        { element("BoneIndex: 1, Data: []"), "anim_sym: Elements 0: needs TransformType" },
        { element("TransformType: 1, Data: []"), "anim_sym: Elements 0: needs BoneIndex" },
        { element("BoneIndex: 1, TransformType: 16, Data: []"), "anim_sym: Elements 0 TransformType: 16 is over 15" },
        { element("BoneIndex: 5000, TransformType: 16, Data: []"),
          "anim_sym: Elements 0 TransformType: 16 is over 15" },
        { element("BoneIndex: 1, TransformType: 1, Data: []") + "    - {BoneIndex: 1, TransformType: 1, Data: []}\n" +
              "    - {BoneIndex: 1, TransformType: 1, Data: []}\n" +
              "    - {BoneIndex: 5000, TransformType: 1, Data: []}\n",
          "anim_sym: Elements 3 BoneIndex: 5000 is over 4095" },
        { "a:\n  StartFrame: 0\n  Elements: []\n", "anim_sym: animation: needs EndFrame" },
        { "a:\n  EndFrame: 0\n  Elements: []\n", "anim_sym: animation: needs StartFrame" },
        { "a:\n  StartFrame: 32768\n  EndFrame: 0\n  Elements: []\n",
          "anim_sym: animation StartFrame: 32768 is out of range" },
        { "a:\n  StartFrame: 0\n  EndFrame: end\n  Elements: []\n",
          "anim_sym: animation EndFrame: \"end\" isn't a number" },
        { "a:\n  StartFrame: 0\n  EndFrame: 0\n  Elements: 5\n",
          "anim_sym: animation Elements: needs a list of elements" },
    };
    // Differs from the top-level key "a" used in most cases, so the messages must take their
    // prefix from the node and not from the text.
    YAML::Node node;
    node["symbol"] = "anim_sym";
    for (const Case& test : cases) {
        std::vector<uint8_t> bytes(test.text.begin(), test.text.end());
        try {
            QZ64::AnimFactory().parse_modding(bytes, node);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted:\n" << test.text;
        } catch (const std::exception& error) {
            EXPECT_EQ(std::string(error.what()), test.error) << test.text;
        }
    }
}

TEST(AnimYaml, AFailingImportWithoutASymbolGivesTheMissingKeyError) {
    // This text is faulty itself, but with no symbol to put in front of the message, the missing
    // key is the error that reaches the caller.
    const std::string text = "a: 1\nb: 2\n";
    std::vector<uint8_t> bytes(text.begin(), text.end());
    YAML::Node node;
    node["offset"] = 0;
    try {
        QZ64::AnimFactory().parse_modding(bytes, node);
        FAIL() << "accepted";
    } catch (const std::exception& error) {
        EXPECT_THAT(error.what(), testing::StartsWith("Yaml asset missing the 'symbol' node"));
    }
}

} // namespace

}  // namespace anim_test

/*
 * Checks a recorded demo on its way from ROM bytes to records and on to three outputs: the archive
 * resource, C code and the YAML document a modder edits. In the ROM a recording is a big-endian
 * byte count followed by records of six bytes: two signed sticks, a 16-bit button word, a frame
 * count and a flag. The tests build such bytes or records by hand and share no state.
 */
#include "factories/qz64/DemoInputFactory.h"
#include "support/SyntheticMap.h"

#include <gtest/gtest.h>

#include <sstream>

namespace demo_input_test {

namespace {

using Bytes = std::vector<uint8_t>;

// The count and the number of bytes that follow are set apart, so a case can make them disagree.
// The bytes run 1, 2, 3 and so on.
Bytes Recording(uint32_t byteCount, size_t recordBytes) {
    Bytes bytes;
    qztest::AppendBE32(bytes, byteCount);
    for (size_t i = 0; i < recordBytes; i++) {
        bytes.push_back(static_cast<uint8_t>(i + 1));
    }
    return bytes;
}

struct CountCase {
    Bytes bytes;
    size_t records;
};

class DemoInputCounts : public testing::TestWithParam<CountCase> {};

// The ROM counts bytes; the records are what both the count and the bytes hold.
TEST_P(DemoInputCounts, FollowTheByteCount) {
    const Bytes& bytes = GetParam().bytes;
    EXPECT_EQ(QZ64::ReadDemoInputs(bytes.data(), bytes.size()).size(), GetParam().records);
}

// Three bytes can't hold the count itself. A count of 5 ends inside the first record though all
// six bytes are there, and 13 / 6 leaves one byte over after two records.
INSTANTIATE_TEST_SUITE_P(Recordings, DemoInputCounts,
                         testing::Values(CountCase { { 0, 0, 0 }, 0 }, CountCase { Recording(5, 6), 0 },
                                         CountCase { Recording(13, 13), 2 }, CountCase { Recording(12, 12), 2 },
                                         CountCase { Recording(600, 12), 2 }, // promises more than is there
                                         CountCase { Recording(0, 12), 0 }));

// 0xFF and 0x80 become -1 and -128, while 200 stays 200: only the sticks are signed.
TEST(DemoInput, RecordsReadBigEndianWithSignedSticks) {
    const Bytes bytes = { 0, 0, 0, 6, 0xFF, 0x80, 0x12, 0x34, 200, 7 };
    const auto inputs = QZ64::ReadDemoInputs(bytes.data(), bytes.size());
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0], (QZ64::DemoInput { -1, -128, 0x1234, 200, 7 }));
}

TEST(DemoInput, TheResourceCountsRecordsNotBytes) {
    auto data = std::make_shared<QZ64::DemoInputData>();
    data->inputs = { { -1, 2, 0x1F, 3, 4 }, { 5, -6, 0xFFFF, 255, 0 } };
    std::ostringstream out;
    std::string name = "assets/demo";
    YAML::Node node;
    QZ64::DemoInputBinaryExporter().Export(out, data, name, node, nullptr);
    const std::string bytes = out.str();
    ASSERT_EQ(bytes.size(), 64u + 4 + 12);
    // The lengths are passed because the literals hold zero bytes, which would end a plain C
    // string early. The resource is little-endian, so buttons 0x001F come out as 1F 00.
    EXPECT_EQ(bytes.substr(64, 4), std::string("\x02\0\0\0", 4));
    EXPECT_EQ(bytes.substr(68, 6), std::string("\xFF\x02\x1F\x00\x03\x04", 6));
}

TEST(DemoInput, CodeWritesButtonsAsFourHexDigits) {
    auto data = std::make_shared<QZ64::DemoInputData>();
    data->inputs = { { -1, 2, 0x1F, 3, 4 } };
    std::ostringstream out;
    std::string name = "demo";
    YAML::Node node;
    node["offset"] = 0x40;
    const auto result = QZ64::DemoInputCodeExporter().Export(out, data, name, node, nullptr);
    // The leading 6 is the byte count again, one record of six bytes.
    EXPECT_EQ(out.str(), "DemoFileHeader demo = {\n    6,\n    { -1, 2, 0x001F, 3, 4 },\n};\n\n");
    ASSERT_TRUE(result);
    EXPECT_EQ(std::get<size_t>(*result), 0x40u);
}

TEST(DemoInput, TheModdingDocumentSurvivesTheRoundTrip) {
    const std::vector<QZ64::DemoInput> inputs = { { -1, 127, 0x1F, 3, 4 }, { -128, 0, 0xFFFF, 255, 0 } };
    const std::string text = QZ64::DemoInputsToYaml(inputs, "D_DEMO_5");
    // Buttons are written in hex, and sticks as numbers rather than as the characters a signed
    // byte would stream as.
    EXPECT_NE(text.find("Buttons: 0x1f"), std::string::npos) << text;
    EXPECT_NE(text.find("StickX: -1"), std::string::npos) << text;
    EXPECT_EQ(QZ64::DemoInputsFromYaml(Bytes(text.begin(), text.end()), "D_DEMO_5"), inputs);

    // An edited document may give the buttons in decimal: 31 reads as 0x1F.
    const std::string decimal = "D_DEMO_5:\n  ControllerInputs:\n    - {StickX: -2, StickY: 3, Buttons: 31, Frames: 1, "
                                "UnkFlag: 0}\n";
    EXPECT_EQ(QZ64::DemoInputsFromYaml(Bytes(decimal.begin(), decimal.end()), "D_DEMO_5"),
              (std::vector<QZ64::DemoInput> { { -2, 3, 31, 1, 0 } }));
    // A demo without ControllerInputs is an empty recording, not an error.
    const std::string none = "D_DEMO_5: {}\n";
    EXPECT_TRUE(QZ64::DemoInputsFromYaml(Bytes(none.begin(), none.end()), "D_DEMO_5").empty());
}

TEST(DemoInput, ABadDocumentIsRefused) {
    // In turn: a list where the named map belongs, a record lacking Buttons, and a stick that is
    // no number.
    for (const std::string text :
         { std::string("[1, 2]\n"),
           std::string("D: {ControllerInputs: [{StickX: 1, StickY: 2, Frames: 1, UnkFlag: 0}]}\n"),
           std::string("D: {ControllerInputs: [{StickX: x, StickY: 2, Buttons: 1, Frames: 1, "
                       "UnkFlag: 0}]}\n") }) {
        EXPECT_ANY_THROW(QZ64::DemoInputsFromYaml(Bytes(text.begin(), text.end()), "D")) << text;
    }
}

} // namespace

}  // namespace demo_input_test

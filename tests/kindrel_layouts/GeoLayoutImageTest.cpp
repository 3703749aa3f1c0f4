/*
 * Builds small geometry layouts by hand, serializes them with GeoLayoutImage and compares the
 * result byte by byte. A layout is a flat list of commands, and each one carries its own offset in
 * the image, its opcode, the distance to the next command and a list of typed values. The last
 * test runs the whole exporter and checks that an archive entry is a header, a size and the same
 * image.
 */
#include "GeoLayoutFixtures.h"
#include "factories/qz64/GeoLayoutFactory.h"

#include <gtest/gtest.h>

#include <sstream>

namespace geo_layout_image_test {

namespace {

using geotest::Command;
using geotest::LoadDL;
using QZ64::GeoLayoutData;

std::vector<uint8_t> Image(std::vector<QZ64::GeoCommand> commands) {
    GeoLayoutData layout;
    layout.commands = std::move(commands);
    return QZ64::GeoLayoutImage(layout);
}

// from + count must not exceed bytes.size(), since nothing here checks it. Callers assert the
// image size first or rely on a known layout.
std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t from, size_t count) {
    return std::vector<uint8_t>(bytes.begin() + from, bytes.begin() + from + count);
}

TEST(GeoLayoutImage, ALoadDLIsTwelveLittleEndianBytes) {
    // Byte 0 is the opcode, bytes 4 to 7 hold the next offset, and the values start at byte 8: 3
    // as 03 00 and 20 as 14 00.
    EXPECT_EQ(Image({ LoadDL(0, 0, 3, 20) }),
              (std::vector<uint8_t> { 0x03, 0, 0, 0, 0, 0, 0, 0, 0x03, 0x00, 0x14, 0x00 }));
}

TEST(GeoLayoutImage, SortWidensItsOrderAndSecondChild) {
    const auto image = Image(
        { Command(1, 0, 0, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, uint8_t { 1 }, uint16_t { 40 }, uint16_t { 96 } }) });
    // 8 header bytes, 6 floats of 4 bytes and 8 bytes of order and child offsets make 40.
    ASSERT_EQ(image.size(), 40u);
    // The one-byte order 1 takes two bytes and the second child 96 takes four, while the first
    // child 40 stays at two.
    EXPECT_EQ(Slice(image, 32, 8), (std::vector<uint8_t> { 0x01, 0x00, 0x28, 0x00, 0x60, 0x00, 0x00, 0x00 }));
}

TEST(GeoLayoutImage, VariableCommandsWriteTheirLists) {
    // The list has no count, so the writer appends a 0 after 32 to end it.
    const auto skinning = Image({ Command(5, 0, 0, { uint16_t { 5 }, uint16_t { 16 }, uint16_t { 32 } }) });
    EXPECT_EQ(skinning, (std::vector<uint8_t> { 5, 0, 0, 0, 0, 0, 0, 0, 0x05, 0, 0x10, 0, 0x20, 0, 0, 0 }));

    const auto selector = Image({ Command(
        12, 0, 0, { uint16_t { 3 }, uint16_t { 7 }, uint32_t { 0x18 }, uint32_t { 0 }, uint32_t { 0x30 } }) });
    EXPECT_EQ(Slice(selector, 8, 16), (std::vector<uint8_t> { 3, 0, 7, 0, 0x18, 0, 0, 0, 0, 0, 0, 0, 0x30, 0, 0, 0 }));

    // The third value, 2, is the number of ids that follow the 0x81.
    const auto ids =
        Image({ Command(15, 0, 0, { uint16_t { 0 }, uint8_t { 2 }, uint8_t { 0x81 }, uint8_t { 7 }, uint8_t { 9 } }) });
    EXPECT_EQ(Slice(ids, 8, 6), (std::vector<uint8_t> { 0, 0, 2, 0x81, 7, 9 }));

    // The first half of an UnknownCmd7 is not kept and writes as 0.
    const auto cmd7 = Image({ Command(7, 0, 0, { uint16_t { 0xBEEF }, uint16_t { 6 } }) });
    EXPECT_EQ(Slice(cmd7, 8, 4), (std::vector<uint8_t> { 0, 0, 6, 0 }));
}

TEST(GeoLayoutImage, BytesNoCommandCoversStayZero) {
    // The first command ends at 12 and the second starts at 32, which leaves a gap of 20 bytes.
    const auto image = Image({ LoadDL(0, 32, 1, 1), LoadDL(32, 0, 2, 2) });
    ASSERT_EQ(image.size(), 44u);
    EXPECT_EQ(Slice(image, 12, 20), std::vector<uint8_t>(20, 0));
    EXPECT_EQ(image[4], 32);
}

TEST(GeoLayoutImage, WrongKindsAndUnknownOpcodesFailTheExport) {
    // Values are read by their exact variant type, so a uint32_t where LoadDL needs a uint16_t
    // throws instead of being narrowed.
    EXPECT_THROW(Image({ Command(3, 0, 0, { uint32_t { 1 }, uint16_t { 1 } }) }), std::bad_variant_access);
    EXPECT_THROW(Image({ Command(8, 0, 0, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, uint16_t { 0 } }) }),
                 std::bad_variant_access);
    try {
        Image({ Command(17, 0, 0, {}) });
        FAIL() << "opcode 17 was written";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "QZ64::GeoLayoutBinaryExporter: Unknown OpCode Found 17");
    }
}

TEST(GeoLayoutImage, TheEntryIsABlobOfTheImage) {
    struct Case {
        std::vector<QZ64::GeoCommand> commands;
        size_t imageSize;
    };
    const Case cases[] = { { {}, 0 }, { { LoadDL(0, 0, 3, 20) }, 12 } };
    for (const Case& test : cases) {
        auto layout = std::make_shared<GeoLayoutData>();
        layout->commands = test.commands;
        std::ostringstream out;
        std::string name = "geo";
        YAML::Node node;
        QZ64::GeoLayoutBinaryExporter().Export(out, layout, name, node, &name);
        const std::string entry = out.str();
        ASSERT_EQ(entry.size(), 64 + 4 + test.imageSize);
        EXPECT_EQ(entry.substr(4, 4), "BLBO"); // the type code, little-endian
        // Only the low byte of the size is compared, which is enough for 0 and 12.
        EXPECT_EQ(static_cast<uint8_t>(entry[64]), test.imageSize);
        const auto image = QZ64::GeoLayoutImage(*layout);
        EXPECT_EQ(entry.substr(68), std::string(image.begin(), image.end()));
    }
}

} // namespace

}  // namespace geo_layout_image_test

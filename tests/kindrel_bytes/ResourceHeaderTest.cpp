/*
 * Pins the byte layout of the 64-byte header that precedes each resource, by writing it to memory
 * and comparing it with literal bytes. Payload written to the same writer afterwards has to follow
 * at byte 64. Stored files depend on these offsets and type codes, so a failure here signals a
 * change of format.
 */
#include "archive/ResourceHeader.h"

#include <gtest/gtest.h>

namespace resource_header_test {

namespace {

std::vector<uint8_t> Bytes(QLN::BinaryWriter& writer) {
    const std::vector<char> bytes = writer.ToVector();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

TEST(ResourceHeader, TextureHeaderLaysOutTheLoaderFields) {
    QLN::BinaryWriter writer;
    QZ64::WriteResourceHeader(writer, QZ64::ResourceType::Texture, 0);

    // Values are little-endian, so type code 0x4F544558 appears at byte 4 as 58 45 54 4F. The
    // version follows at byte 8, and 0xDEADBEEF fills bytes 12 to 15 and again 16 to 19.
    std::vector<uint8_t> expected = { 0x00, 0x00, 0x00, 0x00, 0x58, 0x45, 0x54, 0x4F, 0x00, 0x00,
                                      0x00, 0x00, 0xEF, 0xBE, 0xAD, 0xDE, 0xEF, 0xBE, 0xAD, 0xDE };
    expected.resize(64, 0);
    EXPECT_EQ(Bytes(writer), expected);
}

TEST(ResourceHeader, PayloadStartsAtByte64) {
    QLN::BinaryWriter writer;
    QZ64::WriteResourceHeader(writer, static_cast<uint32_t>(QZ64::ResourceType::Map), 3);
    writer.Write(static_cast<uint32_t>(0xCAFEF00D));

    const std::vector<uint8_t> bytes = Bytes(writer);
    ASSERT_EQ(bytes.size(), 68u);
    EXPECT_EQ(bytes[8], 3); // version
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + 64, bytes.end())),
              (std::vector<uint8_t> { 0x0D, 0xF0, 0xFE, 0xCA }));
}

TEST(ResourceHeader, TypeCodesAreTheirLettersReadBigEndian) {
    EXPECT_EQ(static_cast<uint32_t>(QZ64::ResourceType::Texture), 0x4F544558u);
    EXPECT_EQ(static_cast<uint32_t>(QZ64::ResourceType::DisplayList), 0x4F444C54u);
    EXPECT_EQ(static_cast<uint32_t>(QZ64::ResourceType::Blob), 0x4F424C42u);
    // 0x96 and 0x97 are outside ASCII, so this code is fixed purely as a number.
    EXPECT_EQ(static_cast<uint32_t>(QZ64::ResourceType::Lights), 0x46669697u);
}

} // namespace

}  // namespace resource_header_test

/*
 * Checks the integer, float, string and raw-byte reads of a BinaryReader laid over a MemoryStream,
 * in both byte orders. ReaderOver builds the pair for most tests, and a parameterised suite runs
 * the same bytes through several byte-order values. The reads share the stream's position, so the
 * order of calls within a test matters: an expected value depends on what was read or sought
 * before it. Failures are part of the contract as well: a read past the end raises
 * std::out_of_range and a NaN raises std::runtime_error.
 */
#include "corran/bytestream/BinaryReader.h"
#include "corran/bytestream/MemoryStream.h"

#include <cstring>
#include <gtest/gtest.h>
#include <stdexcept>

namespace binary_reader_test {

namespace {

using Corran::BinaryReader;
using Corran::Endianness;
using Corran::MemoryStream;
using Corran::SeekOrigin;

// The stream copies the bytes, so a temporary string may be passed. The order is an int32_t cast
// to the enum, which lets a test pass values that have no enumerator.
std::shared_ptr<BinaryReader> ReaderOver(const std::string& bytes, int32_t endianness = 0) {
    auto reader = std::make_shared<BinaryReader>(std::make_shared<MemoryStream>(bytes.data(), bytes.size()));
    reader->SetEndianness(static_cast<Endianness>(endianness));
    return reader;
}

// Eight different bytes, so a wrong width, order or offset shows up as a wrong value.
const std::string kEight("\x12\x34\x56\x78\x9A\xBC\xDE\xF0", 8);

// Every non-zero byte order reverses the bytes, exactly as Big does.
class BinaryReaderOrder : public testing::TestWithParam<int32_t> {
  protected:
    bool Swapped() const { return GetParam() != 0; }
};

TEST_P(BinaryReaderOrder, ReadsIntegersInTheGivenOrder) {
    // Three copies give 24 bytes, and the reads below use them up exactly: 2 + 2 + 4, then 4 + 4,
    // then 8.
    auto reader = ReaderOver(kEight + kEight + kEight, GetParam());
    EXPECT_EQ(reader->ReadUInt16(), Swapped() ? 0x1234 : 0x3412);
    EXPECT_EQ(reader->ReadInt16(), static_cast<int16_t>(Swapped() ? 0x5678 : 0x7856));
    EXPECT_EQ(reader->ReadUInt32(), Swapped() ? 0x9ABCDEF0u : 0xF0DEBC9Au);
    EXPECT_EQ(reader->ReadInt32(), Swapped() ? 0x12345678 : 0x78563412);
    EXPECT_EQ(reader->ReadInt32(), static_cast<int32_t>(Swapped() ? 0x9ABCDEF0u : 0xF0DEBC9Au));
    EXPECT_EQ(reader->ReadUInt64(), Swapped() ? 0x123456789ABCDEF0ull : 0xF0DEBC9A78563412ull);
    EXPECT_EQ(reader->GetPosition(), 24u);
}

TEST_P(BinaryReaderOrder, ReadsFloatsInTheGivenOrder) {
    // The explicit length is needed: a string built from the literal alone would end at its first
    // zero byte.
    const std::string little("\x00\x00\x80\x3F", 4);
    const std::string big("\x3F\x80\x00\x00", 4);
    EXPECT_EQ(ReaderOver(Swapped() ? big : little, GetParam())->ReadFloat(), 1.0f);
}

TEST_P(BinaryReaderOrder, SingleBytesAndCopiesAreNeverSwapped) {
    auto reader = ReaderOver(kEight, GetParam());
    EXPECT_EQ(reader->ReadInt8(), 0x12);
    char out[3];
    reader->ReadBytes(out, 3);
    EXPECT_EQ(std::string(out, 3), kEight.substr(1, 3));
}

// The values 2, 255 and -1 tell a test for non-zero apart from a comparison with one particular
// enumerator.
INSTANTIATE_TEST_SUITE_P(ByteOrders, BinaryReaderOrder, testing::Values(0, 1, 2, 255, -1));

TEST(BinaryReader, Int64KeepsTheSign) {
    EXPECT_EQ(ReaderOver(std::string(8, '\xFF'))->ReadInt64(), -1);
}

TEST(BinaryReader, ReadFloatRefusesANaN) {
    // Little-endian 00 00 C0 7F is 0x7FC00000, a quiet NaN; the next line reads 0x7F800001 in the
    // other order, one bit above infinity.
    EXPECT_THROW(ReaderOver(std::string("\x00\x00\xC0\x7F", 4))->ReadFloat(), std::runtime_error);
    EXPECT_THROW(ReaderOver(std::string("\x7F\x80\x00\x01", 4), 1)->ReadFloat(), std::runtime_error);
    try {
        ReaderOver(std::string("\xFF\xFF\xFF\xFF", 4))->ReadFloat();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "BinaryReader::ReadFloat(): Error reading stream");
    }
}

TEST(BinaryReader, ReadsPastTheEndThrowOutOfRange) {
    auto reader = ReaderOver("abc");
    EXPECT_THROW(reader->ReadUInt32(), std::out_of_range);
    // The refused four-byte read must not have moved the position, or 'a' and 'b' (0x61, 0x62)
    // would not be found here. One byte is left afterwards, too few for either read below.
    EXPECT_EQ(reader->ReadUInt16(), 0x6261);
    EXPECT_THROW(reader->ReadUInt16(), std::out_of_range);
    EXPECT_THROW(reader->ReadFloat(), std::out_of_range);
    char out[1];
    // A negative count is sign-extended to a huge one and refused.
    reader->Seek(0, SeekOrigin::Start);
    EXPECT_THROW(reader->ReadBytes(out, -1), std::out_of_range);
}

TEST(BinaryReader, ReadCStringKeepsTheTerminator) {
    auto reader = ReaderOver(std::string("ab\0cd", 5));
    // The zero byte is consumed and returned, so the length is 3; "cd" ends with the data and gets
    // no terminator added.
    EXPECT_EQ(reader->ReadCString(), std::string("ab\0", 3));
    EXPECT_EQ(reader->ReadCString(), "cd");
    // At the end it reads nothing and answers an empty string.
    EXPECT_EQ(reader->ReadCString(), "");
    EXPECT_EQ(reader->GetPosition(), 5u);
}

TEST(BinaryReader, SeekMovesTheStream) {
    auto reader = ReaderOver(kEight);
    reader->Seek(0, SeekOrigin::End);
    EXPECT_EQ(reader->GetPosition(), 7u);
    EXPECT_EQ(static_cast<uint8_t>(reader->ReadInt8()), 0xF0);
    // The read above left the position at 8, so -4 leads to index 4, which holds 0x9A.
    reader->Seek(-4, SeekOrigin::Current);
    EXPECT_EQ(static_cast<uint8_t>(reader->ReadInt8()), 0x9A);
}

TEST(BinaryReader, ReadsFromAStartPositionInASharedBuffer) {
    auto buffer = std::make_shared<std::vector<char>>(kEight.begin(), kEight.end());
    BinaryReader reader(std::make_shared<MemoryStream>(buffer, 4));
    reader.SetEndianness(Endianness::Big);
    EXPECT_EQ(reader.ReadUInt32(), 0x9ABCDEF0u);
}

} // namespace

}  // namespace binary_reader_test

/*
 * Checks the exact bytes BinaryWriter produces and BinaryReader takes back, along with the
 * position and error rules of MemoryStream. Written fetches a writer's output for comparison with
 * literal byte lists, and ReaderOver feeds such lists to a reader, so both directions are pinned
 * to fixed bytes and not merely to each other. Positions are checked beside values, since a call
 * can return the right value and still leave the next one at the wrong offset. Failing calls must
 * throw std::runtime_error, and a LogCapture has to exist before the call whose log line it
 * counts.
 */
#include "ByteFixtures.h"
#include "streams/BinaryReader.h"
#include "streams/BinaryWriter.h"
#include "streams/MemoryStream.h"

#include <gtest/gtest.h>
#include <sstream>

namespace stream_test {

namespace {

using Bytes = std::vector<uint8_t>;

// Converts to unsigned bytes, so that values such as 0xFE compare equal to the literals even where
// char is signed.
Bytes Written(QLN::BinaryWriter& writer) {
    const std::vector<char> bytes = writer.ToVector();
    return Bytes(bytes.begin(), bytes.end());
}

// Callers may pass a temporary list that is gone once the statement ends, so this relies on the
// reader holding its own copy, which KeepsItsOwnCopyOfTheBytes checks.
QLN::BinaryReader ReaderOver(const Bytes& bytes, int32_t endianness) {
    QLN::BinaryReader reader(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    reader.SetEndianness(endianness);
    return reader;
}

// The bytes are the four values in the order written: 4 + 2 + 8 + 4 = 18 bytes, with no padding
// between them.
struct OrderCase {
    int32_t endianness;
    Bytes bytes;
};

class ByteOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(ByteOrder, WriterAndReaderAgreeOnTheLayout) {
    QLN::BinaryWriter writer;
    writer.SetEndianness(GetParam().endianness);
    writer.Write(static_cast<uint32_t>(0x11223344));
    writer.Write(static_cast<int16_t>(-2));
    writer.Write(static_cast<uint64_t>(0x0102030405060708ull));
    writer.Write(1.0f);
    EXPECT_EQ(Written(writer), GetParam().bytes);

    // Reads from the literal bytes, not from the writer's output, so a mistake shared by both
    // classes cannot cancel itself out.
    QLN::BinaryReader reader = ReaderOver(GetParam().bytes, GetParam().endianness);
    EXPECT_EQ(reader.ReadUInt32(), 0x11223344u);
    EXPECT_EQ(reader.ReadInt16(), -2);
    EXPECT_EQ(reader.ReadUInt64(), 0x0102030405060708ull);
    EXPECT_EQ(reader.ReadFloat(), 1.0f);
    // Ending exactly at the length shows that the four reads consumed all 18 bytes.
    EXPECT_EQ(reader.GetPosition(), reader.GetLength());
}

// In these layouts -2 is 0xFFFE and 1.0f is 0x3F800000, so only the order within each value
// changes between cases, not the order of the values.
INSTANTIATE_TEST_SUITE_P(
    Orders, ByteOrder,
    testing::Values(
        OrderCase { QLN::Little,
                    { 0x44, 0x33, 0x22, 0x11, 0xFE, 0xFF, 8, 7, 6, 5, 4, 3, 2, 1, 0x00, 0x00, 0x80, 0x3F } },
        OrderCase { QLN::Big, { 0x11, 0x22, 0x33, 0x44, 0xFF, 0xFE, 1, 2, 3, 4, 5, 6, 7, 8, 0x3F, 0x80, 0x00, 0x00 } },
        // Any value other than 0 means big-endian.
        OrderCase { 7, { 0x11, 0x22, 0x33, 0x44, 0xFF, 0xFE, 1, 2, 3, 4, 5, 6, 7, 8, 0x3F, 0x80, 0x00, 0x00 } }));

TEST(BinaryWriter, SingleBytesAndRawRangesAreNeverReversed) {
    for (const int32_t endianness : { QLN::Little, QLN::Big }) {
        QLN::BinaryWriter writer;
        writer.SetEndianness(endianness);
        writer.Write(static_cast<uint8_t>(0xAB));
        writer.Write(static_cast<int8_t>(-1));
        // A pointer and a count write just those bytes, without a length in front.
        writer.Write("\x01\x02\x03", 3);
        EXPECT_EQ(Written(writer), (Bytes { 0xAB, 0xFF, 1, 2, 3 })) << endianness;
    }
}

TEST(BinaryWriter, WritesStringsWithOrWithoutTheirLength) {
    QLN::BinaryWriter withLength;
    withLength.Write(std::string("abc"), true);
    // The length is a 32-bit number, and a writer whose endianness was not set puts its low byte
    // first.
    EXPECT_EQ(Written(withLength), (Bytes { 3, 0, 0, 0, 'a', 'b', 'c' }));

    QLN::BinaryWriter bare;
    bare.Write(std::string("abc"), false);
    EXPECT_EQ(Written(bare), (Bytes { 'a', 'b', 'c' }));

    // Endianness applies to the length in front, while the characters keep their order.
    QLN::BinaryWriter bigEndian;
    bigEndian.SetEndianness(QLN::Big);
    bigEndian.Write(std::string("ab"), true);
    EXPECT_EQ(Written(bigEndian), (Bytes { 0, 0, 0, 2, 'a', 'b' }));
}

TEST(BinaryWriter, SeekPastTheEndLeavesZerosInTheGap) {
    QLN::BinaryWriter writer;
    // The seek alone starts from an empty writer; the two bytes written at 10 and 11 then bring
    // the output to 12 bytes.
    writer.Seek(10, QLN::SeekOrigin::Start);
    writer.Write(static_cast<uint16_t>(0xBEEF));
    Bytes expected(10, 0);
    expected.push_back(0xEF);
    expected.push_back(0xBE);
    EXPECT_EQ(Written(writer), expected);
}

TEST(BinaryWriter, ToVectorAndFinishHoldEverythingWhateverThePosition) {
    QLN::BinaryWriter writer;
    writer.Write(static_cast<uint32_t>(0x04030201));
    // Writing after a seek back overwrites in place: 1, 2, 3, 4 becomes 9, 2, 3, 4, and the length
    // stays 4 although the position is now 1.
    writer.Seek(0, QLN::SeekOrigin::Start);
    writer.Write(static_cast<uint8_t>(9));
    EXPECT_EQ(writer.GetPosition(), 1u);
    EXPECT_EQ(Written(writer), (Bytes { 9, 2, 3, 4 }));

    std::ostringstream out;
    writer.Finish(out);
    EXPECT_EQ(out.str(), std::string("\x09\x02\x03\x04", 4));
}

TEST(BinaryWriter, SeekCountsFromStartCurrentOrEnd) {
    QLN::BinaryWriter writer;
    writer.Write(static_cast<uint32_t>(0));
    // From position 4, one back gives 3; four back from the end at 4 then gives 0.
    writer.Seek(-1, QLN::SeekOrigin::Current);
    EXPECT_EQ(writer.GetPosition(), 3u);
    writer.Seek(-4, QLN::SeekOrigin::End);
    EXPECT_EQ(writer.GetPosition(), 0u);
    // An origin outside the enum leaves the position alone and does not throw.
    writer.Seek(2, static_cast<QLN::SeekOrigin>(9));
    EXPECT_EQ(writer.GetPosition(), 0u);
}

TEST(MemoryStream, SeekBeforeTheStartFailsAndKeepsThePosition) {
    qztest::LogCapture log;
    QLN::MemoryStream stream("abcd", 4);
    stream.Seek(2, QLN::SeekOrigin::Start);
    // 2 - 3 would be -1, so the seek must be refused before the position is changed.
    EXPECT_THROW(stream.Seek(-3, QLN::SeekOrigin::Current), std::runtime_error);
    EXPECT_EQ(stream.GetPosition(), 2u);
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "before the start"), 1u);
}

TEST(MemoryStream, ReadsIntoANewArrayOrTheCallersBuffer) {
    QLN::MemoryStream stream("abcdef", 6);
    // The array belongs to the caller, and the string is built with an explicit length because no
    // ending zero is promised.
    const std::unique_ptr<char[]> first = stream.Read(size_t { 2 });
    EXPECT_EQ(std::string(first.get(), 2), "ab");
    char rest[3];
    stream.Read(rest, 3);
    EXPECT_EQ(std::string(rest, 3), "cde");
    EXPECT_EQ(stream.ReadByte(), 'f');
    EXPECT_EQ(stream.GetPosition(), 6u);

    // The stream is now at its end, so even one more byte is refused. ToVector still returns the
    // bytes from the start, whatever has been read.
    qztest::LogCapture log;
    EXPECT_THROW(stream.Read(size_t { 1 }), std::runtime_error);
    EXPECT_EQ(stream.GetPosition(), 6u);
    EXPECT_EQ(stream.ToVector(), std::vector<char>({ 'a', 'b', 'c', 'd', 'e', 'f' }));
}

// The text includes the ending zero if one was read, so its length equals the final position in
// these cases.
struct CStringCase {
    std::string bytes;
    std::string text;
    uint64_t position;
};

class ReadCString : public testing::TestWithParam<CStringCase> {};

TEST_P(ReadCString, KeepsTheEndingZeroWhenThereIsOne) {
    const CStringCase& c = GetParam();
    QLN::BinaryReader reader(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(reader.ReadCString(), c.text);
    EXPECT_EQ(reader.GetPosition(), c.position);
}

// Strings with zeros are built with a count, since construction from a plain literal would stop at
// the first zero. "MIO0" ends in the digit 0, so that read stops at the end of the data.
INSTANTIATE_TEST_SUITE_P(Texts, ReadCString,
                         testing::Values(CStringCase { std::string("AB\0C", 4), std::string("AB\0", 3), 3 },
                                         CStringCase { "MIO0", "MIO0", 4 }, CStringCase { "", "", 0 },
                                         CStringCase { std::string("\0", 1), std::string("\0", 1), 1 }));

TEST(BinaryReader, FloatsAndDoublesRefuseNaN) {
    // As big-endian, 0x7FC00000 has all exponent bits set and a nonzero fraction, which makes it a
    // NaN.
    const Bytes nan = { 0x7F, 0xC0, 0x00, 0x00 };
    QLN::BinaryReader nanReader = ReaderOver(nan, QLN::Big);
    try {
        nanReader.ReadFloat();
        FAIL() << "a NaN was returned";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "BinaryReader::ReadFloat(): Error reading stream");
    }
    // The four bytes are consumed even though the value is refused, unlike a read past the end,
    // which leaves the position where it was.
    EXPECT_EQ(nanReader.GetPosition(), 4u);

    EXPECT_EQ(ReaderOver({ 0x3F, 0x80, 0x00, 0x00 }, QLN::Big).ReadFloat(), 1.0f);

    QLN::BinaryReader doubleNan = ReaderOver({ 0x7F, 0xF8, 0, 0, 0, 0, 0, 0 }, QLN::Big);
    EXPECT_THROW(doubleNan.ReadDouble(), std::runtime_error);
    EXPECT_EQ(ReaderOver({ 0x40, 0x00, 0, 0, 0, 0, 0, 0 }, QLN::Big).ReadDouble(), 2.0);
}

TEST(BinaryReader, ReadStringTakesExactlyTheCountIncludingZeros) {
    QLN::BinaryReader reader("ab\0cd", 5);
    EXPECT_EQ(reader.ReadString(0), "");
    EXPECT_EQ(reader.GetPosition(), 0u);
    // Four bytes take in the embedded zero and stop before 'd', so a zero does not end this kind
    // of read.
    EXPECT_EQ(reader.ReadString(4), std::string("ab\0c", 4));
}

TEST(BinaryReader, ReadsPastTheEndFailWithALogLine) {
    qztest::LogCapture log;
    QLN::BinaryReader reader("\x01\x02\x03", 3);
    EXPECT_THROW(reader.ReadUInt32(), std::runtime_error);
    EXPECT_EQ(reader.GetPosition(), 0u);
    // Counted here, before the further failing reads below can add lines to the same capture.
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "passes the end"), 1u);

    char dest[4] = {};
    EXPECT_THROW(reader.Read(dest, -1), std::runtime_error);
    EXPECT_THROW(reader.ReadString(4), std::runtime_error);
    // At the end of the data a fixed-size read throws, but ReadCString returns an empty string.
    reader.Seek(3, QLN::SeekOrigin::Start);
    EXPECT_THROW(reader.ReadInt8(), std::runtime_error);
    EXPECT_EQ(reader.ReadCString(), "");
}

TEST(BinaryReader, KeepsItsOwnCopyOfTheBytes) {
    Bytes source = { 1, 2, 3, 4 };
    QLN::BinaryReader reader = ReaderOver(source, QLN::Big);
    // Overwrites the source in place, so a reader that merely pointed at it would return
    // 0xFFFFFFFF.
    source.assign(4, 0xFF);
    source.shrink_to_fit();
    EXPECT_EQ(reader.ReadUInt32(), 0x01020304u);
}

TEST(BinaryReader, ReadsBackWhatAWriterProducedThroughItsStream) {
    QLN::BinaryWriter writer;
    writer.SetEndianness(QLN::Big);
    writer.Write(static_cast<int32_t>(-5));
    writer.Write(std::string("hi"), true);

    // The reader takes over the writer's stream but is given its own endianness, and it seeks to 0
    // because writing left the position after the last byte.
    QLN::BinaryReader reader(writer.GetStream());
    reader.SetEndianness(QLN::Big);
    reader.Seek(0, QLN::SeekOrigin::Start);
    EXPECT_EQ(reader.ReadInt32(), -5);
    // The length written in front of the string is read as an ordinary number and then passed to
    // ReadString.
    EXPECT_EQ(reader.ReadUInt32(), 2u);
    EXPECT_EQ(reader.ReadString(2), "hi");
}

} // namespace

}  // namespace stream_test

/*
 * Pins down MemoryStream: how it takes its buffer, and how seeking, reading and writing move its
 * one position. Reads and writes both start at that position, so the tests check it after a call
 * as well as the bytes. The buffer is either copied from raw memory or shared with the caller, and
 * the recorded length that seeking from the end relies on is tested apart from the vector's size.
 * Reads beyond the data throw std::out_of_range, while writes beyond it grow the buffer.
 */
#include "corran/bytestream/MemoryStream.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace memory_stream_test {

namespace {

using Corran::MemoryStream;
using Corran::SeekOrigin;

// Returns a shared vector, so a stream built from it works on the caller's bytes, not on a copy.
// The values are cast one by one, since an int does not convert to char inside braces unless it is
// a fitting constant.
std::shared_ptr<std::vector<char>> Bytes(std::initializer_list<int> values) {
    auto bytes = std::make_shared<std::vector<char>>();
    for (int v : values) {
        bytes->push_back(static_cast<char>(v));
    }
    return bytes;
}

TEST(MemoryStream, ConstructorsSetBufferAndPosition) {
    MemoryStream empty;
    EXPECT_EQ(empty.GetLength(), 0u);
    EXPECT_EQ(empty.GetPosition(), 0u);

    const char raw[] = { 1, 2, 3 };
    MemoryStream copied(raw, sizeof(raw));
    EXPECT_EQ(copied.ToVector(), std::vector<char>({ 1, 2, 3 }));

    auto shared = Bytes({ 9, 8, 7, 6 });
    MemoryStream atStart(shared);
    MemoryStream atTwo(shared, 2);
    EXPECT_EQ(atStart.GetPosition(), 0u);
    EXPECT_EQ(atTwo.GetPosition(), 2u);
    EXPECT_EQ(atTwo.ReadByte(), 7);
    // The shared form reads the caller's vector in place.
    (*shared)[0] = 42;
    // The read through atTwo left this stream at 0: the two share the bytes but not the position.
    EXPECT_EQ(atStart.ReadByte(), 42);
}

TEST(MemoryStream, CopyingConstructorDoesNotShare) {
    std::vector<char> source = { 1, 2 };
    MemoryStream copied(source.data(), source.size());
    source[0] = 5;
    EXPECT_EQ(copied.ReadByte(), 1);
}

// One seek on a ten-byte stream: the position it starts from, the arguments, and the position it
// must end at.
struct SeekCase {
    uint64_t start;
    int32_t offset;
    SeekOrigin origin;
    uint64_t expected;
};

class MemoryStreamSeek : public testing::TestWithParam<SeekCase> {};

TEST_P(MemoryStreamSeek, MovesThePosition) {
    MemoryStream stream(std::make_shared<std::vector<char>>(10), GetParam().start);
    stream.Seek(GetParam().offset, GetParam().origin);
    EXPECT_EQ(stream.GetPosition(), GetParam().expected);
}

// An offset from the end counts backwards from the last byte: with ten bytes, offset 4 gives 10 -
// 1 - 4 = 5.
INSTANTIATE_TEST_SUITE_P(Origins, MemoryStreamSeek,
                         testing::Values(SeekCase { 5, 3, SeekOrigin::Start, 3 },
                                         SeekCase { 5, 3, SeekOrigin::Current, 8 },
                                         SeekCase { 5, -2, SeekOrigin::Current, 3 },
                                         // From the end, offset 0 is the last byte.
                                         SeekCase { 5, 0, SeekOrigin::End, 9 }, SeekCase { 5, 4, SeekOrigin::End, 5 },
                                         // A negative offset from the start is sign-extended, not clamped.
                                         SeekCase { 5, -1, SeekOrigin::Start, UINT64_MAX },
                                         // An unknown origin changes nothing.
                                         SeekCase { 5, 3, static_cast<SeekOrigin>(7), 5 }));

TEST(MemoryStream, SeekFromEndUsesTheRecordedLength) {
    auto buffer = Bytes({ 1, 2, 3, 4 });
    MemoryStream stream(buffer);
    // Resizing the vector behind the stream's back changes what GetLength answers but not the
    // length noted at construction. The seek therefore gives 4 - 1 = 3, not 8 - 1 = 7.
    buffer->resize(8);
    EXPECT_EQ(stream.GetLength(), 8u);
    stream.Seek(0, SeekOrigin::End);
    EXPECT_EQ(stream.GetPosition(), 3u);
}

TEST(MemoryStream, ReadCopiesAndAdvances) {
    MemoryStream stream(Bytes({ 1, 2, 3, 4, 5 }));
    char out[3] = {};
    stream.Read(out, 3);
    EXPECT_EQ(std::vector<char>(out, out + 3), std::vector<char>({ 1, 2, 3 }));
    EXPECT_EQ(stream.GetPosition(), 3u);
    // This overload returns the bytes instead of filling a buffer. Exactly two are left, so a read
    // that ends right at the end is still allowed.
    auto rest = stream.Read(2);
    EXPECT_EQ(rest[0], 4);
    EXPECT_EQ(rest[1], 5);
}

TEST(MemoryStream, ReadAtOrPastTheEndThrowsEvenForZeroBytes) {
    MemoryStream stream(Bytes({ 1, 2 }), 2);
    char out[1];
    // The position equals the length here, and that alone is refused, before the count matters.
    EXPECT_THROW(stream.Read(out, 0), std::out_of_range);
    EXPECT_THROW(stream.Read(out, 1), std::out_of_range);
    EXPECT_THROW(stream.Read(1), std::out_of_range);
    EXPECT_EQ(stream.GetPosition(), 2u);
}

TEST(MemoryStream, ReadPastTheRemainingBytesThrowsWithoutCopying) {
    MemoryStream stream(Bytes({ 1, 2, 3 }), 1);
    char out[4] = { 9, 9, 9, 9 };
    // Two bytes are left and four are asked for. The read is all or nothing: neither the buffer
    // nor the position may show a partial copy.
    EXPECT_THROW(stream.Read(out, 4), std::out_of_range);
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(stream.GetPosition(), 1u);
}

TEST(MemoryStream, ReadByteAtTheEndThrowsAndStillAdvances) {
    MemoryStream stream(Bytes({ -1 }));
    // -1 is an ordinary byte value here, so the end can be told by the exception alone.
    EXPECT_EQ(stream.ReadByte(), -1);
    EXPECT_THROW(stream.ReadByte(), std::out_of_range);
    // Unlike Read, a refused ReadByte moves the position, here from 1 to 2.
    EXPECT_EQ(stream.GetPosition(), 2u);
}

TEST(MemoryStream, StartPositionAtTheEndFailsTheFirstRead) {
    // A start position equal to the length is accepted by the constructor; the refusal comes with
    // the read.
    MemoryStream stream(std::make_shared<std::vector<char>>(64), 64);
    EXPECT_EQ(stream.GetLength(), 64u);
    EXPECT_THROW(stream.ReadByte(), std::out_of_range);
}

TEST(MemoryStream, WriteOverwritesAndGrowsWithZeros) {
    MemoryStream stream(Bytes({ 1, 2, 3 }), 1);
    const char two[] = { 7, 8 };
    stream.Write(two, 2);
    EXPECT_EQ(stream.ToVector(), std::vector<char>({ 1, 7, 8 }));
    // Seeking past the end changes no bytes. The write that follows fills indices 3 and 4 with
    // zeros and extends the length to 5 + 2 = 7.
    stream.Seek(5, SeekOrigin::Start);
    stream.Write(two, 2);
    EXPECT_EQ(stream.ToVector(), std::vector<char>({ 1, 7, 8, 0, 0, 7, 8 }));
    EXPECT_EQ(stream.GetPosition(), 7u);
}

TEST(MemoryStream, WriteByteGrowsPastTheEnd) {
    MemoryStream stream;
    stream.Seek(2, SeekOrigin::Start);
    stream.WriteByte(5);
    stream.Seek(0, SeekOrigin::Start);
    // Overwrites the zero that the first write filled in; the length stays 3 and the position
    // moves just from 0 to 1.
    stream.WriteByte(6);
    EXPECT_EQ(stream.ToVector(), std::vector<char>({ 6, 0, 5 }));
    EXPECT_EQ(stream.GetPosition(), 1u);
}

TEST(MemoryStream, SeekFromEndAfterGrowingAddressesTheNewLastByte) {
    MemoryStream stream;
    const char bytes[] = { 1, 2, 3 };
    stream.Write(bytes, 3);
    // Growth through Write updates the length that seeking from the end uses, so this lands on
    // index 2. Were it still the empty stream's length, the read would miss the last byte.
    stream.Seek(0, SeekOrigin::End);
    EXPECT_EQ(stream.ReadByte(), 3);
}

} // namespace

}  // namespace memory_stream_test

/*
 * Tests the refusal handler that an owner can give a MemoryStream, and the limits on byte counts.
 * When a read would pass the end, the stream hands the handler a reason; a handler that throws
 * decides the exception type, and one that returns leaves the stream to throw std::out_of_range.
 * Both handlers here store the reason in one global, which the tests then inspect.
 */
#include "bytestream/BinaryReader.h"
#include "bytestream/MemoryStream.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace refusal_test {

namespace {

using Bytestream::BinaryReader;
using Bytestream::MemoryStream;

// std::out_of_range is a logic_error, so this type cannot be confused with the stream's own
// exception.
struct OwnRefusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string gLastReason;

void ThrowOwnRefusal(const std::string& reason) {
    gLastReason = reason;
    throw OwnRefusal(reason);
}

void RecordOnly(const std::string& reason) {
    gLastReason = reason;
}

TEST(StreamRefusal, TheOwnersRefusalRaisesEveryReadPastTheEnd) {
    // The lambdas capture nothing, which lets them convert to plain function pointers and share
    // one list. They cover the three ways to read: into a buffer, as a returned block, and byte by
    // byte.
    for (const auto& read :
         std::initializer_list<void (*)(MemoryStream&)> { [](MemoryStream& s) {
                                                             char out[4];
                                                             s.Read(out, 4);
                                                         },
                                                          [](MemoryStream& s) { s.Read(uint64_t { 4 }); },
                                                          [](MemoryStream& s) {
                                                              // ReadByte has no count that could be too large, so
                                                              // the position is first moved to the end.
                                                              s.Seek(3, Bytestream::SeekOrigin::Start);
                                                              s.ReadByte();
                                                          } }) {
        MemoryStream stream("abc", 3, ThrowOwnRefusal);
        gLastReason.clear();
        EXPECT_THROW(read(stream), OwnRefusal);
        EXPECT_NE(gLastReason.find("passes the end 0x3"), std::string::npos) << gLastReason;
    }
}

TEST(StreamRefusal, ARefusalThatReturnsStillEndsTheRead) {
    MemoryStream stream("abc", 3, RecordOnly);
    char out[4] = {};
    EXPECT_THROW(stream.Read(out, 4), std::out_of_range);
    // Count, position and length are given in hexadecimal. The position must still be 0
    // afterwards, as the handler's return does not let the read proceed.
    EXPECT_EQ(gLastReason, "[MemoryStream] Read of 0x4 bytes at 0x0 passes the end 0x3");
    EXPECT_EQ(stream.GetPosition(), 0u);
}

// Counts taken from the data are refused before anything is sized by them.
TEST(StreamRefusal, HugeCountsAreRefusedBeforeAnythingIsAllocated) {
    MemoryStream stream("abc", 3);
    // The exception type is the proof: an attempt to allocate this much would fail with a
    // different exception than std::out_of_range.
    EXPECT_THROW(stream.Read(UINT64_MAX / 2), std::out_of_range);
    BinaryReader reader(std::make_shared<MemoryStream>("abc", 3));
    EXPECT_THROW(reader.ReadString(SIZE_MAX / 2), std::out_of_range);
}

} // namespace

}  // namespace refusal_test

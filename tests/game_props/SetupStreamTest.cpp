/*
 * Reads small byte buffers through a setup stream and checks how much each read consumes. A tagged
 * read compares the next byte with the wanted tag: a mismatch answers false and leaves that byte
 * for the next try, while a match takes the tag and the value after it. Reads past the end give
 * zeros and mark the stream exhausted; merely reaching the end does not.
 */
#include "core2/world/setupstream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace setup_stream_test {

namespace {

TEST(SetupStream, AFailedTagTestNeverConsumesASecondByte) {
    const uint8_t bytes[] = { 4, 2 };
    SetupStream* stream = setupstream_open_buffer(bytes, sizeof(bytes));
    EXPECT_FALSE(setupstream_expect_tag(stream, 3));
    EXPECT_TRUE(setupstream_expect_tag(stream, 4));
    EXPECT_TRUE(setupstream_expect_tag(stream, 2));
    EXPECT_FALSE(setupstream_exhausted(stream));
    // Tag 0 must fail here even though missing bytes read as zero, or the end of the data would
    // pass for a tag.
    EXPECT_FALSE(setupstream_expect_tag(stream, 0));
    EXPECT_TRUE(setupstream_exhausted(stream));
    setupstream_free(stream);
}

TEST(SetupStream, TaggedWordsAreCopiedAsTheyLie) {
    uint8_t bytes[9] = { 7 };
    const int32_t words[2] = { -5, 0x01020304 };
    // The words start at offset 1, right after the tag, so they are not aligned and have to be
    // copied as bytes.
    std::memcpy(bytes + 1, words, sizeof(words));
    SetupStream* stream = setupstream_open_buffer(bytes, sizeof(bytes));
    int32_t out[2] = {};
    EXPECT_FALSE(setupstream_read_tagged_words(stream, 6, out, 2));
    // A failed tag leaves the output as it was.
    EXPECT_EQ(out[0], 0);
    EXPECT_TRUE(setupstream_read_tagged_words(stream, 7, out, 2));
    EXPECT_EQ(out[0], -5);
    EXPECT_EQ(out[1], 0x01020304);
    EXPECT_FALSE(setupstream_exhausted(stream));
    setupstream_free(stream);
}

TEST(SetupStream, ReadsPastTheEndGiveZerosAndMarkTheStream) {
    // A heap block of exactly 6 bytes puts the next byte outside the allocation, where a memory
    // checker can catch a read past the end.
    auto bytes = std::make_unique<uint8_t[]>(6);
    std::memset(bytes.get(), 0xFF, 6);
    SetupStream* stream = setupstream_open_buffer(bytes.get(), 6);
    int32_t out[2] = { 1, 1 };
    setupstream_transfer_words(stream, out, 2);
    EXPECT_EQ(out[0], -1);
    // Only two of this word's four bytes exist; they fill its low half and the rest becomes zero.
    EXPECT_EQ(out[1], 0x0000FFFF);
    EXPECT_TRUE(setupstream_exhausted(stream));
    setupstream_transfer_words(stream, out, 1);
    EXPECT_EQ(out[0], 0);
    setupstream_free(stream);

    // A null buffer counts as empty, whatever length is given with it.
    SetupStream* empty = setupstream_open_buffer(nullptr, 10);
    EXPECT_FALSE(setupstream_expect_tag(empty, 0));
    EXPECT_TRUE(setupstream_exhausted(empty));
    setupstream_free(empty);
}

// Found by fuzzing: a read from a stream over no data at all copied from a null pointer.
TEST(SetupStream, AStreamOverNoDataReadsZeros) {
    SetupStream* empty = setupstream_open_buffer(nullptr, 0);
    // Starting from 5 shows that the zeros are really written.
    int32_t words[2] = { 5, 5 };
    setupstream_transfer_words(empty, words, 2);
    EXPECT_EQ(words[0], 0);
    EXPECT_EQ(words[1], 0);
    EXPECT_TRUE(setupstream_exhausted(empty));
    uint8_t byte = 7;
    setupstream_transfer_bytes(empty, &byte, 1);
    EXPECT_EQ(byte, 0);
    setupstream_free(empty);
}

} // namespace

TEST(SetupStream, TaggedReadsTakeTheirWidthAfterTheirTag) {
    // Tag 1 + a byte, tag 2 + a short, tag 3 + a word, tag 4 + three bytes, then
    // an untagged word and five untagged bytes.
    const uint8_t bytes[] = { 1, 0xAB, 2, 0x34, 0x12, 3, 0x78, 0x56, 0x34, 0x12, 4, 7, 8, 9,
                              0x01, 0x00, 0x00, 0x80, 10, 11, 12, 13, 14 };
    SetupStream* stream = setupstream_open_buffer(bytes, sizeof(bytes));
    uint8_t byte = 0;
    int16_t half = 0;
    uint32_t word = 0;
    uint8_t three[3] = {};
    // The next tag is 1, so this fails and must leave the tag in place for the byte read that
    // follows.
    EXPECT_FALSE(setupstream_read_tagged_short(stream, 2, &half));
    EXPECT_TRUE(setupstream_read_tagged_byte(stream, 1, &byte));
    EXPECT_EQ(byte, 0xAB);
    EXPECT_TRUE(setupstream_read_tagged_short(stream, 2, &half));
    // The bytes 0x34, 0x12 lie low byte first.
    EXPECT_EQ(half, 0x1234);
    EXPECT_FALSE(setupstream_read_tagged_bytes(stream, 4, three, 3));
    EXPECT_TRUE(setupstream_read_tagged_word(stream, 3, &word));
    EXPECT_EQ(word, 0x12345678u);
    EXPECT_TRUE(setupstream_read_tagged_bytes(stream, 4, three, 3));
    EXPECT_EQ(three[0], 7);
    EXPECT_EQ(three[2], 9);
    setupstream_transfer_word(stream, &word);
    EXPECT_EQ(word, 0x80000001u);
    uint8_t five[5] = {};
    setupstream_transfer(stream, five, 5);
    EXPECT_EQ(five[0], 10);
    EXPECT_EQ(five[4], 14);
    // All 23 bytes are used up, but nothing has been asked for beyond them yet.
    EXPECT_FALSE(setupstream_exhausted(stream));
    setupstream_transfer(stream, five, 1);
    EXPECT_EQ(five[0], 0);
    EXPECT_TRUE(setupstream_exhausted(stream));
    setupstream_free(stream);
}

}  // namespace setup_stream_test

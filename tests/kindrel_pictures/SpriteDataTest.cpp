/*
 * Checks the byte layout of sprite payloads, the mapping from sprite codes to texel formats, and
 * the list of files made for one sprite. A shared sample sprite of one frame and two chunks is
 * changed per test, written out, and read back at fixed offsets by little-endian helpers. Offsets
 * start behind a 64-byte header and follow from the table lengths, so adding a field or chunk
 * shifts those behind it. A sprite with frames has its tables derived from them; one without keeps
 * the tables it was given.
 */
#include "factories/qz64/SpriteData.h"

#include <gtest/gtest.h>

namespace sprite_data_test {

namespace {

// Going to unsigned bytes matters for values above 127, which could otherwise turn negative and
// spoil the sums in Le16.
std::vector<uint8_t> U8(const std::vector<char>& bytes) {
    return { bytes.begin(), bytes.end() };
}

// Does no bounds check, so a test should assert the size before it reads.
uint16_t Le16(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

uint32_t Le32(const std::vector<uint8_t>& bytes, size_t at) {
    // The upper half is widened to unsigned before the shift, because a promoted int could
    // overflow at 0x8000 and above.
    return Le16(bytes, at) | static_cast<uint32_t>(Le16(bytes, at + 2)) << 16;
}

// One CI4 frame of two chunks (2 x 2 and 4 x 1 texels).
QZ64::SpriteData OneFrameCi4() {
    QZ64::SpriteData sprite;
    sprite.formatCode = 0x0001;
    sprite.unk4 = 0x1234;
    sprite.unk6 = 0x5678;
    sprite.displayWidth = 40;
    sprite.displayHeight = 30;
    sprite.animationSpeed = 5;
    sprite.animationType = 2;
    sprite.animationDirection = 1;
    sprite.flip = 3;
    QZ64::SpriteFrame frame;
    frame.header = { -3, 4, 6, 2, 9, -3, -4, 2, -3 };
    // Two 16-bit colours, high byte first: 0xF801 and 0x07C1. The short palette lets the archive
    // test see the padding.
    frame.palette = { 0xF8, 0x01, 0x07, 0xC1 };
    // At 4 bits a texel, a row of two fills one byte, so this chunk has two bytes; the next has
    // one row of four texels, also two bytes.
    frame.chunks.push_back({ -2, 0, 2, 2, { 0x01, 0x10 } });
    frame.chunks.push_back({ 2, 1, 4, 1, { 0x11, 0x00 } });
    sprite.frames.push_back(frame);
    sprite.ownFrames = true;
    return sprite;
}

TEST(SpritePayload, OneCi4FrameOfTwoChunksIs118Bytes) {
    QZ64::SpriteData sprite = OneFrameCi4();
    // The sample fills only frames, so the position, count and header tables must be derived
    // before the payload is written directly.
    sprite.RebuildTables();
    EXPECT_EQ(sprite.frameCount, 1);
    const std::vector<uint8_t> bytes = U8(QZ64::WriteSpritePayload(sprite));
    // 64 header bytes, 14 of fixed fields, then three tables with a 4-byte length each: two
    // positions (8), one count (2) and one frame header (18).
    ASSERT_EQ(bytes.size(), 118u);
    EXPECT_EQ(Le32(bytes, 4), 0x515A5350u); // "QZSP"
    const size_t p = 64;
    EXPECT_EQ(Le16(bytes, p), 0x0001);
    EXPECT_EQ(Le16(bytes, p + 2), 0x1234);
    EXPECT_EQ(Le16(bytes, p + 4), 0x5678);
    EXPECT_EQ(Le16(bytes, p + 6), 40);
    EXPECT_EQ(Le16(bytes, p + 8), 30);
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + p + 10, bytes.begin() + p + 14)),
              (std::vector<uint8_t> { 5, 2, 1, 3 }));
    // Two positions of 4 bytes follow this length, which puts the count table at offset 26 and the
    // frame headers at 32.
    EXPECT_EQ(Le32(bytes, p + 14), 2u);
    EXPECT_EQ(Le16(bytes, p + 18), 0xFFFE); // x = -2
    EXPECT_EQ(Le16(bytes, p + 20), 0);
    EXPECT_EQ(Le16(bytes, p + 22), 2);
    EXPECT_EQ(Le16(bytes, p + 24), 1);
    EXPECT_EQ(Le32(bytes, p + 26), 1u);
    EXPECT_EQ(Le16(bytes, p + 30), 2);
    EXPECT_EQ(Le32(bytes, p + 32), 1u);
    const int16_t header[9] = { -3, 4, 6, 2, 9, -3, -4, 2, -3 };
    for (size_t i = 0; i < 9; i++) {
        // Cast back to signed, since -3 is stored as 0xFFFD.
        EXPECT_EQ(static_cast<int16_t>(Le16(bytes, p + 36 + 2 * i)), header[i]) << i;
    }
}

TEST(SpritePayload, TablesFilledWithoutFramesAreWrittenAsTheyStand) {
    QZ64::SpriteData sprite;
    sprite.formatCode = 0x0400;
    sprite.chunkPositions = { { 0, 0 } };
    sprite.chunkCounts = {};
    sprite.frameHeaders = { {}, {} };
    const std::vector<uint8_t> bytes = U8(QZ64::WriteSpritePayload(sprite));
    // After the fixed fields come one position with its length (4 + 4), the bare length of the
    // empty count table (4), and two headers with theirs (4 + 36).
    ASSERT_EQ(bytes.size(), 64u + 14 + 4 + 4 + 4 + 4 + 2 * 18);
    EXPECT_EQ(Le32(bytes, 64 + 22), 0u);
    EXPECT_EQ(Le32(bytes, 64 + 26), 2u);
}

TEST(SpriteFormats, CodesMapOntoTexelFormats) {
    const std::pair<int32_t, const char*> codes[] = { { 0x0001, "CI4" },    { 0x0004, "CI8" },   { 0x0020, "I4" },
                                                      { 0x0040, "I8" },     { 0x0080, "IA4" },   { 0x0100, "IA8" },
                                                      { 0x0400, "RGBA16" }, { 0x0800, "RGBA32" } };
    for (const auto& [code, name] : codes) {
        const QZ64::TexelFormat* format = QZ64::FindSpriteFormat(code);
        ASSERT_NE(format, nullptr) << code;
        EXPECT_STREQ(format->name, name);
    }
    // Codes match as whole values, not bit by bit: 0x0003 contains the CI4 bit and still has no
    // format.
    for (const int32_t code : { 0, 0x0002, 0x0003, 0x0010, 0x1000, -1 }) {
        EXPECT_EQ(QZ64::FindSpriteFormat(code), nullptr) << code;
    }
}

TEST(SpriteArchiveFiles, PayloadThenEachFramesPaletteAndChunks) {
    QZ64::SpriteData sprite = OneFrameCi4();
    sprite.frames.push_back(sprite.frames[0]);
    // 40 bytes are 20 colours, four more than a CI4 palette holds.
    sprite.frames[1].palette.assign(40, 0xAB); // longer than 16 colours
    const auto files = QZ64::BuildSpriteArchiveFiles(sprite);
    std::vector<std::string> names;
    for (const auto& [suffix, bytes] : files) {
        names.push_back(suffix);
    }
    // The order is part of the contract: payload first under an empty suffix, then per frame the
    // palette before its chunks. The positions used below depend on it.
    EXPECT_EQ(names, (std::vector<std::string> { "", "_0_TLUT", "_0_0", "_0_1", "_1_TLUT", "_1_0", "_1_1" }));

    // The payload comes from the rebuilt tables: two frames, four chunks.
    const std::vector<uint8_t> payload = U8(files[0].second);
    EXPECT_EQ(Le32(payload, 64 + 14), 4u);

    const std::vector<uint8_t> tlut0 = U8(files[1].second);
    // Behind the header stand four 32-bit fields (format, width, height, data size), then 16
    // colours of 2 bytes.
    ASSERT_EQ(tlut0.size(), 64u + 16 + 32);
    EXPECT_EQ(Le32(tlut0, 64), 2u);  // RGBA16
    EXPECT_EQ(Le32(tlut0, 68), 16u); // entries
    std::vector<uint8_t> padded = { 0xF8, 0x01, 0x07, 0xC1 };
    padded.resize(32, 0);
    EXPECT_EQ(std::vector<uint8_t>(tlut0.begin() + 80, tlut0.end()), padded);
    EXPECT_EQ(U8(files[4].second).size(), 64u + 16 + 32); // cut to 16 colours

    const std::vector<uint8_t> chunk1 = U8(files[3].second);
    ASSERT_EQ(chunk1.size(), 64u + 16 + 2);
    EXPECT_EQ(Le32(chunk1, 64), 3u); // CI4
    EXPECT_EQ(Le32(chunk1, 68), 4u);
    EXPECT_EQ(Le32(chunk1, 72), 1u);
    EXPECT_EQ(Le32(chunk1, 76), 2u);
    EXPECT_EQ(chunk1[80], 0x11);
}

TEST(SpriteArchiveFiles, Ci8PaletteIsPaddedTo256Colours) {
    QZ64::SpriteData sprite = OneFrameCi4();
    sprite.formatCode = 0x0004;
    const auto files = QZ64::BuildSpriteArchiveFiles(sprite);
    ASSERT_GE(files.size(), 2u);
    // An 8-bit index reaches 256 colours, so the 4 bytes given are padded to 512.
    EXPECT_EQ(U8(files[1].second).size(), 64u + 16 + 512);
}

TEST(SpriteArchiveFiles, FormatsWithoutPaletteHaveNoPaletteEntry) {
    QZ64::SpriteData sprite = OneFrameCi4();
    sprite.formatCode = 0x0040;
    const auto files = QZ64::BuildSpriteArchiveFiles(sprite);
    // The payload and two chunks; the sample's palette is ignored, so the first chunk moves up to
    // position 1.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[1].first, "_0_0");
    EXPECT_EQ(Le32(U8(files[1].second), 64), 6u); // I8
}

TEST(SpriteArchiveFiles, UnknownFormatOrNoFramesGiveThePayloadOnly) {
    QZ64::SpriteData unknown = OneFrameCi4();
    unknown.formatCode = 0x0002;
    // The frames are still there, but without a known texel format neither palette nor chunks are
    // written.
    EXPECT_EQ(QZ64::BuildSpriteArchiveFiles(unknown).size(), 1u);

    QZ64::SpriteData layoutOnly;
    layoutOnly.formatCode = 0x0001;
    layoutOnly.frameCount = 3;
    layoutOnly.chunkCounts = { 1, 1, 1 };
    layoutOnly.ownFrames = true;
    const auto files = QZ64::BuildSpriteArchiveFiles(layoutOnly);
    ASSERT_EQ(files.size(), 1u);
    // With no positions, the count table's length sits at 14 + 4 = 18. Tables rebuilt from zero
    // frames would show 0 here instead of 3.
    EXPECT_EQ(Le32(U8(files[0].second), 64 + 18), 3u); // the tables were kept, not rebuilt
}

} // namespace

}  // namespace sprite_data_test

/*
 * Takes sprites out to a YAML descriptor with PNG pictures and back again, and checks that nothing
 * is lost on the way. Most tests start from one CI4 sprite built as console bytes and read by
 * ReadConsoleSprite, then pass it to WriteSpriteYaml, which returns the text and fills a list of
 * named files. ReadSpriteYaml gets that text and a reader over the same list. Some tests alter the
 * sprite or a picture between the steps to reach the other forms of the descriptor.
 */
#include "factories/qz64/SpriteModding.h"
#include "ConsoleSprite.h"
#include "PictureFixtures.h"
#include "factories/qz64/ImageFiles.h"
#include "factories/qz64/SpriteFactory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace sprite_modding_test {

namespace {

using QZ64::SpriteData;
using QZ64::SpriteFrame;
using spritetest::ChunkHeader;
using spritetest::ConsoleSprite;
using spritetest::FrameHeader;
using spritetest::SpriteHeader;

// A CI4 sprite of two frames: the first cut into two chunks that share a row, the
// second one chunk at a negative position; animation and unk4 set.
std::shared_ptr<SpriteData> Ci4Sprite() {
    // A CI4 palette has 16 colours of two bytes, 32 bytes in all: six colours written out make 12,
    // and 20 zero bytes fill the rest.
    const std::string palette =
        qztest::ByteWriter(true).U16(0x0000).U16(0xF801).U16(0x07C1).U16(0x003F).U16(0xFFFF).U16(0x8421).Data() +
        std::string(20, '\0');
    // The offsets below depend on each other: a 20-byte frame header, a 32-byte palette and 8-byte
    // chunk headers, with palettes and texels moved up to the next multiple of eight. A change of
    // one size shifts all that follows.
    ConsoleSprite console;
    // The top bits of 0x52A00000 are 0101 001 01 01: speed 5, type 1, direction 1, flip 1. The
    // frame table's entries count from the end of the table, 16 + 2 * 4 = 0x18, so 0x58 puts frame
    // 1 at 0x70.
    console.At(0, SpriteHeader(2, 0x0001, 0x52A00000, 7, 0, 8, 5)).At(16, qztest::ByteWriter(true).U32(0).U32(0x58));
    // Frame 0 at 0x18: 4 x 3, chunks (0, 0, 4, 2) and (0, 1, 4, 2) sharing row 1.
    console.At(0x18, FrameHeader(2, 1, 4, 3, 2, 3, -2, -1, 1, 1)).At(0x30, palette);
    // Two texels share a byte, so a row of four takes two bytes and this chunk's row 1 is 45 01.
    console.At(0x50, ChunkHeader(0, 0, 4, 2)).At(0x58, std::string("\x01\x23\x45\x01", 4));
    // Starts with the same 45 01, so both chunks agree on the row they share and the frame fits
    // one picture. The header ends at 0x64, which moves the texels to 0x68.
    console.At(0x5C, ChunkHeader(0, 1, 4, 2)).At(0x68, std::string("\x45\x01\x23\x45", 4));
    // Frame 1 at 0x70: 2 x 2, one chunk at (-2, 0).
    console.At(0x70, FrameHeader(0, 0, 2, 2, 1)).At(0x88, palette);
    // The chunk reaches from x = -2 to 2 while the frame is 2 wide, so the frame's picture has to
    // be wider than the frame.
    console.At(0xA8, ChunkHeader(-2, 0, 4, 2)).At(0xB0, std::string("\x11\x22\x33\x44", 4));
    return QZ64::ReadConsoleSprite(console.Bytes());
}

// A reader over the files the export wrote.
QZ64::SpriteFileReader FilesReader(const QZ64::SpritePictureFiles& files) {
    // The list is captured by value: the reader outlives the caller's list, but changes made to
    // the list afterwards don't reach it. Edit a picture before making the reader.
    return [files](const std::string& name, std::vector<uint8_t>& bytes) {
        for (const auto& [file, data] : files) {
            if (file == name) {
                bytes = data;
                return true;
            }
        }
        return false;
    };
}

// The sprite exported and read back from its descriptor and pictures.
SpriteData ExportedAndRead(const SpriteData& sprite) {
    // The file list and the text belong together, as the text refers to the pictures by the names
    // in the list.
    QZ64::SpritePictureFiles files;
    const std::string text = QZ64::WriteSpriteYaml(sprite, "flame", files);
    SpriteData read;
    std::string error;
    // An ASSERT can't be used in a function that returns a value, so after a failed read the
    // caller still gets whatever was filled in.
    EXPECT_TRUE(QZ64::ReadSpriteYaml(text, FilesReader(files), read, error)) << error;
    return read;
}

// Compares headers, palettes and chunks. The ASSERTs on the sizes keep the indexing below within
// both lists, but they leave only this function, not the test that called it.
void ExpectSameFrames(const SpriteData& read, const SpriteData& written) {
    ASSERT_EQ(read.frames.size(), written.frames.size());
    for (size_t i = 0; i < read.frames.size(); i++) {
        const SpriteFrame& a = read.frames[i];
        const SpriteFrame& b = written.frames[i];
        // Gathering the fields into one vector gives a single comparison whose failure prints them
        // all together.
        EXPECT_EQ(std::vector<int16_t>({ a.header.pivotX, a.header.pivotY, a.header.width, a.header.height,
                                         a.header.unkA, a.header.boundsLeft, a.header.boundsTop, a.header.boundsRight,
                                         a.header.boundsBottom }),
                  std::vector<int16_t>({ b.header.pivotX, b.header.pivotY, b.header.width, b.header.height,
                                         b.header.unkA, b.header.boundsLeft, b.header.boundsTop, b.header.boundsRight,
                                         b.header.boundsBottom }))
            << "frame " << i;
        EXPECT_EQ(a.palette, b.palette) << "frame " << i;
        ASSERT_EQ(a.chunks.size(), b.chunks.size()) << "frame " << i;
        for (size_t j = 0; j < a.chunks.size(); j++) {
            EXPECT_EQ(std::vector<int16_t>({ a.chunks[j].x, a.chunks[j].y, a.chunks[j].width, a.chunks[j].height }),
                      std::vector<int16_t>({ b.chunks[j].x, b.chunks[j].y, b.chunks[j].width, b.chunks[j].height }));
            EXPECT_EQ(a.chunks[j].texels, b.chunks[j].texels) << "frame " << i << " chunk " << j;
        }
    }
}

// Pins the whole text, with its order and indentation. The full name is the top-level key, while
// the pictures take only its last part, "flame". Unk6 and frame 1's UnkA are zero and so don't
// appear.
TEST(SpriteModdingExport, TheDescriptorNamesEveryFieldAndPicture) {
    const auto sprite = Ci4Sprite();
    ASSERT_NE(sprite, nullptr);
    QZ64::SpritePictureFiles files;
    const std::string text = QZ64::WriteSpriteYaml(*sprite, "sprites/flame", files);
    EXPECT_EQ(text, "sprites/flame:\n"
                    "  Format: CI4\n"
                    "  DisplaySize: [8, 5]\n"
                    "  Unk4: 7\n"
                    "  Animation: {Speed: 5, Type: 1, Direction: 1, Flip: 1}\n"
                    "  Frames:\n"
                    "    - Image: flame_0.png\n"
                    "      Size: [4, 3]\n"
                    "      Pivot: [2, 1]\n"
                    "      Bounds: [-2, -1, 1, 1]\n"
                    "      UnkA: 3\n"
                    "      Chunks: [[0, 0, 4, 2], [0, 1, 4, 2]]\n"
                    "    - Image: flame_1.png\n"
                    "      Size: [2, 2]\n"
                    "      Pivot: [0, 0]\n"
                    "      Bounds: [0, 0, 0, 0]\n"
                    "      Chunks: [[-2, 0, 4, 2]]\n");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].first, "flame_0.png");
    QZ64::IndexedImage picture;
    // Frame 1 is 2 x 2, but its picture is 4 wide, since it also covers the chunk's columns at -2
    // and -1.
    ASSERT_TRUE(QZ64::ReadIndexedPng(files[1].second, picture));
    EXPECT_EQ(picture.width, 4);
    EXPECT_EQ(picture.height, 2);
}

TEST(SpriteModdingExport, ChunksThatDisagreeGetAPictureEach) {
    auto sprite = Ci4Sprite();
    // The first byte of the shared row becomes 55 against 45 in chunk 0, so no single picture can
    // show both chunks.
    sprite->frames[0].chunks[1].texels[0] = 0x55;
    QZ64::SpritePictureFiles files;
    const std::string text = QZ64::WriteSpriteYaml(*sprite, "flame", files);
    EXPECT_THAT(text, testing::HasSubstr("    - Size: [4, 3]\n"));
    EXPECT_THAT(text, testing::HasSubstr("      Chunks:\n"
                                         "        - {Position: [0, 0], Image: flame_0_0.png}\n"
                                         "        - {Position: [0, 1], Image: flame_0_1.png}\n"));
    // Two pictures for the chunks of frame 0, and still one for frame 1, whose chunk conflicts
    // with nothing.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].first, "flame_0_0.png");
    EXPECT_EQ(files[1].first, "flame_0_1.png");
    EXPECT_EQ(files[2].first, "flame_1.png");
}

// The animation and unknown fields keep their defaults here, and the text must not mention them.
TEST(SpriteModdingExport, QuietFieldsAreLeftOutAndUnknownFormatsWriteNothing) {
    SpriteData sprite;
    sprite.formatCode = 0x0400;
    SpriteFrame frame;
    frame.header.width = 1;
    frame.header.height = 1;
    frame.chunks = { { 0, 0, 1, 1, { 0xFF, 0xFF } } };
    sprite.frames = { frame };
    QZ64::SpritePictureFiles files;
    const std::string text = QZ64::WriteSpriteYaml(sprite, "s", files);
    EXPECT_THAT(text, testing::Not(testing::HasSubstr("Animation")));
    EXPECT_THAT(text, testing::Not(testing::HasSubstr("Unk")));

    // Code 2 is no known format: the text comes back empty and no picture is added.
    sprite.formatCode = 2;
    files.clear();
    EXPECT_EQ(QZ64::WriteSpriteYaml(sprite, "s", files), "");
    EXPECT_TRUE(files.empty());
}

// Covers a sprite known only by its tables. The chunk positions are one flat list that the counts
// divide: the first two belong to frame 0, the third to frame 1. The counts must therefore add up
// to the number of positions. The format code 0x40 is written in decimal, 64.
TEST(SpriteModdingExport, ASpriteWithoutFramesWritesItsLayout) {
    SpriteData sprite;
    sprite.frameCount = 2;
    sprite.formatCode = 0x40;
    sprite.chunkCounts = { 2, 1 };
    sprite.chunkPositions = { { 0, 0 }, { 32, -1 }, { 4, 5 } };
    EXPECT_EQ(QZ64::WriteSpriteLayoutYaml(sprite, "s"), "s:\n"
                                                        "  FrameCount: 2\n"
                                                        "  FormatCode: 64\n"
                                                        "  Frames:\n"
                                                        "    - ChunkCount: 2\n"
                                                        "      Chunks:\n"
                                                        "        - {X: 0, Y: 0}\n"
                                                        "        - {X: 32, Y: -1}\n"
                                                        "    - ChunkCount: 1\n"
                                                        "      Chunks:\n"
                                                        "        - {X: 4, Y: 5}\n");
}

TEST(SpriteDescriptor, AnExportedSpriteReadsBackToTheSameRecord) {
    const auto sprite = Ci4Sprite();
    const SpriteData read = ExportedAndRead(*sprite);
    ExpectSameFrames(read, *sprite);
    EXPECT_EQ(read.formatCode, sprite->formatCode);
    EXPECT_EQ(read.unk4, sprite->unk4);
    EXPECT_EQ(read.displayWidth, sprite->displayWidth);
    EXPECT_EQ(read.animationSpeed, sprite->animationSpeed);
    EXPECT_EQ(read.flip, sprite->flip);
    EXPECT_EQ(read.chunkCounts, sprite->chunkCounts);
    EXPECT_TRUE(read.ownFrames);
    // Comparing the written payloads checks the two records once more as bytes, beyond the fields
    // picked out above.
    EXPECT_EQ(QZ64::WriteSpritePayload(read), QZ64::WriteSpritePayload(*sprite));
}

// Covers the other form of Chunks, where each entry has a Position and an Image of its own instead
// of a rectangle cut from the frame's picture.
TEST(SpriteDescriptor, ChunkPicturesReadBackToTheSameChunks) {
    auto sprite = Ci4Sprite();
    sprite->frames[0].chunks[1].texels[0] = 0x55;
    ExpectSameFrames(ExportedAndRead(*sprite), *sprite);
}

TEST(SpriteDescriptor, AnEnlargedPictureIsCutAnew) {
    auto sprite = Ci4Sprite();
    QZ64::SpritePictureFiles files;
    const std::string text = QZ64::WriteSpriteYaml(*sprite, "flame", files);
    // Frame 0 drawn again at twice the size: a 8 x 6 picture of palette entry 1.
    files[0].second =
        picturetest::PalettedPng(8, 6, 8, std::vector<uint8_t>(48, 1), { 0, 0, 0, 255, 0, 0 }, { 0, 255 });
    SpriteData read;
    std::string error;
    ASSERT_TRUE(QZ64::ReadSpriteYaml(text, FilesReader(files), read, error)) << error;
    const SpriteFrame& frame = read.frames[0];
    EXPECT_EQ(frame.header.width, 8);
    // The pivot (2, 1) doubles to (4, 2). All texels are opaque, so the bounds span the picture as
    // seen from the pivot: left 0 - 4 = -4, bottom 5 - 2 = 3.
    EXPECT_EQ(frame.header.pivotX, 4);
    EXPECT_EQ(frame.header.pivotY, 2);
    EXPECT_EQ(frame.header.boundsLeft, -4);
    EXPECT_EQ(frame.header.boundsBottom, 3);
    // The old rectangles don't fit the new size and are dropped; 8 x 6 texels at four bits are 24
    // bytes, which one chunk holds.
    EXPECT_EQ(frame.chunks.size(), 1u);
}

} // namespace

}  // namespace sprite_modding_test

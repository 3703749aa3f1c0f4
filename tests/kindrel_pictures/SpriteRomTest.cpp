/*
 * Lays out console sprites byte by byte and checks how they are read. ReadConsoleSprite is strict
 * and gives null unless the whole sprite can be read, while SpriteFactory's parse keeps the header
 * and whatever tables it reached, logs the reason and leaves the frames empty. Only an unknown
 * format makes parse itself give nothing. The tests write blocks at fixed offsets, so the expected
 * positions document the layout too.
 */
#include "ConsoleSprite.h"
#include "factories/qz64/SpriteFactory.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace sprite_rom_test {

namespace {

using spritetest::ChunkHeader;
using spritetest::ConsoleSprite;
using spritetest::FrameHeader;
using spritetest::SpriteHeader;

// The range must lie within the bytes, since the iterators aren't checked.
std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t from, size_t count) {
    return std::vector<uint8_t>(bytes.begin() + from, bytes.begin() + from + count);
}

// One frame whose header stands at 0x18 and ends at 0x2C.
ConsoleSprite OneFrame(uint16_t format) {
    ConsoleSprite sprite;
    // The table's one entry, 4, counts from the table's end at 0x14, which gives 0x18. The header
    // describes an 8 x 2 frame with one chunk and the pivot (4, 2).
    sprite.At(0, SpriteHeader(1, format)).At(16, qztest::ByteWriter(true).U32(4)).At(0x18, FrameHeader(4, 2, 8, 2, 1));
    return sprite;
}

TEST(SpriteRom, ACi4FramesPaletteAndTexelsStandAtTheNextMultiplesOfEight) {
    ConsoleSprite console = OneFrame(0x0001);
    // The frame header ends at 0x2C, so the palette moves up to 0x30 and its 32 bytes end at 0x50.
    // The chunk header then ends at 0x58, already a multiple of eight, and 8 x 2 texels of four
    // bits take 8 bytes.
    console.At(0x30, ConsoleSprite::Counting(32))
        .At(0x50, ChunkHeader(0, 0, 8, 2))
        .At(0x58, ConsoleSprite::Counting(8, 0x80));
    const auto sprite = QZ64::ReadConsoleSprite(console.Bytes());
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(sprite->frames.size(), 1u);
    EXPECT_EQ(sprite->frames[0].palette, Slice(console.Bytes(), 0x30, 32));
    ASSERT_EQ(sprite->frames[0].chunks.size(), 1u);
    EXPECT_EQ(sprite->frames[0].chunks[0].texels, Slice(console.Bytes(), 0x58, 8));
    EXPECT_EQ(sprite->frames[0].header.pivotX, 4);
    EXPECT_EQ(sprite->chunkCounts, std::vector<uint16_t> { 1 });
}

TEST(SpriteRom, AnI8FramesChunkFollowsItsHeaderDirectly) {
    ConsoleSprite console = OneFrame(0x0040);
    // Without a palette the chunk header isn't aligned and stands at 0x2C. It ends at 0x34, and
    // only the texels move up, to 0x38.
    console.At(0x2C, ChunkHeader(-2, 3, 4, 2)).At(0x38, ConsoleSprite::Counting(8));
    const auto sprite = QZ64::ReadConsoleSprite(console.Bytes());
    ASSERT_NE(sprite, nullptr);
    const QZ64::SpriteChunk& chunk = sprite->frames[0].chunks[0];
    EXPECT_EQ(chunk.x, -2);
    EXPECT_EQ(chunk.y, 3);
    EXPECT_EQ(chunk.texels, Slice(console.Bytes(), 0x38, 8));
}

TEST(SpriteRom, SpritesItCannotReadWholeGiveNothing) {
    // The short inputs stop just before what they need: 15 of the header's 16 bytes, 19 of a frame
    // header's 20, 511 of a palette's 512, 7 of 8 texels. The unknown format has no frames, so
    // nothing but its code can be the reason. A count of 257 marks a plain picture, which has no
    // frames to read.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        { "15 bytes", std::vector<uint8_t>(15, 0) },
        { "a plain picture", ConsoleSprite().At(0, SpriteHeader(257, 0x0400)).Bytes() },
        { "an unknown format", ConsoleSprite().At(0, SpriteHeader(0, 0x0002)).Bytes() },
        { "a frame table past the end",
          ConsoleSprite().At(0, SpriteHeader(2, 0x0040)).At(16, std::string(4, '\0')).Bytes() },
        { "a frame header past the end", ConsoleSprite()
                                             .At(0, SpriteHeader(1, 0x0040))
                                             .At(16, std::string(4, '\0'))
                                             .At(20, std::string(19, '\0'))
                                             .Bytes() },
        { "a palette past the end", OneFrame(0x0004).At(0x30, std::string(511, '\0')).Bytes() },
        { "texels past the end",
          OneFrame(0x0040).At(0x2C, ChunkHeader(0, 0, 4, 2)).At(0x38, std::string(7, '\0')).Bytes() },
    };
    for (const auto& test : cases) {
        EXPECT_EQ(QZ64::ReadConsoleSprite(test.bytes), nullptr) << test.name;
    }
}

// Runs the factory as an extraction would, with a node that describes the asset, and captures the
// log, as a partly read sprite shows its fault only there.
class SpriteFactoryParse : public testing::Test {
  protected:
    // An empty optional means the factory refused the bytes; a sprite without frames is still a
    // result. The symbol "spr" is the name that appears in the logged messages.
    std::optional<std::shared_ptr<QZ64::SpriteData>> Parse(std::vector<uint8_t> bytes) {
        YAML::Node node;
        node["offset"] = 0;
        node["size"] = bytes.size();
        node["symbol"] = "spr";
        const auto data = QZ64::SpriteFactory().parse(bytes, node);
        if (!data) {
            return std::nullopt;
        }
        return std::static_pointer_cast<QZ64::SpriteData>(*data);
    }

    qztest::LogCapture log;
};

TEST_F(SpriteFactoryParse, HeaderFieldsAndAnimationBitsAreKept) {
    ConsoleSprite console;
    // The top bits of 0xF3A00000 are 1111 001 11 01: speed 15 in four bits, type 1 in three,
    // direction 3 and flip 1 in two each. With no frames the header is all there is to read, and
    // that is enough for a result.
    console.At(0, SpriteHeader(0, 0x0400, 0xF3A00000, 0x1234, 0xFFFF, 64, 48));
    const auto sprite = Parse(console.Bytes());
    ASSERT_TRUE(sprite) << log.Text();
    EXPECT_EQ((*sprite)->formatCode, 0x0400);
    EXPECT_EQ((*sprite)->unk4, 0x1234);
    EXPECT_EQ((*sprite)->unk6, 0xFFFF);
    EXPECT_EQ((*sprite)->displayWidth, 64);
    EXPECT_EQ((*sprite)->displayHeight, 48);
    EXPECT_EQ((*sprite)->animationSpeed, 15);
    EXPECT_EQ((*sprite)->animationType, 1);
    EXPECT_EQ((*sprite)->animationDirection, 3);
    EXPECT_EQ((*sprite)->flip, 1);
    EXPECT_TRUE((*sprite)->frames.empty());
    EXPECT_TRUE((*sprite)->chunkCounts.empty());
}

TEST_F(SpriteFactoryParse, AnUnknownFormatIsLoggedAndGivesNothing) {
    EXPECT_FALSE(Parse(ConsoleSprite().At(0, SpriteHeader(1, 0x0002)).Bytes()));
    EXPECT_TRUE(log.Has(spdlog::level::warn, "UNRECOGNISED FORMAT 0x2")) << log.Text();
}

TEST_F(SpriteFactoryParse, APlainPictureIsOneChunkWithoutFrameHeaders) {
    ConsoleSprite console;
    // A plain picture has no frame table: its chunk header is written over the second half of the
    // 16-byte header, at 8, and its texels follow at 16. The 257 is kept as the frame count but
    // isn't used to look for frames.
    console.At(0, SpriteHeader(257, 0x0400)).At(8, ChunkHeader(0, 0, 2, 2)).At(16, ConsoleSprite::Counting(8));
    const auto sprite = Parse(console.Bytes());
    ASSERT_TRUE(sprite);
    EXPECT_EQ((*sprite)->frameCount, 257);
    EXPECT_EQ((*sprite)->chunkPositions.size(), 1u);
    EXPECT_TRUE((*sprite)->frameHeaders.empty());
    EXPECT_TRUE((*sprite)->chunkCounts.empty());
    EXPECT_TRUE((*sprite)->frames.empty());
}

TEST_F(SpriteFactoryParse, ASpriteThatDoesNotReadWholeKeepsItsTablesAsFarAsTheyGo) {
    ConsoleSprite console = OneFrame(0x0040);
    // Replaces the frame header with one that claims three chunks, while the data ends after the
    // first, at 0x38 + 8 = 64. The count is kept as claimed, 3, but only the one position that
    // could be read is listed.
    console.At(0x18, FrameHeader(0, 0, 4, 2, 3)).At(0x2C, ChunkHeader(1, 2, 4, 2)).At(0x38, std::string(8, '\0'));
    const auto sprite = Parse(console.Bytes());
    ASSERT_TRUE(sprite);
    EXPECT_TRUE((*sprite)->frames.empty());
    EXPECT_EQ((*sprite)->chunkCounts, std::vector<uint16_t> { 3 });
    ASSERT_EQ((*sprite)->chunkPositions.size(), 1u);
    EXPECT_EQ((*sprite)->chunkPositions[0].x, 1);
    EXPECT_TRUE(log.Has(spdlog::level::err, "Sprite spr: chunk 1 of frame 0 lies past the end of its 64 bytes"))
        << log.Text();
}

TEST_F(SpriteFactoryParse, AChunkOfNegativeSizeEndsTheWalkAndDeclaresNoTexture) {
    // Two negative sides multiply to a positive area, 10000, while one gives -8, so the sides have
    // to be checked one by one.
    for (const auto& [width, height] : { std::pair<int16_t, int16_t> { -100, -100 }, { -4, 2 }, { 4, -2 } }) {
        ConsoleSprite console = OneFrame(0x0040);
        console.At(0x18, FrameHeader(0, 0, 4, 2, 1)).At(0x2C, ChunkHeader(0, 0, width, height));
        // Bytes follow the chunk header, so the input doesn't simply end there, and the message
        // must be about the size.
        console.At(0x38, std::string(64, '\x11'));
        EXPECT_EQ(QZ64::ReadConsoleSprite(console.Bytes()), nullptr);
        // Cleared after the strict read and before the parse, so the message found below comes
        // from this parse and this size.
        log.Clear();
        const auto sprite = Parse(console.Bytes());
        ASSERT_TRUE(sprite);
        EXPECT_TRUE((*sprite)->frames.empty());
        EXPECT_TRUE((*sprite)->chunkPositions.empty());
        EXPECT_TRUE(log.Has(spdlog::level::err, "Sprite spr: chunk 0 of frame 0 has a negative size, " +
                                                    std::to_string(width) + " x " + std::to_string(height)))
            << log.Text();
    }
}

} // namespace

}  // namespace sprite_rom_test

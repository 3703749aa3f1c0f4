/*
 * Checks the steps between a picture and a sprite frame, in both directions. LayoutChunks divides
 * a size into rectangles, ChunkFrameImage uses it to turn a picture into chunks with a scaled
 * pivot and new bounds, and CutChunk takes a single chunk from a grid of texels.
 * ComposeSpriteFrame goes the other way and lays chunks on one canvas, or reports a conflict.
 * LoadSpriteImage finds the picture for a reference, with a GIF's frames kept in the loader
 * between calls.
 */
#include "factories/qz64/SpritePictures.h"
#include "PictureFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace sprite_pictures_test {

namespace {

using QZ64::ChunkRect;
using QZ64::GetTexelFormat;
using QZ64::TexelKind;

// A picture of one colour; alpha 0 makes it invisible.
QZ64::RgbaImage Filled(int32_t width, int32_t height, uint8_t alpha = 255) {
    QZ64::RgbaImage picture { width, height, {} };
    // Four bytes a pixel, with the alpha last, the byte SetPixel changes.
    for (int32_t i = 0; i < width * height; i++) {
        picture.pixels.insert(picture.pixels.end(), { 200, 100, 50, alpha });
    }
    return picture;
}

void SetPixel(QZ64::RgbaImage& picture, int32_t x, int32_t y, uint8_t alpha) {
    // Touches only the alpha byte: in a picture 8 wide, pixel (2, 1) has it at (1 * 8 + 2) * 4 + 3
    // = 43. The position must lie inside the picture, as nothing checks it.
    picture.pixels[static_cast<size_t>(y * picture.width + x) * 4 + 3] = alpha;
}

// Counts a row of chunks once, however many chunks the width is divided into, by taking only those
// at the left edge.
std::vector<int32_t> RowStarts(const std::vector<ChunkRect>& rects) {
    std::vector<int32_t> rows;
    for (const ChunkRect& rect : rects) {
        if (rect.x == 0) {
            rows.push_back(rect.y);
        }
    }
    return rows;
}

// A row of 100 RGBA16 texels is 200 bytes, so 20 rows (4000 bytes) fit in 4096 and 21 don't. Each
// chunk starts on the last row of the one before, so the starts advance by 19 and the last chunk
// keeps the 4 rows from 76 to 79.
TEST(LayoutChunks, RowsShareOneRowOfTexelsWithinTheByteBudget) {
    const auto rgba16 = QZ64::LayoutChunks(GetTexelFormat(TexelKind::RGBA16), 100, 80);
    EXPECT_THAT(RowStarts(rgba16), testing::ElementsAre(0, 19, 38, 57, 76));
    EXPECT_EQ(rgba16.front(), (ChunkRect { 0, 0, 100, 20 }));
    EXPECT_EQ(rgba16.back(), (ChunkRect { 0, 76, 100, 4 }));

    // A row of 2000 RGBA32 texels is 8000 bytes, too much for one chunk, so it is divided after
    // 1024 texels (4096 bytes), leaving 976. With chunks one row high there is no row to share,
    // and the starts advance by 1.
    EXPECT_EQ(QZ64::LayoutChunks(GetTexelFormat(TexelKind::RGBA32), 2000, 3),
              (std::vector<ChunkRect> { { 0, 0, 1024, 1 },
                                        { 1024, 0, 976, 1 },
                                        { 0, 1, 1024, 1 },
                                        { 1024, 1, 976, 1 },
                                        { 0, 2, 1024, 1 },
                                        { 1024, 2, 976, 1 } }));

    // The CI8 chunks stop at 64 x 32 = 2048 bytes, half of what the direct formats get. A size of
    // zero gives no chunks at all.
    EXPECT_EQ(QZ64::LayoutChunks(GetTexelFormat(TexelKind::CI8), 64, 64),
              (std::vector<ChunkRect> { { 0, 0, 64, 32 }, { 0, 31, 64, 32 }, { 0, 62, 64, 2 } }));
    EXPECT_TRUE(QZ64::LayoutChunks(GetTexelFormat(TexelKind::I8), 0, 5).empty());
}

TEST(ChunkFrameImage, TheFrameTakesThePicturesSizeWithItsPivotScaled) {
    QZ64::SpriteFrame frame;
    frame.header.width = 32;
    frame.header.height = 32;
    frame.header.pivotX = 16;
    frame.header.pivotY = 30;
    // The picture is twice the frame's 32 x 32, so the pivot (16, 30) becomes (32, 60). The bounds
    // are measured from the new pivot: left 0 - 32 = -32, bottom 63 - 60 = 3.
    QZ64::ChunkFrameImage(GetTexelFormat(TexelKind::RGBA16), frame, Filled(64, 64), std::nullopt, false);
    EXPECT_EQ(frame.header.pivotX, 32);
    EXPECT_EQ(frame.header.pivotY, 60);
    EXPECT_EQ(frame.header.width, 64);
    EXPECT_EQ(frame.chunks.size(), QZ64::LayoutChunks(GetTexelFormat(TexelKind::RGBA16), 64, 64).size());
    EXPECT_EQ(frame.header.boundsLeft, -32);
    EXPECT_EQ(frame.header.boundsBottom, 3);
}

TEST(ChunkFrameImage, AnOddWidthFourBitPictureGetsATransparentColumn) {
    QZ64::SpriteFrame frame;
    // Two I4 texels share a byte, so a chunk needs an even width: 15 becomes 16, and 16 x 10
    // texels take 80 bytes. The header keeps the picture's 15. This frame has no earlier size to
    // scale from, so the pivot falls at half the width, 15 / 2 = 7.
    QZ64::ChunkFrameImage(GetTexelFormat(TexelKind::I4), frame, Filled(15, 10), std::nullopt, false);
    EXPECT_EQ(frame.header.width, 15);
    EXPECT_EQ(frame.header.pivotX, 7);
    ASSERT_EQ(frame.chunks.size(), 1u);
    EXPECT_EQ(frame.chunks[0].width, 16);
    EXPECT_EQ(frame.chunks[0].texels.size(), 80u);
}

TEST(ChunkFrameImage, OneChunkHoldsTheWholePicture) {
    QZ64::SpriteFrame frame;
    // The last argument asks for a single chunk whatever the byte budget; without it this size
    // gives the five chunks of the layout test.
    QZ64::ChunkFrameImage(GetTexelFormat(TexelKind::RGBA16), frame, Filled(100, 80), std::nullopt, true);
    ASSERT_EQ(frame.chunks.size(), 1u);
    EXPECT_EQ(frame.chunks[0].width, 100);
    EXPECT_EQ(frame.chunks[0].height, 80);
}

TEST(FrameBounds, VisibleTexelsRelativeToThePivot) {
    QZ64::RgbaImage picture = Filled(8, 6, 0);
    SetPixel(picture, 2, 1, 255);
    SetPixel(picture, 6, 4, 255);
    QZ64::SpriteFrame frame;
    frame.header.width = 8;
    frame.header.height = 6;
    frame.header.pivotX = 4;
    frame.header.pivotY = 3;
    // The visible pixels (2, 1) and (6, 4) seen from the pivot (4, 3) give -2, -2, 2 and 1. Right
    // and bottom are the last visible texel, not one past it. The frame already has the picture's
    // size, so the pivot isn't scaled.
    QZ64::ChunkFrameImage(GetTexelFormat(TexelKind::RGBA16), frame, picture, std::nullopt, true);
    EXPECT_EQ(frame.header.boundsLeft, -2);
    EXPECT_EQ(frame.header.boundsTop, -2);
    EXPECT_EQ(frame.header.boundsRight, 2);
    EXPECT_EQ(frame.header.boundsBottom, 1);

    QZ64::SpriteFrame empty;
    empty.header.pivotX = 5;
    // With nothing visible the bounds are all zero, not an offset from the pivot.
    QZ64::ChunkFrameImage(GetTexelFormat(TexelKind::IA8), empty, Filled(8, 6, 0), std::nullopt, true);
    EXPECT_EQ(empty.header.boundsLeft, 0);
    EXPECT_EQ(empty.header.boundsTop, 0);
    EXPECT_EQ(empty.header.boundsRight, 0);
    EXPECT_EQ(empty.header.boundsBottom, 0);
}

TEST(ComposeSpriteFrame, OverlappingEqualRowsAgreeAndADifferentTexelConflicts) {
    const auto& format = GetTexelFormat(TexelKind::I8);
    QZ64::SpriteFrame frame;
    frame.header.width = 2;
    frame.header.height = 3;
    // The second chunk's first row, 3 4, repeats the last row of the first chunk, so the canvas is
    // three rows, not four.
    frame.chunks = { { 0, 0, 2, 2, { 1, 2, 3, 4 } }, { 0, 1, 2, 2, { 3, 4, 5, 6 } } };
    const auto agreed = QZ64::ComposeSpriteFrame(format, frame);
    EXPECT_FALSE(agreed.conflict);
    EXPECT_EQ(agreed.cells, (std::vector<int64_t> { 1, 2, 3, 4, 5, 6 }));

    // Cell (1, 1) is now 4 in one chunk and 9 in the other, and a single differing texel is enough
    // for a conflict.
    frame.chunks[1].texels[1] = 9;
    EXPECT_TRUE(QZ64::ComposeSpriteFrame(format, frame).conflict);
}

TEST(ComposeSpriteFrame, GapsStayEmptyAndNegativePositionsWidenTheCanvas) {
    const auto& format = GetTexelFormat(TexelKind::I8);
    QZ64::SpriteFrame frame;
    frame.header.width = 3;
    frame.header.height = 1;
    // The canvas runs from x = -1 to 2, four cells, which originX records. The two cells no chunk
    // covers hold -1; as cells are int64_t, that can't be mistaken for a texel of up to 32 bits.
    frame.chunks = { { -1, 0, 1, 1, { 7 } }, { 2, 0, 1, 1, { 8 } } };
    const auto canvas = QZ64::ComposeSpriteFrame(format, frame);
    EXPECT_EQ(canvas.originX, -1);
    EXPECT_EQ(canvas.width, 4);
    EXPECT_EQ(canvas.cells, (std::vector<int64_t> { 7, -1, -1, 8 }));
}

TEST(ComposeSpriteFrame, AChunkWithoutTexelsTakesNoPlaceOnTheCanvas) {
    const auto& format = GetTexelFormat(TexelKind::I8);
    QZ64::SpriteFrame frame;
    frame.header.width = 2;
    frame.header.height = 1;
    // The texel-less chunks lie far outside the frame and would widen the canvas if they counted.
    // -100 x -100 has a positive area of 10000, so the area alone doesn't show that such a chunk
    // is empty.
    frame.chunks = { { 0, 0, 2, 1, { 1, 2 } }, { 40, 40, -100, -100, {} }, { -30, 0, 0, 5, {} } };
    const auto canvas = QZ64::ComposeSpriteFrame(format, frame);
    EXPECT_FALSE(canvas.conflict);
    EXPECT_EQ(canvas.originX, 0);
    EXPECT_EQ(canvas.cells, (std::vector<int64_t> { 1, 2 }));
}

TEST(ComposeSpriteFrame, ChunksSpreadTooFarForOnePictureAreLeftApart) {
    QZ64::SpriteFrame frame;
    // A canvas for both would be 64769 x 32001, over two thousand million cells. It is reported as
    // a conflict without cells, so check conflict before using them.
    frame.chunks = { { -32768, 0, 1, 1, { 7 } }, { 32000, 32000, 1, 1, { 8 } } };
    const auto canvas = QZ64::ComposeSpriteFrame(GetTexelFormat(TexelKind::I8), frame);
    EXPECT_TRUE(canvas.conflict);
    EXPECT_TRUE(canvas.cells.empty());
}

TEST(CutChunk, CellsOutsideTheGridStayZero) {
    const auto& format = GetTexelFormat(TexelKind::I8);
    const std::vector<uint32_t> grid = { 1, 2, 3, 4 };
    // The 2 x 2 chunk starts at (1, 1) of a 2 x 2 grid, so only its first texel, 4, lies on the
    // grid.
    const auto chunk = QZ64::CutChunk(format, grid, 2, 2, 0, 0, 1, 1, 2, 2);
    EXPECT_EQ(chunk.texels, (std::vector<uint8_t> { 4, 0, 0, 0 }));
}

// Keeps the loader and the outputs as members, so that a test can load several times and see what
// the loader remembers from one call to the next.
class LoadSpriteImageTest : public testing::Test {
  protected:
    void Load(const std::string& reference, uint32_t frame = 0) {
        QZ64::IndexedImage source;
        QZ64::LoadSpriteImage(loader, YAML::Node(reference), frame, picture, source, palettised, "ctx");
    }

    // LoadSpriteImage reports failure by throwing; this turns the message into a value to compare.
    // "ctx" is the context passed in by Load and comes first in each message.
    std::string Error(const std::string& reference) {
        try {
            Load(reference);
        } catch (const std::exception& error) {
            return error.what();
        }
        return "(loaded)";
    }

    // Each GIF frame is one pixel of its own grey, 0, 255 or 9, so the first byte of the loaded
    // picture tells which frame was taken.
    std::map<std::string, std::vector<uint8_t>> files = {
        { "anim.gif",
          picturetest::WriteGif(1, 1, { 0, 0, 0, 255, 255, 255, 9, 9, 9 }, { { { 0 } }, { { 1 } }, { { 2 } } }) },
        { "bad.png", { 1, 2, 3 } },
    };
    int reads = 0;
    QZ64::SpriteImageLoader loader { [this](const std::string& name, std::vector<uint8_t>& bytes) {
                                        reads++;
                                        const auto found = files.find(name);
                                        if (found == files.end()) {
                                            return false;
                                        }
                                        bytes = found->second;
                                        return true;
                                    },
                                     {} };
    QZ64::RgbaImage picture;
    // Starts as true so that the test can see a GIF set it to false.
    bool palettised = true;
};

TEST_F(LoadSpriteImageTest, GifFramesComeFromTheReferenceOrTheDefault) {
    Load("anim.gif", 1);
    EXPECT_EQ(picture.pixels[0], 255);
    EXPECT_FALSE(palettised);
    // The "#2" in the reference wins over the default frame 1. Both loads name the same file, so
    // the loader holds one entry: it goes by file, not by reference.
    Load("anim.gif#2", 1);
    EXPECT_EQ(picture.pixels[0], 9);
    EXPECT_EQ(loader.gifFrames.size(), 1u);
}

TEST_F(LoadSpriteImageTest, FailuresNameTheFile) {
    EXPECT_EQ(Error("anim.gif#3"), "ctx: anim.gif has 3 frames");
    EXPECT_EQ(Error("anim.gif#x"), "ctx: \"x\" isn't a number");
    EXPECT_EQ(Error("missing.png"), "ctx: can't read missing.png");
    EXPECT_EQ(Error("bad.png"), "ctx: bad.png: it isn't a PNG or a GIF");
}

} // namespace

}  // namespace sprite_pictures_test

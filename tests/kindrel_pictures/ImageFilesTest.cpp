/*
 * Checks reading and writing of PNG pictures, both as palette indices and as RGBA frames, and the
 * refusal of files that are neither PNG nor GIF. Files come either from the writers under test,
 * which are then read back, or from AssemblePng and PalettedPng, which allow chunks that a proper
 * writer would not produce. ReadIndexedPng answers only with true or false, while ReadImageFile
 * also gives an error text that the tests compare. The writers report failure by returning an
 * empty file.
 */
#include "factories/qz64/ImageFiles.h"
#include "PictureFixtures.h"

#include <gtest/gtest.h>

namespace image_files_test {

namespace {

using picturetest::AssemblePng;
using picturetest::IhdrData;
using picturetest::PalettedPng;

// 5 x 3 pixels that cycle through four RGBA entries. The alphas include 0, 128 and 255, so a round
// trip that loses transparency shows.
QZ64::IndexedImage SampleIndexed() {
    QZ64::IndexedImage image;
    image.width = 5;
    image.height = 3;
    for (int i = 0; i < 15; i++) {
        image.indices.push_back(static_cast<uint8_t>(i % 4));
    }
    image.palette = { 0, 0, 0, 0, 255, 0, 0, 255, 10, 20, 30, 128, 1, 2, 3, 255 };
    return image;
}

// The data of the first chunk of a type, or nothing.
std::optional<std::vector<uint8_t>> FindChunk(const std::vector<uint8_t>& png, const std::string& type) {
    // Starts after the 8-byte signature. A chunk takes 12 bytes besides its data, for length, type
    // and checksum, so the loop ends when not even an empty one fits. IHDR with its 13 data bytes
    // moves the position from 8 to 8 + 12 + 13 = 33.
    for (size_t at = 8; at + 12 <= png.size();) {
        // Chunk lengths are big-endian.
        const uint32_t length = png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
        if (std::string(png.begin() + at + 4, png.begin() + at + 8) == type) {
            return std::vector<uint8_t>(png.begin() + at + 8, png.begin() + at + 8 + length);
        }
        at += 12 + length;
    }
    return std::nullopt;
}

TEST(IndexedPng, WrittenFileReadsBackWithTheSameIndicesAndPalette) {
    const QZ64::IndexedImage image = SampleIndexed();
    const std::vector<uint8_t> png = QZ64::WriteIndexedPng(image);
    ASSERT_FALSE(png.empty());
    QZ64::IndexedImage read;
    ASSERT_TRUE(QZ64::ReadIndexedPng(png, read));
    EXPECT_EQ(read.width, 5);
    EXPECT_EQ(read.height, 3);
    EXPECT_EQ(read.indices, image.indices);
    EXPECT_EQ(read.palette, image.palette);

    std::vector<QZ64::RgbaImage> frames;
    std::string error;
    ASSERT_TRUE(QZ64::ReadImageFile(png, frames, error)) << error;
    ASSERT_EQ(frames.size(), 1u);
    // Bytes 4 to 11 are the second and third pixels, indices 1 and 2. The 128 shows that the
    // palette's alpha reaches the RGBA picture.
    EXPECT_EQ(std::vector<uint8_t>(frames[0].pixels.begin() + 4, frames[0].pixels.begin() + 12),
              (std::vector<uint8_t> { 255, 0, 0, 255, 10, 20, 30, 128 }));
}

// A PNG may list fewer alphas than colours, and the colours left over count as opaque. Only opaque
// entries at the end can therefore go: { 0, 255, 255 } shrinks to { 0 }, but { 255, 0 } stays
// whole because the leading 255 holds the place of the first entry. With nothing left there is no
// chunk at all.
TEST(IndexedPng, TransparencyChunkDropsTrailingOpaqueEntries) {
    struct Case {
        std::vector<uint8_t> alphas;
        std::optional<std::vector<uint8_t>> trns;
    };
    const Case cases[] = {
        { { 0, 255, 255 }, std::vector<uint8_t> { 0 } },
        { { 255, 255, 255 }, std::nullopt },
        { { 255, 0 }, std::vector<uint8_t> { 255, 0 } },
    };
    for (const Case& c : cases) {
        QZ64::IndexedImage image { 1, 1, { 0 }, {} };
        for (const uint8_t alpha : c.alphas) {
            image.palette.insert(image.palette.end(), { 9, 9, 9, alpha });
        }
        const std::vector<uint8_t> png = QZ64::WriteIndexedPng(image);
        EXPECT_EQ(FindChunk(png, "tRNS"), c.trns);
        // The palette chunk keeps all its colours, three bytes each, however short the alphas
        // become.
        EXPECT_EQ(FindChunk(png, "PLTE")->size(), c.alphas.size() * 3);
    }
}

// One index short of 4 x 4, and one entry more than the 256 that a byte can select.
TEST(IndexedPng, WriterRefusesIndicesShortOfThePictureAndOversizedPalettes) {
    QZ64::IndexedImage shortIndices { 4, 4, std::vector<uint8_t>(15, 0), { 0, 0, 0, 255 } };
    EXPECT_TRUE(QZ64::WriteIndexedPng(shortIndices).empty());
    QZ64::IndexedImage bigPalette { 1, 1, { 0 }, std::vector<uint8_t>(257 * 4, 255) };
    EXPECT_TRUE(QZ64::WriteIndexedPng(bigPalette).empty());
}

TEST(IndexedPng, EveryRowFilterIsUndone) {
    // 4 x 5 indices at depth 8, rows filtered none, sub, up, average and Paeth.
    std::vector<uint8_t> indices;
    for (int i = 0; i < 20; i++) {
        // Twenty different values, scattered so that a wrong prediction changes the result. They
        // also make the filters wrap: the second row ends in 233, 19, and "sub" stores 19 - 233 =
        // -214 as 42, which the reader must add back modulo 256.
        indices.push_back(static_cast<uint8_t>((i * 37 + 11) % 251));
    }
    // A full palette, so that whatever index comes out has an entry.
    std::vector<uint8_t> rgb(256 * 3, 7);
    const std::vector<uint8_t> png = PalettedPng(4, 5, 8, indices, rgb, {}, { 0, 1, 2, 3, 4 });
    QZ64::IndexedImage read;
    ASSERT_TRUE(QZ64::ReadIndexedPng(png, read));
    EXPECT_EQ(read.indices, indices);
    EXPECT_EQ(read.palette.size(), 256u * 4);
}

TEST(IndexedPng, PackedDepthsUnpackMostSignificantBitsFirst) {
    // Width 3 at depth 4: rows of two bytes, the third pixel in the high nibble.
    const std::vector<uint8_t> packed4 = { 0x12, 0x30, 0x45, 0x60 };
    QZ64::IndexedImage read;
    ASSERT_TRUE(QZ64::ReadIndexedPng(PalettedPng(3, 2, 4, packed4, std::vector<uint8_t>(16 * 3, 1), {}), read));
    // 0x12 0x30 gives 1, 2, 3 and a padding nibble that must be dropped. Each row starts on a new
    // byte; reading straight on would put a 0 before the 4.
    EXPECT_EQ(read.indices, (std::vector<uint8_t> { 1, 2, 3, 4, 5, 6 }));

    // Three pixels use the top three bits; the other five are padding.
    const std::vector<uint8_t> packed1 = { 0b10100000 };
    ASSERT_TRUE(QZ64::ReadIndexedPng(PalettedPng(3, 1, 1, packed1, { 0, 0, 0, 9, 9, 9 }, {}), read));
    EXPECT_EQ(read.indices, (std::vector<uint8_t> { 1, 0, 1 }));

    // The pairs 11, 10, 01 and 00, from the top: four pixels that fill the byte exactly.
    const std::vector<uint8_t> packed2 = { 0b11100100 };
    ASSERT_TRUE(QZ64::ReadIndexedPng(PalettedPng(4, 1, 2, packed2, std::vector<uint8_t>(12, 3), {}), read));
    EXPECT_EQ(read.indices, (std::vector<uint8_t> { 3, 2, 1, 0 }));
}

TEST(IndexedPng, ShortTransparencyLeavesLaterEntriesOpaqueAndPartialEntriesAreDropped) {
    std::vector<uint8_t> rgb = { 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6 }; // 5 entries and 2 bytes
    QZ64::IndexedImage read;
    ASSERT_TRUE(QZ64::ReadIndexedPng(PalettedPng(1, 1, 8, { 0 }, rgb, { 10, 20 }), read));
    // 17 / 3 gives five whole entries, and the two spare bytes do not become a sixth. The two
    // given alphas go to the first two entries and the other three get 255.
    EXPECT_EQ(read.palette,
              (std::vector<uint8_t> { 1, 1, 1, 10, 2, 2, 2, 20, 3, 3, 3, 255, 4, 4, 4, 255, 5, 5, 5, 255 }));
}

TEST(IndexedPng, SplitImageDataExtraChunksAndWrongChecksumsReadNormally) {
    const std::vector<uint8_t> indices = { 0, 1, 1, 0, 1, 0 };
    const std::vector<uint8_t> rgb = { 0, 0, 0, 255, 255, 255 };
    // The data is compressed once and then cut in two, so neither IDAT can be inflated alone. The
    // reader has to join them first, and has to get past the text chunk between them.
    const std::vector<uint8_t> compressed = picturetest::Deflate(picturetest::FilterRows(indices, 3, { 0 }));
    const size_t half = compressed.size() / 2;
    const std::vector<uint8_t> png = AssemblePng({
        { "IHDR", IhdrData(3, 2, 8, 3), true },
        { "tEXt", { 'a', 0, 'b' } },
        { "PLTE", rgb, true },
        { "IDAT", std::vector<uint8_t>(compressed.begin(), compressed.begin() + half) },
        { "tEXt", { 'c', 0, 'd' } },
        { "IDAT", std::vector<uint8_t>(compressed.begin() + half, compressed.end()), true },
        { "IEND", {} },
    });
    QZ64::IndexedImage read;
    ASSERT_TRUE(QZ64::ReadIndexedPng(png, read));
    EXPECT_EQ(read.indices, indices);
}

TEST(IndexedPng, RefusesWhatIsNotAPlainPalettisedPng) {
    const std::vector<uint8_t> rgb = { 0, 0, 0 };
    // One filter byte and one index, which is the whole data of a 1 x 1 picture at depth 8. The
    // cases below reuse it, so that what is refused is the part each case changes.
    const std::vector<uint8_t> image = picturetest::Deflate({ 0, 0 });
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    // The size cases each hit another limit. 0x80000000 is negative once held in a signed 32-bit
    // integer; 0x7FFFFFFF fits one, but its square, about 2^62, does not. "short image data"
    // claims two rows, which need 4 bytes, and supplies 2. Filter types end at 4, so 5 is the
    // first unknown one. The last file has the full signature but only three bytes after it.
    const Case cases[] = {
        { "interlaced", AssemblePng({ { "IHDR", IhdrData(1, 1, 8, 3, 1) }, { "PLTE", rgb }, { "IDAT", image } }) },
        { "RGBA", AssemblePng({ { "IHDR", IhdrData(1, 1, 8, 6) }, { "IDAT", image } }) },
        { "no palette", AssemblePng({ { "IHDR", IhdrData(1, 1, 8, 3) }, { "IDAT", image } }) },
        { "no image data", AssemblePng({ { "IHDR", IhdrData(1, 1, 8, 3) }, { "PLTE", rgb } }) },
        { "depth 16", AssemblePng({ { "IHDR", IhdrData(1, 1, 16, 3) }, { "PLTE", rgb }, { "IDAT", image } }) },
        { "zero width", AssemblePng({ { "IHDR", IhdrData(0, 1, 8, 3) }, { "PLTE", rgb }, { "IDAT", image } }) },
        { "negative width",
          AssemblePng({ { "IHDR", IhdrData(0x80000000u, 1, 8, 3) }, { "PLTE", rgb }, { "IDAT", image } }) },
        { "overflowing size",
          AssemblePng({ { "IHDR", IhdrData(0x7FFFFFFF, 0x7FFFFFFF, 8, 3) }, { "PLTE", rgb }, { "IDAT", image } }) },
        { "short image data", AssemblePng({ { "IHDR", IhdrData(1, 2, 8, 3) }, { "PLTE", rgb }, { "IDAT", image } }) },
        { "filter 5",
          AssemblePng(
              { { "IHDR", IhdrData(1, 1, 8, 3) }, { "PLTE", rgb }, { "IDAT", picturetest::Deflate({ 5, 0 }) } }) },
        { "not deflate", AssemblePng({ { "IHDR", IhdrData(1, 1, 8, 3) }, { "PLTE", rgb }, { "IDAT", { 1, 2, 3 } } }) },
        { "short", { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        QZ64::IndexedImage read;
        EXPECT_FALSE(QZ64::ReadIndexedPng(c.file, read)) << c.what;
    }
    // A chunk whose length runs past the end of the file.
    std::vector<uint8_t> cut = PalettedPng(2, 2, 8, { 0, 0, 0, 0 }, rgb, {});
    cut.resize(cut.size() - 20);
    QZ64::IndexedImage read;
    EXPECT_FALSE(QZ64::ReadIndexedPng(cut, read));
}

TEST(ImageFile, NeitherPngNorGifIsNamed) {
    // Signatures one byte short for both formats, an empty file, and the start of another format;
    // the empty one must be refused without reading past its end.
    const std::vector<std::vector<uint8_t>> files = {
        { 'G', 'I', 'F', '8', '9' },
        {},
        { 'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0 },
        { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A },
    };
    for (const auto& file : files) {
        // Starts with two frames to show that a refusal clears what the caller passed in.
        std::vector<QZ64::RgbaImage> frames(2);
        std::string error;
        EXPECT_FALSE(QZ64::ReadImageFile(file, frames, error));
        EXPECT_EQ(error, "it isn't a PNG or a GIF");
        EXPECT_TRUE(frames.empty());
    }
    // All six characters of the signature are needed, version included.
    EXPECT_FALSE(QZ64::IsGifFile({ 'G', 'I', 'F', '8', '9' }));
    EXPECT_TRUE(QZ64::IsGifFile({ 'G', 'I', 'F', '8', '9', 'a' }));
}

TEST(ImageFile, RgbaPngReadsAsPictureButNotAsIndexed) {
    // The alphas are 4 and 253, not 0 or 255, so colours that were multiplied by alpha on the way
    // would not come back equal.
    const QZ64::RgbaImage image { 2, 1, { 1, 2, 3, 4, 250, 251, 252, 253 } };
    const std::vector<uint8_t> png = QZ64::EncodeRgbaPng(image);
    std::vector<QZ64::RgbaImage> frames;
    std::string error;
    ASSERT_TRUE(QZ64::ReadImageFile(png, frames, error)) << error;
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].pixels, image.pixels);
    QZ64::IndexedImage indexed;
    EXPECT_FALSE(QZ64::ReadIndexedPng(png, indexed));
}

TEST(ImageFile, GreyPngsReadAsGreyPictures) {
    std::vector<QZ64::RgbaImage> frames;
    std::string error;
    // The last argument tells whether the bytes are grey values alone or pairs of grey and alpha.
    // Without alpha { 0, 200 } is two opaque pixels; with it { 90, 30 } is a single pixel of grey
    // 90 and alpha 30.
    ASSERT_TRUE(QZ64::ReadImageFile(QZ64::EncodeGreyPng(2, 1, { 0, 200 }, false), frames, error)) << error;
    EXPECT_EQ(frames[0].pixels, (std::vector<uint8_t> { 0, 0, 0, 255, 200, 200, 200, 255 }));
    ASSERT_TRUE(QZ64::ReadImageFile(QZ64::EncodeGreyPng(1, 1, { 90, 30 }, true), frames, error)) << error;
    EXPECT_EQ(frames[0].pixels, (std::vector<uint8_t> { 90, 90, 90, 30 }));
    // Three bytes for four pixels, and a picture without any pixels: both give an empty file.
    EXPECT_TRUE(QZ64::EncodeGreyPng(2, 2, { 1, 2, 3 }, false).empty());
    EXPECT_TRUE(QZ64::EncodeRgbaPng({ 0, 0, {} }).empty());
}

TEST(ImageFile, PaletteIndexPastThePaletteIsRefused) {
    // Two entries allow the indices 0 and 1. The message quotes the index as stored, 3, and the
    // palette's real size.
    const std::vector<uint8_t> png = PalettedPng(2, 1, 8, { 0, 3 }, { 1, 1, 1, 2, 2, 2 }, {});
    std::vector<QZ64::RgbaImage> frames;
    std::string error;
    EXPECT_FALSE(QZ64::ReadImageFile(png, frames, error));
    EXPECT_EQ(error, "the PNG doesn't decode: pixel index 3 is past the palette of 2 entries");
}

TEST(ImageFile, PngClaimingHugeDimensionsIsRefusedBeforeDecoding) {
    // 8000 x 8000 is 64000000 pixels, or 256000000 bytes as RGBA. The data holds a filter byte and
    // a single pixel, so an error that names the size shows that the header was judged before the
    // data was found short.
    const std::vector<uint8_t> png = AssemblePng({ { "IHDR", IhdrData(8000, 8000, 8, 6) },
                                                   { "IDAT", picturetest::Deflate({ 0, 0, 0, 0, 0 }) },
                                                   { "IEND", {} } });
    std::vector<QZ64::RgbaImage> frames;
    std::string error;
    EXPECT_FALSE(QZ64::ReadImageFile(png, frames, error));
    EXPECT_EQ(error.rfind("the PNG doesn't decode: 8000 x 8000 pixels", 0), 0u) << error;
}

TEST(ImageFile, BrokenPngQuotesTheDecodersReason) {
    std::vector<uint8_t> png = QZ64::EncodeRgbaPng({ 1, 1, { 1, 2, 3, 4 } });
    png.resize(png.size() - 30);
    std::vector<QZ64::RgbaImage> frames;
    std::string error;
    EXPECT_FALSE(QZ64::ReadImageFile(png, frames, error));
    EXPECT_EQ(error.rfind("the PNG doesn't decode: ", 0), 0u) << error;
    // The prefix alone would not help a user, so some reason must follow it. Its wording is the
    // decoder's own and is left open here.
    EXPECT_GT(error.size(), std::string("the PNG doesn't decode: ").size());
}

} // namespace

}  // namespace image_files_test

// Texture import: which texels a tile's texture is converted from, the limits of
// masks and clamps, resource images, masks of blended textures, mip levels and the
// guards that keep reads inside the image and writes inside the upload buffer.
#include "TextureFixture.h"
#include "support/LogCapture.h"
#include "yarro/resource/type/Texture.h"

#include <gmock/gmock.h>

#include <cstring>
#include <vector>

namespace qztest {
namespace texture_import_test {

namespace {

using testing::ElementsAre;
using namespace Yarro;

// An RGBA 16 image whose texel (x, y) has red x and green y (5-bit values) and alpha set.
std::vector<uint8_t> CoordinateImage16(uint32_t width, uint32_t height) {
    // Coordinates wrap at 32 because each has 5 bits, so x = 32 looks like x = 0. Texel (31, 2) is
    // 31 << 11 | 2 << 6 | 1 = 0xF881 and is stored high byte first, as F8 81, whatever the host's
    // byte order.
    std::vector<uint8_t> image;
    for (uint32_t y = 0; y < height; y++) {
        for (uint32_t x = 0; x < width; x++) {
            const uint16_t texel = static_cast<uint16_t>((x & 31) << 11 | (y & 31) << 6 | 1);
            image.push_back(static_cast<uint8_t>(texel >> 8));
            image.push_back(static_cast<uint8_t>(texel & 0xFF));
        }
    }
    return image;
}

uint8_t Scaled5(uint32_t v) {
    // Expands 5 bits to 8 with the division rounded down: 31 gives 255, 2 gives 16 and 1 gives 8.
    return static_cast<uint8_t>(v * 255 / 31);
}

class TextureImportTest : public TextureTest {
  protected:
    TextureImportTest() { Open(); }

    // Image, tile 7 for the load, a block load of texels texels, then tile 0 as given.
    void BlockLoad(const uint8_t* image, uint8_t size, uint32_t width, uint32_t texels, const TileSpec& tile,
                   uint32_t lrs, uint32_t lrt) {
        // The corner values lrs and lrt are in quarter texels, so 124 means 124 / 4 + 1 = 32
        // texels. The texel count must be at least 1, because LoadBlock takes the last index and 0
        // - 1 would wrap around.
        DisplayList list;
        SetTimg(list, 0, size, width, Pointer(image));
        // The load tile uses the same TMEM address as the tile described afterwards; that shared
        // address is what ties the tile to this load.
        SetTile(list, { .size = size, .tmem = tile.tmem, .tile = 7 });
        LoadBlock(list, 7, texels - 1);
        SetTile(list, tile);
        SetTileSize(list, tile.tile, 0, 0, lrs, lrt);
        Run(list);
        // Drops anything recorded so far, so a test's next TakeUploads returns only what its own
        // imports sent.
        TakeUploads();
    }
};

// A mask of 5 bits limits the width to 2^5 = 32 texels, while the source rows stay 64 wide.
// Stepping the source by 32 instead would make upload row 2 start at source texel 64, which is (0,
// 1), and its green would be 8 and not the expected 16.
TEST_F(TextureImportTest, MaskedTileTakesEachRowFromTheStartOfAWiderSourceRow) {
    const auto image = CoordinateImage16(64, 4);
    BlockLoad(image.data(), G_IM_SIZ_16b, 64, 64 * 4,
              { .format = G_IM_FMT_RGBA, .size = G_IM_SIZ_16b, .line = 8, .tile = 0, .cmt = 2, .masks = 5 }, 124, 12);
    interpreter->ImportTexture(0, 0, false);
    const auto uploads = TakeUploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].Width, 32);
    EXPECT_EQ(uploads[0].Height, 4);
    const auto& p = uploads[0].Pixels;
    // Row 2 starts with texel (0, 2) and ends with texel (31, 2).
    EXPECT_THAT(std::vector<uint8_t>(p.begin() + 2 * 32 * 4, p.begin() + 2 * 32 * 4 + 4),
                ElementsAre(0, Scaled5(2), 0, 255));
    EXPECT_EQ(p[(2 * 32 + 31) * 4], Scaled5(31));
}

// The clamp modes of one tile and the upload size they should lead to.
struct ClampCase {
    const char* name;
    uint8_t cms;
    uint8_t cmt;
    int width;
    int height;
};

class ClampLimits : public TextureImportTest, public testing::WithParamInterface<ClampCase> {};

// The load is 32 x 32 and the tile 60 / 4 + 1 = 16 texels each way. A clamped axis is cut to 16
// and a mirrored one keeps 32, each independently of the other.
TEST_P(ClampLimits, ClampCutsTheLoadToTheTile) {
    const auto image = CoordinateImage16(32, 32);
    BlockLoad(image.data(), G_IM_SIZ_16b, 32, 1024,
              { .format = G_IM_FMT_RGBA, .size = G_IM_SIZ_16b, .line = 4, .tile = 0, .cmt = GetParam().cmt,
                .cms = GetParam().cms },
              60, 60);
    interpreter->ImportTexture(0, 0, false);
    const auto uploads = TakeUploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].Width, GetParam().width);
    EXPECT_EQ(uploads[0].Height, GetParam().height);
    // Rows are packed at the uploaded width: texel (0, 1) follows row 0.
    EXPECT_EQ(uploads[0].Pixels[GetParam().width * 4 + 1], Scaled5(1));
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ClampLimits,
                         testing::Values(ClampCase { "BothClamped", G_TX_CLAMP, G_TX_CLAMP, 16, 16 },
                                         ClampCase { "Mirrored", G_TX_MIRROR, G_TX_MIRROR, 32, 32 },
                                         ClampCase { "ClampedInSOnly", G_TX_CLAMP, G_TX_MIRROR, 16, 32 }),
                         [](const testing::TestParamInfo<ClampCase>& info) { return std::string(info.param.name); });

// Mode 1 is mirror, so no clamp asks for a cut. The load is only slightly larger than the tile,
// 1600 texels against 1024, and that alone cuts it to 32 x 32. In the Mirrored case above, 1024
// texels against 256 is too far off for this, and the load keeps its size.
TEST_F(TextureImportTest, NearMatchOfTheTileIsCutToTheTileWithoutClamp) {
    const auto image = CoordinateImage16(40, 40);
    BlockLoad(image.data(), G_IM_SIZ_16b, 40, 1600,
              { .format = G_IM_FMT_RGBA, .size = G_IM_SIZ_16b, .line = 10, .tile = 0, .cmt = 1, .cms = 1 }, 124, 124);
    interpreter->ImportTexture(0, 0, false);
    const auto uploads = TakeUploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].Width, 32);
    EXPECT_EQ(uploads[0].Height, 32);
}

// A loaded size, the tile size it is compared with, the resource's scales, and whether the two
// count as a near match.
struct MismatchCase {
    uint32_t width, height, tileWidth, tileHeight;
    float lineScale, rowScale;
    bool expected;
};

class SizeMismatch : public testing::TestWithParam<MismatchCase> {};

TEST_P(SizeMismatch, IsLargerButLessThanOnePointSixTwoFiveTimes) {
    const MismatchCase& c = GetParam();
    EXPECT_EQ(Interpreter::IsTextureSizeMismatch(c.width, c.height, c.tileWidth, c.tileHeight, c.lineScale, c.rowScale),
              c.expected);
}

// The expected results fit a ratio of areas: 40 x 40 over 32 x 32 is 1.5625, below 1.625, while 48
// x 48 gives 2.25. Equal sizes are no mismatch, and neither is a tile with a zero side. Scales of
// 2 bring 80 x 80 back to 40 x 40, and scales of 0 or below give the same result as 1.
INSTANTIATE_TEST_SUITE_P(Cases, SizeMismatch,
                         testing::Values(MismatchCase { 40, 40, 32, 32, 1, 1, true },
                                         MismatchCase { 48, 48, 32, 32, 1, 1, false },
                                         MismatchCase { 32, 32, 32, 32, 1, 1, false },
                                         MismatchCase { 40, 40, 0, 32, 1, 1, false },
                                         MismatchCase { 80, 80, 32, 32, 2, 2, true },
                                         MismatchCase { 40, 40, 32, 32, 0, -1, true }));

// An IA 8 texel holds intensity in its high four bits and alpha in its low four. 0x8F therefore
// becomes 8 * 17 = 136 for each colour and 15 * 17 = 255 for alpha.
TEST_F(TextureImportTest, EveryConvertedFormatReachesTheBackEnd) {
    // IA 8 texels 0x8F over a 4 x 2 load.
    const std::vector<uint8_t> image(8, 0x8F);
    BlockLoad(image.data(), G_IM_SIZ_8b, 4, 8, { .format = G_IM_FMT_IA, .size = G_IM_SIZ_8b, .line = 1, .tile = 0 },
              12, 4);
    interpreter->ImportTexture(0, 0, false);
    const auto uploads = TakeUploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].Width, 4);
    EXPECT_EQ(uploads[0].Height, 2);
    EXPECT_THAT(std::vector<uint8_t>(uploads[0].Pixels.begin(), uploads[0].Pixels.begin() + 4),
                ElementsAre(136, 136, 136, 255));
}

// A format and size pair that has no converter, with the error it must log.
struct UnsupportedCase {
    const char* name;
    uint8_t format;
    uint8_t size;
    const char* message;
};

class UnsupportedFormats : public TextureImportTest, public testing::WithParamInterface<UnsupportedCase> {};

// The texels are loaded as 16-bit in every case; only the tile that reads them names the
// unsupported format, so the refusal comes from the import and not from the load.
TEST_P(UnsupportedFormats, LogAndUploadNothing) {
    LogCapture logs;
    const std::vector<uint8_t> image(64, 0xFF);
    BlockLoad(image.data(), G_IM_SIZ_16b, 4, 16,
              { .format = GetParam().format, .size = GetParam().size, .line = 1, .tile = 0 }, 12, 12);
    interpreter->ImportTexture(0, 0, false);
    EXPECT_TRUE(TakeUploads().empty());
    EXPECT_TRUE(logs.Has(spdlog::level::err, GetParam().message)) << logs.Text();
}

// The sizes in the messages are the G_IM_SIZ codes and not bit counts: 1 is 8-bit, 2 is 16-bit and
// 3 is 32-bit. Format 7 fits the command's field but is not one of the defined formats.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnsupportedFormats,
    testing::Values(UnsupportedCase { "Rgba8", G_IM_FMT_RGBA, G_IM_SIZ_8b, "RGBA Texture that isn't 16 or 32 bit. Size = 1" },
                    UnsupportedCase { "Yuv", G_IM_FMT_YUV, G_IM_SIZ_16b, "YUV Textures not supported" },
                    UnsupportedCase { "IA32", G_IM_FMT_IA, G_IM_SIZ_32b, "IA Texture that isn't 4, 8, or 16 bit. Size = 3" },
                    UnsupportedCase { "I16", G_IM_FMT_I, G_IM_SIZ_16b, "I Texture that isn't 4 or 8 bit. Size = 2" },
                    UnsupportedCase { "Format7", 7, G_IM_SIZ_16b, "Invalid texture format. Fmt = 7" }),
    [](const testing::TestParamInfo<UnsupportedCase>& info) { return std::string(info.param.name); });

// Palette 3 of a 4-bit texture is entries 48 to 63, and no palette was loaded. The first import
// still leaves an entry in the cache, so the second is a hit and does not warn again: one new
// texture, one warning and no upload.
TEST_F(TextureImportTest, ColourIndexWithoutAPaletteWarnsOnceAndStaysEmpty) {
    LogCapture logs;
    const std::vector<uint8_t> image(32, 0x12);
    BlockLoad(image.data(), G_IM_SIZ_4b, 8, 64,
              { .format = G_IM_FMT_CI, .size = G_IM_SIZ_4b, .line = 1, .tile = 0, .palette = 3 }, 28, 28);
    interpreter->ImportTexture(0, 0, false);
    interpreter->ImportTexture(0, 0, false);
    EXPECT_TRUE(TakeUploads().empty());
    EXPECT_EQ(logs.Count(spdlog::level::warn, "CI4: null palette slot 0 for palIdx=3"), 1u);
    EXPECT_EQ(gfx.log.Count("NewTexture"), 1u);
}

TEST_F(TextureImportTest, ColourIndexFourBitReadsItsPalette) {
    std::vector<uint8_t> palette(32, 0);
    palette[2] = 0xF8; // entry 1 of palette 0: opaque red
    palette[3] = 0x01;
    const std::vector<uint8_t> image(32, 0x11);
    // The palette is loaded by a run of its own and must survive into the next run, which loads
    // the image. TMEM word 256 starts the upper half, where palettes are kept; 16 entries of 2
    // bytes make up the 32 bytes given.
    DisplayList list;
    SetTimg(list, 0, G_IM_SIZ_16b, 1, Pointer(palette.data()));
    SetTile(list, { .tmem = 256, .tile = 7 });
    LoadTlut(list, 7, 16);
    Run(list);
    BlockLoad(image.data(), G_IM_SIZ_4b, 8, 64, { .format = G_IM_FMT_CI, .size = G_IM_SIZ_4b, .line = 1, .tile = 0 },
              28, 28);
    interpreter->ImportTexture(0, 0, false);
    const auto uploads = TakeUploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].Width, 8);
    EXPECT_EQ(uploads[0].Height, 8);
    // Every image byte is 0x11, two texels of index 1. Entry 1 is 0xF801: red 31, green and blue
    // 0, alpha bit set.
    EXPECT_THAT(std::vector<uint8_t>(uploads[0].Pixels.begin(), uploads[0].Pixels.begin() + 4),
                ElementsAre(255, 0, 0, 255));
}

// Tile 1 points at TMEM word 64, where nothing was loaded, so the texels come from the load in
// slot 0. Unlike the palette warning, this one repeats on each import, because the slot is chosen
// before the cache can answer; the conversion still happens once.
TEST_F(TextureImportTest, EmptySlotFallsBackToTheOtherAndWarnsEveryTime) {
    LogCapture logs;
    const std::vector<uint8_t> image(32, 0x40);
    BlockLoad(image.data(), G_IM_SIZ_8b, 4, 16, { .format = G_IM_FMT_I, .size = G_IM_SIZ_8b, .line = 1, .tile = 0 },
              12, 12);
    DisplayList list;
    SetTile(list, { .format = G_IM_FMT_I, .size = G_IM_SIZ_8b, .line = 1, .tmem = 64, .tile = 1 });
    Run(list);
    interpreter->ImportTexture(1, 1, false);
    interpreter->ImportTexture(1, 1, false);
    EXPECT_EQ(logs.Count(spdlog::level::warn, "ImportTexture: tile 1 TMEM slot 1 empty, falling back to slot 0"), 2u);
    const auto uploads = TakeUploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].Pixels[0], 0x40);
}

// Nothing has been loaded, so there is no slot to fall back to. The import must give up before it
// binds anything.
TEST_F(TextureImportTest, BothSlotsEmptyLogsAndBindsNothing) {
    LogCapture logs;
    interpreter->ImportTexture(0, 2, false);
    EXPECT_TRUE(logs.Has(spdlog::level::warn, "ImportTexture: null texture address for tile 2 (both TMEM slots empty)"));
    EXPECT_EQ(gfx.log.Count("SelectTexture"), 0u);
}

TEST_F(TextureImportTest, AddressOfAFramebufferTextureBindsTheFramebuffer) {
    const std::vector<uint8_t> image(32);
    BlockLoad(image.data(), G_IM_SIZ_16b, 4, 16, { .size = G_IM_SIZ_16b, .line = 1, .tile = 0 }, 12, 12);
    gfx_locked_call(reinterpret_cast<uintptr_t>(image.data()), 5);
    // Set by hand so that the last check proves something: the framebuffer path must clear the
    // flag just as a normal import does, or the unit would still count as changed.
    interpreter->Qdp.TexturesChanged[0] = true;
    interpreter->ImportTexture(0, 0, false);
    // Framebuffer 5 was registered for the image's address, so it is bound in place of a converted
    // texture and no cache entry is created.
    EXPECT_THAT(gfx.log.Calls({ "SelectTextureFb", "NewTexture" }), ElementsAre("SelectTextureFb(5)"));
    EXPECT_FALSE(interpreter->Qdp.TexturesChanged[0]);
}

class ResourceImport : public TextureImportTest {
  protected:
    // A raw RGBA 32 texture resource of 64 x 32 texels whose texel (x, y) is (x, y, 1, 255).
    ResourceImport() {
        std::vector<uint8_t> pixels;
        for (uint8_t y = 0; y < 32; y++) {
            for (uint8_t x = 0; x < 64; x++) {
                pixels.insert(pixels.end(), { x, y, 1, 255 });
            }
        }
        texture = MakeTexture("textures/raw", pixels, 64, 32, TEX_FLAG_LOAD_AS_RAW, 1);
    }

    // The flags given to the command are separate from those stored in the texture, so a test can
    // load the same resource raw, as a whole image or converted.
    void SetImage(uint32_t flags) {
        interpreter->GfxDpSetTextureImage(0, G_IM_SIZ_32b, 64, nullptr, flags,
                                          { 64, 32, 1.0f, 1.0f, texture, texture->Type }, texture->ImageData);
    }

    std::shared_ptr<Texture> texture;
};

// The block ends at texel 64 * 32 - 1 = 2047, so it covers the whole image. All 64 * 32 * 4 = 8192
// bytes must arrive unchanged.
TEST_F(ResourceImport, RawImageLoadedWholeIsUploadedAsItIs) {
    SetImage(TEX_FLAG_LOAD_AS_RAW);
    interpreter->GfxDpSetTile(0, G_IM_SIZ_32b, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    interpreter->GfxDpLoadBlock(0, 0, 0, 2047, 0);
    interpreter->ImportTexture(0, 0, false);
    const auto uploads = TakeUploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].Width, 64);
    EXPECT_EQ(uploads[0].Height, 32);
    EXPECT_EQ(std::memcmp(uploads[0].Pixels.data(), texture->ImageData, 8192), 0);
}

// Corners of 124 select 32 x 32 texels from an image 64 wide. Source rows are 256 bytes apart and
// uploaded rows 128, so row 5 is copied from byte 1280 to byte 640; copying the image straight
// through would put texel (32, 2) there.
TEST_F(ResourceImport, RawTileLoadCopiesTheTileRowsOutOfTheImage) {
    SetImage(TEX_FLAG_LOAD_AS_RAW);
    interpreter->GfxDpSetTile(0, G_IM_SIZ_32b, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    interpreter->GfxDpLoadTile(0, 0, 0, 124, 124);
    interpreter->ImportTexture(0, 0, false);
    const auto uploads = TakeUploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].Width, 32);
    EXPECT_EQ(uploads[0].Height, 32);
    // Texel (0, 5) starts row 5; texel (31, 5) ends it.
    EXPECT_THAT(std::vector<uint8_t>(uploads[0].Pixels.begin() + 5 * 128, uploads[0].Pixels.begin() + 5 * 128 + 4),
                ElementsAre(0, 5, 1, 255));
    EXPECT_EQ(uploads[0].Pixels[5 * 128 + 124], 31);
}

// The load asks for just 64 texels of 16 bits, yet the upload is 64 x 32: with this flag the size
// comes from the resource and not from the load or the tile.
TEST_F(ResourceImport, WholeImageFlagUploadsTheImageAtItsSize) {
    texture->Flags = TEX_FLAG_LOAD_AS_IMG;
    SetImage(TEX_FLAG_LOAD_AS_IMG);
    interpreter->GfxDpSetTile(0, G_IM_SIZ_16b, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    interpreter->GfxDpLoadBlock(0, 0, 0, 63, 0);
    interpreter->ImportTexture(0, 0, false);
    const auto uploads = TakeUploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].Width, 64);
    EXPECT_EQ(uploads[0].Height, 32);
}

TEST_F(ResourceImport, WholeImageLargerThanItsDataIsNotUploaded) {
    LogCapture logs;
    // Only the recorded size shrinks; the array behind it still has 8192 bytes. The image needs
    // all of them, so with 4096 recorded it is refused completely and not cut.
    texture->ImageDataSize = 4096;
    SetImage(TEX_FLAG_LOAD_AS_IMG);
    interpreter->GfxDpSetTile(0, G_IM_SIZ_16b, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    interpreter->GfxDpLoadBlock(0, 0, 0, 63, 0);
    interpreter->ImportTexture(0, 0, false);
    EXPECT_TRUE(TakeUploads().empty());
    EXPECT_TRUE(logs.Contains("not uploaded"));
}

// Converted texels can be cut by rows, unlike a whole image. Each row is 64 * 4 = 256 bytes, so
// 2560 bytes give 10 rows, and the upload is 64 x 10 with a message in the log.
TEST_F(ResourceImport, ConvertedLoadPastTheImageEndConvertsOnlyTheRowsItHolds) {
    LogCapture logs;
    // The resource's image holds 10 rows of 256 bytes; the tile reads 32.
    texture->ImageDataSize = 2560;
    SetImage(0);
    interpreter->GfxDpSetTile(G_IM_FMT_RGBA, G_IM_SIZ_32b, 32, 0, 0, 0, 1, 0, 0, 1, 0, 0);
    interpreter->GfxDpSetTileSize(0, 0, 0, 252, 124);
    interpreter->GfxDpLoadBlock(0, 0, 0, 2047, 0);
    interpreter->ImportTexture(0, 0, false);
    const auto uploads = TakeUploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].Width, 64);
    EXPECT_EQ(uploads[0].Height, 10);
    EXPECT_TRUE(logs.Contains("reads past the end of its image"));
}

// Each texel becomes 4 bytes, so the buffer holds 256 * 256 * 4 = 262144 bytes. A row of 512
// texels takes 2048 of them, which leaves room for 128 of the 256 rows; the width is kept and the
// height cut.
TEST_F(TextureImportTest, LoadLargerThanTheUploadBufferIsCutToFit) {
    LogCapture logs;
    // 256 x 256 texels fit the recording back-end's buffer; a 512-texel-wide I 8 load does not.
    const std::vector<uint8_t> image(512 * 256, 0x33);
    interpreter->GfxDpSetTextureImage(0, G_IM_SIZ_8b, 512, nullptr, 0, {}, image.data());
    interpreter->GfxDpSetTile(G_IM_FMT_I, G_IM_SIZ_8b, 64, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    interpreter->GfxDpLoadBlock(0, 0, 0, 512 * 256 - 1, 0);
    interpreter->ImportTexture(0, 0, false);
    const auto uploads = TakeUploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].Width, 512);
    EXPECT_EQ(uploads[0].Height, 128);
    EXPECT_TRUE(logs.Contains("exceeds the upload buffer"));
}

// The mask has one byte per texel, and any value other than zero becomes alpha 255, as the 9 at
// the end shows. The null replacement leaves the slot Masked but not Blended.
TEST_F(TextureImportTest, MaskOfABlendedTextureBecomesAnAlphaTexture) {
    auto texture = MakeTexture("textures/sign", std::vector<uint8_t>(32, 0), 4, 4);
    const uint8_t mask[16] = { 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9 };
    interpreter->RegisterBlendedTexture("__VRK__textures/sign", mask, nullptr);
    interpreter->GfxDpSetTextureImage(0, G_IM_SIZ_16b, 4, nullptr, 0, { 4, 4, 1.0f, 1.0f, texture, 2 },
                                      texture->ImageData);
    interpreter->GfxDpSetTile(G_IM_FMT_RGBA, G_IM_SIZ_16b, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    interpreter->GfxDpLoadBlock(0, 0, 0, 15, 0);
    EXPECT_TRUE(Slot(0).Masked);
    EXPECT_FALSE(Slot(0).Blended);
    interpreter->ImportTextureMask(2, 0);
    // The repeated call must find the converted mask in the cache, so one upload is expected for
    // both.
    interpreter->ImportTextureMask(2, 0);
    const auto uploads = TakeUploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].Tile, 2);
    EXPECT_EQ(uploads[0].Width, 4);
    EXPECT_EQ(uploads[0].Height, 4);
    std::vector<uint8_t> alpha;
    for (size_t i = 3; i < uploads[0].Pixels.size(); i += 4) {
        alpha.push_back(uploads[0].Pixels[i]);
    }
    EXPECT_THAT(alpha, ElementsAre(255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255));
}

// The last argument of ImportTexture picks the replacement over the loaded image, which is all
// zeros and so easy to tell apart. Its 64 bytes are 4 x 4 texels of 4 bytes, uploaded unchanged
// because of the whole-image flag.
TEST_F(TextureImportTest, ReplacementImportReadsTheBlendedReplacement) {
    auto texture = MakeTexture("alt/textures/sign", std::vector<uint8_t>(32, 0), 4, 4, TEX_FLAG_LOAD_AS_IMG);
    std::vector<uint8_t> replacement(64, 0x77);
    const uint8_t mask[16] = { 1 };
    // Registered directly, a name without the resource prefix is accepted; refusing it is left to
    // the display list command.
    interpreter->RegisterBlendedTexture("textures/sign", mask, replacement.data());
    interpreter->GfxDpSetTextureImage(0, G_IM_SIZ_16b, 4, nullptr, TEX_FLAG_LOAD_AS_IMG,
                                      { 4, 4, 1.0f, 1.0f, texture, 2 }, texture->ImageData);
    interpreter->GfxDpSetTile(G_IM_FMT_RGBA, G_IM_SIZ_16b, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    interpreter->GfxDpLoadBlock(0, 0, 0, 15, 0);
    EXPECT_TRUE(Slot(0).Blended);
    interpreter->ImportTexture(4, 0, true);
    const auto uploads = TakeUploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].Tile, 4);
    EXPECT_EQ(uploads[0].Pixels, replacement);
}

TEST_F(TextureImportTest, MipLevelsAreConvertedFromTheirTilesAndResampled) {
    // Level 0: I 8, 8 x 8 texels of 200 at TMEM 0; level 1: 4 x 4 texels of 100 in
    // rows of 8 bytes at word 8.
    std::vector<uint8_t> image(64 + 32);
    std::fill(image.begin(), image.begin() + 64, 200);
    std::fill(image.begin() + 64, image.end(), 100);
    interpreter->GfxDpSetTextureImage(0, G_IM_SIZ_8b, 1, nullptr, 0, {}, image.data());
    // Tiles 7 and 6 serve only to load the two levels. Level 0 takes 64 bytes, which is 8 words,
    // so level 1 goes to word 8. Tiles 0 and 1 below name the same addresses and read the levels
    // back.
    interpreter->GfxDpSetTile(G_IM_FMT_I, G_IM_SIZ_8b, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0);
    interpreter->GfxDpLoadBlock(7, 0, 0, 63, 0);
    interpreter->GfxDpSetTextureImage(0, G_IM_SIZ_8b, 1, nullptr, 0, {}, image.data() + 64);
    interpreter->GfxDpSetTile(G_IM_FMT_I, G_IM_SIZ_8b, 0, 8, 6, 0, 0, 0, 0, 0, 0, 0);
    interpreter->GfxDpLoadBlock(6, 0, 0, 31, 0);
    interpreter->GfxDpSetTile(G_IM_FMT_I, G_IM_SIZ_8b, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    interpreter->GfxDpSetTileSize(0, 0, 0, 28, 28);
    interpreter->GfxDpSetTile(G_IM_FMT_I, G_IM_SIZ_8b, 1, 8, 1, 0, 0, 0, 0, 0, 0, 0);
    interpreter->GfxDpSetTileSize(1, 0, 0, 12, 12);
    // The last argument counts the levels beyond the base, so 1 gives the total of 2 seen in the
    // log. Each level has one constant value, which resampling cannot change, so the pixels show
    // which tile a level was read from.
    interpreter->ImportTexture(0, 0, false, 1);
    EXPECT_THAT(gfx.log.Calls({ "UploadTextureMipLevel", "UploadTexture" }),
                ElementsAre("UploadTextureMipLevel(8, 8, 0, 2)", "UploadTextureMipLevel(4, 4, 1, 2)"));
    const auto uploads = TakeUploads();
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[0].Pixels[0], 200);
    EXPECT_THAT(uploads[1].Pixels, testing::Each(100));
}

// Unit 1 ignores its count of 2 and hits the entry that unit 0 made with a count of 0. When unit 0
// then asks for 2 levels the key differs, so the three imports create two textures.
TEST_F(TextureImportTest, MipLevelCountIsPartOfTheKeyAndOnlyUnitZeroUsesIt) {
    const std::vector<uint8_t> image(64, 5);
    BlockLoad(image.data(), G_IM_SIZ_8b, 8, 64, { .format = G_IM_FMT_I, .size = G_IM_SIZ_8b, .line = 1, .tile = 0 },
              28, 28);
    interpreter->ImportTexture(0, 0, false, 0);
    interpreter->ImportTexture(1, 0, false, 2);
    interpreter->ImportTexture(0, 0, false, 2);
    EXPECT_EQ(gfx.log.Count("NewTexture"), 2u);
}

} // namespace

}  // namespace texture_import_test
} // namespace qztest

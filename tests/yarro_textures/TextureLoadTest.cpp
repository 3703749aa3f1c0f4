// Texture images, tile descriptors, texture-memory loads, palette loads and the load
// records, as the commands leave them in the display-processor state.
#include "TextureFixture.h"
#include "support/LogCapture.h"
#include "yarro/resource/type/Texture.h"

#include <gmock/gmock.h>

#include <cstring>
#include <vector>

namespace qztest {
namespace texture_load_test {

namespace {

using testing::ElementsAre;
using namespace Yarro;

// Opening happens in the constructor, after the base fixture is complete, so a test body can use
// the interpreter straight away and may set its state by hand before running a list.
class TextureLoadTest : public TextureTest {
  protected:
    TextureLoadTest() { Open(); }

    // The tests here compare addresses into this buffer and sizes computed from it, not its
    // contents. It has to outlive every Run, because the slots and load records keep pointers to
    // it.
    std::vector<uint8_t> image = std::vector<uint8_t>(8192, 0x11);
};

// The clamp default needs both conditions on an axis: mode 0 and mask 0. Tile 1 meets them on both
// axes. Tile 2 has mask 5 on S, so mode 0 stays as it is, and mode 1 on T, so mirroring stays
// although its mask is 0.
TEST_F(TextureLoadTest, SetTileDefaultsToClampOnlyWithoutMask) {
    DisplayList list;
    SetTile(list, { .tile = 1, .cms = 0, .masks = 0 });
    SetTile(list, { .tile = 2, .cmt = 1, .maskt = 0, .cms = 0, .masks = 5 });
    Run(list);
    EXPECT_EQ(Tile(1).ClampS, G_TX_CLAMP);
    EXPECT_EQ(Tile(1).ClampT, G_TX_CLAMP);
    EXPECT_EQ(Tile(2).ClampS, 0);
    EXPECT_EQ(Tile(2).MaskS, 5);
    EXPECT_EQ(Tile(2).ClampT, G_TX_MIRROR);
}

// Every field of tile 0 gets a distinguishable value, so two swapped fields would show. The other
// two tiles exist for the slot choice alone.
TEST_F(TextureLoadTest, SetTileStoresEveryFieldAndPicksTheSlotByTmem) {
    DisplayList list;
    SetTile(list, { .format = G_IM_FMT_CI, .size = G_IM_SIZ_4b, .line = 3, .tmem = 0, .tile = 0, .palette = 9,
                    .cmt = 1, .maskt = 4, .shiftt = 2, .cms = 2, .masks = 3, .shifts = 11 });
    SetTile(list, { .tmem = 1, .tile = 1 });
    SetTile(list, { .tmem = 256, .tile = 2 });
    // Taken after the list is built and before it runs, so that the difference counts the three
    // tile commands and nothing else.
    const uint32_t before = interpreter->StateGeneration;
    // Cleared by hand so that the flags seen after the run must come from the tile commands.
    interpreter->Qdp.TexturesChanged[0] = interpreter->Qdp.TexturesChanged[1] = false;
    Run(list);
    const TileDescriptor& t = Tile(0);
    EXPECT_EQ(t.Format, G_IM_FMT_CI);
    EXPECT_EQ(t.Size, G_IM_SIZ_4b);
    // The command counts a line in 64-bit words: 3 words of 8 bytes are 24 bytes.
    EXPECT_EQ(t.LineSize, 24u);
    EXPECT_EQ(t.Palette, 9);
    EXPECT_EQ(t.ClampT, 1);
    EXPECT_EQ(t.MaskT, 4);
    EXPECT_EQ(t.ShiftT, 2);
    EXPECT_EQ(t.ClampS, 2);
    EXPECT_EQ(t.MaskS, 3);
    EXPECT_EQ(t.ShiftS, 11);
    EXPECT_EQ(t.Slot, 0);
    // Address 1 already selects slot 1, just as 256 does, so the border lies between zero and
    // nonzero and not at the middle of texture memory.
    EXPECT_EQ(Tile(1).Slot, 1);
    EXPECT_EQ(Tile(2).Slot, 1);
    EXPECT_EQ(interpreter->StateGeneration, before + 3);
    EXPECT_TRUE(interpreter->Qdp.TexturesChanged[0]);
    EXPECT_TRUE(interpreter->Qdp.TexturesChanged[1]);
}

// The corners are stored as they arrive, in quarter texels: 124 stays 124.0 and is not turned into
// texel 31. Code that reads a tile's corners has to divide by 4 itself.
TEST_F(TextureLoadTest, SetTileSizeKeepsQuarterTexelUnits) {
    DisplayList list;
    SetTileSize(list, 3, 4, 8, 124, 60);
    Run(list);
    EXPECT_FLOAT_EQ(Tile(3).Uls, 4.0f);
    EXPECT_FLOAT_EQ(Tile(3).Ult, 8.0f);
    EXPECT_FLOAT_EQ(Tile(3).Lrs, 124.0f);
    EXPECT_FLOAT_EQ(Tile(3).Lrt, 60.0f);
}

TEST_F(TextureLoadTest, SetTextureImageTakesSizeAndWidthAndIgnoresTheFormat) {
    DisplayList list;
    SetTimg(list, G_IM_FMT_IA, G_IM_SIZ_8b, 48, Pointer(image.data()));
    Run(list);
    const PendingTextureImage& pending = interpreter->Qdp.TextureImage;
    EXPECT_EQ(pending.Address, image.data());
    EXPECT_EQ(pending.Size, G_IM_SIZ_8b);
    EXPECT_EQ(pending.Width, 48u);
    EXPECT_EQ(pending.Flags, 0u);
    // A raw address brings no texture resource with it. Loads from such an image have no known
    // end, unlike the loads from resources further down.
    EXPECT_EQ(pending.Info.Texture, nullptr);
}

// The second command names a low address and is dropped as a whole. Checking the width as well as
// the address shows that no half of it was applied: 32 stays and 16 does not arrive.
TEST_F(TextureLoadTest, SetTextureImageIgnoresSmallAddressesOutsideTheProgram) {
    DisplayList list;
    SetTimg(list, 0, G_IM_SIZ_16b, 32, Pointer(image.data()));
    SetTimg(list, 0, G_IM_SIZ_16b, 16, 0x00400000);
    Run(list);
    EXPECT_EQ(interpreter->Qdp.TextureImage.Address, image.data());
    EXPECT_EQ(interpreter->Qdp.TextureImage.Width, 32u);
}

// One block load with its expected result. The size is the texel size code of the command, not a
// byte count, while bytes and line are in bytes.
struct BlockCase {
    const char* name;
    uint8_t size;
    uint32_t width;
    // The index of the last texel, inclusive: 1023 loads 1024 texels, which is 2048 bytes at 16
    // bits and 512 bytes at 4 bits.
    uint32_t lrs;
    uint32_t bytes;
    // The image width in bytes where that fits the load, such as 32 texels of 2 bytes for 64;
    // otherwise the size of the whole load.
    uint32_t line;
};

class LoadBlockSizes : public TextureLoadTest, public testing::WithParamInterface<BlockCase> {};

TEST_P(LoadBlockSizes, RecordBytesAndLineSize) {
    const BlockCase& c = GetParam();
    DisplayList list;
    SetTimg(list, 0, c.size, c.width, Pointer(image.data()));
    SetTile(list, { .size = c.size, .tmem = 0, .tile = 7 });
    LoadBlock(list, 7, c.lrs);
    Run(list);
    EXPECT_EQ(Slot(0).UnscaledSize, c.bytes);
    // No resource and so no scale is involved, which makes the scaled and the unscaled size equal.
    EXPECT_EQ(Slot(0).Size, c.bytes);
    EXPECT_EQ(Slot(0).LineSize, c.line);
    EXPECT_EQ(Slot(0).ImageLineSize, c.line);
    EXPECT_EQ(Slot(0).Address, image.data());
    const TmemLoadRecord* record = interpreter->FindTmemLoad(0);
    // Stops the test here when no record was made, because the next lines dereference it.
    ASSERT_NE(record, nullptr);
    // Words are 8 bytes and a partly filled one counts: 100 bytes take 13 words.
    EXPECT_EQ(record->Words, (c.bytes + 7) / 8);
    EXPECT_TRUE(record->WholeLines);
}

// The name column becomes part of the test name, so it must be unique and hold letters and digits
// only. Two rows cover the fallback to one long line: a width of 1 keeps all 2048 bytes, and 48
// bytes do not divide 100, so the line is 100.
INSTANTIATE_TEST_SUITE_P(Cases, LoadBlockSizes,
                         testing::Values(BlockCase { "Rgba16Width32", G_IM_SIZ_16b, 32, 1023, 2048, 64 },
                                         BlockCase { "FourBit", G_IM_SIZ_4b, 64, 1023, 512, 32 },
                                         BlockCase { "WidthOneKeepsWholeSize", G_IM_SIZ_16b, 1, 1023, 2048, 2048 },
                                         BlockCase { "RowNotDividingTheSize", G_IM_SIZ_8b, 48, 99, 100, 100 },
                                         BlockCase { "ThirtyTwoBit", G_IM_SIZ_32b, 16, 255, 1024, 64 }),
                         [](const testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

// The corners are quarter texels and inclusive: columns 32/4 = 8 to 92/4 = 23 and rows 16/4 = 4 to
// 76/4 = 19, which is 16 by 16 texels of 2 bytes.
TEST_F(TextureLoadTest, LoadTileCutsARectangleOutOfTheImage) {
    DisplayList list;
    SetTimg(list, 0, G_IM_SIZ_16b, 64, Pointer(image.data()));
    SetTile(list, { .size = G_IM_SIZ_16b, .tmem = 0, .tile = 7 });
    LoadTile(list, 7, 32, 16, 92, 76);
    Run(list);
    EXPECT_EQ(Slot(0).UnscaledSize, 16u * 32u);
    EXPECT_EQ(Slot(0).LineSize, 32u);
    // The stride of the source image, 64 texels of 2 bytes, stays apart from the 32 bytes taken
    // from each row. A reader needs both to step from row to row.
    EXPECT_EQ(Slot(0).ImageLineSize, 128u);
    // Four rows of 128 bytes plus 8 texels of 2 bytes: 512 + 16 = 528.
    EXPECT_EQ(Slot(0).Address, image.data() + 528);
    EXPECT_FLOAT_EQ(Tile(7).Uls, 32.0f);
    EXPECT_FLOAT_EQ(Tile(7).Lrt, 76.0f);
    // Each row contributes 32 of its 128 bytes, so the loaded bytes are not contiguous in the
    // image.
    EXPECT_FALSE(interpreter->FindTmemLoad(0)->WholeLines);
}

// The right edge, 8/4 = 2, lies left of the left edge, 32/4 = 8. The inclusive width would be 2 -
// 8 + 1 = -5, so the load is given up before the slot is touched.
TEST_F(TextureLoadTest, LoadTileWithInvertedCornersIsRefusedWithALogLine) {
    LogCapture logs;
    DisplayList list;
    SetTimg(list, 0, G_IM_SIZ_16b, 64, Pointer(image.data()));
    SetTile(list, { .size = G_IM_SIZ_16b, .tmem = 0, .tile = 7 });
    LoadTile(list, 7, 32, 16, 8, 76);
    Run(list);
    EXPECT_EQ(Slot(0).Address, nullptr);
    EXPECT_EQ(Slot(0).UnscaledSize, 0u);
    EXPECT_TRUE(logs.Contains("negative size"));
}

// One load at word 0 and then 32 at word 100 make 33 records. The ring keeps 32, so the last load
// overwrites the record of the first, and word 0 is no longer found.
TEST_F(TextureLoadTest, LoadRecordsRingHoldsTheLast32) {
    DisplayList list;
    SetTimg(list, 0, G_IM_SIZ_16b, 1, Pointer(image.data()));
    SetTile(list, { .tmem = 0, .tile = 7 });
    LoadBlock(list, 7, 3);
    SetTile(list, { .tmem = 100, .tile = 7 });
    for (int i = 0; i < 32; i++) {
        LoadBlock(list, 7, 3);
    }
    Run(list);
    EXPECT_EQ(interpreter->FindTmemLoad(0), nullptr);
    ASSERT_NE(interpreter->FindTmemLoad(100), nullptr);
}

// 64 bytes are 8 words, so the records cover words 0 to 7 and 4 to 11. Word 5 lies in both and the
// later one wins; word 2 lies in the first alone; word 12 is just past the end of the second.
TEST_F(TextureLoadTest, FindTmemLoadAnswersTheNewestCoveringRecord) {
    interpreter->RecordTmemLoad(0, 64, image.data(), true);
    interpreter->RecordTmemLoad(4, 64, image.data() + 100, true);
    EXPECT_EQ(interpreter->FindTmemLoad(5)->Address, image.data() + 100);
    EXPECT_EQ(interpreter->FindTmemLoad(2)->Address, image.data());
    EXPECT_EQ(interpreter->FindTmemLoad(12), nullptr);
}

// The load asks for 2048 texels of 2 bytes, 4096 bytes, from a resource of 1000. The slot keeps
// the size asked for. The record limits the bytes that may be read to 1000, yet still covers all
// 4096/8 = 512 words of texture memory.
TEST_F(TextureLoadTest, LoadPastTheEndOfATextureResourceIsShortenedInItsRecord) {
    auto texture = MakeTexture("textures/wall", std::vector<uint8_t>(1000, 1), 500, 1, 0, 2);
    TextureImageInfo info { 500, 1, 1.0f, 1.0f, texture, 2 };
    // The interpreter is called directly here, since this call accepts the resource's description
    // and no archive is needed to find it.
    interpreter->GfxDpSetTextureImage(0, G_IM_SIZ_16b, 1, nullptr, 0, info, texture->ImageData);
    interpreter->GfxDpLoadBlock(7, 0, 0, 2047, 0);
    EXPECT_EQ(Slot(0).Size, 4096u);
    EXPECT_EQ(interpreter->FindTmemLoad(0)->Bytes, 1000u);
    EXPECT_EQ(interpreter->FindTmemLoad(0)->Words, 512u);
}

// Texture memory has 512 words, so a record from word 0 may cover 512 at most, whatever the size
// of the load. The slot still reports the full size, and the last word, 511, is still found.
TEST_F(TextureLoadTest, RecordWordsStopAtTheEndOfTextureMemory) {
    interpreter->Qdp.Tiles[7].Tmem = 0;
    interpreter->GfxDpSetTextureImage(0, G_IM_SIZ_32b, 512, nullptr, 0, {}, image.data());
    // A wide block load of 512 x 512 texels of 4 bytes: 131072 words would wrap.
    interpreter->GfxDpLoadBlock(7, 0, 0, 512 * 512 - 1, 0);
    EXPECT_EQ(Slot(0).UnscaledSize, 512u * 512u * 4u);
    EXPECT_EQ(interpreter->FindTmemLoad(0)->Words, 512u);
    EXPECT_EQ(interpreter->FindTmemLoad(511)->Address, image.data());
}

// The last texel index, 8191, does not fit the 12-bit field of the ordinary block load. It gives
// 8192 texels of 2 bytes.
TEST_F(TextureLoadTest, WideBlockLoadReadsItsTwoSlots) {
    DisplayList list;
    SetTimg(list, 0, G_IM_SIZ_16b, 1, Pointer(image.data()));
    SetTile(list, { .tmem = 0, .tile = 5 });
    list.Op(op::kLoadBlockWide, 5, 4095 + 4096).Raw(0, 0);
    // Runs directly after the command's second slot, which shows that no more than two slots were
    // consumed.
    list.Probe(42);
    Run(list);
    EXPECT_EQ(Slot(0).UnscaledSize, 8192u * 2u);
    EXPECT_THAT(Probes(), ElementsAre(42));
}

// 1024 texels of 4 bytes are 4096 bytes; a scale of 2 in both directions makes them 16384. Spread
// over the 64 rows of the texture, that is 256 bytes a line.
TEST_F(TextureLoadTest, ScaledBlockLoadScalesTheSizeAndDividesLinesByTheHeight) {
    auto texture = MakeTexture("textures/big", std::vector<uint8_t>(64 * 64 * 4), 64, 64, 1, 1, 2.0f, 2.0f);
    TextureImageInfo info { 64, 64, 2.0f, 2.0f, texture, 1 };
    interpreter->GfxDpSetTextureImage(0, G_IM_SIZ_32b, 32, nullptr, 1, info, texture->ImageData);
    interpreter->GfxDpLoadBlock(0, 0, 0, 1023, 0);
    EXPECT_EQ(Slot(0).UnscaledSize, 4096u);
    EXPECT_EQ(Slot(0).Size, 16384u);
    EXPECT_EQ(Slot(0).LineSize, 256u);
    EXPECT_EQ(Slot(0).Flags, 1u);
    EXPECT_TRUE(interpreter->FindTmemLoad(0)->Scaled);
}

// 256 entries of 2 bytes fill two banks of 256 bytes each. The banks point at the interpreter's
// own copies, while the sources remember where each half came from.
TEST_F(TextureLoadTest, FullPaletteLoadFillsBothBanks) {
    std::vector<uint8_t> palette(512);
    for (size_t i = 0; i < palette.size(); i++) {
        palette[i] = static_cast<uint8_t>(i * 7);
    }
    DisplayList list;
    SetTimg(list, 0, G_IM_SIZ_16b, 1, Pointer(palette.data()));
    SetTile(list, { .tmem = 256, .tile = 7 });
    LoadTlut(list, 7, 256);
    Run(list);
    const auto& qdp = interpreter->Qdp;
    EXPECT_EQ(qdp.PaletteBank[0], qdp.PaletteBuffer[0]);
    EXPECT_EQ(qdp.PaletteBank[1], qdp.PaletteBuffer[1]);
    EXPECT_EQ(std::memcmp(qdp.PaletteBuffer[0], palette.data(), 256), 0);
    EXPECT_EQ(std::memcmp(qdp.PaletteBuffer[1], palette.data() + 256, 256), 0);
    EXPECT_EQ(qdp.PaletteSource[0], palette.data());
    EXPECT_EQ(qdp.PaletteSource[1], palette.data() + 256);
}

// Addresses in the palette area count 16-bit entries from 256. 384 is entry 128, the start of bank
// 1; 272 is entry 16, byte 32 of bank 0. Sixteen entries are 32 bytes, and the bytes next to each
// range must stay zero.
TEST_F(TextureLoadTest, SmallPaletteLoadGoesToItsOffsetOfOneBank) {
    std::vector<uint8_t> palette(32, 0xAB);
    DisplayList list;
    SetTimg(list, 0, G_IM_SIZ_16b, 1, Pointer(palette.data()));
    SetTile(list, { .tmem = 384, .tile = 7 });
    LoadTlut(list, 7, 16);
    SetTile(list, { .tmem = 272, .tile = 6 });
    LoadTlut(list, 6, 16);
    Run(list);
    const auto& qdp = interpreter->Qdp;
    EXPECT_EQ(qdp.PaletteBuffer[1][0], 0xAB);
    EXPECT_EQ(qdp.PaletteBuffer[1][31], 0xAB);
    EXPECT_EQ(qdp.PaletteBuffer[1][32], 0x00);
    EXPECT_EQ(qdp.PaletteBuffer[0][31], 0x00);
    EXPECT_EQ(qdp.PaletteBuffer[0][32], 0xAB);
    EXPECT_EQ(qdp.PaletteBuffer[0][63], 0xAB);
    EXPECT_EQ(qdp.PaletteSource[1], palette.data());
}

// Below address 256 nothing is copied when the source is raw memory: bank 1 points straight at it
// and bank 0 stays unset. The palette is a full 256 bytes, although 16 entries are loaded, because
// a bank is read whole.
TEST_F(TextureLoadTest, PaletteLoadBelowThePaletteAreaPointsBank1AtTheSource) {
    std::vector<uint8_t> palette(256);
    DisplayList list;
    SetTimg(list, 0, G_IM_SIZ_16b, 1, Pointer(palette.data()));
    SetTile(list, { .tmem = 10, .tile = 7 });
    LoadTlut(list, 7, 16);
    Run(list);
    EXPECT_EQ(interpreter->Qdp.PaletteBank[1], palette.data());
    EXPECT_EQ(interpreter->Qdp.PaletteBank[0], nullptr);
}

// The direct call takes the last index, so 255 means 256 entries or 512 bytes. The resource holds
// 40; bytes 0 to 39 arrive and everything behind them stays zero, in both banks.
TEST_F(TextureLoadTest, PaletteLoadPastTheEndOfATextureResourceCopiesOnlyWhatItHolds) {
    LogCapture logs;
    auto texture = MakeTexture("textures/pal", std::vector<uint8_t>(40, 0xCD), 20, 1);
    TextureImageInfo info { 20, 1, 1.0f, 1.0f, texture, 2 };
    interpreter->GfxDpSetTextureImage(0, G_IM_SIZ_16b, 1, nullptr, 0, info, texture->ImageData);
    interpreter->Qdp.Tiles[7].Tmem = 256;
    interpreter->GfxDpLoadTlut(7, 255);
    EXPECT_EQ(interpreter->Qdp.PaletteBuffer[0][39], 0xCD);
    EXPECT_EQ(interpreter->Qdp.PaletteBuffer[0][40], 0x00);
    EXPECT_EQ(interpreter->Qdp.PaletteBuffer[1][0], 0x00);
    EXPECT_TRUE(logs.Contains("runs past its image"));
}

// Sixteen entries need 32 bytes, which the 40 of the resource would cover. The limit that counts
// is the whole bank of 256 bytes, so the data goes into the interpreter's buffer, all 40 bytes of
// it, and the shortfall is logged.
TEST_F(TextureLoadTest, PaletteLoadBelowThePaletteAreaCopiesATextureShorterThanABank) {
    LogCapture logs;
    auto texture = MakeTexture("textures/short", std::vector<uint8_t>(40, 0xCD), 20, 1);
    TextureImageInfo info { 20, 1, 1.0f, 1.0f, texture, 2 };
    interpreter->GfxDpSetTextureImage(0, G_IM_SIZ_16b, 1, nullptr, 0, info, texture->ImageData);
    interpreter->Qdp.Tiles[7].Tmem = 10;
    interpreter->GfxDpLoadTlut(7, 15);
    // Bank 1 is read whole later: it may not point at the 40 bytes themselves.
    EXPECT_EQ(interpreter->Qdp.PaletteBank[1], interpreter->Qdp.PaletteBuffer[1]);
    EXPECT_EQ(interpreter->Qdp.PaletteBuffer[1][39], 0xCD);
    // The source stays the address of the texture, even though the bank now points at a copy.
    EXPECT_EQ(interpreter->Qdp.PaletteSource[1], texture->ImageData);
    EXPECT_TRUE(logs.Contains("runs past its image"));
}

// The target index set by the first list, 2, persists into the second run, which does not set it
// again. With the current index at 1 the tile keeps its zeros; at 2 it takes the four floats.
TEST_F(TextureLoadTest, TileSizeInterpolationAppliesOnlyOnItsTargetFrame) {
    // Copies the bit pattern of a float into a command word; a cast would convert the value
    // instead.
    const auto bits = [](float f) {
        uint32_t b;
        std::memcpy(&b, &f, 4);
        return static_cast<uint64_t>(b);
    };
    DisplayList list;
    list.Op(op::kSetTargetInterpIndex, 0, 2);
    list.Op(op::kSetTileSizeInterp, 0, 1u << 24 | 40 << 12 | 40)
        .Raw(bits(1.5f), bits(2.5f))
        .Raw(bits(30.25f), bits(31.75f));
    // Reached even though the size is not applied, so a skipped command still consumes the two
    // slots of floats behind it.
    list.Probe(11);
    interpreter->CurrentInterpIndex = 1;
    Run(list);
    EXPECT_FLOAT_EQ(Tile(1).Lrs, 0.0f);
    EXPECT_THAT(Probes(), ElementsAre(11));

    DisplayList again;
    again.Op(op::kSetTileSizeInterp, 0, 1u << 24 | 40 << 12 | 40)
        .Raw(bits(1.5f), bits(2.5f))
        .Raw(bits(30.25f), bits(31.75f));
    interpreter->CurrentInterpIndex = 2;
    Run(again);
    EXPECT_FLOAT_EQ(Tile(1).Uls, 1.5f);
    EXPECT_FLOAT_EQ(Tile(1).Ult, 2.5f);
    EXPECT_FLOAT_EQ(Tile(1).Lrs, 30.25f);
    EXPECT_FLOAT_EQ(Tile(1).Lrt, 31.75f);
}

// Clearing the changed flags is what keeps the framebuffer bound: a flag left set would ask for
// the texture to be bound again. They are set before the run so that the clearing can be seen.
TEST_F(TextureLoadTest, FramebufferTextureImageBindsTheFramebufferAndKeepsIt) {
    DisplayList list;
    list.Op(op::kSetTimgFb, 0, 3);
    interpreter->Qdp.TexturesChanged[0] = interpreter->Qdp.TexturesChanged[1] = true;
    Run(list);
    EXPECT_EQ(gfx.log.Count("SelectTextureFb"), 1u);
    EXPECT_THAT(gfx.log.Calls({ "SelectTextureFb" }), ElementsAre("SelectTextureFb(3)"));
    EXPECT_FALSE(interpreter->Qdp.TexturesChanged[0]);
    EXPECT_FALSE(interpreter->Qdp.TexturesChanged[1]);
}

} // namespace

}  // namespace texture_load_test
} // namespace qztest

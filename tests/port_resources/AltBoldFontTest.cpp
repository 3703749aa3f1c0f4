// HD bold-font letters: the letter key, letters composed from the HD copies of their
// mask and colour chunks, letters an HD pack provides, the mask copies prepared at an
// exact multiple of the console size, and the order of the game's font set-up.
#include "ResourceFixture.h"

#include "Enhancements/Events/PortEvents.h"
#include "Resource/Alt/AltAssets.h"
#include "Resource/Alt/AltBoldFont.h"
#include "Resource/SpriteResource.h"
#include "support/GraphicsResources.h"

#include "corran/resource/archive/ArchiveManager.h"
#include "yarro/resource/type/Texture.h"

namespace alt_bold_font_test {

namespace {

using namespace qztest;

constexpr uint32_t kRgba32 = 1;
constexpr uint32_t kRgba16 = 2;
constexpr uint32_t kAlphaMask = 1771;

// A texture whose texels all hold the given bytes (4 for RGBA32, 2 for RGBA16).
std::string Filled(uint32_t type, uint32_t width, uint32_t height, const std::string& texel, bool raw = false) {
    PayloadTexture texture;
    texture.type = type;
    texture.width = width;
    texture.height = height;
    texture.flags = raw ? 1 : 0;
    // The texel is repeated as it is, so its length must fit the type: 4 × 4 texels of RGBA32 make
    // 64 bytes.
    for (uint32_t i = 0; i < width * height; i++) {
        texture.image += texel;
    }
    return TextureEntry(texture, 1);
}

std::string Rgba(int r, int g, int b, int a) {
    // The bytes are listed one by one so that zeros survive; a string built from a C literal would
    // end at the first zero channel.
    return std::string { static_cast<char>(r), static_cast<char>(g), static_cast<char>(b), static_cast<char>(a) };
}

TEST(AltBoldFontKey, TheMaskFileAndTheColourSpritesIdMakeTheKey) {
    struct Case {
        const char* mask;
        const char* colour;
        const char* key;
    };
    // The mask gives its file name without the folders, whichever slash separates them. The colour
    // sprite gives only the part after "ASSET_" up to the next underscore, so ASSET_6F0_COLOUR_0_0
    // adds 6F0. A colour name without "ASSET_" adds nothing, but the joining underscore stays.
    for (const Case& c : {
             Case { "__VRK__assets/sprite/ASSET_6EB_MASK_0_12", "__VRK__assets/sprite/ASSET_6F0_COLOUR_0_0",
                    "assets/boldfont/ASSET_6EB_MASK_0_12_6F0" },
             Case { "assets\\sprite\\MASK_0_1", "assets/sprite/ASSET_7A", "assets/boldfont/MASK_0_1_7A" },
             Case { "MASK_0_2", "__VRK__colour_0_0", "assets/boldfont/MASK_0_2_" },
         }) {
        EXPECT_EQ(AltBoldFont_LetterKey(c.mask, c.colour), c.key) << c.mask;
    }
    EXPECT_EQ(AltBoldFont_StripPathPrefix("__VRK__a/b"), "a/b");
    EXPECT_EQ(AltBoldFont_StripPathPrefix("a/b"), "a/b");
}

// Each test uses paths of its own: letter keys once made and "alt/" answers last for
// the process.
class AltBoldFontTest : public PortResourceTest {
  protected:
    void MountFont(std::vector<ZipEntry> entries) {
        // This entry means the archive holds something even when a test passes no entries.
        entries.push_back({ "nothing", BlobEntry("") });
        WriteZip("font.v2k", entries);
        Mount({ "font.v2k" });
        Manager()->SetAltAssetsEnabled(true);
    }

    // A chunk header of the given size registered under "__VRK__" + path.
    const GameSpriteChunkHeader* Chunk(const std::string& path, int16_t width, int16_t height) {
        // Each header is allocated on its own because the registry knows chunks by address:
        // headers stored directly in the vector would move when it grows and lose their names.
        mChunks.push_back(std::make_unique<GameSpriteChunkHeader>(GameSpriteChunkHeader { 0, 0, width, height }));
        ChunkNameRegistry_Remember(mChunks.back().get(), ("__VRK__" + path).c_str());
        return mChunks.back().get();
    }

    static const char* Resolve(const void* letter) {
        // Null on return means that no HD letter was answered for this address.
        const char* answer = nullptr;
        AltBoldFont_ResolveHd(letter, &answer);
        return answer;
    }

    std::shared_ptr<Yarro::Texture> Cached(const std::string& path) {
        // The cast gives null for a resource of another type, so tests assert on the result before
        // reading its fields.
        return std::dynamic_pointer_cast<Yarro::Texture>(Manager()->LoadResource(path, true));
    }

    void TearDown() override {
        for (const auto& chunk : mChunks) {
            // The headers are freed with the fixture, but the registry outlives it. A name left
            // behind could be picked up by a later chunk allocated at the same address.
            ChunkNameRegistry_Forget(chunk.get());
        }
        // Letters are mapped by address too, and the next test's fixture may sit where this one
        // did, so the map is emptied before the base class tears down.
        AltBoldFont_OnReset(nullptr);
        PortResourceTest::TearDown();
    }

    std::vector<std::unique_ptr<GameSpriteChunkHeader>> mChunks;
    // The values of these two are irrelevant: a letter is identified by its address alone.
    const int mLetter = 0;
    const int mOtherLetter = 0;
};

TEST_F(AltBoldFontTest, ALetterIsComposedAtTheScaleOfBothHdChunks) {
    // Mask chunk 2 × 2 with a 4 × 4 texture; colour chunk 1 × 1 with a 2 × 2 one.
    MountFont({ { "f/a/mask_0_0", Filled(kRgba32, 4, 4, Rgba(0, 0, 255, 200)) },
                { "f/a/ASSET_C1_colour_0_0", Filled(kRgba32, 2, 2, Rgba(0xFF, 0x08, 0x07, 0)) } });
    const auto* mask = Chunk("f/a/mask_0_0", 2, 2);
    const auto* colour = Chunk("f/a/ASSET_C1_colour_0_0", 1, 1);
    // The mask's scale is 4 / 2 and the colour's 2 / 1, so both are 2 and a letter can be made.
    // The colour channels are cut to five bits (0xFF to 31, 0x08 to 1, 0x07 to 0) and multiplied
    // by the mask's intensity of 8, giving 248, 8 and 0. Alpha is the mask's 200; the colour's own
    // 0 is dropped.
    AltBoldFont_BuildLetter(&mLetter, mask, colour);
    const std::string key = "assets/boldfont/mask_0_0_C1";
    EXPECT_STREQ(Resolve(&mLetter), ("__VRK__" + key).c_str());
    // The answer is the pooled address itself, so it stays valid after the call that produced it.
    EXPECT_EQ(Resolve(&mLetter), HdPathPool_Intern("__VRK__" + key));
    const auto letter = Cached(key);
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->Width, 4);
    EXPECT_EQ(letter->Height, 4);
    EXPECT_EQ(letter->Flags, 1u);
    // The row scale records how many HD rows stand for one console row: 4 / 2 here.
    EXPECT_EQ(letter->RowScale, 2.0f);
    ASSERT_EQ(letter->ImageDataSize, 4u * 4 * 4);
    // Intensity 255 is eight eighths: a channel of 31 gives 248.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(letter->ImageData), 4), Rgba(248, 8, 0, 200));
}

TEST_F(AltBoldFontTest, FaintMasksAnd16BitColoursCompose) {
    // RGBA16 colour 0xF83F: red 31, green 0, blue 31.
    MountFont({ { "f/b/mask_0_0", Filled(kRgba32, 2, 4, Rgba(0, 0, 30, 9)) },
                { "f/b/mask_0_1", Filled(kRgba32, 2, 4, Rgba(0, 0, 62, 9)) },
                { "f/b/ASSET_C2_0_0", Filled(kRgba16, 2, 2, "\xF8\x3F") } });
    // One colour chunk serves both letters; their keys still differ because the mask's file name
    // is part of them.
    const auto* colour = Chunk("f/b/ASSET_C2_0_0", 1, 1);
    AltBoldFont_BuildLetter(&mLetter, Chunk("f/b/mask_0_0", 1, 2), colour);
    AltBoldFont_BuildLetter(&mOtherLetter, Chunk("f/b/mask_0_1", 1, 2), colour);
    const auto faint = Cached("assets/boldfont/mask_0_0_C2");
    const auto twice = Cached("assets/boldfont/mask_0_1_C2");
    ASSERT_NE(faint, nullptr);
    ASSERT_NE(twice, nullptr);
    // The expected values match an intensity divided by 31 and rounded down: 30 gives 0, so the
    // colour vanishes while alpha 9 stays.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(faint->ImageData), 4), Rgba(0, 0, 0, 9)) << "intensity 30";
    // Intensity 62 gives a factor of 2, so red and blue of 31 become 62 and green stays 0.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(twice->ImageData), 4), Rgba(62, 0, 62, 9)) << "intensity 62";
}

TEST_F(AltBoldFontTest, ConsoleSizedOrMismatchedChunksGetNoLetter) {
    MountFont({ { "f/c/mask_0_0", Filled(kRgba32, 2, 2, Rgba(0, 0, 255, 255)) },
                { "f/c/mask_0_1", Filled(kRgba32, 4, 4, Rgba(0, 0, 255, 255)) },
                { "f/c/ASSET_C3_0_0", Filled(kRgba32, 3, 3, Rgba(255, 255, 255, 255)) } });
    const auto* colour = Chunk("f/c/ASSET_C3_0_0", 1, 1);
    // The mask texture is exactly the size of its header, 2 × 2, so there is no HD mask to build
    // from, although the colour is at scale 3.
    AltBoldFont_BuildLetter(&mLetter, Chunk("f/c/mask_0_0", 2, 2), colour);
    EXPECT_EQ(Resolve(&mLetter), nullptr) << "scale 1";
    // Now both chunks are HD, but 4 / 2 is 2 and 3 / 1 is 3, and texels at different scales cannot
    // be paired.
    AltBoldFont_BuildLetter(&mLetter, Chunk("f/c/mask_0_1", 2, 2), colour);
    EXPECT_EQ(Resolve(&mLetter), nullptr) << "scales 2 and 3";
    AltBoldFont_BuildLetter(&mLetter, nullptr, colour);
    // This header is never registered, so it has no path from which a key or a texture could be
    // found. Like the null mask above, it must leave the letter unmapped.
    GameSpriteChunkHeader unnamed { 0, 0, 2, 2 };
    AltBoldFont_BuildLetter(&mLetter, &unnamed, colour);
    EXPECT_EQ(Resolve(&mLetter), nullptr);
}

TEST_F(AltBoldFontTest, AnHdPacksOwnLetterIsMappedWithoutComposing) {
    MountFont({ { "alt/assets/boldfont/mask_0_0_C4", Filled(kRgba32, 8, 8, Rgba(1, 2, 3, 4), true) } });
    // Neither chunk has a texture in the archive, so composing could not succeed; finding the
    // pack's file under the key is enough. The answer leaves out "alt/", as it does for composed
    // letters.
    AltBoldFont_BuildLetter(&mLetter, Chunk("f/d/mask_0_0", 2, 2), Chunk("f/d/ASSET_C4_0_0", 1, 1));
    EXPECT_STREQ(Resolve(&mLetter), "__VRK__assets/boldfont/mask_0_0_C4");
}

TEST_F(AltBoldFontTest, AfterAResetALetterIsMappedAgainFromItsKey) {
    MountFont({ { "f/e/mask_0_0", Filled(kRgba32, 4, 4, Rgba(0, 0, 255, 255)) },
                { "f/e/ASSET_C5_0_0", Filled(kRgba32, 2, 2, Rgba(255, 0, 0, 255)) } });
    // Casting away const is allowed here because the header was allocated as a non-const object;
    // the test changes its size further down.
    auto* mask = const_cast<GameSpriteChunkHeader*>(Chunk("f/e/mask_0_0", 2, 2));
    const auto* colour = Chunk("f/e/ASSET_C5_0_0", 1, 1);
    AltBoldFont_BuildLetter(&mLetter, mask, colour);
    ASSERT_NE(Resolve(&mLetter), nullptr);
    // The reset drops the mapping from addresses to letters but not the knowledge that the key was
    // made.
    AltBoldFont_OnReset(nullptr);
    EXPECT_EQ(Resolve(&mLetter), nullptr);
    // A chunk that could no longer be composed still finds its key.
    mask->height = 3;
    // A texture 4 rows high is no whole multiple of 3 rows, so composing again would be refused.
    // The key depends on names and not on sizes, so the earlier letter is found.
    AltBoldFont_BuildLetter(&mLetter, mask, colour);
    EXPECT_STREQ(Resolve(&mLetter), "__VRK__assets/boldfont/mask_0_0_C5");
    Manager()->SetAltAssetsEnabled(false);
    // The letter was mapped just before, so the switch is checked when resolving and not only when
    // building.
    EXPECT_EQ(Resolve(&mLetter), nullptr) << "alternate assets off";
}

// The alpha mask's chunks: asset 1771 at its own path per test.
class AltBoldFontMaskTest : public AltBoldFontTest {
  protected:
    void MountMask(const std::string& sprite, std::vector<ZipEntry> entries) {
        // The table ties the mask's asset id to this test's sprite path, which is how preparing
        // the mask arrives at the chunks mounted here.
        entries.push_back({ kAssetTablePath, AssetTableEntry({ { kAlphaMask, sprite } }) });
        MountFont(std::move(entries));
    }
};

TEST_F(AltBoldFontMaskTest, ARegionCopyIsStoredAsTheChunksAltCopy) {
    MountMask("assets/sprite/MASK_A",
              { { "assets/sprite/MASK_A_0_0", Filled(kRgba32, 4, 2, Rgba(0, 0, 0, 0)) },
                { "alt/assets/lang/us/sprite/MASK_A_0_0", Filled(kRgba32, 8, 4, Rgba(9, 9, 9, 9), true) } });
    AltBoldFont_PrepareMask();
    // No mounted entry has this path, so a texture found here was stored by the preparation. It
    // was made from the region copy, whose 8 × 4 is twice the chunk's 4 × 2.
    const auto prepared = Cached("alt/assets/sprite/MASK_A_0_0");
    ASSERT_NE(prepared, nullptr);
    EXPECT_EQ(prepared->Width, 8);
    EXPECT_EQ(prepared->Height, 4);
    EXPECT_EQ(prepared->RowScale, 2.0f);
    // The console texture is all zeros, so a 9 shows that the pixels came from the region copy.
    EXPECT_EQ(prepared->ImageData[0], 9);
}

TEST_F(AltBoldFontMaskTest, AShortCandidateGetsZeroRowsOnTop) {
    MountMask("assets/sprite/MASK_B",
              { { "assets/sprite/MASK_B_0_0", Filled(kRgba32, 4, 2, Rgba(0, 0, 0, 0)) },
                { "alt/assets/lang/us/sprite/MASK_B_0_0", Filled(kRgba32, 8, 3, Rgba(9, 9, 9, 9), true) } });
    // The width sets the scale: 8 / 4 is 2, so 2 × 2 = 4 rows are needed and the candidate's 3
    // leave one to fill.
    AltBoldFont_PrepareMask();
    const auto prepared = Cached("alt/assets/sprite/MASK_B_0_0");
    ASSERT_NE(prepared, nullptr);
    ASSERT_EQ(prepared->Height, 4);
    // One row is 8 texels of 4 bytes, so the first 32 bytes are the added row and the candidate's
    // own pixels begin at byte 32.
    EXPECT_EQ(std::vector<uint8_t>(prepared->ImageData, prepared->ImageData + 8 * 4), std::vector<uint8_t>(32, 0));
    EXPECT_EQ(prepared->ImageData[8 * 4], 9);
}

TEST_F(AltBoldFontMaskTest, AnExactOwnCopyStaysAndOddWidthsAreIgnored) {
    MountMask("assets/sprite/MASK_C",
              { { "assets/sprite/MASK_C_0_0", Filled(kRgba32, 4, 2, Rgba(0, 0, 0, 0)) },
                { "alt/assets/sprite/MASK_C_0_0", Filled(kRgba32, 12, 6, Rgba(7, 7, 7, 7), true) },
                { "assets/sprite/MASK_C_0_1", Filled(kRgba32, 4, 2, Rgba(0, 0, 0, 0)) },
                { "alt/assets/lang/us/sprite/MASK_C_0_1", Filled(kRgba32, 6, 3, Rgba(7, 7, 7, 7), true) } });
    // The pack's copy is already an exact 3 times the chunk, 12 × 6 against 4 × 2, so nothing is
    // prepared and the result is false.
    EXPECT_FALSE(AltBoldFont_PrepareMaskChunk("assets/sprite/MASK_C_0_0", "assets/sprite/MASK_C_0_0"));
    // A prepared copy would carry a row scale of 3; the 1 shows that the pack's texture was not
    // replaced.
    EXPECT_EQ(Cached("alt/assets/sprite/MASK_C_0_0")->RowScale, 1.0f) << "the pack's own texture";
    EXPECT_FALSE(AltBoldFont_PrepareMaskChunk("assets/sprite/MASK_C_0_1", "assets/sprite/MASK_C_0_1"))
        << "1.5 times the width";
}

TEST_F(AltBoldFontMaskTest, AWalkThatFindsNothingIsTriedAgain) {
    MountMask("assets/sprite/MASK_D", {});
    // The sprite has no chunks yet. This walk must not count the mask as prepared, or the second
    // call would skip the archive added below.
    AltBoldFont_PrepareMask();
    WriteZip("late.v2k", { { "assets/sprite/MASK_D_0_0", Filled(kRgba32, 4, 2, Rgba(0, 0, 0, 0)) },
                           { "alt/assets/lang/us/sprite/MASK_D_0_0", Filled(kRgba32, 8, 4, Rgba(5, 5, 5, 5), true) } });
    Manager()->GetArchiveManager()->AddArchive((mContext.Dir().Path() / "late.v2k").string());
    AltBoldFont_PrepareMask();
    const auto prepared = Cached("alt/assets/sprite/MASK_D_0_0");
    ASSERT_NE(prepared, nullptr);
    EXPECT_EQ(prepared->RowScale, 2.0f);
}

// The game's font set-up builds the letters of its first font, prepares the mask, then
// builds the letters of its second font. A pack whose HD mask is a region copy gives
// HD letters only to letters built after the mask was prepared.
TEST_F(AltBoldFontMaskTest, OnlyLettersBuiltAfterTheMaskIsPreparedFindIt) {
    MountMask("assets/sprite/MASK_E",
              { { "assets/sprite/MASK_E_0_0", Filled(kRgba32, 2, 2, Rgba(0, 0, 0, 0)) },
                { "alt/assets/lang/us/sprite/MASK_E_0_0", Filled(kRgba32, 4, 4, Rgba(0, 0, 255, 255), true) },
                { "assets/sprite/ASSET_F0_0_0", Filled(kRgba32, 1, 1, Rgba(0, 0, 0, 0)) },
                { "alt/assets/sprite/ASSET_F0_0_0", Filled(kRgba32, 2, 2, Rgba(255, 255, 255, 255), true) },
                { "assets/sprite/ASSET_F1_0_0", Filled(kRgba32, 1, 1, Rgba(0, 0, 0, 0)) },
                { "alt/assets/sprite/ASSET_F1_0_0", Filled(kRgba32, 2, 2, Rgba(255, 255, 255, 255), true) } });
    // Both letters use the same mask chunk, so what separates them is whether they are built
    // before or after the preparation.
    const auto* mask = Chunk("assets/sprite/MASK_E_0_0", 2, 2);
    const int firstFontLetter = 0;
    const int secondFontLetter = 0;
    // The mask's own path still leads to the 2 × 2 console texture, scale 1, while the colour is
    // at scale 2, so no letter is made.
    AltBoldFont_BuildLetter(&firstFontLetter, mask, Chunk("assets/sprite/ASSET_F0_0_0", 1, 1));
    AltBoldFont_PrepareMask();
    // The region copy now stands at the mask's alternate path: 4 / 2 matches the colour's 2 / 1
    // and the letter is composed.
    AltBoldFont_BuildLetter(&secondFontLetter, mask, Chunk("assets/sprite/ASSET_F1_0_0", 1, 1));
    // Preparing the mask does not go back over letters that were already refused; this one would
    // have to be built again.
    EXPECT_EQ(Resolve(&firstFontLetter), nullptr) << "built before the mask existed";
    EXPECT_STREQ(Resolve(&secondFontLetter), "__VRK__assets/boldfont/MASK_E_0_0_F1");
}

} // namespace

}  // namespace alt_bold_font_test

// The converted-texture cache: hits, keys, least-recently-used eviction with reused
// ids, clears and invalidations; and the blended-texture command.
#include "TextureFixture.h"
#include "port/RetiredTextures.h"
#include "support/LogCapture.h"
#include "yarro/resource/type/Texture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace qztest {
namespace texture_cache_test {

namespace {

using testing::ElementsAre;
using namespace Yarro;

// Each test gets a fresh interpreter opened over its own recorder, so the cache starts empty and
// texture ids count up from 1. Most tests call TextureCacheLookup directly and check the
// bookkeeping without loading an image.
class TextureCacheTest : public TextureTest {
  protected:
    TextureCacheTest() { Open(); }

    // Keys from different indices differ in Address alone, one byte apart. The index must stay
    // within texels, because forming a pointer beyond its end is undefined; the largest index used
    // is kTextureCacheCapacity.
    TextureKey KeyAt(size_t index) {
        TextureKey key;
        key.Address = texels.data() + index;
        key.Format = G_IM_FMT_RGBA;
        key.Size = G_IM_SIZ_16b;
        key.Bytes = 32;
        return key;
    }

    std::vector<std::string> Calls(std::initializer_list<std::string> names) { return gfx.log.Calls(names); }

    // Loads a 4 x 4 16-bit image through load tile 7 and describes it as tile 0.
    void LoadIntoTileZero(const std::vector<uint8_t>& image) {
        // Sixteen texels of 2 bytes use the 32 bytes the callers pass, and LoadBlock takes the
        // index of the last one, 15. Tile 0 has rows of one 64-bit word, which is 4 texels, and
        // its corner is in quarter texels: 12 / 4 + 1 = 4. The commands hold the image's address,
        // so the image must outlive the imports that follow.
        DisplayList list;
        SetTimg(list, 0, G_IM_SIZ_16b, 4, Pointer(image.data()));
        SetTile(list, { .size = G_IM_SIZ_16b, .tile = 7 });
        LoadBlock(list, 7, 15);
        SetTile(list, { .size = G_IM_SIZ_16b, .line = 1, .tile = 0 });
        SetTileSize(list, 0, 0, 0, 12, 12);
        Run(list);
    }

    std::vector<uint8_t> texels = std::vector<uint8_t>(4096);
};

// The second import finds the key made by the first, so it adds only a bind to the log: no new id
// and no upload.
TEST_F(TextureCacheTest, SameTextureDrawnTwiceIsConvertedOnce) {
    const std::vector<uint8_t> image(32, 0x55);
    LoadIntoTileZero(image);
    gfx.log.Clear();
    interpreter->ImportTexture(0, 0, false);
    interpreter->ImportTexture(0, 0, false);
    EXPECT_THAT(Calls({ "NewTexture", "SelectTexture", "UploadTexture" }),
                ElementsAre("NewTexture(1)", "SelectTexture(0, 1)", "UploadTexture(4, 4)", "SelectTexture(0, 1)"));
}

// Each of keys 1 to 5 changes one field of the base key, so a field left out of the comparison
// would turn its lookup into a hit and leave fewer than six entries.
TEST_F(TextureCacheTest, EveryKeyFieldTellsTexturesApart) {
    const TextureKey base = KeyAt(0);
    std::vector<TextureKey> keys(6, base);
    keys[1].PaletteSources[0] = texels.data() + 100;
    keys[2].PaletteSources[1] = texels.data() + 200;
    keys[3].Palette = 4;
    keys[4].Bytes = 64;
    keys[5].MipLevels = 1;
    for (const TextureKey& key : keys) {
        EXPECT_FALSE(interpreter->TextureCacheLookup(0, key));
    }
    EXPECT_EQ(interpreter->TextureCache.size(), 6u);
    // The unit is not part of the key: an entry made through unit 0 is a hit for unit 1.
    EXPECT_TRUE(interpreter->TextureCacheLookup(1, base));
}

TEST_F(TextureCacheTest, MissBindsANewTextureAndResetsItsSampler) {
    EXPECT_FALSE(interpreter->TextureCacheLookup(3, KeyAt(0)));
    EXPECT_THAT(gfx.log.Calls({ "NewTexture", "SelectTexture", "SetSamplerParameters" }),
                ElementsAre("NewTexture(1)", "SelectTexture(3, 1)", "SetSamplerParameters(3, false, 0, 0)"));
    ASSERT_NE(interpreter->CurrentTexture[3], nullptr);
    EXPECT_EQ(interpreter->CurrentTexture[3]->TextureId, 1u);
}

// After the fill, hits on entries 0, 1 and 2 move them to the recent end, which leaves entry 3 as
// the oldest. One further key must then evict entry 3 and take over its id instead of creating a
// texture.
TEST_F(TextureCacheTest, TheLeastRecentlyUsedEntryMakesRoomAndLendsItsId) {
    for (size_t i = 0; i < kTextureCacheCapacity; i++) {
        interpreter->TextureCacheLookup(0, KeyAt(i));
    }
    // Entry 0 is used again, so entry 1 is now the least recently used.
    EXPECT_TRUE(interpreter->TextureCacheLookup(1, KeyAt(0)));
    const uint32_t idOfEntry1 = interpreter->TextureCache.at(KeyAt(1))->TextureId;
    interpreter->TextureCacheLookup(2, KeyAt(1)); // a hit: entry 1 becomes recent
    interpreter->TextureCacheLookup(2, KeyAt(2)); // ... and entry 2 also
    // The id is read through the map and not through a lookup, because a lookup would count as a
    // use and save entry 3 from the eviction this test waits for.
    const uint32_t idOfEntry3 = interpreter->TextureCache.at(KeyAt(3))->TextureId;
    // Unit 4 is pointed at the entry about to go. Eviction has to null such pointers, or the unit
    // would keep the address of an entry that no longer exists.
    interpreter->CurrentTexture[4] = &*interpreter->TextureCache.at(KeyAt(3));
    gfx.log.Clear();
    EXPECT_FALSE(interpreter->TextureCacheLookup(0, KeyAt(kTextureCacheCapacity)));
    EXPECT_EQ(gfx.log.Count("NewTexture"), 0u);
    EXPECT_EQ(interpreter->TextureCache.size(), kTextureCacheCapacity);
    EXPECT_EQ(interpreter->TextureCache.count(KeyAt(3)), 0u);
    EXPECT_EQ(interpreter->TextureCache.at(KeyAt(kTextureCacheCapacity))->TextureId, idOfEntry3);
    EXPECT_EQ(interpreter->TextureCache.at(KeyAt(1))->TextureId, idOfEntry1);
    EXPECT_EQ(interpreter->CurrentTexture[4], nullptr);
}

// The loop runs one past the capacity with distinct keys. The last one evicts entry 0, the first
// created and never used again, and so gets id 1.
TEST_F(TextureCacheTest, OneMoreThanTheCapacityCreatesOnlyTheCapacity) {
    for (size_t i = 0; i <= kTextureCacheCapacity; i++) {
        interpreter->TextureCacheLookup(0, KeyAt(i));
    }
    EXPECT_EQ(gfx.log.Count("NewTexture"), kTextureCacheCapacity);
    EXPECT_EQ(interpreter->TextureCache.at(KeyAt(kTextureCacheCapacity))->TextureId, 1u);
}

TEST_F(TextureCacheTest, AfterAClearIdsAreReusedLastInFirstOut) {
    for (size_t i = 0; i < 3; i++) {
        interpreter->TextureCacheLookup(static_cast<int>(i), KeyAt(i));
    }
    interpreter->ClearTextureCache();
    EXPECT_TRUE(interpreter->TextureCache.empty());
    // The units point into the cache's entries, so a clear has to null all of them together with
    // the entries.
    EXPECT_THAT(interpreter->CurrentTexture, testing::Each(nullptr));
    std::vector<uint32_t> freed = interpreter->FreeTextureIds;
    ASSERT_EQ(freed.size(), 3u);
    gfx.log.Clear();
    std::vector<uint32_t> reused;
    // Indices 10 to 13 were not used before, so all four lookups miss. Three take the freed ids
    // from the back of the list, and the fourth finds it empty and creates id 4.
    for (size_t i = 10; i < 14; i++) {
        interpreter->TextureCacheLookup(0, KeyAt(i));
        reused.push_back(interpreter->CurrentTexture[0]->TextureId);
    }
    EXPECT_THAT(reused, ElementsAre(freed[2], freed[1], freed[0], 4u));
    EXPECT_EQ(gfx.log.Count("NewTexture"), 1u);
}

TEST_F(TextureCacheTest, InvalidatingAnAddressDropsAllItsKeysAndNothingElse) {
    TextureKey other = KeyAt(0);
    other.Palette = 2;
    interpreter->TextureCacheLookup(0, KeyAt(0));
    interpreter->TextureCacheLookup(1, other);
    interpreter->TextureCacheLookup(2, KeyAt(8));
    interpreter->TextureCacheLookup(3, KeyAt(9));
    // Clearing four entries puts four ids on the free list, and the three lookups that follow take
    // three of them. One id is left, so the test can tell appending to the list from replacing it.
    interpreter->ClearTextureCache();
    for (size_t i = 0; i < 2; i++) {
        interpreter->TextureCacheLookup(static_cast<int>(i), i == 0 ? KeyAt(0) : other);
    }
    interpreter->TextureCacheLookup(2, KeyAt(8));
    const std::vector<uint32_t> freeBefore = interpreter->FreeTextureIds;

    DisplayList list;
    list.Op(op::kInvalTexCache, 0, Pointer(texels.data()));
    // No key has this address, so the command must change nothing; the size checks below would
    // show an entry or an id lost to it.
    list.Op(op::kInvalTexCache, 0, Pointer(texels.data() + 50));
    Run(list);
    EXPECT_EQ(interpreter->TextureCache.size(), 1u);
    EXPECT_EQ(interpreter->TextureCache.count(KeyAt(8)), 1u);
    EXPECT_EQ(interpreter->CurrentTexture[0], nullptr);
    EXPECT_EQ(interpreter->CurrentTexture[1], nullptr);
    EXPECT_NE(interpreter->CurrentTexture[2], nullptr);
    ASSERT_EQ(interpreter->FreeTextureIds.size(), freeBefore.size() + 2);
    // The two ids released by the invalidation go behind the one already free, whose place at the
    // front is unchanged.
    EXPECT_TRUE(std::equal(freeBefore.begin(), freeBefore.end(), interpreter->FreeTextureIds.begin()));
}

// Address 0 stands for the whole cache. The path cache is given an entry by hand to show that it
// is emptied too, and the one texture's id goes to the free list.
TEST_F(TextureCacheTest, InvalidateWithZeroClearsEverything) {
    interpreter->TextureCacheLookup(0, KeyAt(0));
    interpreter->TexturePathCache.emplace("path", nullptr);
    DisplayList list;
    list.Op(op::kInvalTexCache, 0, 0);
    Run(list);
    EXPECT_TRUE(interpreter->TextureCache.empty());
    EXPECT_TRUE(interpreter->TexturePathCache.empty());
    EXPECT_EQ(interpreter->FreeTextureIds.size(), 1u);
}

TEST_F(TextureCacheTest, ExportedClearAndMipmapSwitchEmptyTheCache) {
    interpreter->TextureCacheLookup(0, KeyAt(0));
    gfx_texture_cache_clear();
    EXPECT_TRUE(interpreter->TextureCache.empty());
    interpreter->TextureCacheLookup(0, KeyAt(0));
    // The argument is whichever of 0 and 1 differs from the current setting, so the call is a real
    // change whatever the default is.
    interpreter->SetMipmaps(interpreter->Mipmaps == 0 ? 1 : 0);
    EXPECT_TRUE(interpreter->TextureCache.empty());
}

TEST_F(TextureCacheTest, RemovedEntryOfAUnitIsImportedAgain) {
    const std::vector<uint8_t> image(32, 0x55);
    LoadIntoTileZero(image);
    interpreter->ImportTexture(0, 0, false);
    // The tile and its load stay as they were; only the converted entry goes. The next import
    // therefore needs no new load, but must convert again because the unit's pointer is null.
    interpreter->InvalidateTextureCacheEntry(image.data());
    EXPECT_EQ(interpreter->CurrentTexture[0], nullptr);
    TakeUploads();
    interpreter->ImportTexture(0, 0, false);
    EXPECT_EQ(TakeUploads().size(), 1u);
}

TEST_F(TextureCacheTest, ABlockRetiredWholeIsForgottenOnceItsFramesArePresented) {
    // The list of retired blocks is shared by the whole process, so whatever earlier tests left
    // there is released first. The largest task number covers every block still waiting.
    RetiredTextures_TaskPresented(std::numeric_limits<uint64_t>::max());
    auto block = std::make_shared<std::vector<uint8_t>>(512);
    TextureKey palette = KeyAt(0);
    // This key has its texels outside the block and only a palette inside it, while the next has
    // its texels inside. Both must go, since either would match stale content once the memory is
    // used again.
    palette.PaletteSources[0] = block->data() + 32;
    TextureKey texelsKey = KeyAt(0);
    texelsKey.Address = block->data() + 64;
    interpreter->TextureCacheLookup(0, palette);
    interpreter->TextureCacheLookup(1, texelsKey);
    RetiredTextures_KeepRange(block, block->data(), block->size());
    block.reset();
    EXPECT_EQ(interpreter->TextureCache.size(), 2u) << "frames in flight still draw them";
    RetiredTextures_TaskPresented(std::numeric_limits<uint64_t>::max());
    EXPECT_TRUE(interpreter->TextureCache.empty()) << "a later block at those addresses is converted afresh";
}

// One block retired at its texels: the frames in flight keep drawing its picture, and
// once they are presented a new picture at the same address is converted afresh.
TEST_F(TextureCacheTest, AnAddressReusedAfterItsRetiredBlockWasFreedShowsTheNewPicture) {
    RetiredTextures_TaskPresented(std::numeric_limits<uint64_t>::max());
    // The memory at the address: the retired block's picture, then the next block's.
    std::vector<uint8_t> memory(32, 0x11);
    LoadIntoTileZero(memory);
    interpreter->ImportTexture(0, 0, false);
    const std::vector<RecordedUpload> first = TakeUploads();
    ASSERT_EQ(first.size(), 1u);
    // The vector owns the memory, so the deleter does nothing. Releasing the retired block then
    // leaves the address valid, and the test can write a second picture to the very same place.
    RetiredTextures_Keep(std::shared_ptr<const void>(memory.data(), [](const void*) {}), memory.data());
    interpreter->ImportTexture(0, 0, false);
    EXPECT_TRUE(TakeUploads().empty()) << "frames in flight still draw the retired picture";
    // The count of 1 depends on the release at the top of the test; a block left by another test
    // would add to it.
    ASSERT_EQ(RetiredTextures_TaskPresented(std::numeric_limits<uint64_t>::max()), 1u);
    std::fill(memory.begin(), memory.end(), 0x77);
    LoadIntoTileZero(memory);
    interpreter->ImportTexture(0, 0, false);
    const std::vector<RecordedUpload> second = TakeUploads();
    ASSERT_EQ(second.size(), 1u) << "the new picture is converted";
    // Both uploads have the same size, so only the colours can differ: texel 0x1111 has 5-bit red
    // 2 and texel 0x7777 has red 14.
    EXPECT_NE(second[0].Pixels, first[0].Pixels);
}

// G_REGBLENDEDTEX: slot 1 names the texture, slot 2 carries the mask and the replacement.
void RegisterBlended(DisplayList& list, const char* name, const uint8_t* mask, uint64_t replacement) {
    // The command takes two slots of the list. The list stores bare addresses, so the name, the
    // mask and the replacement must stay alive until it has run.
    list.Op(op::kRegBlendedTex, 0, Pointer(name)).Raw(Pointer(mask), replacement);
}

TEST_F(TextureCacheTest, BlendedTextureIsRegisteredWithoutTheResourcePrefix) {
    static const char kName[] = "__VRK__textures/door";
    const uint8_t mask[4] = { 1 };
    const uint8_t replacement[16] = {};
    DisplayList list;
    RegisterBlended(list, kName, mask, Pointer(replacement));
    // The probe shows that the run went on with the command after both slots.
    list.Probe(12);
    Run(list);
    ASSERT_EQ(interpreter->BlendedTextures.count("textures/door"), 1u);
    EXPECT_EQ(interpreter->BlendedTextures.at("textures/door").Mask, mask);
    EXPECT_EQ(interpreter->BlendedTextures.at("textures/door").Replacement, replacement);
    EXPECT_THAT(Probes(), ElementsAre(12));

    // The texture's path has an alt/ prefix that the registered name lacks, yet the load must
    // still find the entry.
    auto alternate = MakeTexture("alt/textures/door", std::vector<uint8_t>(16), 2, 2);
    interpreter->GfxDpSetTextureImage(0, G_IM_SIZ_16b, 2, nullptr, 0, { 2, 2, 1.0f, 1.0f, alternate, 2 },
                                      alternate->ImageData);
    interpreter->GfxDpLoadBlock(0, 0, 0, 3, 0);
    EXPECT_TRUE(Slot(0).Masked);
    EXPECT_TRUE(Slot(0).Blended);
}

// A mask without a replacement makes a load Masked but not Blended. Removing the entry leaves a
// slot already loaded as it was, since the flags are set at load time; the next load clears them.
TEST_F(TextureCacheTest, NullMaskRemovesTheEntryForLaterLoads) {
    static const char kName[] = "__VRK__textures/door";
    const uint8_t mask[4] = { 1 };
    auto texture = MakeTexture("textures/door", std::vector<uint8_t>(16), 2, 2);
    DisplayList list;
    RegisterBlended(list, kName, mask, 0);
    Run(list);
    interpreter->GfxDpSetTextureImage(0, G_IM_SIZ_16b, 2, nullptr, 0, { 2, 2, 1.0f, 1.0f, texture, 2 },
                                      texture->ImageData);
    interpreter->GfxDpLoadBlock(0, 0, 0, 3, 0);
    EXPECT_TRUE(Slot(0).Masked);
    EXPECT_FALSE(Slot(0).Blended);

    DisplayList removal;
    RegisterBlended(removal, kName, nullptr, 0);
    Run(removal);
    EXPECT_TRUE(interpreter->BlendedTextures.empty());
    EXPECT_TRUE(Slot(0).Masked);
    interpreter->GfxDpLoadBlock(0, 0, 0, 3, 0);
    EXPECT_FALSE(Slot(0).Masked);
}

// A name without the resource prefix is refused with an error and registers nothing, but the list
// still runs on to the probe.
TEST_F(TextureCacheTest, BlendedTextureNeedsAResourceName) {
    LogCapture logs;
    static const char kName[] = "textures/door";
    const uint8_t mask[4] = { 1 };
    DisplayList list;
    RegisterBlended(list, kName, mask, 0);
    list.Probe(13);
    Run(list);
    EXPECT_TRUE(interpreter->BlendedTextures.empty());
    EXPECT_TRUE(logs.Has(spdlog::level::err, "VRK_G_REGBLENDEDTEX: Texture is not a valid VRK resource name, unable "
                                             "to register blended texture"));
    EXPECT_THAT(Probes(), ElementsAre(13));
}

} // namespace

}  // namespace texture_cache_test
} // namespace qztest

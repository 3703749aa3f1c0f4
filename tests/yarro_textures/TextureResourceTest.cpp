// Texture images named by resource path or path hash, over a folder archive of
// texture resources.
#include "TextureFixture.h"
#include "bytestream/PathHash.h"
#include "corran/resource/ResourceLoader.h"
#include "corran/resource/ResourceManager.h"
#include "support/ContextFixture.h"
#include "support/Files.h"
#include "support/GraphicsResources.h"
#include "support/LogCapture.h"
#include "yarro/resource/type/Texture.h"

#include <gmock/gmock.h>

namespace qztest {
namespace texture_resource_test {

namespace {

using testing::ElementsAre;
using namespace Yarro;

// The interpreter's path cache is keyed by the address of the string. Named arrays give each path
// one address that all tests and cache lookups share.
const char kWallPath[] = "__VRK__textures/wall";
const char kMissingPath[] = "__VRK__textures/none";

class TextureResourceTest : public TextureTest {
  protected:
    // The files are written before the resource manager opens the folder, and the factories are
    // registered before anything is loaded from it.
    TextureResourceTest() {
        PayloadTexture wall;
        wall.type = 1;
        wall.width = 4;
        wall.height = 2;
        wall.flags = TEX_FLAG_LOAD_AS_RAW;
        wall.lineScale = 2.0f;
        // 4 by 2 texels of 4 bytes are 32 bytes.
        wall.image = std::string(32, '\x7F');
        const auto dir = mContext.Dir().Path() / "assets";
        WriteFile(dir / "textures" / "wall", TextureEntry(wall, 1));
        // In the archive, but not loadable. This is a different failure from a path that the
        // archive does not have, and the hash commands report the two differently.
        WriteFile(dir / "textures" / "broken", "not a resource");
        mContext.Get()->InitResourceManager({ "assets" }, {}, 100000, true);
        RegisterGraphicsFactories(*mContext.Get()->GetResourceManager()->GetResourceLoader());
        Open();
    }

    // Loads by the plain path, without the prefix. The tests compare the result with the
    // interpreter's pointer, so they rely on the manager handing out the same object for the same
    // path. Null if the resource does not load or is not a texture.
    std::shared_ptr<Texture> Wall() {
        return std::dynamic_pointer_cast<Texture>(
            mContext.Get()->GetResourceManager()->LoadResourceProcess("textures/wall"));
    }

    ContextScope mContext;
};

// The address in the command is that of a string. The prefix marks it as a path, and the pending
// image then takes its address, flags and description from the resource.
TEST_F(TextureResourceTest, ImageNamedByPathTakesTheTextureAndItsDescription) {
    DisplayList list;
    SetTimg(list, 0, G_IM_SIZ_32b, 4, Pointer(kWallPath));
    Run(list);
    const auto wall = Wall();
    ASSERT_NE(wall, nullptr);
    const PendingTextureImage& pending = interpreter->Qdp.TextureImage;
    EXPECT_EQ(pending.Address, wall->ImageData);
    EXPECT_EQ(pending.Flags, TEX_FLAG_LOAD_AS_RAW);
    EXPECT_EQ(pending.Info.Texture, wall);
    EXPECT_EQ(pending.Info.Width, 4);
    EXPECT_EQ(pending.Info.Height, 2);
    EXPECT_FLOAT_EQ(pending.Info.LineScale, 2.0f);
    EXPECT_EQ(pending.Info.Type, 1u);
    EXPECT_EQ(interpreter->TexturePathCache.count(kWallPath), 1u);
}

// Switching the cache off also empties it, so no stale entry can answer later. Paths still resolve
// without it, by a lookup on every run.
TEST_F(TextureResourceTest, PathCacheIsKeyedByTheStringsAddressAndCanBeSwitchedOff) {
    DisplayList list;
    SetTimg(list, 0, G_IM_SIZ_32b, 4, Pointer(kWallPath));
    Run(list);
    const auto cached = interpreter->TexturePathCache.at(kWallPath);
    Run(list);
    EXPECT_EQ(interpreter->TexturePathCache.at(kWallPath), cached);
    interpreter->SetHashLookupCaching(false);
    EXPECT_TRUE(interpreter->TexturePathCache.empty());
    Run(list);
    EXPECT_TRUE(interpreter->TexturePathCache.empty());
    EXPECT_EQ(interpreter->Qdp.TextureImage.Info.Texture, Wall());
}

// A path that does not resolve leaves the earlier image pending and drops the command behind it,
// so probe 10 is lost and 11 runs. The failure is not cached either.
TEST_F(TextureResourceTest, MissingImageKeepsThePendingImageAndSkipsTheNextCommand) {
    const std::vector<uint8_t> image(16);
    DisplayList list;
    SetTimg(list, 0, G_IM_SIZ_16b, 2, Pointer(image.data()));
    SetTimg(list, 0, G_IM_SIZ_32b, 4, Pointer(kMissingPath));
    list.Probe(10).Probe(11);
    Run(list);
    EXPECT_EQ(interpreter->Qdp.TextureImage.Address, image.data());
    EXPECT_THAT(Probes(), ElementsAre(11));
    EXPECT_TRUE(interpreter->TexturePathCache.empty());
}

TEST_F(TextureResourceTest, ImageByHashPatchesTheListWithTheImageAddress) {
    DisplayList list;
    // The first word holds the size code 3, 32 bits, from bit 19 up, and the width minus one: 3
    // means 4 texels. The hash fills the second slot.
    list.Op(op::kSetTimgHash, (3u << 19) | 3).Hash(crc64_path_hash("textures/wall"));
    list.Probe(10);
    Run(list);
    const auto wall = Wall();
    // The first run writes the address into the list itself, so the image has to stay loaded for
    // as long as the list is in use.
    EXPECT_EQ(list.At(0)->w1, Pointer(wall->ImageData));
    EXPECT_EQ(interpreter->Qdp.TextureImage.Address, wall->ImageData);
    EXPECT_EQ(interpreter->Qdp.TextureImage.Width, 4u);
    EXPECT_EQ(interpreter->Qdp.TextureImage.Size, G_IM_SIZ_32b);
    EXPECT_THAT(Probes(), ElementsAre(10));
    // Emptied so that the second run, over the patched list, has to set the image again.
    interpreter->Qdp.TextureImage = {};
    Run(list);
    EXPECT_EQ(interpreter->Qdp.TextureImage.Address, wall->ImageData);
}

// The command's two slots and the one behind them are passed over: probe 10 is lost. A hash that
// the archive does not know leaves no message.
TEST_F(TextureResourceTest, UnknownHashConsumesThreeSlotsSilently) {
    LogCapture logs;
    DisplayList list;
    list.Op(op::kSetTimgHash, 3).Hash(crc64_path_hash("textures/none"));
    list.Probe(10).Probe(11);
    Run(list);
    EXPECT_THAT(Probes(), ElementsAre(11));
    EXPECT_FALSE(logs.Contains("Texture is null"));
}

// Here the hash is known but loading fails. The same three slots are consumed, and this time an
// error is logged.
TEST_F(TextureResourceTest, HashOfAnUnreadableResourceIsLogged) {
    LogCapture logs;
    DisplayList list;
    list.Op(op::kSetTimgHash, 3).Hash(crc64_path_hash("textures/broken"));
    list.Probe(10).Probe(11);
    Run(list);
    EXPECT_THAT(Probes(), ElementsAre(11));
    EXPECT_TRUE(logs.Has(spdlog::level::err, "G_SETTIMG_VRK_HASH: Texture is null"));
}

// This form fills one slot, and a failure does not cost the next command: both probes run. The
// image from the first command stays pending after the second one fails.
TEST_F(TextureResourceTest, ImageByFilePath) {
    LogCapture logs;
    DisplayList list;
    list.Op(op::kSetTimgFilepath, (3u << 19) | 3, Pointer(kWallPath)).Probe(10);
    list.Op(op::kSetTimgFilepath, (3u << 19) | 3, Pointer(kMissingPath)).Probe(11);
    Run(list);
    EXPECT_EQ(interpreter->Qdp.TextureImage.Address, Wall()->ImageData);
    EXPECT_THAT(Probes(), ElementsAre(10, 11));
    EXPECT_TRUE(logs.Has(spdlog::level::err, "G_SETTIMG_VRK_FILEPATH: Texture is null"));
}

// The entry is stored under the path without its prefix, and registering again replaces it. A
// replacement that cannot be loaded becomes null while the mask is kept. The mask is held by
// pointer, so it must outlive the entry.
TEST_F(TextureResourceTest, ReplacementNamedByPathUsesTheTexturesImage) {
    const uint8_t mask[8] = { 1 };
    interpreter->RegisterBlendedTexture("__VRK__textures/door", mask, reinterpret_cast<const uint8_t*>(kWallPath));
    EXPECT_EQ(interpreter->BlendedTextures.at("textures/door").Replacement, Wall()->ImageData);
    interpreter->RegisterBlendedTexture("__VRK__textures/door", mask, reinterpret_cast<const uint8_t*>(kMissingPath));
    EXPECT_EQ(interpreter->BlendedTextures.at("textures/door").Replacement, nullptr);
    EXPECT_EQ(interpreter->BlendedTextures.at("textures/door").Mask, mask);
}

} // namespace

}  // namespace texture_resource_test
} // namespace qztest

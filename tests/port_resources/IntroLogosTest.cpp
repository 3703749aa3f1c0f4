// The port's boot logos: every map load preloads the port's logo model and animations
// under the game's ids, and the boot logo maps take the port's xylophone texture.
#include "ResourceFixture.h"

#include "corran/resource/type/Blob.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Cutscenes/IntroLogos.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "support/NullPortHooks.h"

#include <cstring>

namespace intro_logos_test {

namespace {

using qztest::BlobEntry;

// Runs the logo code against a real event system and a small archive. Each test mounts, calls
// IntroLogos_Init, then raises map loads by hand.
class IntroLogosTest : public qztest::PortResourceTest {
  protected:
    void SetUp() override {
        PortResourceTest::SetUp();
        // The port's events are registered with this system on the next line, so it has to exist
        // first.
        ASSERT_TRUE(mContext.Get()->InitEventSystem());
        qztest::RegisterPortEvents();
    }
    void TearDown() override {
        // No registration outlives this event system.
        CVarSetInteger("gSettings.BootSequence", 1);
        IntroLogos_Init();
        // The event ids belong to the context that the base class takes down next, so they are
        // dropped before it goes.
        qztest::ForgetPortEvents();
        PortResourceTest::TearDown();
    }

    // The scene texture always holds "theirs"; the port's own texture, "ours", is added on
    // request, so a test can tell which one is in place.
    void MountLogos(bool withXylophone) {
        std::vector<qztest::ZipEntry> entries = {
            { "models/quorvane", BlobEntry("model") },
            { "anim/quorvane_walk", BlobEntry("walk") },
            { "anim/quorvane_shrug", BlobEntry("shrug") },
            { "assets/model/ASSET_3B1_UNNAMED_tex_6", BlobEntry("theirs") },
        };
        if (withXylophone) {
            entries.push_back({ "textures/intro/xylophone", BlobEntry("ours") });
        }
        qztest::WriteZip("port.v2k", entries);
        Mount({ "port.v2k" });
    }

    // Raises the map-load event directly, with the map number as the one field set, so no map has
    // to be loaded.
    static void LoadMap(int32_t map) {
        MapLoadArgs args {};
        args.map = map;
        EventSystemCallEvent(PortEventIds::OnMapLoad, &args, __FILE__, __LINE__, "test");
    }

    std::string SceneTexture() {
        // A resource that is absent gives an empty string, which fails a comparison instead of
        // crashing. Six is the length of "theirs", the longest text stored here.
        auto* data = static_cast<const char*>(Manager()->GetResourceRawPointer("assets/model/ASSET_3B1_UNNAMED_tex_6"));
        // The blobs' padding ends the text.
        return data != nullptr ? std::string(data, strnlen(data, 6)) : std::string();
    }
};

// Sizes tell the assets apart from an empty cache: "model" and "shrug" are 5 bytes and "walk" is
// 4, each plus the blob's padding. Loading map 1, not a logo map, is enough to preload them.
TEST_F(IntroLogosTest, DefaultSequencePreloadsTheLogoAssets) {
    MountLogos(false);
    IntroLogos_Init();
    LoadMap(1);
    EXPECT_EQ(ResourceHelpers_GetCachedAssetSize(934), 5u + Corran::Blob::kPadding);
    EXPECT_EQ(ResourceHelpers_GetCachedAssetSize(143), 4u + Corran::Blob::kPadding);
    EXPECT_EQ(ResourceHelpers_GetCachedAssetSize(144), 5u + Corran::Blob::kPadding);
    LoadMap(31);
    EXPECT_EQ(SceneTexture(), "theirs") << "no port xylophone in any archive";
}

TEST_F(IntroLogosTest, BootLogoMapsTakeThePortsXylophone) {
    MountLogos(true);
    IntroLogos_Init();
    // Map 5 goes first, because once the texture has been swapped it could no longer show that map
    // 5 left it alone.
    LoadMap(5);
    EXPECT_EQ(SceneTexture(), "theirs") << "only the boot logo maps";
    LoadMap(30);
    EXPECT_EQ(SceneTexture(), "ours");
}

// The archive holds everything the logos need, so the sizes of 0 and the unchanged texture come
// from the setting alone.
TEST_F(IntroLogosTest, OtherSequencesLoadNothing) {
    MountLogos(true);
    // Has to come before Init, which decides by this value whether to take part in map loads.
    CVarSetInteger("gSettings.BootSequence", 1);
    IntroLogos_Init();
    LoadMap(31);
    EXPECT_EQ(ResourceHelpers_GetCachedAssetSize(934), 0u);
    EXPECT_EQ(SceneTexture(), "theirs");
}

} // namespace

}  // namespace intro_logos_test

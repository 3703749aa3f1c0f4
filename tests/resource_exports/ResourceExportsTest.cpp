/*
 * Checks the exported C-style resource functions against real archives written for each test, from
 * path and hash lookups to caching, dirtying, unloading and version lists. The fixture writes two
 * small archives, starts a resource manager on them and registers the graphics factories, so a
 * call goes through the same archive reading and parsing as a normal load. Tests then compare what
 * the exports answer with what the manager itself holds in its cache, and count captured log
 * messages to tell a silent failure from a reported one.
 */
#include "bytestream/PathHash.h"
#include "corran/resource/ResourceLoader.h"
#include "corran/resource/ResourceManager.h"
#include "libquillon/bridge/resourcebridge.h"
#include "support/ContextFixture.h"
#include "support/GraphicsResources.h"
#include "support/LogCapture.h"
#include "support/WaitUntil.h"
#include "support/ZipFixture.h"
#include "yarro/resource/type/DisplayList.h"
#include "yarro/resource/type/Texture.h"

#include <gtest/gtest.h>
#include <limits>

namespace resource_exports_test {

namespace {

using Corran::ResourceIdentifier;
using spdlog::level::err;

// Texture queries log this error when they get no texture; the data, size and custom-flag queries
// fail without it, and the tests count it to tell the two apart.
constexpr const char* kTextureMissing = "Given texture path is a non-existent resource";
// What a texture size query answers on failure. Width and height queries answer 0xFFFF instead,
// the same pattern in 16 bits.
constexpr uint64_t kAllBits = std::numeric_limits<uint64_t>::max();
// More reserved threads than any machine has: the loading pool gets one worker.
constexpr uint32_t kOneWorker = 100000;

// Gives each test a running manager with nothing loaded from the cache's point of view, so a test
// that needs a cached resource must load it first.
class ResourceExportsTest : public qztest::ContextTest {
  protected:
    // Two archives: "base.v2k" (game version 0x11) and "extra.v2k" (0x22).
    void SetUp() override {
        // Width, height and byte size differ within each texture, so a query that returns the
        // wrong field is noticed: 32 x 16 texels at two bytes make 1024, and 2 x 3 at four bytes
        // make 24.
        qztest::WriteZip("base.v2k", {
                                         { "version", qztest::VersionEntry(0, 0x11) },
                                         { "textures/grass", qztest::TextureEntry({ .type = 2, .width = 32,
                                                                                     .height = 16,
                                                                                     .image = std::string(1024, 'g') }) },
                                         { "textures/sky", qztest::TextureEntry({ .width = 2, .height = 3,
                                                                                   .image = std::string(24, 's') },
                                                                                 0) },
                                         { "vtx/quad", qztest::VertexEntry({ { 1, 2, 3, 0, 0, 0, 0, 0, 0, 0 } }) },
                                     });
        qztest::WriteZip("extra.v2k",
                         {
                             { "version", qztest::VersionEntry(1, 0x22) },
                             { "dl/xml_list", R"(<DisplayList Version="0"><PipeSync/><EndDisplayList/></DisplayList>)" },
                         });
        // Comes last because the archives must be on disk before the manager opens them.
        Start({ "base.v2k", "extra.v2k" });
    }

    void Start(const std::vector<std::string>& archives) {
        // A failed ASSERT returns only from this helper, leaving the factories unregistered;
        // googletest then skips the test body because the failure happened during SetUp.
        ASSERT_TRUE(mContext.Get()->InitResourceManager(archives, {}, kOneWorker, true));
        // Must run before the first load, since the loader needs these factories to turn archive
        // entries into textures, vertices and display lists.
        qztest::RegisterGraphicsFactories(*Manager()->GetResourceLoader());
    }

    std::shared_ptr<Corran::ResourceManager> Manager() { return mContext.Get()->GetResourceManager(); }

    // Looks into the cache without loading. The tests read the entry by its index: 1 means the
    // resource is held, 0 that it is not.
    Corran::ResourceCacheEntry Cached(const std::string& path) {
        return Manager()->CheckCache(ResourceIdentifier(path, 0, nullptr), true);
    }

    qztest::LogCapture log;
};

TEST_F(ResourceExportsTest, TheCrcOfAPathIsTheKeyTheArchivesFileItUnder) {
    EXPECT_EQ(ResourceGetCrcByName("textures/grass"), crc64_path_hash("textures/grass"));
    EXPECT_STREQ(ResourceGetNameByCrc(ResourceGetCrcByName("textures/grass")), "textures/grass");
    EXPECT_STREQ(ResourceGetNameByCrc(ResourceGetCrcByName("dl/xml_list")), "dl/xml_list");
    // A path no archive holds still has its hash, and the hash names nothing.
    EXPECT_EQ(ResourceGetCrcByName("no/such/path"), crc64_path_hash("no/such/path"));
    EXPECT_EQ(ResourceGetNameByCrc(ResourceGetCrcByName("no/such/path")), nullptr);
    EXPECT_FALSE(Cached("textures/grass").index() == 1) << "asking for a hash loads nothing";
}

TEST_F(ResourceExportsTest, TextureQueriesAnswerFromTheLoadedTexture) {
    EXPECT_EQ(ResourceGetTexWidthByName("textures/grass"), 32);
    EXPECT_EQ(ResourceGetTexHeightByName("textures/grass"), 16);
    EXPECT_EQ(ResourceGetTexSizeByName("textures/grass"), 1024u);
    const uint64_t sky = ResourceGetCrcByName("textures/sky");
    EXPECT_EQ(ResourceGetTexWidthByCrc(sky), 2);
    EXPECT_EQ(ResourceGetTexHeightByCrc(sky), 3);
    EXPECT_EQ(ResourceGetTexSizeByCrc(sky), 24u);
    EXPECT_EQ(log.Count(err, kTextureMissing), 0u);
}

TEST_F(ResourceExportsTest, TextureQueriesOfAMissingPathAnswerAllBitsAndLogOncePerCall) {
    // The error counts below are running totals: one call gives 1, two more by name give 3, and
    // three by hash give 6.
    EXPECT_EQ(ResourceGetTexHeightByName("textures/missing"), 0xFFFF);
    EXPECT_EQ(log.Count(err, kTextureMissing), 1u) << log.Text();
    EXPECT_EQ(ResourceGetTexWidthByName("textures/missing"), 0xFFFF);
    EXPECT_EQ(ResourceGetTexSizeByName("textures/missing"), kAllBits);
    EXPECT_EQ(log.Count(err, kTextureMissing), 3u);

    const uint64_t unknown = 0x0123456789ABCDEF;
    EXPECT_EQ(ResourceGetTexSizeByCrc(unknown), kAllBits);
    EXPECT_EQ(ResourceGetTexWidthByCrc(unknown), 0xFFFF);
    EXPECT_EQ(ResourceGetTexHeightByCrc(unknown), 0xFFFF);
    EXPECT_EQ(log.Count(err, kTextureMissing), 6u);
}

TEST_F(ResourceExportsTest, AResourceOfAnotherKindIsNotReadAsATexture) {
    // This path exists and loads, but as vertices, so the texture queries must answer and log
    // exactly as for a missing path.
    EXPECT_EQ(ResourceGetTexWidthByName("vtx/quad"), 0xFFFF);
    EXPECT_EQ(ResourceGetTexSizeByName("vtx/quad"), kAllBits);
    EXPECT_EQ(log.Count(err, kTextureMissing), 2u);
}

TEST_F(ResourceExportsTest, DataSizeAndCustomFlagComeFromTheResource) {
    void* data = ResourceGetDataByName("textures/grass");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(static_cast<char*>(data), 4), "gggg");
    // The prefixed path must lead to the very same cached data, hence the comparison of pointers
    // and not of contents.
    EXPECT_EQ(ResourceGetDataByName("__VRK__textures/grass"), data);
    EXPECT_EQ(ResourceGetDataByCrc(ResourceGetCrcByName("textures/grass")), data);
    EXPECT_EQ(ResourceGetSizeByName("textures/grass"), 1024u);
    // The entry holds a single vertex, so 24 bytes is the size of one vertex in memory.
    EXPECT_EQ(ResourceGetSizeByCrc(ResourceGetCrcByName("vtx/quad")), 24u);
    EXPECT_FALSE(ResourceGetIsCustomByName("textures/grass"));
    // An XML document is always custom data.
    EXPECT_TRUE(ResourceGetIsCustomByName("dl/xml_list"));
    EXPECT_TRUE(ResourceGetIsCustomByCrc(ResourceGetCrcByName("dl/xml_list")));
}

TEST_F(ResourceExportsTest, AFailedLoadAnswersNullZeroAndFalseWithoutAMessageOfItsOwn) {
    EXPECT_EQ(ResourceGetDataByName("no/such"), nullptr);
    EXPECT_EQ(ResourceGetSizeByName("no/such"), 0u);
    EXPECT_FALSE(ResourceGetIsCustomByName("no/such"));
    EXPECT_EQ(ResourceGetDataByCrc(1), nullptr);
    EXPECT_EQ(ResourceGetSizeByCrc(1), 0u);
    EXPECT_FALSE(ResourceGetIsCustomByCrc(1));
    EXPECT_EQ(log.Count(err, kTextureMissing), 0u);
}

TEST_F(ResourceExportsTest, AnXmlDisplayListLoadsFromAnArchive) {
    const auto* commands = static_cast<const Gfx*>(ResourceGetDataByName("dl/xml_list"));
    ASSERT_NE(commands, nullptr) << log.Text();
    // Two commands of 16 bytes each, one for each element of the XML.
    EXPECT_EQ(ResourceGetSizeByName("dl/xml_list"), 32u);
    // The command code sits in the top byte of the first word: 0xE7 for PipeSync, then 0xB8 for
    // EndDisplayList, in document order.
    EXPECT_EQ(commands[0].w0, 0xE7000000u);
    EXPECT_EQ(commands[1].w0, 0xB8000000u);
}

TEST_F(ResourceExportsTest, DirtyingMakesTheNextLoadReadTheFileAgainWhileHoldersKeepTheOldData) {
    // Holding this pointer keeps the old texture alive after it is replaced, so the new one cannot
    // land at the same address and the inequality checks below are meaningful.
    const auto old = std::dynamic_pointer_cast<Yarro::Texture>(Manager()->LoadResource("textures/grass"));
    ASSERT_NE(old, nullptr);
    // Dirtying only marks the cached object; the replacement is made by the next load.
    ResourceDirtyByName("textures/grass");
    EXPECT_TRUE(old->IsDirty());
    const auto fresh = Manager()->LoadResource("textures/grass");
    EXPECT_NE(fresh, old);
    EXPECT_NE(ResourceGetDataByName("textures/grass"), static_cast<void*>(old->ImageData));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(old->ImageData), 4), "gggg");

    const auto sky = Manager()->LoadResource("textures/sky");
    ResourceDirtyByCrc(ResourceGetCrcByName("textures/sky"));
    EXPECT_TRUE(sky->IsDirty());
    // Dirtying what does not load does nothing.
    ResourceDirtyByName("no/such");
    ResourceDirtyByCrc(42);
}

TEST_F(ResourceExportsTest, UnloadingDropsTheCacheEntryAndIgnoresWhatIsNotCached) {
    // Kept until the reload below, so that a different pointer there proves a new object and not
    // reused memory.
    const auto first = Manager()->LoadResource("textures/grass");
    ASSERT_NE(first, nullptr);
    ResourceUnloadByName("textures/never_loaded");
    ResourceUnloadByCrc(0x42); // a hash no archive knows
    EXPECT_EQ(Cached("textures/grass").index(), 1u);

    ResourceUnloadByCrc(ResourceGetCrcByName("textures/grass"));
    EXPECT_EQ(Cached("textures/grass").index(), 0u);
    EXPECT_NE(Manager()->LoadResource("textures/grass"), first);

    ResourceUnloadByName("textures/grass");
    EXPECT_EQ(Cached("textures/grass").index(), 0u);
}

TEST_F(ResourceExportsTest, DirectoryOperationsLoadDirtyAndUnloadTheListedPaths) {
    ResourceLoadDirectory("textures/*");
    ASSERT_EQ(Cached("textures/grass").index(), 1u);
    ASSERT_EQ(Cached("textures/sky").index(), 1u);
    // The pattern must load only what it matches, so the vertices stay out of the cache.
    EXPECT_EQ(Cached("vtx/quad").index(), 0u);
    const auto grass = Manager()->GetCachedResource(Cached("textures/grass"));

    ResourceDirtyDirectory("textures/gr*");
    // The mark may be set after the call has returned, so the test polls for it.
    EXPECT_TRUE(qztest::WaitUntil([&] { return grass->IsDirty(); }));

    ResourceUnloadDirectory("textures/*");
    EXPECT_EQ(Cached("textures/sky").index(), 0u);

    ResourceLoadDirectoryAsync("vtx/*");
    // The asynchronous load returns before the resource is cached, so this waits as well.
    EXPECT_TRUE(qztest::WaitUntil([&] { return Cached("vtx/quad").index() == 1; }));
}

TEST_F(ResourceExportsTest, GameVersionsAreCopiedAsFarAsTheyFitAndAllAreCounted) {
    // The filler values show which elements the call wrote.
    uint32_t versions[2] = { 0xAAAAAAAA, 0xAAAAAAAA };
    uint64_t count = 0;
    // The second argument is a size in bytes: 4 has room for one version, so the second element
    // keeps its filler while the count still reports both.
    ResourceGetGameVersions(versions, 4, &count);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(versions[0], 0x11u);
    EXPECT_EQ(versions[1], 0xAAAAAAAAu);

    ResourceGetGameVersions(versions, sizeof(versions), &count);
    EXPECT_EQ(versions[1], 0x22u);
    // With no buffer and size 0 the call gives just the count, which lets a caller size its array
    // first.
    ResourceGetGameVersions(nullptr, 0, &count);
    EXPECT_EQ(count, 2u);

    EXPECT_TRUE(ResourceHasGameVersion(0x22));
    EXPECT_FALSE(ResourceHasGameVersion(0x33));
    EXPECT_TRUE(IsResourceManagerLoaded());
}

// Has no SetUp of its own, so the test decides which archives the manager is given.
class ResourceExportsWithoutArchivesTest : public qztest::ContextTest {};

TEST_F(ResourceExportsWithoutArchivesTest, NoVersionIsKnownWhileNoArchiveIsLoaded) {
    // Initialising succeeds even though the archive does not exist; whether anything was loaded is
    // a separate question, asked next.
    ASSERT_TRUE(mContext.Get()->InitResourceManager({ "absent.v2k" }, {}, kOneWorker, true));
    EXPECT_FALSE(IsResourceManagerLoaded());
    // Besides a version used by the other fixture, both extremes are tried, since an empty list
    // must match no value at all.
    for (const uint32_t version : { 0u, 0x11u, 0xFFFFFFFFu }) {
        EXPECT_FALSE(ResourceHasGameVersion(version));
    }
    // Starts at a nonzero value so that the 0 expected below must have been written by the call.
    uint64_t count = 99;
    ResourceGetGameVersions(nullptr, 0, &count);
    EXPECT_EQ(count, 0u);
}

} // namespace

}  // namespace resource_exports_test

/*
 * Exercises the resource manager through its public calls over small zip archives that the tests
 * write themselves. An archive has to exist on disk before the manager is started over it, and log
 * captures are opened after the start, so that their counts cover just the loads under test. Equal
 * pointers from two loads show that the second came from the cache, while a different pointer
 * shows that the entry was read again. Cache state is checked separately through the stored error
 * or resource, because a failed load and a path never loaded both give the caller null.
 */
#include "ResourceFixture.h"
#include "bytestream/PathHash.h"
#include "corran/resource/ResourceLoader.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "corran/resource/type/Blob.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <thread>

namespace manager_test {

namespace {

using Corran::IResource;
using Corran::ResourceIdentifier;
using Corran::ResourceLoadError;
using spdlog::level::err;
using spdlog::level::trace;

// The loaded data is 16 bytes longer than the text put into the archive, so "hello" comes back as
// 21 bytes and the last 16 are cut off here. The cast is unchecked: the resource must be a blob
// and must not be null.
std::string BlobText(const std::shared_ptr<IResource>& resource) {
    const auto& data = std::static_pointer_cast<Corran::Blob>(resource)->Data;
    return std::string(data.begin(), data.end() - 16);
}

// Adds shortcuts for the common case of one archive and for looking at the cache without starting
// a load.
class ManagerTest : public qztest::ResourceTest {
  protected:
    // One zip archive, "data.v2k", holding entries.
    void StartWith(const std::vector<qztest::ZipEntry>& entries) {
        qztest::WriteZip("data.v2k", entries);
        Start({ "data.v2k" });
    }

    // Looks under owner 0, so a resource cached for another owner is reported as not cached.
    // Element 0 of the result is read as the error and element 1 as the resource.
    Corran::ResourceCacheEntry Cached(const std::string& path) {
        return Manager()->CheckCache(ResourceIdentifier(path, 0, nullptr), true);
    }

    // Waits until the tasks queued so far have run: the pool has a single worker,
    // which takes this lowest-priority task last.
    void WaitForQueuedTasks() { Manager()->LoadResourcesAsync("nothing matches this", INT16_MIN).get(); }
};

TEST_F(ManagerTest, LoadsByPathIdentifierAndHashIntoOneObject) {
    StartWith({ { "a/blob", qztest::BlobEntry("hello") } });
    qztest::LogCapture log;
    const auto byPath = Manager()->LoadResource("a/blob");
    ASSERT_NE(byPath, nullptr) << log.Text();
    EXPECT_EQ(BlobText(byPath), "hello");
    EXPECT_EQ(Manager()->LoadResource(ResourceIdentifier("a/blob", 0, nullptr)), byPath);
    EXPECT_EQ(Manager()->LoadResource(crc64_path_hash("a/blob")), byPath);
    EXPECT_EQ(Manager()->LoadResourceProcess("a/blob"), byPath);
    // Four further lookups follow the first load, by path, identifier and hash, yet the load is
    // logged once, so they were all served from the cache.
    EXPECT_EQ(log.Count(trace, "Loaded Resource a/blob on ResourceManager"), 1u) << log.Text();
}

TEST_F(ManagerTest, EmbeddedPathPrefixNamesTheSameEntry) {
    StartWith({ { "a/blob", qztest::BlobEntry("hello") } });
    const auto plain = Manager()->LoadResource("a/blob");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(Manager()->LoadResource("__VRK__a/blob"), plain);
    EXPECT_EQ(Manager()->LoadResourceProcess("__VRK__a/blob"), plain);
    // The prefix must be removed on the asynchronous route too, before the cache key is formed.
    // Otherwise the prefixed path would get an entry and an object of its own.
    EXPECT_EQ(Manager()->LoadResourceAsync(ResourceIdentifier("__VRK__a/blob", 0, nullptr)).get(), plain);
    EXPECT_TRUE(Corran::ResourceManager::HasResourcePathPrefix("__VRK__x"));
    EXPECT_FALSE(Corran::ResourceManager::HasResourcePathPrefix("__VRK_x"));
    EXPECT_FALSE(Corran::ResourceManager::HasResourcePathPrefix(nullptr));
}

// A path from a mod may repeat the prefix without end: all of it goes at once, without
// a call or a copy per prefix (a deep recursion would overflow the stack here).
TEST_F(ManagerTest, EveryRepeatedPrefixIsStrippedInOnePass) {
    StartWith({ { "a/blob", qztest::BlobEntry("hello") } });
    const auto plain = Manager()->LoadResource("a/blob");
    ASSERT_NE(plain, nullptr);
    std::string repeated;
    for (int i = 0; i < 100000; i++) {
        repeated += Corran::ResourceManager::kEmbeddedPathPrefix;
    }
    EXPECT_EQ(Manager()->LoadResource(repeated + "a/blob"), plain);
    EXPECT_EQ(Manager()->LoadResourceProcess(repeated + "a/blob"), plain);
    EXPECT_EQ(Manager()->LoadResourceAsync(ResourceIdentifier(repeated + "a/blob", 0, nullptr)).get(), plain);
    // What is left after the prefixes is the path, even when it is empty.
    EXPECT_EQ(Manager()->LoadResource(repeated), nullptr);
    // This remainder lacks the last underscore of the prefix, so it stays as an ordinary path, and
    // no entry has that name.
    EXPECT_EQ(Manager()->LoadResource(repeated + "__VRK_a/blob"), nullptr);
}

TEST_F(ManagerTest, UnknownHashLoadsNothing) {
    StartWith({ { "a/blob", qztest::BlobEntry("hello") } });
    qztest::LogCapture log;
    // The cast selects the overload that takes a hash. No entry in the archive has this hash, so
    // there is no path to load.
    EXPECT_EQ(Manager()->LoadResource(uint64_t(12345)), nullptr);
    EXPECT_TRUE(log.Has(trace, "ResourceLoad: Unknown crc 12345\n")) << log.Text();
}

TEST_F(ManagerTest, MissingPathIsRememberedButSearchedAgain) {
    StartWith({ { "a/blob", qztest::BlobEntry("hello") } });
    qztest::LogCapture log;
    EXPECT_EQ(Manager()->LoadResource("missing"), nullptr);
    EXPECT_EQ(log.Count(trace, "Failed to load resource file at path missing"), 2u) << log.Text();
    EXPECT_EQ(std::get<0>(Cached("missing")), ResourceLoadError::LoadFailed);

    // The failure is in the cache by now, but it does not stop a new search: two loads give two
    // "Could not load" lines. A file that turns up later can therefore still be found.
    EXPECT_EQ(Manager()->LoadResource("missing"), nullptr);
    EXPECT_EQ(log.Count(trace, "Could not load File missing in ResourceManager"), 2u) << log.Text();
}

// The entry exists but is too short to hold the 64-byte header, so the failure comes from its
// content and not from the search.
TEST_F(ManagerTest, FailureStaysCachedUntilDirtied) {
    StartWith({ { "broken", "too short" } });
    EXPECT_EQ(Manager()->LoadResource("broken"), nullptr);
    EXPECT_EQ(std::get<0>(Cached("broken")), ResourceLoadError::LoadFailed);
    Manager()->DirtyResources("broken");
    // Dirtying a set runs as a task on the pool, so the cache may still hold the old state until
    // that task has finished.
    WaitForQueuedTasks();
    EXPECT_EQ(std::get<0>(Cached("broken")), ResourceLoadError::NotCached);
}

TEST_F(ManagerTest, DirtiedResourceIsReadAgainWhileHoldersKeepTheOldOne) {
    StartWith({ { "a/blob", qztest::BlobEntry("hello") }, { "a/other", qztest::BlobEntry("other") } });
    const auto first = Manager()->LoadResource("a/blob");
    ASSERT_NE(first, nullptr);
    first->Dirty();
    const auto second = Manager()->LoadResource("a/blob");
    ASSERT_NE(second, nullptr);
    // The pointers can be compared because first is still held: its memory cannot be reused for
    // the second object. Holding it also keeps its data readable after the cache has moved on.
    EXPECT_NE(second, first);
    EXPECT_EQ(BlobText(first), "hello");
    EXPECT_EQ(std::get<1>(Cached("a/blob")), second);
}

// Loads one resource inside the mask and one outside it. "a/other" matches the mask but was never
// loaded, so the set also has a member with nothing in the cache to mark.
TEST_F(ManagerTest, DirtyResourcesMarksTheCachedMembersOfTheSet) {
    StartWith({ { "a/blob", qztest::BlobEntry("hello") },
                { "a/other", qztest::BlobEntry("other") },
                { "b/kept", qztest::BlobEntry("kept") } });
    const auto blob = Manager()->LoadResource("a/blob");
    const auto kept = Manager()->LoadResource("b/kept");
    Manager()->DirtyResources("a/*");
    WaitForQueuedTasks();
    EXPECT_TRUE(blob->IsDirty());
    EXPECT_FALSE(kept->IsDirty());
    const auto reloaded = Manager()->LoadResource("a/blob");
    EXPECT_NE(reloaded, blob);
    EXPECT_EQ(BlobText(reloaded), "hello");
    EXPECT_EQ(Manager()->LoadResource("b/kept"), kept);
}

// One combination of the global switch and the per-call exact flag, with the text of the entry
// that should win.
struct AltCase {
    const char* name;
    bool enabled;
    bool exact;
    const char* expected;
};

// The parameter interface is mixed in separately because the fixture already derives from
// testing::Test.
class AltAssetTest : public ManagerTest, public testing::WithParamInterface<AltCase> {};

// Both entries exist, so the text tells which one was chosen: "alternate" comes from alt/p and
// "plain" from p. An exact request bypasses the alternate even while alternates are enabled.
TEST_P(AltAssetTest, AlternateIsPreferredOnlyWhenEnabledAndNotExact) {
    StartWith({ { "p", qztest::BlobEntry("plain") }, { "alt/p", qztest::BlobEntry("alternate") } });
    Manager()->SetAltAssetsEnabled(GetParam().enabled);
    const auto resource = Manager()->LoadResource("p", GetParam().exact);
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(BlobText(resource), GetParam().expected);
}

// The case name becomes the suffix of the test name, so it must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, AltAssetTest,
                         testing::Values(AltCase { "Enabled", true, false, "alternate" },
                                         AltCase { "EnabledExact", true, true, "plain" },
                                         AltCase { "Disabled", false, false, "plain" }),
                         [](const auto& info) { return std::string(info.param.name); });

// Both variants end up cached along the way. Each switch must still select the right one, so a
// cached alternate may not answer for "p" once alternates are off.
TEST_F(ManagerTest, SwitchingAlternatesOffGoesBackToThePlainResource) {
    StartWith({ { "p", qztest::BlobEntry("plain") }, { "alt/p", qztest::BlobEntry("alternate") } });
    Manager()->SetAltAssetsEnabled(true);
    EXPECT_EQ(BlobText(Manager()->LoadResource("p")), "alternate");
    Manager()->SetAltAssetsEnabled(false);
    EXPECT_EQ(BlobText(Manager()->LoadResource("p")), "plain");
    Manager()->SetAltAssetsEnabled(true);
    EXPECT_EQ(BlobText(Manager()->LoadResource("p")), "alternate");
}

TEST_F(ManagerTest, MissingAlternateIsLookedForOnce) {
    StartWith({ { "p", qztest::BlobEntry("plain") } });
    Manager()->SetAltAssetsEnabled(true);
    qztest::LogCapture log;
    const auto first = Manager()->LoadResource("p");
    ASSERT_NE(first, nullptr);
    // Makes the second load go back to the archive for "p". The miss on alt/p is remembered all
    // the same, so the count stays at one, unlike a plain missing path, which is searched for on
    // each load.
    first->Dirty();
    const auto second = Manager()->LoadResource("p");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(log.Count(trace, "Could not load File alt/p in ResourceManager"), 1u) << log.Text();
}

TEST_F(ManagerTest, CachedResourceIsServedWithoutTheArchives) {
    StartWith({ { "a/blob", qztest::BlobEntry("hello") } });
    const auto made = Manager()->LoadResource("a/blob");
    // Stores an existing object under a path that no archive has. Loading that path works only as
    // long as the cache entry is there, which is why it gives null after the unload.
    Manager()->CacheResource("made/by/port", made);
    EXPECT_EQ(Manager()->LoadResource("made/by/port"), made);
    Manager()->UnloadResource("made/by/port");
    EXPECT_EQ(Manager()->LoadResource("made/by/port"), nullptr);
}

TEST_F(ManagerTest, QueriesAnswerFromTheLoadedResource) {
    StartWith({ { "custom", qztest::HeaderBytes({ .custom = true }) + qztest::BlobPayload("abc") } });
    const auto resource = Manager()->LoadResource("custom");
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(Manager()->GetResourceRawPointer("custom"), resource->GetRawPointer());
    EXPECT_EQ(Manager()->GetResourceRawPointer(crc64_path_hash("custom")), resource->GetRawPointer());
    // The size is that of the loaded data without the 64-byte header: 3 bytes of "abc" plus the 16
    // extra bytes make 19.
    EXPECT_EQ(Manager()->GetResourceSize("custom"), 19u);
    EXPECT_EQ(Manager()->GetResourceSize(crc64_path_hash("custom")), 19u);
    EXPECT_TRUE(Manager()->GetResourceIsCustom("custom"));
    EXPECT_TRUE(Manager()->GetResourceIsCustom(crc64_path_hash("custom")));
}

TEST_F(ManagerTest, QueriesOfAPathThatDoesNotLoadAnswerNothing) {
    StartWith({ { "broken", "x" } });
    // Covers both ways to fail: "broken" is found but cannot be read, and "missing" is not found.
    // The queries answer null, 0 and false for either.
    for (const char* path : { "broken", "missing" }) {
        EXPECT_EQ(Manager()->GetResourceRawPointer(path), nullptr);
        EXPECT_EQ(Manager()->GetResourceSize(path), 0u);
        EXPECT_FALSE(Manager()->GetResourceIsCustom(path));
    }
    EXPECT_EQ(Manager()->GetResourceRawPointer(uint64_t(1)), nullptr);
    EXPECT_EQ(Manager()->GetResourceSize(uint64_t(1)), 0u);
    EXPECT_FALSE(Manager()->GetResourceIsCustom(uint64_t(1)));
}

TEST_F(ManagerTest, PayloadThatDoesNotParseFailsTheLoadOnly) {
    StartWith({ { "bad.json", qztest::JsonEntry("{\"a\": ") }, { "good.json", qztest::JsonEntry("{\"a\": 1}") } });
    qztest::LogCapture log;
    EXPECT_EQ(Manager()->LoadResource("bad.json"), nullptr);
    // Only the start of the line is compared, because the rest is the JSON library's own
    // description of the error. The exception ends as a logged, cached failure and leaves the next
    // load unaffected.
    EXPECT_TRUE(log.HasPrefix(err, "Failed to load resource at path bad.json: [json.exception.parse_error"))
        << log.Text();
    EXPECT_EQ(std::get<0>(Cached("bad.json")), ResourceLoadError::LoadFailed);
    EXPECT_NE(Manager()->LoadResource("good.json"), nullptr);
}

TEST_F(ManagerTest, SetLoadKeepsListingOrderWithEmptyElementsForFailures) {
    StartWith({ { "set/one", qztest::BlobEntry("1") },
                { "set/two", "broken" },
                { "set/three", qztest::BlobEntry("3") },
                { "other", qztest::BlobEntry("o") } });
    // The result has no paths in it, so the listing for the same mask is what ties each element to
    // its entry. A failed member keeps its place as null; leaving it out would shift the elements
    // after it.
    const auto listed = Manager()->GetArchiveManager()->ListFiles("set/*");
    const auto resources = Manager()->LoadResources("set/*");
    ASSERT_EQ(resources->size(), 3u);
    for (size_t i = 0; i < listed->size(); i++) {
        const std::string& path = (*listed)[i];
        if (path == "set/two") {
            EXPECT_EQ((*resources)[i], nullptr);
        } else {
            ASSERT_NE((*resources)[i], nullptr) << path;
            EXPECT_EQ(BlobText((*resources)[i]), path == "set/one" ? "1" : "3");
        }
    }
    // Finds the position by name, since the listing need not follow the order in which the entries
    // were written.
    const size_t one = std::find(listed->begin(), listed->end(), "set/one") - listed->begin();
    EXPECT_EQ(Manager()->LoadResource("set/one"), (*resources)[one]);
}

TEST_F(ManagerTest, SetLoadMatchingNothingIsEmpty) {
    StartWith({ { "a/blob", qztest::BlobEntry("hello") } });
    EXPECT_TRUE(Manager()->LoadResources("nothing/*")->empty());
    EXPECT_TRUE(Manager()->LoadResourcesAsync("nothing/*").get()->empty());
}

TEST_F(ManagerTest, UnloadingDropsTheCacheEntryButNotTheHeldObject) {
    StartWith({ { "a/blob", qztest::BlobEntry("hello") } });
    qztest::LogCapture log;
    // Not const, so that the last reference can be dropped below. The unload line is logged when
    // the object is destroyed, not when its cache entry goes: 0 lines while held, 1 after the
    // reset.
    auto held = Manager()->LoadResource("a/blob");
    Manager()->UnloadResource("not/cached");
    Manager()->UnloadResources("a/*");
    EXPECT_EQ(std::get<0>(Cached("a/blob")), ResourceLoadError::NotCached);
    EXPECT_EQ(log.Count(trace, "Resource Unloaded: a/blob"), 0u);
    EXPECT_EQ(BlobText(held), "hello");
    held.reset();
    EXPECT_EQ(log.Count(trace, "Resource Unloaded: a/blob"), 1u);
}

TEST_F(ManagerTest, ArchivesOfGameVersionsNotAcceptedAreRefused) {
    qztest::WriteZip("accepted.v2k", { { "version", qztest::VersionEntry(1, 7) }, { "a", qztest::BlobEntry("a") } });
    qztest::WriteZip("refused.v2k", { { "version", qztest::VersionEntry(1, 8) }, { "b", qztest::BlobEntry("b") } });
    // Starts the manager directly because Start passes an empty set of game versions. No factory
    // is registered, which is enough here since nothing is loaded.
    mContext.Get()->InitResourceManager({ "accepted.v2k", "refused.v2k" }, { 7 }, qztest::kReserveAllThreads, true);
    EXPECT_TRUE(Manager()->IsLoaded());
    EXPECT_EQ(Manager()->GetArchiveManager()->GetArchives()->size(), 1u);
    EXPECT_EQ(Manager()->GetArchiveManager()->GetGameVersions(), std::vector<uint32_t> { 7 });
}

TEST_F(ManagerTest, InitDataSuppliedWithAnEmbeddedPathIsUsed) {
    // The entry is a bare payload without a header, so it can be read only with the type and
    // version from the supplied data. The prefix on the requested path must not cause that data to
    // be dropped.
    StartWith({ { "raw", qztest::BlobPayload("raw bytes") } });
    auto initData = std::make_shared<Corran::ResourceInitData>();
    initData->Path = "raw";
    initData->Type = qztest::kBlobType;
    initData->ResourceVersion = 0;
    const auto resource = Manager()->LoadResource("__VRK__raw", false, initData);
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(BlobText(resource), "raw bytes");
}

TEST_F(ManagerTest, SetOperationsUseTheFiltersOwner) {
    StartWith({ { "a/blob", qztest::BlobEntry("hello") } });
    // The 7 is the owner. It is part of the cache key, so the same path under owner 0 stays
    // uncached, and unloading needs the same filter to reach the entry.
    const Corran::ResourceFilter filter { { "a/*" }, {}, 7, nullptr };
    const auto owned = Manager()->LoadResourcesAsync(filter).get();
    ASSERT_EQ(owned->size(), 1u);
    EXPECT_EQ(std::get<1>(Manager()->CheckCache(ResourceIdentifier("a/blob", 7, nullptr))), owned->front());
    EXPECT_EQ(std::get<0>(Cached("a/blob")), ResourceLoadError::NotCached);

    Manager()->UnloadResources(filter);
    EXPECT_EQ(std::get<0>(Manager()->CheckCache(ResourceIdentifier("a/blob", 7, nullptr))),
              ResourceLoadError::NotCached);
}

TEST_F(ManagerTest, ConcurrentLoadsFromManyThreadsAllSucceed) {
    std::vector<qztest::ZipEntry> entries;
    for (int i = 0; i < 16; i++) {
        entries.push_back({ "many/" + std::to_string(i), qztest::BlobEntry(std::to_string(i)) });
    }
    qztest::WriteZip("data.v2k", entries);
    // The pool as the machine gives it, whatever its size.
    Start({ "data.v2k" }, 0);
    // Sized before the threads start, so the outer vector never reallocates under them. Each
    // thread appends to its own element only, and the results are read after the join, so no lock
    // is needed.
    std::vector<std::vector<std::shared_ptr<IResource>>> seen(4);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < seen.size(); t++) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 16; i++) {
                seen[t].push_back(Manager()->LoadResource("many/" + std::to_string(i)));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (int i = 0; i < 16; i++) {
        const auto cached = Manager()->LoadResource("many/" + std::to_string(i));
        ASSERT_NE(cached, nullptr);
        EXPECT_EQ(BlobText(cached), std::to_string(i));
        for (const auto& loads : seen) {
            ASSERT_NE(loads[i], nullptr);
            // Compares the text and not the pointers, so the test does not demand that racing
            // loads of one path share a single object.
            EXPECT_EQ(BlobText(loads[i]), std::to_string(i));
        }
    }
}

} // namespace

}  // namespace manager_test

#pragma once
// The one place through which resources are obtained. A resource is looked up in
// the cache, then (with alternate assets on) as its "alt/" variant, then read from
// the archives and built by the loader on a pool of loading threads. Results,
// failures included, stay cached until they are dirtied or unloaded. Every
// operation may be called from any thread after Init.
#include "corran/resource/File.h"
#include "corran/resource/Resource.h"
#include "corran/resource/ResourceIdentifier.h"
#include "corran/resource/ResourceInitData.h"

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

namespace Corran {

class Archive;
class ArchiveManager;
class ResourceLoader;
class ThreadPool;

// What the cache holds for an identifier that has no resource.
enum class ResourceLoadError {
    // A lookup found no entry; never stored.
    NotCached = 1,
    // The last load found no file or built nothing.
    LoadFailed = 2,
};

using ResourceCacheEntry = std::variant<ResourceLoadError, std::shared_ptr<IResource>>;
using ResourceSet = std::shared_ptr<std::vector<std::shared_ptr<IResource>>>;

// Chooses archive paths by wildcard masks for the set operations.
struct ResourceFilter {
    // A path is listed when it matches one of these (every path when there are none)...
    std::vector<std::string> IncludeMasks;
    // ...and none of these.
    std::vector<std::string> ExcludeMasks;
    // The owner and archive of the identifiers made from the listed paths.
    uint64_t Owner = 0;
    std::shared_ptr<Archive> Parent;
};

class ResourceManager {
  public:
    // Prefix of alternate assets.
    static constexpr const char* kAltAssetPrefix = "alt/";
    // Prefix of a resource path stored where the game expects a memory address.
    static constexpr const char* kEmbeddedPathPrefix = "__VRK__";
    // Priority of loads that a caller waits for; they overtake queued background work.
    static constexpr int16_t kWaitingPriority = 32767;
    static constexpr int16_t kDirtyPriority = 0;

    ResourceManager();
    // Stops the loading pool (finishing its queued tasks unless it is paused) before
    // releasing the archives, the loader and the cache.
    virtual ~ResourceManager();

    // Ends the loading threads: queued loads are dropped (a caller waiting for one
    // gets no resource, a future reports a broken promise), running ones finish.
    // Later loads run on their callers' threads. The framework context calls it
    // before it releases anything, so that no load outlives it or holds the last
    // handle to the manager. Not to be called from a load.
    void Shutdown();

    // Opens the archives (an archive added later serves the paths it shares with
    // earlier ones) and starts max(1, hardware threads - reservedThreadCount - 1)
    // loading threads. With no archive loaded the pool stays paused and every load
    // runs on its caller's thread.
    void Init(const std::vector<std::string>& archivePaths, const std::unordered_set<uint32_t>& validGameVersions,
              int32_t reservedThreadCount);
    // True once at least one archive is loaded.
    bool IsLoaded();
    std::shared_ptr<ResourceLoader> GetResourceLoader();
    // The archive manager made by Init; null before.
    std::shared_ptr<ArchiveManager> GetArchiveManager();
    void SetAltAssetsEnabled(bool isEnabled);
    bool IsAltAssetsEnabled();
    // Whether path starts with "__VRK__"; false for null.
    static bool HasResourcePathPrefix(const char* path);

    // The archive entry at path, never cached; null when no archive holds it.
    std::shared_ptr<File> LoadFileProcess(const std::string& path);

    // The resource of identifier: from the cache at once, else loaded by a pool task
    // at priority. loadExact switches the alternate-asset rule off. initData (may be
    // null) says how to build the resource instead of the file's own description.
    // Called from a loading thread, or while the pool is paused, the load runs on
    // the calling thread and the future is ready on return.
    std::shared_future<std::shared_ptr<IResource>>
    LoadResourceAsync(const ResourceIdentifier& identifier, bool loadExact = false, int16_t priority = 0,
                      std::shared_ptr<ResourceInitData> initData = nullptr);
    // Waits for the load (at the highest priority); null when it fails.
    std::shared_ptr<IResource> LoadResource(const ResourceIdentifier& identifier, bool loadExact = false,
                                            std::shared_ptr<ResourceInitData> initData = nullptr);
    std::shared_ptr<IResource> LoadResource(const std::string& path, bool loadExact = false,
                                            std::shared_ptr<ResourceInitData> initData = nullptr);
    // By the CRC-64 path hash the archives know the path under.
    std::shared_ptr<IResource> LoadResource(uint64_t pathHash, bool loadExact = false,
                                            std::shared_ptr<ResourceInitData> initData = nullptr);
    // The load itself, on the calling thread: for code that already runs inside a
    // load (factories loading their parts) and for the display-list interpreter.
    std::shared_ptr<IResource> LoadResourceProcess(const ResourceIdentifier& identifier, bool loadExact = false,
                                                   std::shared_ptr<ResourceInitData> initData = nullptr);
    std::shared_ptr<IResource> LoadResourceProcess(const std::string& path, bool loadExact = false,
                                                   std::shared_ptr<ResourceInitData> initData = nullptr);

    // The entry to use for identifier (its cached "alt/" resource first, when the
    // alternate-asset rule applies); NotCached when there is none.
    ResourceCacheEntry CheckCache(const ResourceIdentifier& identifier, bool loadExact = false);
    // The live resource entry holds; null for an error, an empty or a dirty resource.
    std::shared_ptr<IResource> GetCachedResource(const ResourceCacheEntry& entry);
    // Places resource in the cache under path, replacing what was there.
    void CacheResource(const std::string& path, std::shared_ptr<IResource> resource);

    // Answers from the loaded resource: null, 0 and false when it does not load.
    void* GetResourceRawPointer(const char* path);
    void* GetResourceRawPointer(uint64_t pathHash);
    uint64_t GetResourceSize(const char* path);
    uint64_t GetResourceSize(uint64_t pathHash);
    bool GetResourceIsCustom(const char* path);
    bool GetResourceIsCustom(uint64_t pathHash);

    // Loads every archive path the mask lists and waits: one element per path in
    // listing order, null where that path failed.
    ResourceSet LoadResources(const std::string& searchMask);
    std::shared_future<ResourceSet> LoadResourcesAsync(const std::string& searchMask, int16_t priority = 0);
    std::shared_future<ResourceSet> LoadResourcesAsync(const ResourceFilter& filter, int16_t priority = 0);
    // The set load itself, on the calling thread.
    ResourceSet LoadResourcesProcess(const ResourceFilter& filter);
    // Marks the cached resources of the listed paths dirty, and drops the failures
    // cached for them, on the pool; returns at once.
    void DirtyResources(const std::string& searchMask);
    void DirtyResources(const ResourceFilter& filter);
    // Drops the cache's entry; holders of the resource keep it.
    void UnloadResource(const ResourceIdentifier& identifier);
    void UnloadResource(const std::string& path);
    // Unloads every listed path and, for a listed "x.meta", the resource "x".
    void UnloadResources(const std::string& searchMask);
    void UnloadResources(const ResourceFilter& filter);

  private:
    ResourceIdentifier IdentifierOf(const std::string& path);
    ResourceFilter FilterOf(const std::string& searchMask);
    std::shared_ptr<std::vector<std::string>> ListFiles(const ResourceFilter& filter);
    void StoreEntry(const ResourceIdentifier& identifier, ResourceCacheEntry entry);
    // Caches what a load of identifier built (null: a failure) unless another load
    // cached a live resource meanwhile; answers the resource the cache then holds,
    // so that concurrent loads of one identifier share one object.
    std::shared_ptr<IResource> StoreLoaded(const ResourceIdentifier& identifier, std::shared_ptr<IResource> resource);
    // Runs task on the pool, or on the calling thread when no worker could start it
    // while the caller waits: the pool is paused or shut down, or the caller is one
    // of its workers. Tasks refer to this manager, never to the context's handle.
    // A waiting caller takes the result out of the future, so that the finished task
    // holds no reference to it.
    template <typename Result, typename Task> std::future<Result> Schedule(int16_t priority, Task task);
    // LoadResourceProcess of identifier, scheduled as above.
    std::future<std::shared_ptr<IResource>> ScheduleLoad(const ResourceIdentifier& identifier, bool loadExact,
                                                         int16_t priority, std::shared_ptr<ResourceInitData> initData);

    std::unordered_map<ResourceIdentifier, ResourceCacheEntry, ResourceIdentifierHash> mResourceCache;
    std::shared_ptr<ResourceLoader> mLoader;
    std::shared_ptr<ArchiveManager> mArchives;
    std::shared_ptr<ThreadPool> mThreadPool;
    std::mutex mCacheMutex;
    std::atomic<bool> mAltAssetsEnabled = false;
    uint64_t mDefaultOwner = 0;
    std::shared_ptr<Archive> mDefaultParent;
};

} // namespace Corran

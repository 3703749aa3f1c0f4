/*
 * Answers requests for resources from a cache or by loading them on a thread pool. A request loses
 * its embedded prefix, is looked up in the cache and, on a miss, goes through Schedule to
 * LoadResourceProcess, which tries the alternate asset, reads the file from the archives, lets the
 * loader build the resource and stores the outcome. mCacheMutex guards the cache map and is not
 * held while a resource is built, so two threads may build the same one; StoreLoaded then settles
 * which is kept. Init must run before the first load.
 */
#include "corran/resource/ResourceManager.h"

#include "corran/resource/ResourceLoader.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "corran/utils/LogText.h"
#include "corran/utils/ThreadPool.h"

#include <cstring>
#include <string_view>
#include <spdlog/spdlog.h>
#include <thread>

namespace Corran {

namespace {

// Text shorter than the prefix simply does not match, since compare stops at its end.
bool StartsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// Every leading prefix goes at once: a path made of thousands of them costs one pass
// and one copy, not one call and one copy each.
ResourceIdentifier WithoutEmbeddedPathPrefix(const ResourceIdentifier& identifier) {
    const std::string_view prefix = ResourceManager::kEmbeddedPathPrefix;
    size_t start = 0;
    // For a path made of nothing but prefixes, start ends up equal to the path's size; compare
    // still accepts that position, finds no match and ends the loop.
    while (identifier.Path.compare(start, prefix.size(), prefix) == 0) {
        start += prefix.size();
    }
    return ResourceIdentifier(identifier.Path.substr(start), identifier.Owner, identifier.Parent);
}

} // namespace

ResourceManager::ResourceManager() {
    mResourceCache.max_load_factor(1.0f);
}

ResourceManager::~ResourceManager() {
    SPDLOG_INFO("destruct ResourceManager");
    mDefaultParent.reset();
    // The pool goes first, so that no task still uses what follows.
    mThreadPool.reset();
    mArchives.reset();
    mLoader.reset();
    mResourceCache.clear();
}

// The pool object stays in place, so later requests still ask it first and run on the calling
// thread if it refuses them.
void ResourceManager::Shutdown() {
    if (mThreadPool != nullptr) {
        mThreadPool->Shutdown();
    }
}

void ResourceManager::Init(const std::vector<std::string>& archivePaths,
                           const std::unordered_set<uint32_t>& validGameVersions, int32_t reservedThreadCount) {
    mLoader = std::make_shared<ResourceLoader>();
    // Installed before its Init, since the archives being loaded ask it (through the
    // framework context) which game versions are valid.
    mArchives = std::make_shared<ArchiveManager>();
    mArchives->Init(archivePaths, validGameVersions);
    // The standard allows 0 here when the number of threads is unknown, and that 0 is passed on as
    // it is.
    const auto hardwareThreads = static_cast<int64_t>(std::thread::hardware_concurrency());
    mThreadPool = std::make_shared<ThreadPool>(ThreadPool::WorkerCountFor(hardwareThreads, reservedThreadCount));
    if (!mArchives->IsArchiveLoaded()) {
        mThreadPool->Pause();
    }
}

bool ResourceManager::IsLoaded() {
    return mArchives != nullptr && mArchives->IsArchiveLoaded();
}

std::shared_ptr<ResourceLoader> ResourceManager::GetResourceLoader() {
    return mLoader;
}

std::shared_ptr<ArchiveManager> ResourceManager::GetArchiveManager() {
    return mArchives;
}

// Leaves the cache alone: both variants of an asset have their own entries, so the switch takes
// effect at the next lookup.
void ResourceManager::SetAltAssetsEnabled(bool isEnabled) {
    mAltAssetsEnabled = isEnabled;
}

bool ResourceManager::IsAltAssetsEnabled() {
    return mAltAssetsEnabled;
}

bool ResourceManager::HasResourcePathPrefix(const char* path) {
    return path != nullptr && std::strncmp(path, kEmbeddedPathPrefix, std::strlen(kEmbeddedPathPrefix)) == 0;
}

// Goes straight to the archives without using the resource cache. The loader calls it as well, for
// descriptions and the data files they name.
std::shared_ptr<File> ResourceManager::LoadFileProcess(const std::string& path) {
    auto file = mArchives != nullptr ? mArchives->LoadFile(path) : nullptr;
    if (file != nullptr) {
        SPDLOG_TRACE("Loaded File {} on ResourceManager", Corran::EscapeForLog(path));
    } else {
        SPDLOG_TRACE("Could not load File {} in ResourceManager", Corran::EscapeForLog(path));
    }
    return file;
}

// Runs the task right here if there is no pool, if the caller is itself a pool thread, or if the
// pool refuses it; the future is then ready on return. Queuing from a pool thread and waiting
// could block forever once every worker waits for another. An exception from the task is kept in
// the future and thrown by get().
template <typename Result, typename Task> std::future<Result> ResourceManager::Schedule(int16_t priority, Task task) {
    // A packaged_task cannot be copied. Sharing it lets the posted lambda be copied and leaves the
    // task usable here if the post is refused.
    auto packaged = std::make_shared<std::packaged_task<Result()>>(std::move(task));
    auto future = packaged->get_future();
    const bool queued = mThreadPool != nullptr && !mThreadPool->IsWorkerThread() &&
                        mThreadPool->TryPost(priority, [packaged] { (*packaged)(); });
    if (!queued) {
        (*packaged)();
    }
    return future;
}

// A cache hit returns a future that is already set. Unlike LoadResource, this does not catch
// errors: they surface when the caller calls get().
std::shared_future<std::shared_ptr<IResource>>
ResourceManager::LoadResourceAsync(const ResourceIdentifier& identifier, bool loadExact, int16_t priority,
                                   std::shared_ptr<ResourceInitData> initData) {
    if (HasResourcePathPrefix(identifier.Path.c_str())) {
        // Recurses just once, because all leading prefixes are removed together.
        return LoadResourceAsync(WithoutEmbeddedPathPrefix(identifier), loadExact, priority, std::move(initData));
    }
    if (auto cached = GetCachedResource(CheckCache(identifier, loadExact)); cached != nullptr) {
        std::promise<std::shared_ptr<IResource>> hit;
        hit.set_value(std::move(cached));
        return hit.get_future().share();
    }
    return ScheduleLoad(identifier, loadExact, priority, std::move(initData)).share();
}

std::future<std::shared_ptr<IResource>> ResourceManager::ScheduleLoad(const ResourceIdentifier& identifier,
                                                                      bool loadExact, int16_t priority,
                                                                      std::shared_ptr<ResourceInitData> initData) {
    // The identifier is captured by value, as the caller's may be gone when the task runs. The
    // manager is captured as a plain pointer, so it must outlive its tasks.
    return Schedule<std::shared_ptr<IResource>>(priority, [this, identifier, loadExact, initData] {
        return LoadResourceProcess(identifier, loadExact, initData);
    });
}

// Blocks until the load is done, and reports failure, an exception or a dropped task alike as
// null.
std::shared_ptr<IResource> ResourceManager::LoadResource(const ResourceIdentifier& identifier, bool loadExact,
                                                         std::shared_ptr<ResourceInitData> initData) {
    if (HasResourcePathPrefix(identifier.Path.c_str())) {
        return LoadResource(WithoutEmbeddedPathPrefix(identifier), loadExact, std::move(initData));
    }
    // A hit is answered here, without a future.
    auto resource = GetCachedResource(CheckCache(identifier, loadExact));
    if (resource == nullptr) {
        try {
            // The result is moved out of the future: a finished task keeps no reference.
            resource = ScheduleLoad(identifier, loadExact, kWaitingPriority, std::move(initData)).get();
        } catch (const std::future_error&) {
            // A queued task that is destroyed before it runs breaks its promise, which get()
            // reports as a future_error.
            SPDLOG_DEBUG("Load of {} dropped: the resource manager shut down", Corran::EscapeForLog(identifier.Path));
        } catch (const std::exception& e) {
            SPDLOG_ERROR("Failed to load resource {}: {}", Corran::EscapeForLog(identifier.Path),
                         Corran::EscapeForLog(e.what()));
        }
    }
    if (resource == nullptr) {
        SPDLOG_TRACE("Failed to load resource file at path {}", Corran::EscapeForLog(identifier.Path));
    }
    return resource;
}

std::shared_ptr<IResource> ResourceManager::LoadResource(const std::string& path, bool loadExact,
                                                         std::shared_ptr<ResourceInitData> initData) {
    return LoadResource(IdentifierOf(path), loadExact, std::move(initData));
}

// Works only for hashes whose path the archives can name; otherwise it returns null and does not
// touch the cache.
std::shared_ptr<IResource> ResourceManager::LoadResource(uint64_t pathHash, bool loadExact,
                                                         std::shared_ptr<ResourceInitData> initData) {
    const std::string* path = mArchives != nullptr ? mArchives->HashToString(pathHash) : nullptr;
    if (path == nullptr || path->empty()) {
        SPDLOG_TRACE("ResourceLoad: Unknown crc {}\n", pathHash);
        return nullptr;
    }
    return LoadResource(*path, loadExact, std::move(initData));
}

// Does the actual work on whichever thread Schedule chose. The alternate is tried first, and the
// plain path is loaded only if that gives nothing.
std::shared_ptr<IResource> ResourceManager::LoadResourceProcess(const ResourceIdentifier& identifier, bool loadExact,
                                                                std::shared_ptr<ResourceInitData> initData) {
    if (HasResourcePathPrefix(identifier.Path.c_str())) {
        return LoadResourceProcess(WithoutEmbeddedPathPrefix(identifier), false, std::move(initData));
    }
    const bool isAlt = StartsWith(identifier.Path, kAltAssetPrefix);
    const bool altRuleApplies = !loadExact && IsAltAssetsEnabled();
    // The recursion goes one level deep, since the prefixed path counts as an alternate itself and
    // skips this block. initData is copied rather than moved because the plain load below may
    // still need it.
    if (altRuleApplies && !isAlt) {
        auto alternate = LoadResourceProcess(
            ResourceIdentifier(kAltAssetPrefix + identifier.Path, identifier.Owner, identifier.Parent), false,
            initData);
        if (alternate != nullptr) {
            return alternate;
        }
    }

    // Checked again because another thread may have finished the same load while this task was
    // waiting in the queue.
    const ResourceCacheEntry entry = CheckCache(identifier, loadExact);
    if (auto cached = GetCachedResource(entry); cached != nullptr) {
        return cached;
    }
    // An alternate that already failed is not searched for again.
    if (altRuleApplies && isAlt && entry.index() == 0 && std::get<0>(entry) != ResourceLoadError::NotCached) {
        // Only alternates are held back by an earlier failure, until their entry is erased or
        // replaced. A plain path that failed is tried again on each request, and a dirty alternate
        // is reloaded.
        return nullptr;
    }

    const auto file = LoadFileProcess(identifier.Path);
    // A missing file is not yet a failure if a description exists, because that may point to data
    // stored under another path.
    if (file == nullptr && (mArchives == nullptr || !mArchives->HasFile(identifier.Path + ".meta"))) {
        SPDLOG_TRACE("Failed to load resource file at path {}", Corran::EscapeForLog(identifier.Path));
        return StoreLoaded(identifier, nullptr);
    }

    std::shared_ptr<IResource> built;
    {
        // Lets the loader find this manager; without it the ".meta" lookup would be skipped.
        const LoadingManagerScope scope(*this);
        built = mLoader->LoadResource(identifier.Path, file, std::move(initData));
    }
    // The result may be a different object from the one just built, if another thread stored its
    // own first.
    const auto resource = StoreLoaded(identifier, std::move(built));
    if (resource != nullptr) {
        SPDLOG_TRACE("Loaded Resource {} on ResourceManager", Corran::EscapeForLog(identifier.Path));
    } else {
        SPDLOG_TRACE("Resource load FAILED {} on ResourceManager", Corran::EscapeForLog(identifier.Path));
    }
    return resource;
}

std::shared_ptr<IResource> ResourceManager::LoadResourceProcess(const std::string& path, bool loadExact,
                                                                std::shared_ptr<ResourceInitData> initData) {
    return LoadResourceProcess(IdentifierOf(path), loadExact, std::move(initData));
}

// Looks for the alternate first, then for the plain path. An alternate that holds a resource wins
// even when it is dirty, so the request counts as a miss and the alternate is reloaded instead of
// the plain asset being served. A failed or absent alternate falls through. The entry is returned
// as a copy, which stays usable after the lock is released.
ResourceCacheEntry ResourceManager::CheckCache(const ResourceIdentifier& identifier, bool loadExact) {
    if (!loadExact && IsAltAssetsEnabled() && !StartsWith(identifier.Path, kAltAssetPrefix)) {
        auto alternate = CheckCache(
            ResourceIdentifier(kAltAssetPrefix + identifier.Path, identifier.Owner, identifier.Parent), true);
        if (alternate.index() == 1) {
            return alternate;
        }
    }
    // Taken after the alternate lookup, because that call takes the same mutex itself.
    std::lock_guard lock(mCacheMutex);
    const auto it = mResourceCache.find(identifier);
    return it != mResourceCache.end() ? it->second : ResourceCacheEntry(ResourceLoadError::NotCached);
}

// A dirty resource counts as a miss: existing holders keep it, while the next request loads a
// fresh one. An entry can also hold a null pointer, if null was passed to CacheResource.
std::shared_ptr<IResource> ResourceManager::GetCachedResource(const ResourceCacheEntry& entry) {
    const auto* resource = std::get_if<1>(&entry);
    if (resource == nullptr || *resource == nullptr || (*resource)->IsDirty()) {
        return nullptr;
    }
    return *resource;
}

// Replaces whatever is cached under the path, unlike StoreLoaded, which gives way to a usable
// entry.
void ResourceManager::CacheResource(const std::string& path, std::shared_ptr<IResource> resource) {
    StoreEntry(IdentifierOf(path), std::move(resource));
}

// The first usable result wins. If two threads build the same path and A stores first, B finds A's
// resource here, returns it and drops its own, so both callers share one object. A failed load
// also returns the other thread's resource if there is one; otherwise the failure is recorded.
std::shared_ptr<IResource> ResourceManager::StoreLoaded(const ResourceIdentifier& identifier,
                                                        std::shared_ptr<IResource> resource) {
    std::lock_guard lock(mCacheMutex);
    // An existing entry is left as it is; only a missing one is created as NotCached.
    auto& entry = mResourceCache.try_emplace(identifier, ResourceLoadError::NotCached).first->second;
    if (auto other = GetCachedResource(entry); other != nullptr) {
        return other;
    }
    // A dirty or failed entry that this load replaces may take its resource with it.
    entry = resource != nullptr ? ResourceCacheEntry(resource) : ResourceCacheEntry(ResourceLoadError::LoadFailed);
    return resource;
}

void ResourceManager::StoreEntry(const ResourceIdentifier& identifier, ResourceCacheEntry entry) {
    // A resource whose last reference goes with the replaced entry is destroyed here.
    std::lock_guard lock(mCacheMutex);
    mResourceCache.insert_or_assign(identifier, std::move(entry));
}

// The local reference ends on return, so the pointer should not be used once the cache and all
// other holders have let go of the resource.
void* ResourceManager::GetResourceRawPointer(const char* path) {
    const auto resource = path != nullptr ? LoadResource(std::string(path)) : nullptr;
    return resource != nullptr ? resource->GetRawPointer() : nullptr;
}

void* ResourceManager::GetResourceRawPointer(uint64_t pathHash) {
    const auto resource = LoadResource(pathHash);
    return resource != nullptr ? resource->GetRawPointer() : nullptr;
}

// Loads the resource if it is not cached. A size of 0 can also mean that the load failed.
uint64_t ResourceManager::GetResourceSize(const char* path) {
    const auto resource = path != nullptr ? LoadResource(std::string(path)) : nullptr;
    return resource != nullptr ? resource->GetPointerSize() : 0;
}

uint64_t ResourceManager::GetResourceSize(uint64_t pathHash) {
    const auto resource = LoadResource(pathHash);
    return resource != nullptr ? resource->GetPointerSize() : 0;
}

// False also covers a failed load. A resource that did load must carry init data.
bool ResourceManager::GetResourceIsCustom(const char* path) {
    const auto resource = path != nullptr ? LoadResource(std::string(path)) : nullptr;
    return resource != nullptr && resource->GetInitData()->IsCustom;
}

bool ResourceManager::GetResourceIsCustom(uint64_t pathHash) {
    const auto resource = LoadResource(pathHash);
    return resource != nullptr && resource->GetInitData()->IsCustom;
}

// Waits for the whole set. Errors held by the future are passed on to the caller here, not turned
// into null.
ResourceSet ResourceManager::LoadResources(const std::string& searchMask) {
    const ResourceFilter filter = FilterOf(searchMask);
    return Schedule<ResourceSet>(kWaitingPriority, [this, filter] { return LoadResourcesProcess(filter); }).get();
}

std::shared_future<ResourceSet> ResourceManager::LoadResourcesAsync(const std::string& searchMask, int16_t priority) {
    return LoadResourcesAsync(FilterOf(searchMask), priority);
}

std::shared_future<ResourceSet> ResourceManager::LoadResourcesAsync(const ResourceFilter& filter, int16_t priority) {
    return Schedule<ResourceSet>(priority, [this, filter] { return LoadResourcesProcess(filter); }).share();
}

// The result follows the order of the file list and has one element per path; a resource that
// fails to load leaves a null in its place.
ResourceSet ResourceManager::LoadResourcesProcess(const ResourceFilter& filter) {
    auto resources = std::make_shared<std::vector<std::shared_ptr<IResource>>>();
    const auto paths = ListFiles(filter);
    resources->reserve(paths->size());
    for (const auto& path : *paths) {
        // On a loading thread this load runs right here, so a set load never waits
        // for a worker that may be busy with the set load itself.
        resources->push_back(LoadResource(ResourceIdentifier(path, filter.Owner, filter.Parent)));
    }
    return resources;
}

void ResourceManager::DirtyResources(const std::string& searchMask) {
    DirtyResources(FilterOf(searchMask));
}

void ResourceManager::DirtyResources(const ResourceFilter& filter) {
    // The returned future is dropped, which does not wait for the task: when it was queued, the
    // resources may still be clean after this call returns, and an exception inside it goes
    // unnoticed.
    Schedule<void>(kDirtyPriority, [this, filter] {
        const auto paths = ListFiles(filter);
        for (const auto& path : *paths) {
            const ResourceIdentifier identifier(path, filter.Owner, filter.Parent);
            if (const auto resource = GetCachedResource(CheckCache(identifier)); resource != nullptr) {
                resource->Dirty();
            } else {
                // Reached for failed, already dirty and absent entries. Erasing a recorded failure
                // lets an alternate be searched for again.
                UnloadResource(identifier);
            }
        }
    });
}

// Removes just the cache's reference, so a resource in use elsewhere lives on. If it was the last
// one, the destructor runs with mCacheMutex held.
void ResourceManager::UnloadResource(const ResourceIdentifier& identifier) {
    std::lock_guard lock(mCacheMutex);
    mResourceCache.erase(identifier);
}

void ResourceManager::UnloadResource(const std::string& path) {
    UnloadResource(IdentifierOf(path));
}

void ResourceManager::UnloadResources(const std::string& searchMask) {
    UnloadResources(FilterOf(searchMask));
}

// Works on the calling thread and has finished on return, unlike DirtyResources.
void ResourceManager::UnloadResources(const ResourceFilter& filter) {
    static constexpr std::string_view kMetaSuffix = ".meta";
    const auto paths = ListFiles(filter);
    for (const auto& path : *paths) {
        UnloadResource(ResourceIdentifier(path, filter.Owner, filter.Parent));
        // Resources are cached under their own path, not that of the description, and their data
        // may lie elsewhere. So for a listed "ui/icon.meta" the entry "ui/icon" is removed too.
        if (path.ends_with(kMetaSuffix)) {
            UnloadResource(
                ResourceIdentifier(path.substr(0, path.size() - kMetaSuffix.size()), filter.Owner, filter.Parent));
        }
    }
}

// Owner and parent are part of the key, so calls that take a plain path reach only entries stored
// under the defaults.
ResourceIdentifier ResourceManager::IdentifierOf(const std::string& path) {
    return ResourceIdentifier(path, mDefaultOwner, mDefaultParent);
}

ResourceFilter ResourceManager::FilterOf(const std::string& searchMask) {
    return ResourceFilter { { searchMask }, {}, mDefaultOwner, mDefaultParent };
}

// Without archives the list is empty rather than null, so callers can loop over it unchecked.
std::shared_ptr<std::vector<std::string>> ResourceManager::ListFiles(const ResourceFilter& filter) {
    if (mArchives == nullptr) {
        return std::make_shared<std::vector<std::string>>();
    }
    return mArchives->ListFiles(filter.IncludeMasks, filter.ExcludeMasks);
}

} // namespace Corran

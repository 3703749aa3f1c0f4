// Assets by the game's numeric ids: the asset table read from the archive, the
// resolution of an id through the overrides, and the cache of loaded assets.
#include "ResourceHelpers.h"

#include "GameVersion/BaseGameVersion.h"
#include "Resource/AssetTrace.h"
#include "Resource/ByteImage.h"
#include "ResourceHelpersState.h"
#include "archive/ResourceHeader.h"
#include "bytestream/ByteFields.h"
#include "core2/map/demo.h"
#include "corran/Context.h"
#include "corran/resource/ResourceLoader.h"
#include "corran/resource/ResourceManager.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "corran/resource/archive/FolderArchive.h"
#include "corran/utils/LogText.h"
#include "corran/resource/type/Blob.h"

#include "corran/utils/LogText.h"
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <unordered_set>

namespace {

// Turns a numeric asset id into loaded data in three stages: id to path, path to resource,
// resource into a cache keyed by id. The path comes from the override tables in the shared state
// or, failing those, from an asset table read once on first use. The state's mutex guards the
// cache and the overrides, and is released before a resource is loaded. Callers get raw pointers,
// so the cache entry is what holds a resource on their behalf.
constexpr const char* kManifestPath = "assets/aQZAssetTable";
// The extractor writes one entry per slot of the ROM's asset table, which holds at
// most 0x10000 slots.
constexpr uint32_t kMaxManifestEntries = 0x10000;
constexpr uint32_t kUs10Version = 0x0693BFA4;
// The entrance the intro steps start at on every release but the first.
constexpr uint8_t kLaterReleaseIntroEntrance = 94;

// The once flag lives beside the data it guards, so a new Manifest object also means a new first
// load.
struct Manifest {
    std::once_flag loaded;
    std::unordered_map<uint32_t, std::string> symbols;
    std::unordered_set<uint32_t> removed;
};

// Held through a pointer because a std::once_flag can be neither reset nor assigned;
// ResourceHelpers_ResetState swaps the whole object instead.
std::unique_ptr<Manifest>& ManifestSlot() {
    static std::unique_ptr<Manifest> manifest = std::make_unique<Manifest>();
    return manifest;
}

std::shared_ptr<Corran::ResourceManager> Resources() {
    Corran::Context* context = Corran::Context::GetInstance();
    return context != nullptr ? context->GetResourceManager() : nullptr;
}

void PatchIntroSequence() {
    if (Quorvane::GetBaseVersion() == kUs10Version) {
        return;
    }
    for (DemoRow& row : IntroSequenceTable) {
        row.entrance = kLaterReleaseIntroEntrance;
    }
}

// Reads the entries of the table; entries read before a fault stay in force.
void ReadEntries(const uint8_t* bytes, size_t size, Manifest& manifest) {
    // The caller has checked that at least 4 bytes are there for this count.
    const uint32_t declared = Bytestream::LoadLittleEndian<uint32_t>(bytes);
    const uint32_t count = std::min(declared, kMaxManifestEntries);
    if (declared > count) {
        SPDLOG_ERROR("Asset manifest declares {} entries; only the first {} are read", declared, count);
    }
    size_t offset = 4;
    for (uint32_t i = 0; i < count; i++) {
        // offset never exceeds size: it starts at 4 and moves only past entries that were checked
        // to fit. The unsigned subtraction therefore can't wrap, and a table that ends early
        // simply stops the reading.
        if (size - offset < 8) {
            return;
        }
        const uint32_t id = Bytestream::LoadLittleEndian<uint32_t>(bytes + offset);
        const auto length = static_cast<int32_t>(Bytestream::LoadLittleEndian<uint32_t>(bytes + offset + 4));
        // The sign test comes first, since a negative length cast to size_t would turn into a huge
        // number.
        if (length < 0 || static_cast<size_t>(length) > size - offset - 8) {
            SPDLOG_ERROR("Asset manifest corrupt at entry {}", i);
            return;
        }
        // An entry with no path marks its id as deliberately absent, which later keeps
        // ResourceMgr_LoadByAssetId from reporting it.
        if (length == 0) {
            manifest.removed.insert(id);
        } else {
            manifest.symbols[id].assign(reinterpret_cast<const char*>(bytes + offset + 8), length);
        }
        // Each entry is an 8-byte head plus its path: with a 10-byte path the first entry takes
        // offset from 4 to 22.
        offset += 8 + static_cast<size_t>(length);
    }
}

// The asset table of the newest archive file that holds one. A mod folder's is
// refused: the table decides what every asset id loads, and it is read only from an
// archive file, as the extractor writes it.
std::shared_ptr<Corran::IResource> LoadManifestResource(Corran::ResourceManager& resources) {
    const auto manager = resources.GetArchiveManager();
    const auto archives = manager != nullptr ? manager->GetArchives() : nullptr;
    if (archives == nullptr) {
        return nullptr;
    }
    // Walks from the back of the list, so a later archive wins over an earlier one. A refused
    // folder or a file that can't be opened moves the search on to the next archive.
    for (auto archive = archives->rbegin(); archive != archives->rend(); ++archive) {
        if (!(*archive)->HasFile(kManifestPath)) {
            continue;
        }
        if (std::dynamic_pointer_cast<Corran::FolderArchive>(*archive) != nullptr) {
            SPDLOG_ERROR("Refusing the asset manifest of the folder {}: it is read only from an archive file",
                         Corran::EscapeForLog((*archive)->GetPath()));
            continue;
        }
        const auto loader = resources.GetResourceLoader();
        if (auto file = (*archive)->LoadFile(std::string(kManifestPath)); file != nullptr && loader != nullptr) {
            return loader->LoadResource(kManifestPath, std::move(file));
        }
    }
    return nullptr;
}

void LoadManifest(Manifest& manifest) {
    const auto resources = Resources();
    const auto resource = resources != nullptr ? LoadManifestResource(*resources) : nullptr;
    if (resource == nullptr) {
        SPDLOG_ERROR("Failed to load asset manifest from v2k");
        return;
    }
    const auto blob = std::dynamic_pointer_cast<Corran::Blob>(resource);
    // A resource of another type fails the cast and counts as size 0, so one check covers both
    // cases.
    const size_t size = blob != nullptr ? ResourceFactory_BlobPayloadSize(*blob) : 0;
    if (size == 0) {
        SPDLOG_ERROR("Asset manifest blob is empty or wrong type");
        return;
    }
    if (size < 4) {
        SPDLOG_ERROR("Asset manifest too small");
        return;
    }
    ReadEntries(blob->Data.data(), size, manifest);
    // Reached only after the table was read; the early returns above leave the intro rows as they
    // were.
    PatchIntroSequence();
}

Manifest& LoadedManifest() {
    Manifest& manifest = *ManifestSlot();
    // A load that fails by returning still uses up the flag: the maps stay empty and nothing is
    // retried until the state is reset.
    std::call_once(manifest.loaded, [&manifest] { LoadManifest(manifest); });
    return manifest;
}

void* DataOf(const std::shared_ptr<Corran::IResource>& resource) {
    return resource != nullptr ? resource->GetRawPointer() : nullptr;
}

// Answers a shared copy, so the resource outlives the lock even if another thread erases the
// entry.
std::shared_ptr<Corran::IResource> CachedResource(uint32_t id) {
    AssetState& state = ResourceHelpers_State();
    std::lock_guard lock(state.mutex);
    const auto entry = state.cache.find(id);
    return entry != state.cache.end() ? entry->second : nullptr;
}

// Takes the id's entry out of the cache; the caller holds the resource on.
std::shared_ptr<Corran::IResource> TakeCached(uint32_t id) {
    AssetState& state = ResourceHelpers_State();
    std::lock_guard lock(state.mutex);
    const auto entry = state.cache.find(id);
    if (entry == state.cache.end()) {
        return nullptr;
    }
    // Moved out before the erase, so the resource isn't destroyed while the mutex is held.
    auto resource = std::move(entry->second);
    state.cache.erase(entry);
    return resource;
}

} // namespace

AssetState& ResourceHelpers_State() {
    static AssetState state;
    return state;
}

void ResourceHelpers_ResetState() {
    // References handed out by ResourceHelpers_GetSymbolMap end here with the old object.
    ManifestSlot() = std::make_unique<Manifest>();
    AssetState& state = ResourceHelpers_State();
    std::lock_guard lock(state.mutex);
    state.cache.clear();
    state.languageTable.clear();
    state.overlayLanguageTable.clear();
    state.repoints.clear();
    state.languageIndex = 0;
    state.languageCount = 1;
    state.overlaySlot = 0;
    state.japaneseText = false;
    state.languageGeneration = 0;
}

const std::unordered_map<uint32_t, std::string>& ResourceHelpers_GetSymbolMap() {
    return LoadedManifest().symbols;
}

std::string ResourceHelpers_GetSymbolPath(uint32_t id) {
    const auto& symbols = ResourceHelpers_GetSymbolMap();
    const auto entry = symbols.find(id);
    return entry != symbols.end() ? entry->second : std::string();
}

std::string ResourceHelpers_ResolveAssetPath(uint32_t id) {
    {
        AssetState& state = ResourceHelpers_State();
        std::lock_guard lock(state.mutex);
        // The order decides which path wins: a language pack's text for a re-pointed id, then the
        // romhack's entry, then the plain language replacement.
        if (const auto entry = state.overlayLanguageTable.find(id); entry != state.overlayLanguageTable.end()) {
            return entry->second;
        }
        if (const auto entry = state.repoints.find(id); entry != state.repoints.end()) {
            return entry->second.entryPath;
        }
        if (const auto entry = state.languageTable.find(id); entry != state.languageTable.end()) {
            return entry->second;
        }
    }
    // The first use may read the table from an archive, so this runs after the lock's scope has
    // closed.
    return ResourceHelpers_GetSymbolPath(id);
}

std::string ResourceHelpers_ResolveLoadPath(uint32_t id) {
    std::string path = ResourceHelpers_ResolveAssetPath(id);
    // Paths may carry backslashes; "a\b" is loaded as "a/b".
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::shared_ptr<Corran::IResource> GetResourceByName(const std::string& path) {
    const auto resources = Resources();
    if (resources == nullptr) {
        return nullptr;
    }
    try {
        return resources->LoadResource(path);
    } catch (const std::exception& error) {
        SPDLOG_ERROR("[ResourceHelpers] GetResourceByName('{}') exception: {}", Corran::EscapeForLog(path),
                     Corran::EscapeForLog(error.what()));
        return nullptr;
    }
}

// Loading happens before the lock is taken, so two threads may load the same id and the later
// one's entry stays. Without data, an existing entry is left untouched.
void* ResourceHelpers_CacheAsset(const std::string& path, uint32_t id) {
    auto resource = GetResourceByName(path);
    void* data = DataOf(resource);
    if (data == nullptr) {
        return nullptr;
    }
    AssetState& state = ResourceHelpers_State();
    std::lock_guard lock(state.mutex);
    state.cache[id] = std::move(resource);
    return data;
}

void* ResourceMgr_LoadByAssetId(uint32_t id) {
    if (const auto cached = CachedResource(id)) {
        if (void* data = DataOf(cached)) {
            return data;
        }
        // An entry whose resource has no data is dropped, and the id is resolved and loaded again
        // below.
        TakeCached(id);
    }
    const std::string path = ResourceHelpers_ResolveLoadPath(id);
    if (path.empty()) {
        if (!LoadedManifest().removed.contains(id)) {
            port_traceBadAssetId(id);
        }
        return nullptr;
    }
    void* data = ResourceHelpers_CacheAsset(path, id);
    if (data == nullptr) {
        SPDLOG_WARN("[ResourceManager({})] symbol '{}' found but resource data is NULL", id,
                    Corran::EscapeForLog(path));
    }
    return data;
}

void* ResourceHelpers_ReloadAsset(uint32_t id) {
    // Held until the function returns, so the old data stays alive while its replacement loads. If
    // that load fails, the id is left uncached.
    const auto previous = TakeCached(id);
    const std::string path = ResourceHelpers_ResolveLoadPath(id);
    if (path.empty()) {
        return nullptr;
    }
    if (const auto resources = Resources()) {
        // Without this the manager could hand back the copy it already has.
        resources->UnloadResource(path);
    }
    return ResourceHelpers_CacheAsset(path, id);
}

uint64_t ResourceHelpers_GetCachedAssetSize(uint32_t id) {
    const auto cached = CachedResource(id);
    return cached != nullptr ? cached->GetPointerSize() : 0;
}

std::shared_ptr<const void> ResourceHelpers_HoldCachedAsset(uint32_t id) {
    const auto cached = CachedResource(id);
    const void* data = DataOf(cached);
    // The pointer aims at the data but shares ownership of the resource, which stays alive for as
    // long as the caller keeps it, even after the cache is cleared.
    return data != nullptr ? std::shared_ptr<const void>(cached, data) : nullptr;
}

bool ResourceHelpers_IsModelAsset(uint32_t id) {
    const auto cached = CachedResource(id);
    const auto initData = cached != nullptr ? cached->GetInitData() : nullptr;
    return initData != nullptr && initData->Type == static_cast<uint32_t>(QZ64::ResourceType::Model);
}

void ResourceHelpers_PreloadAsset(uint32_t id, const char* path) {
    if (path != nullptr) {
        ResourceHelpers_CacheAsset(path, id);
    }
}

void ResourceHelpers_ClearCache(void) {
    AssetState& state = ResourceHelpers_State();
    std::lock_guard lock(state.mutex);
    state.cache.clear();
}

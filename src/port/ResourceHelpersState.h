#pragma once
// The state the resource functions share: the asset cache, the language and romhack
// override tables and the language settings. One mutex guards all of it; no resource
// is loaded while it is held.
#include "ResourceHelpers.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace Corran {
class IResource;
}

// Where a romhack overlay puts an asset id.
struct OverlayRepoint {
    // The overlay archive's file path.
    std::string archivePath;
    // The entry inside the archives.
    std::string entryPath;
};

struct AssetState {
    std::mutex mutex;
    std::unordered_map<uint32_t, std::shared_ptr<Corran::IResource>> cache;
    LanguageOverrideTable languageTable;
    LanguageOverrideTable overlayLanguageTable;
    std::unordered_map<uint32_t, OverlayRepoint> repoints;
    int32_t languageIndex = 0;
    int32_t languageCount = 1;
    int32_t overlaySlot = 0;
    bool japaneseText = false;
    uint32_t languageGeneration = 0;
};

// The id's resolved path with forward slashes, as it is loaded; empty when none.
std::string ResourceHelpers_ResolveLoadPath(uint32_t id);

// A hold on the id's cached resource, pointing at its data: the bytes stay where they
// are while the hold lives, even after the cache drops the resource. Null when the id
// is not cached.
std::shared_ptr<const void> ResourceHelpers_HoldCachedAsset(uint32_t id);

// The process-wide state, created on first use.
AssetState& ResourceHelpers_State();
// Forgets the asset table, the cache and every override, as at process start, so
// that a new resource manager is read afresh. Not to be called while assets load.
void ResourceHelpers_ResetState();

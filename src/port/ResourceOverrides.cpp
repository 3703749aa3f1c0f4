// The two kinds of archive that replace an asset id's entry: romhack overlays, whose
// assets re-point ids onto their own entries (a loose mod folder or a language pack
// that carries a game configuration is no overlay), and language packs. Every id whose
// answer may change leaves the asset cache at the moment of the change.
#include "ResourceHelpers.h"

#include "Resource/ContextResources.h"
#include "ResourceHelpersState.h"
#include "core2/hud/text_menus_hud.h"
#include "port/Romhack/OverlayArchive.h"
#include "corran/Context.h"
#include "corran/resource/ResourceManager.h"
#include "corran/resource/archive/Archive.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "factories/qz64/AssetNames.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <optional>

namespace {

using QZ64::AssetNames::kAssetFolder;
using QZ64::AssetNames::kIdPrefix;
using QZ64::AssetNames::kLanguageFolder;

// Takes no lock itself, so state.mutex must already be held. Only the key of each entry is read,
// which lets one template serve the re-point table and both language tables; an id that is not
// cached is passed over.
template <typename Table> void EvictIds(AssetState& state, const Table& table) {
    for (const auto& entry : table) {
        state.cache.erase(entry.first);
    }
}

// The id an overlay entry stands for (the naming contract's rule). idEnd receives
// where that number's text ends.
std::optional<uint32_t> AssetEntryId(const std::string& path, size_t& idEnd) {
    // The language folder is looked for anywhere in the path, so an entry inside it never becomes
    // a re-point even when its name carries an id. idEnd stays as it was on this return.
    if (!path.starts_with(kAssetFolder) || path.find(kLanguageFolder) != std::string::npos) {
        return std::nullopt;
    }
    const std::optional<uint32_t> id = QZ64::AssetNames::AssetIdOf(path);
    if (id) {
        // The search starts behind the id prefix, so an underscore in a folder name is not taken
        // for the end of the number. With no later underscore, find gives npos and min turns it
        // into the path's length.
        idEnd = std::min(path.find('_', path.find(kIdPrefix) + kIdPrefix.size()), path.size());
    }
    return id;
}

// Whether the entry extends the path of another entry (a model's geometry layout,
// vertices, textures or palettes): a cut before one of its "_" from idEnd on exists.
bool IsSubFile(const std::string& path, size_t idEnd, Corran::ArchiveManager& archives) {
    // For a tail of "_x_y" after the id, the paths tried are the bare id and then the id with
    // "_x"; the full path is never tried. HasFile asks all archives, so a parent in another
    // archive counts too. A path that ends at idEnd skips the loop and is no sub-file.
    for (size_t cut = idEnd; cut < path.size(); cut = path.find('_', cut + 1)) {
        if (archives.HasFile(path.substr(0, cut))) {
            return true;
        }
    }
    return false;
}

// The ids one overlay archive re-points, each onto its shortest entry.
std::unordered_map<uint32_t, std::string> OverlayEntries(Corran::Archive& archive, Corran::ArchiveManager& archives) {
    std::unordered_map<uint32_t, std::string> entries;
    // The file table is dereferenced unchecked; the caller has already passed over archives
    // without one.
    for (const auto& [hash, path] : *archive.GetFileTable()) {
        size_t idEnd = 0;
        const auto id = AssetEntryId(path, idEnd);
        if (!id.has_value() || IsSubFile(path, idEnd, archives)) {
            continue;
        }
        // emplace leaves an existing entry alone, and only a strictly shorter path replaces it: of
        // paths with 30, 24 and 24 characters, visited in that order, the second stays.
        const auto [entry, added] = entries.emplace(*id, path);
        if (!added && path.size() < entry->second.size()) {
            entry->second = path;
        }
    }
    return entries;
}

} // namespace

// Works in two locked steps with the archive scan between them, so the mutex is not held during
// the scan. Until the second step, ResourceHelpers_GetOverlayRepoint answers false for every id,
// and without an archive manager the table stays empty.
void ResourceHelpers_BuildOverlayRepoints(void) {
    AssetState& state = ResourceHelpers_State();
    {
        std::lock_guard lock(state.mutex);
        // Must come before the clear, since the old table is what names the ids. Otherwise an id
        // that loses its overlay would keep the overlay's resource in the cache.
        EvictIds(state, state.repoints);
        state.repoints.clear();
    }
    const auto archives = ContextResources_Archives();
    if (archives == nullptr) {
        return;
    }
    std::unordered_map<uint32_t, OverlayRepoint> repoints;
    const auto list = archives->GetArchives();
    for (const auto& archive : *list) {
        if (OverlayArchive_Standing(*archive) != OverlayStanding::Overlay || archive->GetFileTable() == nullptr) {
            continue;
        }
        for (auto& [id, path] : OverlayEntries(*archive, *archives)) {
            // Plain assignment lets a later archive in the list win: an id found in the first and
            // third overlay ends up on the third's entry.
            repoints[id] = OverlayRepoint { archive->GetPath(), std::move(path) };
        }
    }
    std::lock_guard lock(state.mutex);
    state.repoints = std::move(repoints);
    // Evicts the new ids after the table is in place. They may not have been in the old table, or
    // may have been cached from their former entry during the scan.
    EvictIds(state, state.repoints);
    if (!state.repoints.empty()) {
        SPDLOG_INFO("[ResourceHelpers] Re-pointed {} asset id(s) onto romhack overlays", state.repoints.size());
    }
}

// Copies both strings out under the lock, so they outlive a rebuild of the table. On false the
// outputs are left untouched.
bool ResourceHelpers_GetOverlayRepoint(uint32_t id, std::string& archivePathOut, std::string& entryPathOut) {
    AssetState& state = ResourceHelpers_State();
    std::lock_guard lock(state.mutex);
    const auto entry = state.repoints.find(id);
    if (entry == state.repoints.end()) {
        return false;
    }
    archivePathOut = entry->second.archivePath;
    entryPathOut = entry->second.entryPath;
    return true;
}

// Takes the lock, which is not recursive, so it must not be called with state.mutex held. The
// override tables themselves stay unchanged.
void ResourceHelpers_EvictTableIds(const LanguageOverrideTable& table) {
    AssetState& state = ResourceHelpers_State();
    std::lock_guard lock(state.mutex);
    EvictIds(state, table);
}

void ResourceHelpers_ApplyLanguage(LanguageOverrideTable languageTable, LanguageOverrideTable overlayLanguageTable,
                                   bool japaneseText, int32_t languageCount, int32_t languageIndex,
                                   int32_t overlaySlot) {
    AssetState& state = ResourceHelpers_State();
    {
        std::lock_guard lock(state.mutex);
        // The old tables are evicted before they are replaced and the new ones afterwards. With
        // old ids 5 and 6 and new ids 6 and 7, all three leave the cache: 5 loses its override, 7
        // gains one and 6 may change its entry.
        EvictIds(state, state.languageTable);
        EvictIds(state, state.overlayLanguageTable);
        state.languageTable = std::move(languageTable);
        state.overlayLanguageTable = std::move(overlayLanguageTable);
        EvictIds(state, state.languageTable);
        EvictIds(state, state.overlayLanguageTable);
        // Rises on every call, even one that repeats the same settings, so a changed number means
        // that the language was applied again.
        state.languageGeneration++;
        state.japaneseText = japaneseText;
        // Settled before the index check, which compares against it. The count is at least 1, so
        // index 0 is in range: count 0 with index 2 becomes count 1 with index 0.
        state.languageCount = languageCount > 0 ? languageCount : 1;
        if (languageIndex < 0 || languageIndex >= state.languageCount) {
            SPDLOG_WARN("[ResourceHelpers] Dialog language index {} out of range for a {}-language source; using 0",
                        languageIndex, state.languageCount);
            // Corrects the parameter and not just the state, because dialog_language_set receives
            // the parameter after the lock is released.
            languageIndex = 0;
        }
        state.languageIndex = languageIndex;
        state.overlaySlot = overlaySlot > 0 ? overlaySlot : 0;
    }
    // Outside the lock: the text module asks for the language count.
    dialog_language_set(languageIndex);
}

int32_t ResourceHelpers_GetLanguageIndex(void) {
    AssetState& state = ResourceHelpers_State();
    std::lock_guard lock(state.mutex);
    return state.languageIndex;
}

int32_t ResourceHelpers_GetLanguageCount(void) {
    AssetState& state = ResourceHelpers_State();
    std::lock_guard lock(state.mutex);
    return state.languageCount;
}

int32_t ResourceHelpers_GetAssetLanguageSlot(uint32_t id, int32_t fallback) {
    AssetState& state = ResourceHelpers_State();
    std::lock_guard lock(state.mutex);
    // Only the overlay table counts here; an id that is overridden by languageTable alone gets the
    // fallback.
    return state.overlayLanguageTable.contains(id) ? state.overlaySlot : fallback;
}

uint32_t ResourceHelpers_GetLanguageGeneration(void) {
    AssetState& state = ResourceHelpers_State();
    std::lock_guard lock(state.mutex);
    return state.languageGeneration;
}

bool ResourceHelpers_HasAssetOverride(uint32_t id) {
    AssetState& state = ResourceHelpers_State();
    std::lock_guard lock(state.mutex);
    return state.languageTable.contains(id) || state.overlayLanguageTable.contains(id);
}

bool ResourceHelpers_IsLanguageOverrideActive(void) {
    AssetState& state = ResourceHelpers_State();
    std::lock_guard lock(state.mutex);
    return !state.languageTable.empty() || !state.overlayLanguageTable.empty();
}

bool ResourceHelpers_IsJapaneseTextMode(void) {
    AssetState& state = ResourceHelpers_State();
    std::lock_guard lock(state.mutex);
    return state.japaneseText;
}

bool ResourceHelpers_IsMultiLanguage(void) {
    return ResourceHelpers_GetLanguageCount() > 1;
}

/*
 * Turns a language pack into a table from asset id to the pack path that replaces it. The pack's
 * file table is read first, and an asset entry with an unacceptable path refuses the whole pack
 * before the caller's table is changed. The accepted paths are then compared with what they would
 * replace, by size and CRC-32 from the zip directories, and overrides that change nothing are
 * dropped. When a comparison cannot be made, the override stays.
 */
#include "PackOverride.h"

#include "LangInfo.h"

#include "port/GameVersion/BaseGameVersion.h"
#include "port/ResourceHelpers.h"

#include "corran/resource/archive/Archive.h"
#include "corran/resource/archive/ZipDirectory.h"
#include "corran/utils/LogText.h"
#include "factories/qz64/AssetNames.h"

#include <spdlog/spdlog.h>
#include <zip.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>

namespace {

constexpr const char* kLangInfoEntry = "langinfo";
constexpr std::string_view kLangFolder = QZ64::AssetNames::kLanguageEntryFolder;
// The release an older extractor's packs were right for.
constexpr uint32_t kUs10RomCode = 0x0693BFA4;
// Text assets differ with the language even where their bytes agree.
constexpr const char* kTextFolders[] = { "/dialog/", "/quizq/", "/jelvyq/" };

// A pack's asset entries live below "assets/lang/", as plain relative paths.
bool IsInsideLangFolder(const std::string& path) {
    if (!QZ64::AssetNames::IsLanguageEntry(path) || path.find('\\') != std::string::npos) {
        return false;
    }
    size_t start = 0;
    // The loop also runs with start equal to the length, so a trailing slash yields an empty last
    // part and is refused, as "//" and ".." are.
    while (start <= path.size()) {
        // The minimum turns "no further slash" into the end of the path, so the last part is
        // checked as well.
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view part(path.data() + start, slash - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        start = slash + 1;
    }
    return true;
}

bool IsTextAsset(const std::string& path) {
    for (const char* folder : kTextFolders) {
        if (path.find(folder) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// A version-1 pack is right only for the release the older extractor assumed.
bool IsAcceptedPackVersion(Corran::Archive& pack, const std::string& languageName) {
    const auto info = pack.LoadFile(kLangInfoEntry);
    const bool readable = info != nullptr && info->IsLoaded && info->Buffer != nullptr;
    // An entry that cannot be read counts as version 0. Only version 1 is tested against the
    // release, so version 0 passes here.
    const uint32_t version = readable ? LangInfo_Version(info->Buffer->data(), info->Buffer->size()) : 0;
    if (version != 1) {
        return true;
    }
    const uint32_t stored = pack.GetGameVersion();
    uint32_t normalized = 0;
    if (BaseGameVersion_NormalizeRomCode(stored, &normalized) && normalized == kUs10RomCode) {
        return true;
    }
    SPDLOG_ERROR("[Lang] '{}': pack was built for ROM {:#010x} by an older Kindrel; re-export it with the current one.",
                 Corran::EscapeForLog(languageName), stored);
    return false;
}

// Size and CRC-32 of an entry, when the directory gives both.
bool StatEntry(zip_t* archive, const std::string& name, zip_stat_t& stat) {
    zip_stat_init(&stat);
    // libzip marks in valid which fields it filled in; size and crc mean nothing without their
    // bits.
    return zip_stat(archive, name.c_str(), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) != 0 &&
           (stat.valid & ZIP_STAT_CRC) != 0;
}

// No content is read or inflated. An entry missing on either side counts as different.
bool SameEntry(zip_t* pack, const std::string& packEntry, zip_t* other, const std::string& otherEntry) {
    zip_stat_t packStat;
    zip_stat_t otherStat;
    return StatEntry(pack, packEntry, packStat) && StatEntry(other, otherEntry, otherStat) &&
           packStat.size == otherStat.size && packStat.crc == otherStat.crc;
}

// Read-only zip handles by path, opened once per pruning and closed with it.
class ZipHandles {
  public:
    ~ZipHandles() {
        for (auto& [path, handle] : mHandles) {
            if (handle != nullptr) {
                // Discarding closes the handle without writing anything to the archive.
                zip_discard(handle);
            }
        }
    }

    zip_t* Get(const std::string& path) {
        const auto found = mHandles.find(path);
        if (found != mHandles.end()) {
            return found->second;
        }
        std::string fault;
        zip_t* handle = Corran::OpenSizedZip(path, fault);
        // A failed open is stored as null too, so an archive that cannot be opened is tried once
        // and not again for each asset.
        mHandles.emplace(path, handle);
        return handle;
    }

  private:
    std::map<std::string, zip_t*> mHandles;
};

// Whether every candidate of the id equals the entry it replaces: in the romhack
// overlay that re-points the id (romhack mode), else in the base archive.
bool MatchesReplaced(zip_t* pack, ZipHandles& archives, const std::string& basePath, Quorvane::PackOverrideMode mode,
                     uint32_t id, const std::string& path, const std::vector<std::string>& candidates) {
    if (IsTextAsset(path)) {
        return false;
    }
    std::string otherArchive;
    std::string otherPath;
    // Outside romhack mode the overlay is not asked. In romhack mode an id the overlay does not
    // re-point is compared with the base archive, as that is what the game would use.
    if (mode != Quorvane::PackOverrideMode::Romhack ||
        !ResourceHelpers_GetOverlayRepoint(id, otherArchive, otherPath)) {
        otherArchive = basePath;
        otherPath = ResourceHelpers_GetSymbolPath(id);
    }
    zip_t* other = otherPath.empty() ? nullptr : archives.Get(otherArchive);
    if (other == nullptr) {
        return false;
    }
    for (const std::string& candidate : candidates) {
        // What follows the main path in a candidate is appended to the other path: with main path
        // "p" and replaced path "q", candidate "p_x" is compared with "q_x". A candidate that does
        // not begin with the main path cannot be paired, so the override is kept.
        if (candidate.rfind(path, 0) != 0 ||
            !SameEntry(pack, candidate, other, otherPath + candidate.substr(path.size()))) {
            return false;
        }
    }
    return true;
}

} // namespace

// Leaves id untouched when the path holds no asset id, so callers must test the result first.
bool ParseAssetIdString(const std::string& path, uint32_t& id) {
    const std::optional<uint32_t> value = QZ64::AssetNames::AssetIdOf(path);
    if (!value) {
        return false;
    }
    id = *value;
    return true;
}

size_t Language_PruneIdenticalOverrides(const std::string& packPath, Quorvane::PackOverrideMode mode,
                                        LanguageOverrideTable& table, const Quorvane::PackCandidates& candidates) {
    const std::string basePath = BaseGameVersion_GetArchivePath();
    if (basePath.empty() || packPath.empty()) {
        return 0;
    }
    ZipHandles archives;
    std::string fault;
    zip_t* pack = Corran::OpenSizedZip(packPath, fault);
    // If the pack cannot be opened nothing is pruned, which leaves more overrides than needed but
    // loses none.
    if (pack == nullptr) {
        return 0;
    }
    size_t removed = 0;
    for (auto entry = table.begin(); entry != table.end();) {
        const auto found = candidates.find(entry->first);
        // Stands in for the candidate list of an id that has none, so the table's own path is
        // still compared.
        const std::vector<std::string> own = { entry->second };
        const auto& list = found != candidates.end() ? found->second : own;
        if (MatchesReplaced(pack, archives, basePath, mode, entry->first, entry->second, list)) {
            // Erasing invalidates the iterator, so the loop continues from the one erase returns.
            entry = table.erase(entry);
            removed++;
        } else {
            ++entry;
        }
    }
    zip_discard(pack);
    return removed;
}

namespace Quorvane {

bool BuildPackOverride(const std::shared_ptr<Corran::Archive>& pack, const std::string& languageName,
                       PackOverrideMode mode, LanguageOverrideTable& out) {
    // Only a base pack is checked for its version; a romhack pack skips that test.
    if (pack == nullptr || (mode == PackOverrideMode::Base && !IsAcceptedPackVersion(*pack, languageName))) {
        return false;
    }
    PackCandidates candidates;
    // Collected apart from out, so that a pack refused halfway leaves the caller's table as it
    // was.
    LanguageOverrideTable mainPaths;
    const auto files = pack->GetFileTable();
    if (files != nullptr) {
        for (const auto& [hash, path] : *files) {
            uint32_t id = 0;
            if (!ParseAssetIdString(path, id)) {
                continue;
            }
            if (!IsInsideLangFolder(path)) {
                SPDLOG_ERROR("[Lang] '{}': pack entry '{}' lies outside \"{}\"; the pack is refused.",
                             Corran::EscapeForLog(languageName), Corran::EscapeForLog(path), kLangFolder);
                return false;
            }
            candidates[id].push_back(path);
            const auto [main, added] = mainPaths.emplace(id, path);
            // Several entries can carry the same id. The shortest path becomes the main one, and
            // on equal length the first stays; the file table's order then does not matter for
            // paths of different length.
            if (!added && path.size() < main->second.size()) {
                main->second = path;
            }
        }
    }
    // Ids already in out are overwritten by this pack's paths, and other ids stay.
    for (auto& [id, path] : mainPaths) {
        out.insert_or_assign(id, std::move(path));
    }
    // Must follow the merge, because it removes entries from out itself. It needs all the
    // candidates, since one differing entry is enough to keep the id.
    const size_t pruned = Language_PruneIdenticalOverrides(pack->GetPath(), mode, out, candidates);
    if (pruned > 0) {
        SPDLOG_INFO("[Lang] '{}': {} pack asset(s) are identical to the base game and were left un-repointed",
                    Corran::EscapeForLog(languageName), pruned);
    }
    return true;
}

} // namespace Quorvane

/*
 * Finds archives, loads them under one shared budget and merges their file tables into a single
 * view in which a later archive overrides the same path of an earlier one. A path goes through
 * AddArchive, which picks the archive class, then LoadArchive, which reads it, then the other
 * AddArchive, which registers it. Two maps with the same keys drive the lookups: one from hash to
 * path, one from hash to the newest archive with that path. Lookups by path compare the full path
 * as well as the hash.
 */
#include "corran/resource/archive/ArchiveManager.h"

#include "bytestream/PathHash.h"
#include "corran/resource/archive/Archive.h"
#include "corran/resource/archive/FolderArchive.h"
#include "corran/resource/archive/V2kArchive.h"
#include "corran/utils/LogText.h"
#include "corran/utils/ReadWatch.h"
#include "corran/utils/StopRequest.h"
#include "corran/utils/StringHelper.h"
#include "corran/utils/WildcardMatch.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <spdlog/spdlog.h>

namespace Corran {

namespace {

// Used only to pick files inside a listed folder. A file that is named directly is tried whatever
// its extension.
constexpr std::array<const char*, 4> kArchiveExtensions = { ".vrk", ".zip", ".mpq", ".v2k" };

bool IsArchiveExtension(const std::string& extension) {
    return std::any_of(kArchiveExtensions.begin(), kArchiveExtensions.end(),
                       [&](const char* known) { return StringHelper::IEquals(extension, known); });
}

// No masks means no match, which suits the exclude list; ListFiles tests for an empty include list
// itself.
bool MatchesAny(const std::vector<std::string>& masks, const std::string& path) {
    return std::any_of(masks.begin(), masks.end(),
                       [&](const std::string& mask) { return wildcard_match(mask.c_str(), path.c_str()); });
}

} // namespace

// The budget is shared, so an archive that outlives the manager can still give its share back.
ArchiveManager::ArchiveManager(const ArchiveTotals& limits) : mBudget(std::make_shared<ArchiveBudget>(limits)) {}

ArchiveManager::~ArchiveManager() {
    SPDLOG_TRACE("destruct archive manager");
    mArchives.clear();
    mGameVersions.clear();
    mPathsByHash.clear();
    mArchivesByHash.clear();
}

// The accepted versions must be set before the first archive is added, because loading checks
// against them. The order of the paths sets the precedence: the last one added wins. An archive
// that fails is skipped.
void ArchiveManager::Init(const std::vector<std::string>& paths,
                          const std::unordered_set<uint32_t>& validGameVersions) {
    mValidGameVersions = validGameVersions;
    for (const auto& path : GetArchiveListInPaths(paths)) {
        AddArchive(path);
    }
}

// A folder stands either for the archives directly inside it or, if there are none, for itself as
// a folder archive. A folder with "a.zip" and "b.txt" yields only "a.zip"; one with only "b.txt"
// yields the folder's own path.
std::vector<std::string> ArchiveManager::GetArchiveListInPaths(const std::vector<std::string>& paths) {
    std::vector<std::string> archives;
    for (const auto& path : paths) {
        if (path.empty()) {
            SPDLOG_WARN("No archive path supplied");
            continue;
        }
        std::error_code error;
        // The error_code form does not throw; a path whose status cannot be read is neither a
        // directory nor a regular file and ends in the warning below.
        const auto status = std::filesystem::status(path, error);
        if (std::filesystem::is_directory(status)) {
            const size_t before = archives.size();
            std::filesystem::directory_iterator entry(path, error);
            // increment(error) is used because ++ would throw on a failed read. Archives found
            // before the failure are kept.
            for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
                if (IsArchiveExtension(entry->path().extension().string())) {
                    archives.push_back(std::filesystem::absolute(entry->path()).string());
                }
            }
            if (error) {
                SPDLOG_WARN("Could not list the archives in {}: {}", EscapeForLog(path), error.message());
            }
            // The list already holds results of earlier paths, so only growth since before shows
            // that this folder had archives.
            if (archives.size() == before) {
                archives.push_back(std::filesystem::absolute(path).string());
            }
        } else if (std::filesystem::is_regular_file(status)) {
            archives.push_back(std::filesystem::absolute(path).string());
        } else {
            SPDLOG_WARN("The archive at path {} does not exist",
                        EscapeForLog(std::filesystem::absolute(path).string()));
        }
    }
    return archives;
}

// The extension picks the class, ignoring case: ".v2k" and ".zip" go straight to V2kArchive, no
// extension means a folder, and anything else is tried as V2kArchive with a warning.
std::shared_ptr<Archive> ArchiveManager::AddArchive(const std::string& path) {
    if (path.empty()) {
        // An empty path would make a folder archive of the file-system root.
        SPDLOG_WARN("No archive path supplied");
        return nullptr;
    }
    // Once a stop is requested, the remaining paths of Init's loop fall through here without being
    // read.
    if (IsStopRequested()) {
        SPDLOG_DEBUG("Not reading archive {}: the program is stopping", EscapeForLog(path));
        return nullptr;
    }
    const std::string extension = std::filesystem::path(path).extension().string();
    SPDLOG_DEBUG("Reading archive: {}", EscapeForLog(path));

    std::shared_ptr<Archive> archive;
    if (StringHelper::IEquals(extension, ".v2k") || StringHelper::IEquals(extension, ".zip")) {
        archive = std::make_shared<V2kArchive>(path);
    } else if (extension.empty()) {
        archive = std::make_shared<FolderArchive>(path);
    } else {
        SPDLOG_WARN("File extension \"{}\" not recognized, trying to create an v2k archive.", EscapeForLog(extension));
        archive = std::make_shared<V2kArchive>(path);
    }
    return LoadArchive(std::move(archive));
}

// The archive must not be null. SetBudget has to come before Load, or the archive would book its
// share with the context's budget instead of this manager's.
std::shared_ptr<Archive> ArchiveManager::LoadArchive(std::shared_ptr<Archive> archive) {
    if (IsStopRequested()) {
        SPDLOG_DEBUG("Not reading archive {}: the program is stopping", EscapeForLog(archive->GetPath()));
        return nullptr;
    }
    // The object lives until the function returns, so its scope covers both the load and the
    // registration.
    const WatchedRead watched("the archive " + EscapeForLog(archive->GetPath()));
    // An archive from outside that cannot be read is skipped; the program goes on.
    if (!archive->SetBudget(mBudget)) {
        return nullptr;
    }
    // On an exception the archive is dropped, and its destructor returns what it had booked by
    // then.
    try {
        archive->Load();
    } catch (const std::exception& e) {
        SPDLOG_ERROR("Failed to load archive {}: {}", EscapeForLog(archive->GetPath()), e.what());
        return nullptr;
    }
    if (!archive->IsLoaded()) {
        return nullptr;
    }
    return AddArchive(std::move(archive));
}

// Registers an archive that is already loaded. The checks come before any change, so a refusal
// leaves the lists and maps as they were.
std::shared_ptr<Archive> ArchiveManager::AddArchive(std::shared_ptr<Archive> archive) {
    if (archive == nullptr) {
        return nullptr;
    }
    if (!archive->IsLoaded()) {
        SPDLOG_WARN("Attempting to add unloaded Archive at {} to Archive Manager", EscapeForLog(archive->GetPath()));
        return nullptr;
    }
    if (!IsGameVersionValid(archive->GetGameVersion())) {
        SPDLOG_WARN("Attempting to add Archive at {} with invalid Game Version {} to Archive Manager",
                    EscapeForLog(archive->GetPath()), archive->GetGameVersion());
        return nullptr;
    }
    SPDLOG_DEBUG("Adding Archive {} to Archive Manager", EscapeForLog(archive->GetPath()));

    mArchives.push_back(archive);
    // The index is the position in mArchives, 0 for the first, so a higher index means added
    // later.
    archive->SetListIndex(static_cast<int32_t>(mArchives.size() - 1));
    if (archive->HasGameVersion()) {
        mGameVersions.push_back(archive->GetGameVersion());
    }
    // The path map keeps its first entry while the archive map is overwritten. If archives 0 and 1
    // both hold "a.png", the path is stored once and its hash leads to archive 1. A refused entry
    // changes neither map, so the two keep the same keys.
    for (const auto& [hash, path] : *archive->GetFileTable()) {
        const auto [known, added] = mPathsByHash.try_emplace(hash, path);
        if (!added && known->second != path) {
            // The entry would stand in for another file under its hash, past that file's caps.
            SPDLOG_ERROR("Refusing entry \"{}\" of archive {}: its path hash is that of \"{}\" of an earlier archive",
                         EscapeForLog(path), EscapeForLog(archive->GetPath()), EscapeForLog(known->second));
            continue;
        }
        mArchivesByHash[hash] = archive;
    }
    return archive;
}

std::shared_ptr<ArchiveBudget> ArchiveManager::GetBudget() {
    return mBudget;
}

// Returns a copy of the list; changing it does not affect the manager, but the archives in it are
// shared.
std::shared_ptr<std::vector<std::shared_ptr<Archive>>> ArchiveManager::GetArchives() {
    return std::make_shared<std::vector<std::shared_ptr<Archive>>>(mArchives);
}

bool ArchiveManager::IsArchiveLoaded() {
    return !mArchives.empty();
}

std::vector<uint32_t> ArchiveManager::GetGameVersions() {
    return mGameVersions;
}

// An empty set of accepted versions accepts every version.
bool ArchiveManager::IsGameVersionValid(uint32_t gameVersion) {
    return mValidGameVersions.empty() || mValidGameVersions.contains(gameVersion);
}

bool ArchiveManager::HasFile(const std::string& path) {
    const auto known = mPathsByHash.find(crc64_path_hash(path.c_str()));
    return known != mPathsByHash.end() && known->second == path;
}

// Returns null for an empty or unknown path, and when no archive that holds the path can deliver
// it.
std::shared_ptr<File> ArchiveManager::LoadFile(const std::string& path) {
    if (path.empty()) {
        return nullptr;
    }
    // Only the path itself is served, never another name that shares its hash, and
    // every cap is the one of the path asked for.
    if (!HasFile(path)) {
        return nullptr;
    }
    // Needs no test against end: HasFile found the hash in the path map, and AddArchive fills both
    // maps together.
    const auto it = mArchivesByHash.find(crc64_path_hash(path.c_str()));
    if (auto file = it->second->LoadFile(path)) {
        return file;
    }
    // An entry its archive refuses (over its cap, an unreadable method) gives way to
    // the same file in the archives added before, newest first: a broken pack does not
    // hide the file it meant to replace.
    for (auto older = mArchives.rbegin(); older != mArchives.rend(); ++older) {
        // Skips the archive that has just failed, and any that does not hold this exact path. If
        // archives 0, 1 and 2 hold it and 2 refuses, 1 is tried next and then 0.
        if (*older != it->second && (*older)->HasFile(path)) {
            if (auto file = (*older)->LoadFile(path)) {
                return file;
            }
        }
    }
    return nullptr;
}

// The pointer refers to the string inside mPathsByHash and stays valid only as long as that entry
// does.
const char* ArchiveManager::GetFileNameByHash(uint64_t hash) {
    const std::string* path = HashToString(hash);
    return path != nullptr ? path->c_str() : nullptr;
}

const std::string* ArchiveManager::HashToString(uint64_t hash) {
    const auto it = mPathsByHash.find(hash);
    return it != mPathsByHash.end() ? &it->second : nullptr;
}

// Gives the index of the newest archive that holds the path, or -1 if none does.
int32_t ArchiveManager::GetArchiveIndex(const std::string& path) {
    if (!HasFile(path)) {
        return -1;
    }
    return mArchivesByHash.at(crc64_path_hash(path.c_str()))->GetListIndex();
}

std::shared_ptr<std::vector<std::string>> ArchiveManager::ListFiles(const std::string& searchMask) {
    if (searchMask.empty()) {
        return ListFiles(std::vector<std::string>(), std::vector<std::string>());
    }
    return ListFiles(std::vector<std::string> { searchMask }, std::vector<std::string>());
}

// An exclude mask beats an include mask, and an empty include list lets every path through. A path
// held by several archives appears once; the order is unspecified.
std::shared_ptr<std::vector<std::string>> ArchiveManager::ListFiles(const std::vector<std::string>& includeMasks,
                                                                    const std::vector<std::string>& excludeMasks) {
    auto paths = std::make_shared<std::vector<std::string>>();
    for (const auto& [hash, path] : mPathsByHash) {
        if ((includeMasks.empty() || MatchesAny(includeMasks, path)) && !MatchesAny(excludeMasks, path)) {
            paths->push_back(path);
        }
    }
    return paths;
}

} // namespace Corran

#pragma once
// Turns a list of paths into loaded archives and answers, for the whole system,
// which archive serves a resource path. Paths are keyed by their hash; when two
// archives hold the same path, the one added later serves it. A path whose hash an
// earlier archive's different path holds is refused, and a lookup answers only for
// the very path it was given. Archives are added
// at start-up and later (language packs, mods); lookups run on the loading
// threads and rely on no archive being added meanwhile.
#include "corran/resource/File.h"
#include "corran/resource/archive/ArchiveBudget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Corran {

class Archive;

class ArchiveManager {
  public:
    // limits bound what the archives loaded through this manager hold together.
    explicit ArchiveManager(const ArchiveTotals& limits = ArchiveBudget::kDefaultLimits);
    ~ArchiveManager();

    // Keeps the accepted game versions (empty: every version) and adds the archives
    // found in paths, in order.
    void Init(const std::vector<std::string>& paths, const std::unordered_set<uint32_t>& validGameVersions);
    // The absolute paths of the archives in paths: a directory stands for the
    // ".vrk", ".zip", ".mpq" and ".v2k" files directly in it, or for itself as a
    // folder archive when it holds none. Missing paths are logged and skipped; other
    // file-system errors throw std::filesystem::filesystem_error.
    std::vector<std::string> GetArchiveListInPaths(const std::vector<std::string>& paths);
    // Makes an archive for path (a zip file unless path has no extension, then a
    // folder), loads it with the manager's budget and adds it; null when refused (the
    // load logs why).
    std::shared_ptr<Archive> AddArchive(const std::string& path);
    // Loads an archive made, and perhaps opened, elsewhere with the manager's budget
    // (what it holds moves there) and adds it; null when refused. A zip archive
    // opened already is not listed again.
    std::shared_ptr<Archive> LoadArchive(std::shared_ptr<Archive> archive);
    // Adds a loaded archive whose game version is accepted; null when refused.
    std::shared_ptr<Archive> AddArchive(std::shared_ptr<Archive> archive);

    // The archives in the order added; later adds do not change the snapshot.
    std::shared_ptr<std::vector<std::shared_ptr<Archive>>> GetArchives();
    // What the archives loaded in this manager's context hold together.
    std::shared_ptr<ArchiveBudget> GetBudget();
    bool IsArchiveLoaded();
    // The game version of every added archive that names one, in the order added.
    std::vector<uint32_t> GetGameVersions();
    bool IsGameVersionValid(uint32_t gameVersion);

    // Whether path itself is known, not merely a path with its hash.
    bool HasFile(const std::string& path);
    // The entry from the archive that serves path, read and capped as path; null when
    // none does.
    std::shared_ptr<File> LoadFile(const std::string& path);
    // The stored path of a hash, null when unknown; valid while the manager lives.
    const char* GetFileNameByHash(uint64_t hash);
    const std::string* HashToString(uint64_t hash);
    // The list index of the archive that serves path, -1 when none does.
    int32_t GetArchiveIndex(const std::string& path);

    // Every known path matching searchMask (every path when it is empty); no order.
    std::shared_ptr<std::vector<std::string>> ListFiles(const std::string& searchMask);
    // Every known path matching an include mask (any path when there are none) and
    // no exclude mask; masks are wildcard_match patterns.
    std::shared_ptr<std::vector<std::string>> ListFiles(const std::vector<std::string>& includeMasks,
                                                        const std::vector<std::string>& excludeMasks);

  private:
    std::shared_ptr<ArchiveBudget> mBudget;
    std::vector<std::shared_ptr<Archive>> mArchives;
    std::vector<uint32_t> mGameVersions;
    std::unordered_set<uint32_t> mValidGameVersions;
    std::unordered_map<uint64_t, std::string> mPathsByHash;
    std::unordered_map<uint64_t, std::shared_ptr<Archive>> mArchivesByHash;
};

} // namespace Corran

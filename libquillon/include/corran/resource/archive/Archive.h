#pragma once
// A named collection of entries, each addressed by a "/"-separated path and by that
// path's hash. Zip files and folders are the two kinds; both are made through
// shared pointers and loaded once with Load.
#include "corran/resource/File.h"
#include "corran/resource/archive/ArchiveBudget.h"
#include "corran/resource/archive/ArchiveManifest.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corran {

class ArchiveManager;

// The most bytes an entry may hold: archives come from mods, and an entry is read
// into memory whole. The two entries that describe an archive are small.
constexpr uint64_t kMaxEntryBytes = 256ull << 20;
constexpr uint64_t kMaxVersionEntryBytes = 4096;
constexpr uint64_t kMaxManifestBytes = 1 << 20;
// Entries of a kind whose reader takes less have the reader's cap, refused before a
// byte is inflated: shader templates and their includes (".glsl", ".hlsl", ".metal"
// or below "shaders/"), whose 1 MiB of text the template processor takes with the
// resource's 64-byte header and closing NUL, and JSON and XML documents, which are
// parsed into trees many times their size.
constexpr uint64_t kMaxShaderTemplateBytes = (1 << 20) + 64 + 1;
constexpr uint64_t kMaxDocumentBytes = 16 << 20;
// The most entries a zip archive may declare (one that declares more is refused
// whole), as many as a folder archive examines: the game's own archive holds a few
// thousand, and every entry costs its name in each table of the archive and of the
// archive manager.
constexpr size_t kMaxArchiveEntries = 100000;
// The longest entry name listed: the game's resource paths are a few dozen bytes.
constexpr size_t kMaxEntryNameBytes = 1024;
// A language pack's description: a few hundred short strings per language.
constexpr uint64_t kMaxLangInfoBytes = 4 << 20;

// The most bytes the entry at path may hold: its kind's cap, else kMaxEntryBytes.
// "langinfo" is a language pack's description, "portVersion" a version entry.
uint64_t EntryByteLimit(const std::string& path);
// Whether an entry path stays below its archive: relative, with no ".." component
// (either separator counts, so that the check holds on every host).
bool IsRelativeEntryPath(const std::string& path);

class Archive : public std::enable_shared_from_this<Archive> {
  public:
    explicit Archive(const std::string& path);
    virtual ~Archive();

    // Opens the archive and reads its "version" entry and "manifest.json". The
    // archive is loaded when it opened, its share of the budget fits, and it has no
    // game version or one that the archive manager accepts; otherwise it is closed
    // again, the reason logged.
    void Load();
    // The budget the archive takes its share from; without one, that of the archive
    // manager of the framework context, and none without a context. What the archive
    // holds already moves to the new budget; false, with one line naming the
    // archive and the old budget kept, when it does not fit there.
    bool SetBudget(std::shared_ptr<ArchiveBudget> budget);

    // The entry's bytes, or null when it cannot be read. By hash, the path is the
    // one the archive manager of the framework context knows for it.
    virtual std::shared_ptr<File> LoadFile(uint64_t hash) = 0;
    virtual std::shared_ptr<File> LoadFile(const std::string& path) = 0;
    virtual bool Open() = 0;
    // False when an underlying handle failed to close.
    virtual bool Close() = 0;
    virtual bool WriteFile(const std::string& path, const std::vector<char>& data) = 0;

    // Files path under its hash. False, with an error line, when another path already
    // holds the hash: the first one filed keeps it.
    bool IndexFile(const std::string& path);
    // Removes path from the table (a different path under its hash stays).
    void UnindexFile(const std::string& path);
    // Whether path itself is filed, not merely a path with its hash.
    bool HasFile(const std::string& path);
    // The table itself, not a copy.
    std::shared_ptr<std::unordered_map<uint64_t, std::string>> GetFileTable();
    const std::string& GetPath();
    const ArchiveManifest& GetManifest();
    bool IsLoaded();
    bool HasGameVersion();
    // 0xFFFFFFFF when the archive names no game version.
    uint32_t GetGameVersion();
    // The archive's position in the archive manager's list, -1 before it is added.
    int32_t GetListIndex();
    void SetListIndex(int32_t listIndex);

  protected:
    // The archive manager of the framework context; null when there is none.
    static std::shared_ptr<ArchiveManager> GetContextArchiveManager();
    // Takes share from the budget, held until the archive is destroyed; false, with
    // one line naming the archive, when it does not fit.
    bool TakeShare(const ArchiveTotals& share);

  private:
    // Each adds the bytes of the entry it read to descriptionBytes.
    bool ReadVersionEntry(uint64_t& descriptionBytes);
    bool ReadManifest(uint64_t& descriptionBytes);
    bool IsGameVersionAccepted();

    bool mIsLoaded = false;
    bool mHasGameVersion = false;
    uint32_t mGameVersion = 0xFFFFFFFF;
    int32_t mListIndex = -1;
    ArchiveManifest mManifest;
    std::string mPath;
    std::shared_ptr<std::unordered_map<uint64_t, std::string>> mFileTable;
    std::shared_ptr<ArchiveBudget> mBudget;
    ArchiveTotals mTakenShare;
};

} // namespace Corran

#pragma once
// A directory tree as an archive: every file below the folder is an entry named by
// its path relative to the folder. Reads and writes go straight to the file
// system; nothing is held open.
#include "corran/resource/archive/Archive.h"

namespace Corran {

class FolderArchive : public virtual Archive {
  public:
    // Nothing is read until Open (or Load).
    explicit FolderArchive(const std::string& path);
    ~FolderArchive() override;

    std::shared_ptr<File> LoadFile(uint64_t hash) override;
    // Any regular file below the folder, also one made after Open; null when it cannot
    // be read, is larger than EntryByteLimit allows, is no regular file (a named pipe)
    // or when path is absolute or has a ".." component (never outside the folder).
    std::shared_ptr<File> LoadFile(const std::string& path) override;
    // Indexes every file below the folder whose name is at most kMaxEntryNameBytes
    // long (the longer ones refused with one line), as far as Directory::ListFiles
    // lists; a missing folder has no entries. False, indexing nothing, when the
    // folder's share of the budget does not fit.
    bool Open() override;
    // Whether the last Open listed only part of the folder: it held more entries than
    // Directory::kMaxEntries.
    bool IsListingCut() const { return mListingCut; }
    bool Close() override;
    // Writes the file, creating missing folders; false when path would leave the
    // folder or the file cannot be written. The entry is not indexed until the
    // archive is opened again.
    bool WriteFile(const std::string& path, const std::vector<char>& data) override;

  private:
    // The file-system path of an entry, or empty when the entry path would leave the folder.
    std::string ResolveEntryPath(const std::string& path);

    // The folder's path with "/" appended.
    std::string mBasePath;
    bool mListingCut = false;
};

} // namespace Corran

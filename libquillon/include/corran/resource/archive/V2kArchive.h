#pragma once
// A zip file as an archive. libzip lists the directory once, into the one handle
// Open makes; a libzip handle is not shared between threads, so readers take it in
// turn to read an entry's stored bytes, and each expands them after giving the
// handle back, while the next one reads. An idle handle keeps its file open only
// while fewer than kMaxIdleHandles of all archives together do: past them the file
// is closed, the listed directory kept, and the next read opens the file again.
#include "corran/resource/archive/Archive.h"
#include "corran/resource/archive/ZipDirectory.h"
#include "corran/resource/archive/ZipFileSource.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

struct zip;

namespace Corran {

class V2kArchive : public virtual Archive {
  public:
    static constexpr size_t kMaxIdleHandles = 64;

    // Nothing is opened until Open (or Load).
    explicit V2kArchive(const std::string& path);
    // Closes the handle.
    ~V2kArchive() override;

    std::shared_ptr<File> LoadFile(uint64_t hash) override;
    // Null when the entry is missing, empty, a directory or fails to read, and with an
    // error line when it is compressed other than stored or deflated, declares more
    // than EntryByteLimit allows, or is one the listing refused.
    std::shared_ptr<File> LoadFile(const std::string& path) override;
    // Sizes the directory from the end records (ZipDirectory.h) and takes the
    // archive's share of the budget before libzip reads it; a file refused either way
    // is not opened, with one line giving the reason. Then lists the entries and keeps
    // the listing handle. A listed archive is not listed again: a later Open returns
    // true. A missing file opens as an archive without entries. Names
    // that would leave the archive ("../x", "/x") and names the zip holds twice are
    // refused with an error line, names longer than kMaxEntryNameBytes with one line
    // for all: they are not indexed and not read.
    bool Open() override;
    // Closes the handle once no read holds it; a later LoadFile opens and lists the
    // file again.
    bool Close() override;
    // Adds or replaces the entry and saves the zip file; the bytes are not kept.
    bool WriteFile(const std::string& path, const std::vector<char>& data) override;

    // Whether the idle handle keeps its file open.
    bool KeepsFileOpen();

  private:
    // The handle, its file opened again when it was closed while idle; null before
    // Open listed the archive, and when the file cannot be opened or is no longer the
    // one listed. Under mHandleMutex, held until ReturnHandle.
    zip* TakeHandle();
    // Whether the file is still a regular file whose directory is sized as at Open;
    // fault is empty when it is merely gone.
    bool IsAsSized(std::string& fault);
    // Opens the file and has libzip list its directory into mHandle; under mHandleMutex.
    bool OpenHandle(std::string& fault);
    // Gives the handle back, closing its file when kMaxIdleHandles idle ones keep
    // theirs open already; under mHandleMutex.
    void ReturnHandle();
    // Closes the handle and its file; false when the handle failed to close. Under
    // mHandleMutex, with no read holding the handle.
    bool DiscardHandle();
    // Reads the entry at path through handle as it is stored, deflated data still
    // deflated, into bytes, and its directory record into stat; false, logged, when
    // the entry is missing, declares more than limit bytes or another way refused, or
    // fails to read.
    bool ReadStoredBytes(zip* handle, const std::string& path, uint64_t limit, zip_stat_t& stat,
                         std::vector<char>& bytes);
    // The entry's bytes from what ReadStoredBytes read, which it may take; null, logged,
    // when they do not come to the size and checksum the entry declares.
    std::shared_ptr<File> ExpandEntry(const std::string& path, const zip_stat_t& stat, std::vector<char>& stored);

    // Names the zip holds more than once; filled by Open before the archive is shared.
    std::unordered_set<std::string> mRefusedEntries;
    ZipDirectorySize mSize;
    // Set once Open has listed the entries.
    bool mListed = false;
    // Held by the one reader of the handle at a time.
    std::mutex mHandleMutex;
    ZipFileSource mSource;
    zip* mHandle = nullptr;
    // Whether the handle reads a file (not a missing one, listed empty).
    bool mHasFile = false;
    // Whether the idle handle's open file counts among those of all archives.
    bool mCountedIdle = false;
};

} // namespace Corran

#pragma once
// A zip file as an archive. Every concurrent reader takes a libzip handle of its
// own from a pool and gives it back afterwards, so entries are read in parallel
// without sharing a handle or holding a lock while reading. Each idle handle keeps
// the file open, so the pools of all archives together keep at most kMaxIdleHandles:
// a handle given back beyond them is closed, and the next read opens a new one.
#include "corran/resource/archive/Archive.h"
#include "corran/resource/archive/ZipDirectory.h"

#include <cstddef>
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
    // Closes every pooled handle.
    ~V2kArchive() override;

    std::shared_ptr<File> LoadFile(uint64_t hash) override;
    // Null when the entry is missing, empty, a directory or fails to read, and with an
    // error line when it is compressed other than stored or deflated, declares more
    // than EntryByteLimit allows, or is one the listing refused.
    std::shared_ptr<File> LoadFile(const std::string& path) override;
    // Sizes the directory from the end records (ZipDirectory.h) and takes the
    // archive's share of the budget before libzip reads it; a file refused either way
    // is not opened, with one line giving the reason. Then lists the entries and keeps
    // the listing handle as the first pooled one (while fewer than kMaxIdleHandles
    // wait in all pools). A missing file opens as an archive without entries. Names
    // that would leave the archive ("../x", "/x") and names the zip holds twice are
    // refused with an error line, names longer than kMaxEntryNameBytes with one line
    // for all: they are not indexed and not read.
    bool Open() override;
    // Closes the pooled handles; a later LoadFile opens a new one.
    bool Close() override;
    // Adds or replaces the entry and saves the zip file; the bytes are not kept.
    bool WriteFile(const std::string& path, const std::vector<char>& data) override;

    // Open handles waiting in the pool.
    size_t GetHandlePoolSize();

  private:
    // A pooled handle, or a new read-only one when the pool is empty; null before Open
    // listed the archive, and when the zip file cannot be opened or is no longer the
    // one Open sized.
    zip* TakeHandle();
    // Whether the file is still a regular file whose directory is sized as at Open;
    // fault is empty when it is merely gone.
    bool IsAsSized(std::string& fault);
    // Pools the handle, or closes it when kMaxIdleHandles wait already.
    void ReturnHandle(zip* handle);
    // Forgets every pooled handle, already closed; under mPoolMutex.
    void EmptyPool();
    // Reads the entry at path through handle; null on failure.
    std::shared_ptr<File> ReadEntry(zip* handle, const std::string& path);

    // Names the zip holds more than once; filled by Open before the archive is shared.
    std::unordered_set<std::string> mRefusedEntries;
    ZipDirectorySize mSize;
    // Set once Open has listed the entries.
    bool mListed = false;
    std::mutex mPoolMutex;
    std::vector<zip*> mHandlePool;
};

} // namespace Corran

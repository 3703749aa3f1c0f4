#pragma once
// A zip file as an archive. Every concurrent reader takes a libzip handle of its
// own from a pool and gives it back afterwards, so entries are read in parallel
// without sharing a handle or holding a lock while reading. Each idle handle keeps
// the file open, so the pools of all archives together keep at most kMaxIdleHandles:
// a handle given back beyond them is closed, and the next read opens a new one.
#include "corran/resource/archive/Archive.h"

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
    // Lists the entries and keeps the listing handle as the first pooled one (while
    // fewer than kMaxIdleHandles wait in all pools). A
    // missing file opens as an archive without entries. Names that would leave the
    // archive ("../x", "/x") and names the zip holds twice are refused with an error
    // line: they are not indexed and not read. Entries past kMaxArchiveEntries are
    // refused with one line.
    bool Open() override;
    // Closes the pooled handles; a later LoadFile opens a new one.
    bool Close() override;
    // Adds or replaces the entry and saves the zip file; the bytes are not kept.
    bool WriteFile(const std::string& path, const std::vector<char>& data) override;

    // Open handles waiting in the pool.
    size_t GetHandlePoolSize();

  private:
    // A pooled handle, or a new read-only one when the pool is empty; null when the
    // zip file cannot be opened.
    zip* TakeHandle();
    // Pools the handle, or closes it when kMaxIdleHandles wait already.
    void ReturnHandle(zip* handle);
    // Forgets every pooled handle, already closed; under mPoolMutex.
    void EmptyPool();
    // Reads the entry at path through handle; null on failure.
    std::shared_ptr<File> ReadEntry(zip* handle, const std::string& path);

    // Names the zip holds more than once; filled by Open before the archive is shared.
    std::unordered_set<std::string> mRefusedEntries;
    std::mutex mPoolMutex;
    std::vector<zip*> mHandlePool;
};

} // namespace Corran

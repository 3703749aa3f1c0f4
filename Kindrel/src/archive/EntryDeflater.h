#pragma once
// Deflates archive entries on worker threads while the run goes on. Each entry is
// deflated at level 9 into a raw stream, as the zip library does for its own entries,
// and handed to the library as a source that reports itself already compressed, so
// that writing the archive only copies finished streams.
#include <condition_variable>
#include <ctime>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>
#include <zip.h>

namespace QZ64 {

class EntryDeflater {
  public:
    // threads: how many workers deflate; at least one is started.
    explicit EntryDeflater(size_t threads);
    // Stops the workers; every source made by Add must be freed before.
    ~EntryDeflater();
    EntryDeflater(const EntryDeflater&) = delete;
    EntryDeflater& operator=(const EntryDeflater&) = delete;

    // Queues data for deflating and returns a source of zip that hands the library
    // the finished stream, waiting for it when the worker is not done yet; null when
    // the library cannot make a source.
    zip_source_t* Add(zip_t* zip, std::vector<char> data);

  private:
    struct Entry {
        Entry(EntryDeflater* deflater, std::vector<char> bytes);

        EntryDeflater* owner;
        std::vector<char> data; // released once deflated
        uint64_t size;
        time_t mtime;
        std::vector<char> stream;
        uint32_t crc = 0;
        bool done = false;
        bool failed = false;
        uint64_t read = 0; // the position of the library's read in stream
        zip_error_t error;
    };

    static zip_int64_t Source(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command);
    void Work();
    // Waits until a worker is done with entry; false when deflating failed.
    bool Wait(const Entry& entry);

    std::mutex mMutex;
    std::condition_variable mQueued;
    std::condition_variable mDone;
    std::deque<Entry> mEntries; // never moves an entry
    size_t mNext = 0;           // the first entry no worker has taken
    size_t mIdle = 0;           // workers waiting for entries
    bool mStopping = false;
    std::vector<std::thread> mWorkers;
};

} // namespace QZ64

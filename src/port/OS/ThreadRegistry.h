#pragma once
// The host's bookkeeping of console threads behind the OSCall_ thread calls (see
// OSThread.h). Tests make their own registry with a clock they drive.
#include "OSClock.h"
#include "OSThread.h"

#include <atomic>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace HostOs {

constexpr int64_t kThreadJoinLimitNs = 2'000'000'000;

// What the host keeps of one console thread.
struct OsThreadRecord {
    OSThreadEntry entry = nullptr;
    void* argument = nullptr;
    int32_t priority = 0;
    int32_t id = 0;
    std::thread thread;
    bool started = false;
};

// Host threads that have started and not yet returned from their entry. Shared with
// the threads themselves, so a thread detached at exit never outlives what it touches.
struct LiveThreadCount {
    std::mutex mutex;
    std::condition_variable exited;
    int32_t count = 0;
};

class ThreadRegistry {
  public:
    explicit ThreadRegistry(std::shared_ptr<Clock> clock);
    // Joins, or past the bound detaches, the host threads it still owns.
    ~ThreadRegistry();
    ThreadRegistry(const ThreadRegistry&) = delete;
    ThreadRegistry& operator=(const ThreadRegistry&) = delete;

    void RegisterEntry(OSThreadEntry entry);
    void Create(OSThread* thread, int32_t id, OSThreadEntry entry, void* argument, int32_t priority);
    void Start(OSThread* thread);
    void SetPriority(OSThread* thread, int32_t priority);
    void Stop(OSThread* thread);

    void RequestExit();
    bool ShouldExit() const;

    // The bounded join of OS_JoinDecompThreads with the given bound on this registry's
    // clock; answers how many threads had not returned (and were detached).
    int32_t JoinAll(int64_t limitNs = kThreadJoinLimitNs);

    // Entry, argument, id, priority and started flag of a filed record.
    struct Snapshot {
        OSThreadEntry entry;
        void* argument;
        int32_t id;
        int32_t priority;
        bool started;
    };
    std::optional<Snapshot> Find(const OSThread* thread) const;
    // Every filed record, in no particular order.
    std::vector<Snapshot> List() const;
    int32_t LiveCount() const;
    // The live count as the host threads share it; it outlasts the registry while any
    // of them runs.
    std::shared_ptr<LiveThreadCount> SharedLiveCount() const { return mLive; }

  private:
    bool OwnsJoinableThreads() const;

    std::shared_ptr<Clock> mClock;
    mutable std::mutex mMutex; // guards the entry set, the records and the retired threads
    std::set<OSThreadEntry> mEntries;
    std::map<const OSThread*, OsThreadRecord> mRecords;
    // Host threads of records that were created and started again while their earlier
    // host thread was still owned; joined or detached with the others at exit.
    std::list<std::thread> mRetired;
    std::shared_ptr<LiveThreadCount> mLive;
    std::atomic<bool> mExitRequested { false };
};

// The registry behind the plain functions; lives until the process ends.
ThreadRegistry& Threads();

// Joins thread, or detaches it when it is the calling thread (which cannot wait for
// itself). Does nothing to a thread that is not joinable.
void JoinOrDetach(std::thread& thread);

} // namespace HostOs

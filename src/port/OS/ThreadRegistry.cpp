/*
 * Maps console threads, keyed by OSThread address, to host threads. An entry has to be registered
 * and a record created before Start launches anything; the trampoline then runs the entry and
 * lowers a live count it shares with the registry. JoinAll waits on that count and not on the
 * thread handles, which is what lets it give up at a deadline. RequestExit just sets a flag, so a
 * thread ends when its entry returns.
 */
#include "ThreadRegistry.h"

#include "corran/utils/EndProgress.h"

#include <spdlog/spdlog.h>

#include <system_error>

namespace HostOs {
namespace {

// Runs one console thread's entry, then counts it out.
void OS_Threads_Trampoline(std::shared_ptr<LiveThreadCount> live, OSThreadEntry entry, void* argument) {
    entry(argument);
    // Count and notify happen under the lock that JoinAll waits with. The thread holds its own
    // share of live, so this still works after the registry is gone.
    std::lock_guard<std::mutex> lock(live->mutex);
    live->count--;
    live->exited.notify_all();
}

} // namespace

ThreadRegistry::ThreadRegistry(std::shared_ptr<Clock> clock)
    : mClock(std::move(clock)), mLive(std::make_shared<LiveThreadCount>()) {}

ThreadRegistry::~ThreadRegistry() {
    // Threads that JoinAll detached may still be in the live count. Without this test the
    // destructor would wait for them a second time.
    if (OwnsJoinableThreads()) {
        JoinAll();
    }
}

bool ThreadRegistry::OwnsJoinableThreads() const {
    std::lock_guard<std::mutex> lock(mMutex);
    for (const auto& [key, record] : mRecords) {
        if (record.thread.joinable()) {
            return true;
        }
    }
    return !mRetired.empty();
}

void ThreadRegistry::RegisterEntry(OSThreadEntry entry) {
    std::lock_guard<std::mutex> lock(mMutex);
    mEntries.insert(entry);
}

// Filing a thread again overwrites its fields but keeps the host thread handle; clearing started
// is what lets Start launch the record once more.
void ThreadRegistry::Create(OSThread* thread, int32_t id, OSThreadEntry entry, void* argument, int32_t priority) {
    std::lock_guard<std::mutex> lock(mMutex);
    OsThreadRecord& record = mRecords[thread];
    record.entry = entry;
    record.argument = argument;
    record.id = id;
    record.priority = priority;
    record.started = false;
}

void ThreadRegistry::Start(OSThread* thread) {
    std::lock_guard<std::mutex> lock(mMutex);
    auto found = mRecords.find(thread);
    if (found == mRecords.end()) {
        return;
    }
    OsThreadRecord& record = found->second;
    // An unregistered entry is ignored without a log, and so is a second Start with no new Create
    // between.
    if (record.started || record.entry == nullptr || !mEntries.contains(record.entry)) {
        return;
    }
    if (record.thread.joinable()) {
        // The record was created again while its earlier host thread is still ours.
        mRetired.push_back(std::move(record.thread));
    }
    {
        std::lock_guard<std::mutex> liveLock(mLive->mutex);
        // Counted before the launch, so a thread that returns at once cannot take the count below
        // zero. A failed launch takes it back and leaves started false, so Start can be tried
        // again.
        mLive->count++;
    }
    try {
        record.thread = std::thread(OS_Threads_Trampoline, mLive, record.entry, record.argument);
    } catch (const std::system_error& error) {
        std::lock_guard<std::mutex> liveLock(mLive->mutex);
        mLive->count--;
        SPDLOG_ERROR("Could not start console thread {}: {}", record.id, error.what());
        return;
    }
    record.started = true;
}

void ThreadRegistry::SetPriority(OSThread* thread, int32_t priority) {
    std::lock_guard<std::mutex> lock(mMutex);
    auto found = mRecords.find(thread);
    if (found != mRecords.end()) {
        found->second.priority = priority;
    }
}

void ThreadRegistry::Stop(OSThread* thread) {
    std::thread hostThread;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        auto found = mRecords.find(thread);
        if (found == mRecords.end()) {
            return;
        }
        // The handle leaves the map first and the join runs without mMutex, because the thread
        // being waited for may itself call into the registry. Unless a thread stops itself, Stop
        // returns after the entry has.
        hostThread = std::move(found->second.thread);
        mRecords.erase(found);
    }
    JoinOrDetach(hostThread);
}

void ThreadRegistry::RequestExit() {
    mExitRequested.store(true);
}

bool ThreadRegistry::ShouldExit() const {
    return mExitRequested.load();
}

int32_t ThreadRegistry::JoinAll(int64_t limitNs) {
    int32_t notReturned;
    {
        std::unique_lock<std::mutex> lock(mLive->mutex);
        const int64_t deadline = mClock->NowNs() + limitNs;
        // live holds the count from before the wait, so a wake with no thread gone marks no
        // progress. The deadline is fixed up front and wakes do not extend it.
        for (int32_t live = mLive->count; live > 0; live = mLive->count) {
            const int64_t remaining = deadline - mClock->NowNs();
            if (remaining <= 0) {
                break;
            }
            mClock->WaitFor(mLive->exited, lock, CeilMs(remaining));
            if (mLive->count < live) {
                Corran::MarkEndProgress("joining the game's threads");
            }
        }
        notReturned = mLive->count;
    }

    std::lock_guard<std::mutex> lock(mMutex);
    auto release = [notReturned](std::thread& thread) {
        if (!thread.joinable()) {
            return;
        }
        // At zero all entries have returned and a join is brief. With even one left, the count
        // does not tell which it is, so the finished threads are detached too.
        if (notReturned == 0) {
            JoinOrDetach(thread);
        } else {
            thread.detach();
        }
    };
    for (auto& [key, record] : mRecords) {
        release(record.thread);
    }
    for (std::thread& thread : mRetired) {
        release(thread);
    }
    mRetired.clear();
    if (notReturned > 0) {
        SPDLOG_WARN("{} decomp thread(s) did not reach their exit check; detaching", notReturned);
    }
    return notReturned;
}

std::optional<ThreadRegistry::Snapshot> ThreadRegistry::Find(const OSThread* thread) const {
    std::lock_guard<std::mutex> lock(mMutex);
    auto found = mRecords.find(thread);
    if (found == mRecords.end()) {
        return std::nullopt;
    }
    const OsThreadRecord& record = found->second;
    return Snapshot { record.entry, record.argument, record.id, record.priority, record.started };
}

std::vector<ThreadRegistry::Snapshot> ThreadRegistry::List() const {
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<Snapshot> snapshots;
    for (const auto& [key, record] : mRecords) {
        snapshots.push_back(Snapshot { record.entry, record.argument, record.id, record.priority, record.started });
    }
    return snapshots;
}

int32_t ThreadRegistry::LiveCount() const {
    std::lock_guard<std::mutex> lock(mLive->mutex);
    return mLive->count;
}

ThreadRegistry& Threads() {
    // Never destroyed: threads detached at exit may still run.
    static ThreadRegistry* registry = new ThreadRegistry(ProcessClock());
    return *registry;
}

void JoinOrDetach(std::thread& thread) {
    if (!thread.joinable()) {
        return;
    }
    if (thread.get_id() == std::this_thread::get_id()) {
        SPDLOG_WARN("A host thread tried to wait for itself; detaching it instead");
        thread.detach();
        return;
    }
    thread.join();
    Corran::MarkEndProgress("joining the game's threads");
}

} // namespace HostOs

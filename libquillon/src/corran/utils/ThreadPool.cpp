/*
 * Runs posted tasks on a fixed set of threads. Enqueue puts a task on a heap ordered by RunsLater,
 * and each worker sleeps in Work until it may take the top one. The queue and the pause and stop
 * flags are shared under mMutex, with mWake telling the workers of changes.
 */
#include "corran/utils/ThreadPool.h"

#include <algorithm>

namespace Corran {

namespace {

// The pool whose worker the current thread is, null on other threads.
thread_local const ThreadPool* tWorkerOf = nullptr;

} // namespace

size_t ThreadPool::WorkerCountFor(int64_t hardwareThreads, int64_t reservedThreads) {
    // With 8 hardware threads and 2 reserved this gives 5. The arithmetic is signed, so 2 and 4
    // give -3, raised to 1.
    return static_cast<size_t>(std::max<int64_t>(1, hardwareThreads - reservedThreads - 1));
}

ThreadPool::ThreadPool(size_t threadCount) {
    threadCount = std::max<size_t>(1, threadCount);
    mThreads.reserve(threadCount);
    for (size_t i = 0; i < threadCount; i++) {
        mThreads.emplace_back([this] { Work(); });
    }
}

// Unlike Shutdown, this leaves the queue in place: the workers finish what is queued before they
// exit, unless the pool is paused.
ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    JoinWorkers();
}

void ThreadPool::Shutdown() {
    std::vector<QueuedTask> dropped;
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
        mShutDown = true;
        dropped.swap(mQueue);
    }
    // The dropped tasks break their promises outside the lock, and before the join: a
    // running task may be waiting for one of them.
    dropped.clear();
    JoinWorkers();
}

void ThreadPool::JoinWorkers() {
    mWake.notify_all();
    for (auto& thread : mThreads) {
        // A destructor that runs after Shutdown finds the threads already joined.
        if (thread.joinable()) {
            thread.join();
        }
    }
}

bool ThreadPool::TryPost(Priority priority, std::function<void()> run) {
    return Enqueue(priority, std::move(run), false);
}

bool ThreadPool::Enqueue(Priority priority, std::function<void()> run, bool whilePaused) {
    {
        std::lock_guard lock(mMutex);
        if (mShutDown || (mPaused && !whilePaused)) {
            return false;
        }
        mQueue.push_back({ priority, mNextSequence++, std::move(run) });
        std::push_heap(mQueue.begin(), mQueue.end(), RunsLater());
    }
    mWake.notify_one();
    return true;
}

void ThreadPool::Work() {
    tWorkerOf = this;
    std::unique_lock lock(mMutex);
    while (true) {
        mWake.wait(lock, [this] { return mStopping || (!mPaused && !mQueue.empty()); });
        if (mPaused || mQueue.empty()) {
            // Stopping, with nothing the pool may still start.
            return;
        }
        std::pop_heap(mQueue.begin(), mQueue.end(), RunsLater());
        // pop_heap has moved the top task to the back of the vector.
        auto run = std::move(mQueue.back().run);
        mQueue.pop_back();
        // Tasks run unlocked, so they may post to this pool and other workers can go on.
        lock.unlock();
        run();
        lock.lock();
    }
}

// Holds back queued tasks; those already running go on.
void ThreadPool::Pause() {
    std::lock_guard lock(mMutex);
    mPaused = true;
}

void ThreadPool::Unpause() {
    {
        std::lock_guard lock(mMutex);
        mPaused = false;
    }
    // Wakes all workers, because tasks queued during the pause notified workers that had to go
    // back to sleep.
    mWake.notify_all();
}

bool ThreadPool::IsPaused() {
    std::lock_guard lock(mMutex);
    return mPaused;
}

size_t ThreadPool::GetThreadCount() {
    return mThreads.size();
}

bool ThreadPool::IsWorkerThread() {
    return tWorkerOf == this;
}

} // namespace Corran

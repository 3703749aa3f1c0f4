#pragma once
// A fixed set of worker threads that run submitted tasks, the highest priority
// first and, among equal priorities, in the order submitted. A task's result or
// exception reaches the caller through the future that Submit returns.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace Corran {

class ThreadPool {
  public:
    using Priority = int16_t;

    // The number of workers that leaves reservedThreads of hardwareThreads free,
    // besides the caller's own: max(1, hardwareThreads - reservedThreads - 1).
    static size_t WorkerCountFor(int64_t hardwareThreads, int64_t reservedThreads);

    // Starts threadCount workers (at least one).
    explicit ThreadPool(size_t threadCount);
    // Waits for the running tasks and, unless the pool is paused, for the queued
    // ones; the futures of tasks still queued then report a broken promise. Not to
    // be destroyed by one of its own workers.
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // Queues task; the future holds its result or the exception it threw. After
    // Shutdown the task is dropped and the future reports a broken promise.
    template <typename Task> auto Submit(Priority priority, Task task) -> std::future<std::invoke_result_t<Task&>> {
        auto packaged = std::make_shared<std::packaged_task<std::invoke_result_t<Task&>()>>(std::move(task));
        auto future = packaged->get_future();
        Enqueue(priority, [packaged] { (*packaged)(); }, true);
        return future;
    }
    // Queues run when a worker may start it, that is unless the pool is paused or
    // shut down; false, with run left unqueued, otherwise. Checking and queuing are
    // one step, so that no task is queued where it would never run.
    bool TryPost(Priority priority, std::function<void()> run);

    // Drops the queued tasks (their futures report a broken promise), waits for the
    // running ones and joins the workers. Later tasks are refused. Not to be called
    // from one of the pool's own workers.
    void Shutdown();

    // While paused, tasks are queued but no worker starts one.
    void Pause();
    void Unpause();
    bool IsPaused();
    size_t GetThreadCount();
    // Whether the calling thread is one of this pool's workers: a task that waits
    // for another task of its own pool may wait for a worker that never comes.
    bool IsWorkerThread();

  private:
    struct QueuedTask {
        Priority priority;
        uint64_t sequence;
        std::function<void()> run;
    };
    struct RunsLater {
        bool operator()(const QueuedTask& a, const QueuedTask& b) const {
            return a.priority != b.priority ? a.priority < b.priority : a.sequence > b.sequence;
        }
    };

    // Queues run unless the pool is shut down, or paused and whilePaused is false;
    // false when run was not queued (it is then destroyed outside the lock).
    bool Enqueue(Priority priority, std::function<void()> run, bool whilePaused);
    void Work();
    void JoinWorkers();

    std::mutex mMutex;
    std::condition_variable mWake;
    // A heap whose front is the task to run next.
    std::vector<QueuedTask> mQueue;
    uint64_t mNextSequence = 0;
    bool mPaused = false;
    bool mStopping = false;
    bool mShutDown = false;
    std::vector<std::thread> mThreads;
};

} // namespace Corran

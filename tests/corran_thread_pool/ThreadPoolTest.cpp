/*
 * Checks how a ThreadPool sizes itself, orders and runs tasks, and what becomes of queued tasks on
 * pause, shutdown and destruction. Submit hands back a future that carries a task's value, its
 * exception, or a std::future_error if the task was dropped; TryPost only answers whether the task
 * was accepted. The tests steer the workers with promises and futures instead of sleeps, so their
 * results don't depend on timing.
 */
#include "corran/utils/ThreadPool.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace thread_pool_test {

namespace {

using Corran::ThreadPool;

// The expected count is hardware - reserved - 1, but at least 1. 8 and 3 give 4; 2 and 3 give -2,
// raised to 1; a negative reservation adds workers, so 4 and -2 give 5. The inputs are signed so
// the difference can drop below zero before it is raised.
TEST(ThreadPoolTest, WorkerCountLeavesTheReservedThreadsAndTheCallerFree) {
    struct Case {
        int64_t hardware;
        int64_t reserved;
        size_t workers;
    };
    const Case cases[] = {
        { 4, 3, 1 }, { 8, 3, 4 }, { 2, 3, 1 }, { 0, 3, 1 }, { 1, 0, 1 }, { 16, 0, 15 }, { 4, -2, 5 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ThreadPool::WorkerCountFor(c.hardware, c.reserved), c.workers)
            << c.hardware << " hardware threads, " << c.reserved << " reserved";
    }
}

TEST(ThreadPoolTest, StartsTheWorkersAskedForAndAtLeastOne) {
    EXPECT_EQ(ThreadPool(3).GetThreadCount(), 3u);
    EXPECT_EQ(ThreadPool(0).GetThreadCount(), 1u);
}

TEST(ThreadPoolTest, FutureCarriesTheResult) {
    ThreadPool pool(2);
    EXPECT_EQ(pool.Submit(0, [] { return 6 * 7; }).get(), 42);
}

TEST(ThreadPoolTest, FutureCarriesTheTasksException) {
    ThreadPool pool(1);
    auto future = pool.Submit(0, []() -> int { throw std::invalid_argument("bad entry"); });
    try {
        future.get();
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "bad entry");
    }
    // The worker survives the exception.
    EXPECT_EQ(pool.Submit(0, [] { return 1; }).get(), 1);
}

TEST(ThreadPoolTest, HigherPrioritiesRunFirstAndEqualOnesInOrder) {
    ThreadPool pool(1);
    std::promise<void> gate;
    std::promise<void> blocking;
    // Holds the pool's one worker until the gate opens, so that the tasks below pile up in the
    // queue.
    pool.Submit(0, [&, opened = gate.get_future().share()] {
        blocking.set_value();
        opened.wait();
    });
    // Without this wait the worker could still be free while the loop submits, and might take task
    // 2 before task 4 is queued.
    blocking.get_future().wait();

    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::future<void>> done;
    const std::pair<int16_t, int> tasks[] = {
        { -5, 1 }, { 100, 2 }, { 0, 3 }, { 32767, 4 }, { -32768, 5 }, { 0, 6 }, { 100, 7 },
    };
    for (const auto& [priority, id] : tasks) {
        // The id is copied into the task, because the loop variable is gone by the time the worker
        // runs it.
        done.push_back(pool.Submit(priority, [&, id = id] {
            std::lock_guard lock(mutex);
            order.push_back(id);
        }));
    }
    gate.set_value();
    for (auto& future : done) {
        future.get();
    }
    // 32767 comes first, then both 100s as submitted (2, 7), both zeros (3, 6), -5 and last
    // -32768. Reading without the lock is fine here, as the futures show that the tasks are
    // finished.
    EXPECT_EQ(order, (std::vector<int> { 4, 2, 7, 3, 6, 1, 5 }));
}

TEST(ThreadPoolTest, PausedPoolQueuesTasksUntilUnpaused) {
    ThreadPool pool(2);
    pool.Pause();
    EXPECT_TRUE(pool.IsPaused());
    auto future = pool.Submit(0, [] { return 5; });
    // A wait of zero seconds just polls: timeout means that the task hasn't finished.
    EXPECT_EQ(future.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    pool.Unpause();
    EXPECT_FALSE(pool.IsPaused());
    EXPECT_EQ(future.get(), 5);
}

TEST(ThreadPoolTest, DestructionRunsTheQueuedTasks) {
    std::atomic<int> ran = 0;
    {
        // The inner scope ends the pool before the count is read; the counter is declared outside
        // so that it outlives the workers.
        ThreadPool pool(1);
        for (int i = 0; i < 20; i++) {
            pool.Submit(0, [&] { ran++; });
        }
    }
    EXPECT_EQ(ran, 20);
}

TEST(ThreadPoolTest, DestructionWhilePausedDropsTheQueuedTasks) {
    std::atomic<int> ran = 0;
    std::future<void> dropped;
    {
        ThreadPool pool(2);
        pool.Pause();
        dropped = pool.Submit(0, [&] { ran++; });
    }
    EXPECT_EQ(ran, 0);
    // Dropping a task destroys its promise unfulfilled, which a future reports as a
    // std::future_error.
    EXPECT_THROW(dropped.get(), std::future_error);
}

TEST(ThreadPoolTest, ShutdownDropsTheQueuedTasksWaitsForTheRunningOneAndRefusesLaterOnes) {
    ThreadPool pool(1);
    // The running task ends only once the queued one's future is ready, which the
    // shutdown's drop makes it.
    std::promise<std::shared_future<int>> handOver;
    std::promise<void> started;
    auto running = pool.Submit(0, [&started, next = handOver.get_future()]() mutable {
        started.set_value();
        // Uses wait, not get: get would rethrow the dropped task's error and the task would never
        // return 1.
        next.get().wait();
        return 1;
    });
    // The first task must be running before Shutdown, or it could be dropped along with the queued
    // one.
    started.get_future().wait();
    const std::shared_future<int> queued = pool.Submit(0, [] { return 2; }).share();
    handOver.set_value(queued);
    // Shutdown has to drop the queue before it waits for the worker; the other way round, the
    // running task and the shutdown would wait for each other forever.
    pool.Shutdown();
    EXPECT_EQ(running.get(), 1);
    EXPECT_THROW(queued.get(), std::future_error);
    EXPECT_THROW(pool.Submit(0, [] { return 3; }).get(), std::future_error);
    EXPECT_FALSE(pool.TryPost(0, [] {}));
}

TEST(ThreadPoolTest, TryPostQueuesOnlyWhereAWorkerMayStartTheTask) {
    ThreadPool pool(1);
    std::promise<void> ran;
    EXPECT_TRUE(pool.TryPost(0, [&ran] { ran.set_value(); }));
    ran.get_future().get();
    pool.Pause();
    // A paused pool refuses TryPost, whereas Submit still queues the task for later.
    EXPECT_FALSE(pool.TryPost(0, [] {}));
}

TEST(ThreadPoolTest, KnowsItsOwnWorkers) {
    ThreadPool pool(1);
    ThreadPool other(1);
    EXPECT_FALSE(pool.IsWorkerThread());
    EXPECT_TRUE(pool.Submit(0, [&] { return pool.IsWorkerThread(); }).get());
    // A worker of another pool doesn't count: the answer concerns this pool's own threads.
    EXPECT_FALSE(other.Submit(0, [&] { return pool.IsWorkerThread(); }).get());
}

TEST(ThreadPoolTest, TasksFromManyThreadsAllRun) {
    ThreadPool pool(3);
    std::atomic<int64_t> sum = 0;
    std::vector<std::thread> submitters;
    std::mutex mutex;
    std::vector<std::future<void>> done;
    for (int t = 0; t < 4; t++) {
        submitters.emplace_back([&, t] {
            for (int i = 1; i <= 250; i++) {
                auto future = pool.Submit(static_cast<int16_t>(i % 7), [&, value = t * 1000 + i] { sum += value; });
                std::lock_guard lock(mutex);
                done.push_back(std::move(future));
            }
        });
    }
    for (auto& thread : submitters) {
        thread.join();
    }
    // The submitters are joined first, so the vector no longer grows and needs no lock.
    for (auto& future : done) {
        future.get();
    }
    // Each submitter adds 1000 * t * 250 + (1 + ... + 250).
    EXPECT_EQ(sum, 250 * 1000 * (0 + 1 + 2 + 3) + 4 * (250 * 251 / 2));
}

} // namespace

}  // namespace thread_pool_test

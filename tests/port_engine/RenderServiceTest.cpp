// The blocking call slot and the game-thread task list between the two loops.
#include "port/RenderService.h"
#include "port/Game.h"
#include "port/GameThreadTasks.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace render_service_test {

namespace {

// Plays both sides of the hand-over with real threads: a helper thread posts and blocks, while the
// test's own thread acts as the main loop and drains. Counter is the shared evidence, written by
// Count on whichever thread runs the call and read by the test, so its fields are atomic. Where a
// single Drain has to serve a post, the test first waits for IsPending, because a drain that came
// too early would leave the poster blocked and the join hanging. The task list tests at the end
// cover posts that do not wait and run at a later Drain.
struct Counter {
    std::atomic<int> runs { 0 };
    std::atomic<std::thread::id> thread;
};

void Count(void* argument) {
    auto* counter = static_cast<Counter*>(argument);
    // The thread id is stored before the count goes up, so a reader that sees the first run also
    // sees which thread made it.
    counter->thread = std::this_thread::get_id();
    counter->runs++;
}

TEST(RenderServiceTest, APosterReturnsOnlyAfterTheMainThreadRanItsCall) {
    RenderServiceSlot slot;
    Counter counter;
    std::atomic<bool> returned { false };
    std::thread game([&] {
        slot.PostAndWait(Count, &counter);
        returned = true;
    });
    ASSERT_TRUE(qztest::WaitUntil([&] { return slot.IsPending(); }));
    // Nothing has drained yet, so the poster must still be inside PostAndWait.
    EXPECT_FALSE(returned.load());
    slot.Drain();
    game.join();
    EXPECT_EQ(counter.runs.load(), 1);
    EXPECT_EQ(counter.thread.load(), std::this_thread::get_id());
    EXPECT_FALSE(slot.IsPending());
}

TEST(RenderServiceTest, ASecondPosterWaitsUntilTheFirstCallIsServed) {
    RenderServiceSlot slot;
    Counter first;
    Counter second;
    std::thread a([&] { slot.PostAndWait(Count, &first); });
    ASSERT_TRUE(qztest::WaitUntil([&] { return slot.IsPending(); }));
    std::thread b([&] { slot.PostAndWait(Count, &second); });
    // Thread b may or may not have reached the slot by now. Either way the slot holds the first
    // call, and this drain serves that one.
    slot.Drain();
    // Pending again means that b's call has moved into the freed slot, still not run.
    ASSERT_TRUE(qztest::WaitUntil([&] { return slot.IsPending(); }));
    EXPECT_EQ(first.runs.load(), 1);
    EXPECT_EQ(second.runs.load(), 0);
    slot.Drain();
    a.join();
    b.join();
    EXPECT_EQ(second.runs.load(), 1);
}

// The same call and argument posted again at once is a new call of its own.
TEST(RenderServiceTest, RepeatedIdenticalPostsEachRunOnce) {
    RenderServiceSlot slot;
    Counter counter;
    std::thread game([&] {
        for (int i = 0; i < 50; i++) {
            slot.PostAndWait(Count, &counter);
        }
    });
    // Drains and posts are not in step, so many of these drains may find the slot empty. A lost
    // repeat would keep the count below 50 and the loop would not end.
    while (counter.runs.load() < 50) {
        slot.Drain();
    }
    game.join();
    EXPECT_EQ(counter.runs.load(), 50);
}

TEST(RenderServiceTest, StoppingReleasesPostersWithoutRunningTheirCalls) {
    RenderServiceSlot slot;
    Counter counter;
    std::thread waiting([&] { slot.PostAndWait(Count, &counter); });
    ASSERT_TRUE(qztest::WaitUntil([&] { return slot.IsPending(); }));
    slot.Stop();
    waiting.join();
    EXPECT_FALSE(slot.IsPending());
    // A post after the stop returns at once.
    slot.PostAndWait(Count, &counter);
    // Neither the released call nor the one posted after the stop may be left in the slot for a
    // later drain, so the count stays 0.
    slot.Drain();
    EXPECT_EQ(counter.runs.load(), 0);
}

TEST(RenderServiceTest, OffTheGameThreadTheCallRunsInline) {
    Counter counter;
    // Nobody drains here: if the call were posted instead of run directly, this line would block.
    port_runOnRenderThread(Count, &counter);
    EXPECT_EQ(counter.runs.load(), 1);
    EXPECT_EQ(counter.thread.load(), std::this_thread::get_id());
    EXPECT_FALSE(port_isRenderServicePending());
    std::thread other([&] { port_runOnRenderThread(Count, &counter); });
    other.join();
    EXPECT_EQ(counter.runs.load(), 2);
}

TEST(GameThreadTaskListTest, TasksRunInOrderAndATaskMayQueueAnother) {
    GameThreadTaskList list;
    std::vector<int> runs;
    list.Post([&] { runs.push_back(1); });
    list.Post([&] {
        runs.push_back(2);
        list.Post([&] { runs.push_back(3); });
    });
    // A drain takes only the tasks queued before it began. Task 2 queues task 3 during this drain,
    // so 3 waits for the next one, and a task that keeps queueing cannot hold a drain forever.
    list.Drain();
    EXPECT_EQ(runs, (std::vector<int> { 1, 2 }));
    list.Drain();
    EXPECT_EQ(runs, (std::vector<int> { 1, 2, 3 }));
    list.Drain();
    EXPECT_EQ(runs.size(), 3u);
}

TEST(GameThreadTaskListTest, PostsFromManyThreadsAllRun) {
    GameThreadTaskList list;
    std::atomic<int> runs { 0 };
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; t++) {
        posters.emplace_back([&] {
            for (int i = 0; i < 100; i++) {
                list.Post([&] { runs++; });
            }
        });
    }
    // Joining first makes sure that all 4 * 100 = 400 tasks are queued before the single drain.
    for (auto& poster : posters) {
        poster.join();
    }
    list.Drain();
    EXPECT_EQ(runs.load(), 400);
}

} // namespace

}  // namespace render_service_test

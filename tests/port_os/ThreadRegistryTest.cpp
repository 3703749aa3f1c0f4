/*
 * Runs real host threads through a ThreadRegistry and checks what it files, starts, joins and
 * gives up on. A record is filed by Create under the address of its OSThread, and Start gives it a
 * host thread if its entry was registered. Gates hold those threads inside their entry, so a test
 * decides when they return. The time limit of JoinAll runs on a manual clock, so it expires when a
 * test moves that clock, not by real waiting.
 */
#include "OS/ThreadRegistry.h"
#include "LogCapture.h"
#include "support/ManualClock.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace thread_registry_test {

namespace {

using HostOs::ThreadRegistry;

constexpr int64_t kMs = 1'000'000;
// Leaves out the count in front, so a search for its absence covers any number of threads.
const char* const kDetachWarning = "did not reach their exit check; detaching";

// Holds a console thread inside its entry until the test opens it.
struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    // Atomic, like returned, because tests poll them without taking the mutex.
    std::atomic<int32_t> runs { 0 };
    std::atomic<bool> returned { false };

    // Notifies with the mutex held, so a woken thread cannot leave its entry before Open is done
    // with the condition variable.
    void Open() {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        opened.notify_all();
    }
};

// Counts the run before blocking, so runs == 1 tells a test that the thread is inside. The
// predicate also covers a gate opened before the wait begins.
void GatedEntry(void* argument) {
    Gate& gate = *static_cast<Gate*>(argument);
    gate.runs++;
    std::unique_lock<std::mutex> lock(gate.mutex);
    gate.opened.wait(lock, [&] { return gate.open; });
    gate.returned = true;
}

// Same behaviour at a different address, so a test can see which entry a record holds.
void OtherEntry(void* argument) {
    GatedEntry(argument);
}

class ThreadRegistryTest : public testing::Test {
  protected:
    // The gate outlives the registry, whose destructor waits for the threads.
    Gate mGate;
    std::shared_ptr<qztest::ManualClock> mClock = std::make_shared<qztest::ManualClock>();
    OSThread mThread {};
    // Declared last: it is built from mClock and destroyed before the members its threads and
    // records point to.
    ThreadRegistry mRegistry { mClock };
};

// The record is filed all the same, but Start leaves it unstarted, so there is nothing to join.
TEST_F(ThreadRegistryTest, AnUnregisteredEntryGetsNoHostThread) {
    mRegistry.Create(&mThread, 2, GatedEntry, &mGate, 10);
    mRegistry.Start(&mThread);
    EXPECT_FALSE(mRegistry.Find(&mThread)->started);
    EXPECT_EQ(mRegistry.LiveCount(), 0);
    EXPECT_EQ(mRegistry.JoinAll(), 0);
    EXPECT_EQ(mGate.runs, 0);
}

TEST_F(ThreadRegistryTest, StartRunsTheEntryOnceAndStopWaitsForIt) {
    mRegistry.RegisterEntry(GatedEntry);
    mRegistry.Create(&mThread, 5, GatedEntry, &mGate, 60);
    mRegistry.Start(&mThread);
    mRegistry.Start(&mThread);
    ASSERT_TRUE(qztest::WaitUntil([&] { return mGate.runs == 1; }));
    EXPECT_TRUE(mRegistry.Find(&mThread)->started);
    EXPECT_EQ(mRegistry.LiveCount(), 1);

    // Has to come before Stop, which waits for the entry to return; no other thread would open the
    // gate.
    mGate.Open();
    mRegistry.Stop(&mThread);
    EXPECT_TRUE(mGate.returned);
    EXPECT_EQ(mGate.runs, 1);
    EXPECT_FALSE(mRegistry.Find(&mThread).has_value());
    EXPECT_EQ(mRegistry.LiveCount(), 0);
}

TEST_F(ThreadRegistryTest, StartIgnoresUnknownRecordsAndRecordsWithoutEntry) {
    mRegistry.RegisterEntry(GatedEntry);
    mRegistry.Start(&mThread);
    EXPECT_FALSE(mRegistry.Find(&mThread).has_value());
    mRegistry.Create(&mThread, 8, nullptr, &mGate, 25);
    mRegistry.Start(&mThread);
    EXPECT_FALSE(mRegistry.Find(&mThread)->started);
    EXPECT_EQ(mRegistry.LiveCount(), 0);
}

// Null and unfiled addresses are ignored, and setting a priority does not file a record as a side
// effect.
TEST_F(ThreadRegistryTest, PrioritiesAreBookkeepingOfFiledRecordsOnly) {
    mRegistry.Create(&mThread, 0, GatedEntry, &mGate, 80);
    mRegistry.SetPriority(nullptr, 127);
    OSThread unknown {};
    mRegistry.SetPriority(&unknown, 127);
    EXPECT_EQ(mRegistry.Find(&mThread)->priority, 80);
    EXPECT_FALSE(mRegistry.Find(&unknown).has_value());
    mRegistry.SetPriority(&mThread, 30);
    EXPECT_EQ(mRegistry.Find(&mThread)->priority, 30);
    mRegistry.Stop(&unknown); // not filed: nothing happens
    EXPECT_TRUE(mRegistry.Find(&mThread).has_value());
}

TEST_F(ThreadRegistryTest, CreatingAgainOverwritesTheRecordAndClearsStarted) {
    mRegistry.RegisterEntry(GatedEntry);
    mRegistry.Create(&mThread, 4, GatedEntry, &mGate, 50);
    mRegistry.Start(&mThread);
    mGate.Open();
    // Waits for the first thread to finish, so this covers overwriting the record of a finished
    // thread; the next test overwrites that of a running one.
    ASSERT_TRUE(qztest::WaitUntil([&] { return mRegistry.LiveCount() == 0; }));

    Gate other;
    mRegistry.Create(&mThread, 7, OtherEntry, &other, 40);
    const auto record = mRegistry.Find(&mThread);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->entry, &OtherEntry);
    EXPECT_EQ(record->argument, &other);
    EXPECT_EQ(record->id, 7);
    EXPECT_EQ(record->priority, 40);
    EXPECT_FALSE(record->started);
}

// Host threads are tracked apart from records: one record, filed twice, leaves two live threads,
// and JoinAll waits for both. Both gates are opened first, as nothing moves the manual clock here
// to end the wait.
TEST_F(ThreadRegistryTest, RestartingARecordWhoseThreadStillRunsKeepsBothThreads) {
    mRegistry.RegisterEntry(GatedEntry);
    mRegistry.Create(&mThread, 4, GatedEntry, &mGate, 50);
    mRegistry.Start(&mThread);
    Gate second;
    mRegistry.Create(&mThread, 4, GatedEntry, &second, 50);
    mRegistry.Start(&mThread);
    ASSERT_TRUE(qztest::WaitUntil([&] { return mGate.runs == 1 && second.runs == 1; }));
    EXPECT_EQ(mRegistry.LiveCount(), 2);

    mGate.Open();
    second.Open();
    qztest::LogCapture log;
    EXPECT_EQ(mRegistry.JoinAll(), 0);
    EXPECT_TRUE(mGate.returned);
    EXPECT_TRUE(second.returned);
    EXPECT_EQ(log.Text().find(kDetachWarning), std::string::npos);
}

TEST_F(ThreadRegistryTest, TheBoundedJoinJoinsThreadsThatReturnInTime) {
    mRegistry.RegisterEntry(GatedEntry);
    mRegistry.Create(&mThread, 5, GatedEntry, &mGate, 60);
    mRegistry.Start(&mThread);
    qztest::LogCapture log;

    int32_t notReturned = -1;
    // JoinAll blocks, so it gets its own thread while the test moves the clock. Advancing by 0
    // first waits until it sleeps on that clock, so the limit is counted from a known time.
    std::thread joiner([&] { notReturned = mRegistry.JoinAll(); });
    ASSERT_TRUE(mClock->Advance(0, 1));
    ASSERT_TRUE(mClock->Advance(1999 * kMs, 1)); // still within the bound: still waiting
    mGate.Open();
    // Also makes notReturned, a plain integer, ready to read.
    joiner.join();

    EXPECT_EQ(notReturned, 0);
    EXPECT_TRUE(mGate.returned);
    EXPECT_EQ(log.Text().find(kDetachWarning), std::string::npos);
    EXPECT_TRUE(mRegistry.Find(&mThread).has_value()); // records stay filed
}

// Uses a registry of its own, which has to be destroyed while its thread is still held at the
// gate. The live count is shared, so it can be read after the registry is gone.
TEST_F(ThreadRegistryTest, TheBoundedJoinDetachesLateThreadsWithAWarning) {
    std::shared_ptr<HostOs::LiveThreadCount> live;
    {
        ThreadRegistry registry(mClock);
        live = registry.SharedLiveCount();
        registry.RegisterEntry(GatedEntry);
        registry.Create(&mThread, 0, GatedEntry, &mGate, 80);
        registry.Start(&mThread);
        qztest::LogCapture log;

        int32_t notReturned = -1;
        std::thread joiner([&] { notReturned = registry.JoinAll(); });
        ASSERT_TRUE(mClock->Advance(0, 1));
        ASSERT_TRUE(mClock->Advance(1999 * kMs, 1));
        // 1999 + 1 ms reaches the 2000 ms limit. No sleeper is expected afterwards, hence the 0:
        // JoinAll gives up instead of waiting again.
        ASSERT_TRUE(mClock->Advance(1 * kMs, 0));
        joiner.join();

        EXPECT_EQ(notReturned, 1);
        EXPECT_NE(log.Text().find("[warning] 1 decomp thread(s) did not reach their exit check; detaching"),
                  std::string::npos)
            << log.Text();
        EXPECT_FALSE(mGate.returned);
    }
    // The detached thread outlives its registry and still finishes cleanly.
    mGate.Open();
    // Waits until the detached thread has signed off, so it no longer uses mGate when the fixture
    // is destroyed.
    ASSERT_TRUE(qztest::WaitUntil([&] {
        std::lock_guard<std::mutex> lock(live->mutex);
        return live->count == 0;
    }));
    EXPECT_TRUE(mGate.returned);
}

struct SelfStop {
    ThreadRegistry* registry;
    OSThread* record;
    std::atomic<bool> done { false };
};

void StopOwnRecordEntry(void* argument) {
    SelfStop& self = *static_cast<SelfStop*>(argument);
    self.registry->Stop(self.record);
    self.done = true;
}

// A thread cannot join itself, so Stop has to let go of the handle when called from the record's
// own thread. Reaching done shows that Stop returned there.
TEST_F(ThreadRegistryTest, AThreadStoppingItsOwnRecordIsDetachedNotJoined) {
    SelfStop self { &mRegistry, &mThread };
    mRegistry.RegisterEntry(StopOwnRecordEntry);
    mRegistry.Create(&mThread, 8, StopOwnRecordEntry, &self, 25);
    mRegistry.Start(&mThread);
    // Waiting for the live count as well keeps the local self alive until the thread has finished
    // with it.
    ASSERT_TRUE(qztest::WaitUntil([&] { return self.done && mRegistry.LiveCount() == 0; }));
    EXPECT_FALSE(mRegistry.Find(&mThread).has_value());
}

TEST_F(ThreadRegistryTest, TheExitFlagStaysSetOnceRequested) {
    EXPECT_FALSE(mRegistry.ShouldExit());
    mRegistry.RequestExit();
    EXPECT_TRUE(mRegistry.ShouldExit());
    mRegistry.RequestExit();
    EXPECT_TRUE(mRegistry.ShouldExit());
}

} // namespace

}  // namespace thread_registry_test

// The read watch: a read named as it begins gets a line once it has held the program
// up, and again at each interval after, told by a clock the test moves.
#include "corran/utils/ReadWatch.h"

#include <gtest/gtest.h>

#include <chrono>

namespace read_watch_test {

namespace {

using namespace std::chrono_literals;

class ReadWatchTest : public testing::Test {
  protected:
    std::chrono::steady_clock::time_point now { 100s };
    Corran::ReadWatch watch { [this] { return now; } };
};

TEST_F(ReadWatchTest, AReadIsLoggedOnceItHasTakenTheFirstIntervalThenAtEachFurtherOne) {
    EXPECT_EQ(watch.Look(1s, 5s), "") << "nothing is read";
    watch.Begin("the archive \"a.v2k\"");
    now += 999ms;
    EXPECT_EQ(watch.Look(1s, 5s), "");
    now += 1ms;
    EXPECT_EQ(watch.Look(1s, 5s), "Still reading the archive \"a.v2k\" (1 s so far)");
    EXPECT_EQ(watch.Look(1s, 5s), "") << "one line for each interval";
    now += 4s;
    EXPECT_EQ(watch.Look(1s, 5s), "") << "later lines wait for the longer interval";
    now += 1s;
    EXPECT_EQ(watch.Look(1s, 5s), "Still reading the archive \"a.v2k\" (6 s so far)");
}

TEST_F(ReadWatchTest, ANewReadStartsItsOwnTimeAndAnEndedReadGetsNoLine) {
    watch.Begin("the first pack");
    now += 3s;
    watch.Begin("the second pack");
    EXPECT_EQ(watch.Look(1s, 5s), "");
    now += 1s;
    EXPECT_EQ(watch.Look(1s, 5s), "Still reading the second pack (1 s so far)");
    watch.End();
    now += 10s;
    EXPECT_EQ(watch.Look(1s, 5s), "");
}

TEST(WatchedRead, NamesItsReadToTheProcessWatchWhileItLasts) {
    Corran::ReadWatch& watch = Corran::ReadWatch::Process();
    {
        const Corran::WatchedRead read("the controller database");
        EXPECT_EQ(watch.Look(0ms, 0ms), "Still reading the controller database (0 s so far)");
    }
    EXPECT_EQ(watch.Look(0ms, 0ms), "");
}

} // namespace

}  // namespace read_watch_test

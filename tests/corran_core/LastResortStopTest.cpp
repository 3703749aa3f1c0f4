// The last resort's watch over a stop: the deadline one look at a time, and the real
// watch thread on a clock the test moves, waiting between looks as that clock says.
// A held end (nothing progressing) is ended within 2 s of its last progress, an end
// that keeps progressing only at the outer bound, and the line tells which it was.
#include "corran/utils/EndProgress.h"
#include "corran/utils/LastResortStop.h"
#include "corran/utils/StopRequest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace last_resort_stop_test {

namespace {

using Corran::HeldEnd;
using Corran::StopDeadline;
using std::chrono::milliseconds;
using std::chrono::seconds;
using std::chrono::steady_clock;

class LastResortStopTest : public testing::Test {
  protected:
    void SetUp() override { Corran::ClearStopRequest(); }
    void TearDown() override { Corran::ClearStopRequest(); }

    steady_clock::time_point mNow { std::chrono::hours(100) };
    std::vector<HeldEnd> mEnds;
    StopDeadline mDeadline { [this] { return mNow; }, [this](const HeldEnd& end) { mEnds.push_back(end); } };
};

TEST_F(LastResortStopTest, WithoutARequestTheProcessIsNeverEnded) {
    for (int look = 0; look < 10; look++) {
        EXPECT_FALSE(mDeadline.Look());
        mNow += std::chrono::hours(1);
    }
    EXPECT_TRUE(mEnds.empty());
}

TEST_F(LastResortStopTest, AnEndThatNeverProgressesIsEndedOnceTheHeldTimeHasPassedSinceTheRequestWasSeen) {
    // Long before the request: the deadline counts from the request, not from the watch's start.
    mNow += std::chrono::minutes(5);
    EXPECT_FALSE(mDeadline.Look());
    Corran::MarkEndProgress("the test's run");
    Corran::RequestStop();
    EXPECT_FALSE(mDeadline.Look());
    mNow += StopDeadline::kHeldEnd - milliseconds(1);
    EXPECT_FALSE(mDeadline.Look());
    EXPECT_TRUE(mEnds.empty());

    mNow += milliseconds(1);
    EXPECT_TRUE(mDeadline.Look());
    ASSERT_EQ(mEnds.size(), 1u);
    EXPECT_EQ(mEnds[0].kind, HeldEnd::Kind::NothingProgressed);
    EXPECT_STREQ(mEnds[0].step, "the test's run");
    mNow += seconds(10);
    EXPECT_TRUE(mDeadline.Look());
    EXPECT_EQ(mEnds.size(), 1u);
}

// An exit from within the program's run (std::exit, as the extraction's end does)
// destroys the statics while the watch on the steady clock still looks.
TEST_F(LastResortStopTest, TheWatchLooksOnWhileAnExitDestroysTheStatics) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // Runs once the statics made from here on are gone, for many of the watch's looks.
            std::atexit([] { std::this_thread::sleep_for(StopDeadline::kLookInterval * 10); });
            const Corran::LastResortStop watch;
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(LastResortStopTest, EachLineSaysWhatHappenedAndWhere) {
    const struct {
        HeldEnd end;
        const char* line;
    } cases[] = {
        { { HeldEnd::Kind::NothingProgressed, "the game's run", milliseconds(1760), milliseconds(1760) },
          "The program did not end within 2 s of the stop: a thread is held where the stop cannot reach it, in the "
          "game's run; ended the process without its ordinary end (1.76 s after the stop)" },
        { { HeldEnd::Kind::ProgressStopped, "joining the game thread", milliseconds(6020), milliseconds(1750) },
          "The program's end stopped progressing in joining the game thread: a thread is held there for 1.75 s; "
          "ended the process without the rest of its ordinary end (6.02 s after the stop)" },
        { { HeldEnd::Kind::NeverFinished, "saving the configuration", milliseconds(30000), milliseconds(10) },
          "The program's end went on for 30.00 s after the stop without finishing, last in saving the "
          "configuration; ended the process without the rest of its ordinary end" },
    };
    for (const auto& each : cases) {
        EXPECT_EQ(Corran::LastResortLine(each.end), each.line);
    }
}

// A clock that moves only when the test moves it. The watch waits on it: a wait for an
// interval ends once the test has moved the clock that far (or the watch is woken), and
// each move that makes a look due waits for that look, so the watch looks at the times
// it asked for, however slow the machine.
class MovedClock final : public Corran::WatchClock {
  public:
    steady_clock::time_point Now() override { return mNow; }

    void Wait(std::unique_lock<std::mutex>& lock, std::condition_variable& wake, milliseconds interval) override {
        mDue = mNow + interval;
        mWaits++;
        mLooked.notify_all();
        mWake.store(&wake);
        mWatchMutex.store(lock.mutex());
        wake.wait(lock);
    }

    // The watch's end of the process, called under the watch's mutex.
    void End(const HeldEnd& held) {
        mHeld = held;
        mEndedAt = mNow;
        mLooked.notify_all();
    }

    // Waits until the watch waits for its first interval; false when it never does.
    bool WaitForTheWatch() const {
        // Only turns a watch that never starts into a failure.
        for (int tries = 0; tries < 10000000 && mWatchMutex.load() == nullptr; tries++) {
            std::this_thread::yield();
        }
        return mWatchMutex.load() != nullptr;
    }

    // Moves the clock by step, letting the watch take the look that this makes due.
    // True once the watch has ended the process.
    bool Move(milliseconds step) {
        std::unique_lock lock(*mWatchMutex.load());
        mNow += step;
        if (mNow >= mDue && !mHeld.has_value()) {
            const int waits = mWaits;
            mWake.load()->notify_all();
            mLooked.wait(lock, [&] { return mWaits != waits || mHeld.has_value(); });
        }
        return mHeld.has_value();
    }

    // Set once the watch has ended the process (read after the watch is gone).
    std::optional<HeldEnd> mHeld;
    steady_clock::time_point mEndedAt {};
    const steady_clock::time_point mStart { std::chrono::hours(100) };

  private:
    steady_clock::time_point mNow { mStart };
    steady_clock::time_point mDue {};
    int mWaits = 0;
    std::condition_variable mLooked;
    std::atomic<std::condition_variable*> mWake { nullptr };
    std::atomic<std::mutex*> mWatchMutex { nullptr };
};

// How an end goes after the request: the times (since the request) at which it marks
// progress, and what the watch is to make of it.
struct EndCase {
    const char* name;
    std::vector<milliseconds> progress;
    HeldEnd::Kind kind;
};

void PrintTo(const EndCase& end, std::ostream* out) {
    *out << end.name;
}

class WatchedEndTest : public LastResortStopTest, public testing::WithParamInterface<EndCase> {};

const char* ProgressStep(size_t index) {
    return index % 2 == 0 ? "forcing a file to the disk" : "joining the game thread";
}

TEST_P(WatchedEndTest, TheRealWatchEndsAHeldEndWithin2SOfItsLastProgressAndAWorkingOneOnlyAtTheOuterBound) {
    const EndCase& end = GetParam();
    MovedClock clock;
    milliseconds now {};
    milliseconds lastProgress {};
    size_t next = 0;
    {
        const Corran::LastResortStop watch(clock, [&](const HeldEnd& held) { clock.End(held); });
        ASSERT_TRUE(clock.WaitForTheWatch()) << "the watch never looked";
        Corran::MarkEndProgress("the test's run");
        Corran::RequestStop();
        constexpr milliseconds kStep(5);
        bool ended = false;
        while (!ended && now < StopDeadline::kLongestEnd + seconds(3)) {
            if (next < end.progress.size() && now >= end.progress[next]) {
                Corran::MarkEndProgress(ProgressStep(next));
                lastProgress = end.progress[next++];
            }
            ended = clock.Move(kStep);
            now += kStep;
        }
    }
    ASSERT_TRUE(clock.mHeld.has_value()) << "the watch never ended the process, " << now.count()
                                         << " ms after the request";
    const HeldEnd& held = *clock.mHeld;
    const auto endedAt = std::chrono::duration_cast<milliseconds>(clock.mEndedAt - clock.mStart);
    EXPECT_EQ(held.kind, end.kind);
    if (end.kind == HeldEnd::Kind::NeverFinished) {
        EXPECT_GE(endedAt, StopDeadline::kLongestEnd);
        EXPECT_LT(endedAt, StopDeadline::kLongestEnd + milliseconds(100));
        return;
    }
    EXPECT_EQ(next, end.progress.size()) << "a working end was cut " << endedAt.count() << " ms after the request";
    EXPECT_GE(endedAt - lastProgress, StopDeadline::kHeldEnd) << "a working end was cut";
    EXPECT_LT(endedAt - lastProgress, milliseconds(2000))
        << "ended " << endedAt.count() << " ms after the request, its last progress at " << lastProgress.count()
        << " ms";
    EXPECT_STREQ(held.step, end.progress.empty() ? "the test's run" : ProgressStep(end.progress.size() - 1));
}

std::vector<milliseconds> Every(milliseconds interval, milliseconds until) {
    std::vector<milliseconds> times;
    for (milliseconds at = interval; at <= until; at += interval) {
        times.push_back(at);
    }
    return times;
}

INSTANTIATE_TEST_SUITE_P(
    Ends, WatchedEndTest,
    testing::Values(EndCase { "NothingProgresses", {}, HeldEnd::Kind::NothingProgressed },
                    // A slow disk's syncs, 1.7 s each, and then a join that never comes.
                    EndCase { "ProgressesSlowlyThenStands", Every(milliseconds(1700), milliseconds(8500)),
                              HeldEnd::Kind::ProgressStopped },
                    EndCase { "ProgressesForever", Every(milliseconds(1000), seconds(40)),
                              HeldEnd::Kind::NeverFinished }),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

} // namespace

} // namespace last_resort_stop_test

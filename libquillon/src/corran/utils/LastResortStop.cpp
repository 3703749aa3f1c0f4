/*
 * Ends the process by force when a requested stop hangs or drags on. LastResortStop runs a thread
 * that calls StopDeadline::Look at intervals; Look does nothing until a stop is requested, then
 * compares the marks from EndProgress with those it saw before. When a limit passes it hands a
 * HeldEnd to the end function, by default one that logs LastResortLine and ends the process.
 * Destroying the LastResortStop in time calls the watch off.
 */
#include "corran/utils/LastResortStop.h"

#include "corran/utils/EndProgress.h"
#include "corran/utils/StopRequest.h"

#include "bytestream/TemporaryFile.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#ifdef __linux__
#include <pthread.h>
#endif

namespace Corran {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// Two intervals are added because progress and its absence are each noticed only at a look, about
// one interval late at worst.
static_assert(StopDeadline::kHeldEnd + 2 * StopDeadline::kLookInterval < milliseconds(1900),
              "the last resort ends a held end within 2 s of its last progress");

std::string LastResortLine(const HeldEnd& end) {
    const double sinceRequest = static_cast<double>(end.sinceRequest.count()) / 1000;
    switch (end.kind) {
        case HeldEnd::Kind::NothingProgressed:
            return fmt::format("The program did not end within 2 s of the stop: a thread is held where the stop "
                               "cannot reach it, in {}; ended the process without its ordinary end ({:.2f} s after "
                               "the stop)",
                               end.step, sinceRequest);
        case HeldEnd::Kind::ProgressStopped:
            return fmt::format("The program's end stopped progressing in {}: a thread is held there for {:.2f} s; "
                               "ended the process without the rest of its ordinary end ({:.2f} s after the stop)",
                               end.step, static_cast<double>(end.sinceProgress.count()) / 1000, sinceRequest);
        case HeldEnd::Kind::NeverFinished:
            return fmt::format("The program's end went on for {:.2f} s after the stop without finishing, last in {}; "
                               "ended the process without the rest of its ordinary end",
                               sinceRequest, end.step);
    }
    return {};
}

namespace {

class SteadyClock final : public WatchClock {
  public:
    steady_clock::time_point Now() override { return steady_clock::now(); }
    void Wait(std::unique_lock<std::mutex>& lock, std::condition_variable& wake, milliseconds interval) override {
        // An early wake only brings the next look forward, as the watch loop checks again after
        // each wait.
        wake.wait_for(lock, interval);
    }
};

} // namespace

WatchClock& SteadyWatchClock() {
    // Never destroyed: an exit from within the program's run (std::exit) destroys the
    // statics while the watch still looks.
    static SteadyClock* const clock = new SteadyClock;
    return *clock;
}

StopDeadline::StopDeadline(Clock clock, EndProcess endProcess)
    : mClock(std::move(clock)), mEndProcess(std::move(endProcess)) {}

bool StopDeadline::Look() {
    if (mEnded || !IsStopRequested()) {
        return mEnded;
    }
    const auto now = mClock();
    const EndProgress progress = CurrentEndProgress();
    // The first look after the request starts both clocks, so times count from when the request
    // was seen, not made.
    if (!mRequestSeenAt.has_value()) {
        mRequestSeenAt = now;
        mProgressedAt = now;
        mMarksAtRequest = progress.marks;
        mMarks = progress.marks;
    } else if (progress.marks != mMarks) {
        mMarks = progress.marks;
        mProgressedAt = now;
    }
    const auto sinceRequest = std::chrono::duration_cast<milliseconds>(now - *mRequestSeenAt);
    const auto sinceProgress = std::chrono::duration_cast<milliseconds>(now - mProgressedAt);
    std::optional<HeldEnd::Kind> kind;
    // Lack of progress is judged before total time, so it names the kind when both limits have
    // passed. Marks of 5 at the request and 7 now give ProgressStopped; still 5 gives
    // NothingProgressed.
    if (sinceProgress >= kHeldEnd) {
        kind = mMarks == mMarksAtRequest ? HeldEnd::Kind::NothingProgressed : HeldEnd::Kind::ProgressStopped;
    } else if (sinceRequest >= kLongestEnd) {
        kind = HeldEnd::Kind::NeverFinished;
    }
    if (kind.has_value()) {
        // Set before the call, so an end function that returns is not called again by later looks.
        mEnded = true;
        mEndProcess(HeldEnd { *kind, progress.step, sinceRequest, sinceProgress });
    }
    return mEnded;
}

namespace {

// Written on this thread through the log's own sinks: the logging thread may never
// get to a queued message before the end.
void LogLastResortLine(const std::string& line) {
    const std::shared_ptr<spdlog::logger> logger = spdlog::default_logger();
    if (logger == nullptr) {
        std::fprintf(stderr, "%s\n", line.c_str());
        return;
    }
    spdlog::logger direct(logger->name(), logger->sinks().begin(), logger->sinks().end());
    direct.log(spdlog::source_loc { __FILE__, __LINE__, SPDLOG_FUNCTION }, spdlog::level::critical, line);
    direct.flush();
}

// A slow step of a replacement on the disk (the extractor's too) is a step of the end:
// marked as it begins, and the step it came in is marked again as it ends.
void MarkFileStep(const char* step) {
    // One outer step is kept per thread, so a step has to end before the same thread begins
    // another.
    thread_local const char* outer = nullptr;
    if (step != nullptr) {
        outer = CurrentEndProgress().step;
        MarkEndProgress(step);
    } else if (outer != nullptr) {
        MarkEndProgress(outer);
    }
}

[[noreturn]] void EndProcessAsLastResort(const HeldEnd& end) {
    LogLastResortLine(LastResortLine(end));
    if (const int signal = StopSignal(); signal != 0) {
        // The default action, unblocked, lets the raise end the process as killed by that signal,
        // which a parent sees in its status.
        std::signal(signal, SIG_DFL);
#ifndef _WIN32
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, signal);
        pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
#endif
        std::raise(signal);
    }
    // Reached without a signal, or when its default action does not end the process. _Exit runs no
    // atexit handlers or static destructors, which a held thread could block.
    std::_Exit(kLastResortExitStatus);
}

} // namespace

LastResortStop::LastResortStop() : LastResortStop(SteadyWatchClock(), EndProcessAsLastResort) {}

// The thread starts inside the initializer list, so the mutex, condition and flag it uses have to
// be constructed before mWatch. The clock is captured by reference and must outlive the thread.
LastResortStop::LastResortStop(WatchClock& clock, StopDeadline::EndProcess end)
    : mWatch([this, &clock, end = std::move(end)] {
#ifdef __linux__
          // Named for the tests, which measure how long it waited for a processor.
          pthread_setname_np(pthread_self(), "last resort");
#endif
          Bytestream::ListenToFileSteps(MarkFileStep);
          StopDeadline deadline([&clock] { return clock.Now(); }, end);
          std::unique_lock lock(mMutex);
          while (!mDone && !deadline.Look()) {
              clock.Wait(lock, mWake, StopDeadline::kLookInterval);
          }
      }) {}

LastResortStop::~LastResortStop() {
    {
        std::lock_guard lock(mMutex);
        // Set under the mutex, so the watch cannot miss it between its check and its wait.
        mDone = true;
    }
    mWake.notify_one();
    mWatch.join();
    // This comes only after the join: the watch thread installs the listener, and could otherwise
    // do so after this removal.
    Bytestream::ListenToFileSteps(nullptr);
}

} // namespace Corran

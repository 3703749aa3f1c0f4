#include "corran/utils/LastResortStop.h"

#include "corran/utils/StopRequest.h"

#include <spdlog/spdlog.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace Corran {

static_assert(StopDeadline::kOrdinaryEnd + StopDeadline::kLookInterval < std::chrono::milliseconds(1900),
              "the last resort ends the process within 2 s of the request");

StopDeadline::StopDeadline(Clock clock, std::function<void()> endProcess)
    : mClock(std::move(clock)), mEndProcess(std::move(endProcess)) {}

bool StopDeadline::Look() {
    if (mEnded || !IsStopRequested()) {
        return mEnded;
    }
    const auto now = mClock();
    if (!mRequestSeenAt.has_value()) {
        mRequestSeenAt = now;
    }
    if (now - *mRequestSeenAt >= kOrdinaryEnd) {
        mEnded = true;
        mEndProcess();
    }
    return mEnded;
}

namespace {

// Written on this thread through the log's own sinks: the logging thread may never
// get to a queued message before the end.
void LogLastResortLine(const char* line) {
    const std::shared_ptr<spdlog::logger> logger = spdlog::default_logger();
    if (logger == nullptr) {
        std::fprintf(stderr, "%s\n", line);
        return;
    }
    spdlog::logger direct(logger->name(), logger->sinks().begin(), logger->sinks().end());
    direct.log(spdlog::source_loc { __FILE__, __LINE__, SPDLOG_FUNCTION }, spdlog::level::critical, line);
    direct.flush();
}

[[noreturn]] void EndProcessAsLastResort() {
    LogLastResortLine("The program did not end within 2 s of the stop: a thread is held where the stop cannot "
                      "reach it; ended the process without its ordinary end");
    if (const int signal = StopSignal(); signal != 0) {
        std::signal(signal, SIG_DFL);
#ifndef _WIN32
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, signal);
        pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
#endif
        std::raise(signal);
    }
    std::_Exit(kLastResortExitStatus);
}

} // namespace

LastResortStop::LastResortStop()
    : mWatch([this] {
          StopDeadline deadline(std::chrono::steady_clock::now, EndProcessAsLastResort);
          std::unique_lock lock(mMutex);
          while (!mDone && !deadline.Look()) {
              mWake.wait_for(lock, StopDeadline::kLookInterval);
          }
      }) {}

LastResortStop::~LastResortStop() {
    {
        std::lock_guard lock(mMutex);
        mDone = true;
    }
    mWake.notify_one();
    mWatch.join();
}

} // namespace Corran

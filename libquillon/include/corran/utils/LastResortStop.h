#pragma once
// The end a requested stop always gets. From the request (StopRequest.h) the program
// has kOrdinaryEnd to end on its own; a thread held where no loop looks at the request
// (the main thread in the graphics driver, in the open of a named pipe, in a message
// box) keeps it from that. The last resort then writes one line in the log and ends the
// process at once: the program replaces its files whole, so nothing saved is lost.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace Corran {

// The watch over the request, one look at a time, on a clock of its own.
class StopDeadline {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // What the ordinary end may take from the look that first sees the request; with
    // the looks' interval and the last resort's own end it stays within 2 s.
    static constexpr std::chrono::milliseconds kOrdinaryEnd { 1750 };
    static constexpr std::chrono::milliseconds kLookInterval { 20 };

    StopDeadline(Clock clock, std::function<void()> endProcess);

    // Notes when the request is first seen and calls endProcess, once, when kOrdinaryEnd
    // has passed since. True from then on.
    bool Look();

  private:
    Clock mClock;
    std::function<void()> mEndProcess;
    std::optional<std::chrono::steady_clock::time_point> mRequestSeenAt;
    bool mEnded = false;
};

// The watch on a thread of its own while the object lives (the program's run): it
// looks every kLookInterval and, at the deadline, logs the line and ends the process by
// the signal that requested the stop (its default action, as if it were not handled),
// or with kLastResortExitStatus after the window's close.
class LastResortStop {
  public:
    LastResortStop();
    // The ordinary end has come: the watch ends.
    ~LastResortStop();
    LastResortStop(const LastResortStop&) = delete;
    LastResortStop& operator=(const LastResortStop&) = delete;

  private:
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mDone = false;
    std::thread mWatch;
};

// Apart from the statuses of a start that cannot go on (1 to 3).
inline constexpr int kLastResortExitStatus = 4;

} // namespace Corran

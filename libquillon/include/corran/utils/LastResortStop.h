#pragma once
// The end a requested stop always gets. After the request (StopRequest.h) the ordinary
// end goes on for as long as it makes progress (EndProgress.h); a thread held where no
// loop looks at the request (the main thread in the graphics driver, in the open of a
// named pipe, in a message box) makes none. Once kHeldEnd has passed without progress,
// or kLongestEnd since the request, the last resort writes one line in the log and ends
// the process at once: the program replaces its files whole, so nothing saved is lost.
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace Corran {

// Why the last resort ended the process.
struct HeldEnd {
    enum class Kind {
        // Nothing progressed after the request.
        NothingProgressed,
        // The end progressed, then stood still for kHeldEnd.
        ProgressStopped,
        // The end progressed for kLongestEnd without finishing.
        NeverFinished,
    };
    Kind kind;
    // The step the program stood in (EndProgress.h).
    const char* step;
    // Since the watch first saw the request, and since the end's last progress.
    std::chrono::milliseconds sinceRequest;
    std::chrono::milliseconds sinceProgress;
};

// The line the log gets for it.
std::string LastResortLine(const HeldEnd& end);

// What the watch measures time with and how it waits between its looks.
class WatchClock {
  public:
    virtual ~WatchClock() = default;
    virtual std::chrono::steady_clock::time_point Now() = 0;
    // Waits on wake, its lock held, for interval of this clock, or less when woken.
    virtual void Wait(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
                      std::chrono::milliseconds interval) = 0;
};

// The steady clock; it lives until the process ends.
WatchClock& SteadyWatchClock();

// The watch over the request and the end's progress, one look at a time.
class StopDeadline {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using EndProcess = std::function<void(const HeldEnd&)>;

    // How long the end may stand still; with a look's lag before the request is seen
    // and another before the deadline is, a held end is ended within 2 s of its last
    // progress.
    static constexpr std::chrono::milliseconds kHeldEnd { 1750 };
    static constexpr std::chrono::milliseconds kLookInterval { 20 };
    // How long an end that keeps progressing may go on.
    static constexpr std::chrono::seconds kLongestEnd { 30 };

    StopDeadline(Clock clock, EndProcess endProcess);

    // Notes when the request is first seen and when the end last progressed, and calls
    // endProcess, once, at the deadline. True from then on.
    bool Look();

  private:
    Clock mClock;
    EndProcess mEndProcess;
    std::optional<std::chrono::steady_clock::time_point> mRequestSeenAt;
    std::chrono::steady_clock::time_point mProgressedAt;
    uint64_t mMarksAtRequest = 0;
    uint64_t mMarks = 0;
    bool mEnded = false;
};

// The watch on a thread of its own while the object lives (the program's run): it
// looks every kLookInterval and, at the deadline, logs the line and ends the process by
// the signal that requested the stop (its default action, as if it were not handled),
// or with kLastResortExitStatus after the window's close.
class LastResortStop {
  public:
    LastResortStop();
    // The same watch on clock, which calls end at the deadline (tests).
    LastResortStop(WatchClock& clock, StopDeadline::EndProcess end);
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
